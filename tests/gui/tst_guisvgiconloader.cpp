#include "testplugins.h"

#include <basic_tools_shared/gui/guisvgiconloader.h>

#include <QtTest>

using namespace TestPlugins;

// Qt's own SVG icon-engine plug-in. The loader keeps the first plug-in that
// loads for the life of the process, so the state test runs first, and the
// other tests load the plug-in themselves (a no-op once it is loaded).
class TestSvgIconLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingFileThenQtPlugin();
    void singleton();
    void paints_data();
    void paints();
    void unreadableTextGivesAnIcon();
    void laterLoadIsIgnored();

private:
    static GUISvgIconLoader& loadedLoader();
};

GUISvgIconLoader& TestSvgIconLoader::loadedLoader()
{
    GUISvgIconLoader& loader = GUISvgIconLoader::getInstance();
    loader.loadSvgIconEnginePlugin(qtSvgIconEngine());
    return loader;
}

void TestSvgIconLoader::initTestCase()
{
    for (const QString& path : {qtSvgIconEngine(), recording()})
        QVERIFY2(absence(path).isEmpty(), qPrintable(absence(path)));
}

void TestSvgIconLoader::missingFileThenQtPlugin()
{
    GUISvgIconLoader& loader = GUISvgIconLoader::getInstance();
    QVERIFY(loader.iconFromString(redSquare()).isNull());

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString late = dir.filePath(QStringLiteral("librecordingiconengine.so"));
    loader.loadSvgIconEnginePlugin(late);
    QVERIFY(loader.iconFromString(redSquare()).isNull());
    // Asking for an icon loads nothing, even once the file is there.
    QVERIFY(QFile::copy(recording(), late));
    QVERIFY(loader.iconFromString(redSquare()).isNull());

    loader.loadSvgIconEnginePlugin(qtSvgIconEngine());
    const QIcon icon = loader.iconFromString(redSquare());
    QVERIFY(!icon.isNull());
    QCOMPARE(centreColour(icon), red);
}

void TestSvgIconLoader::singleton()
{
    GUISvgIconLoader& first = GUISvgIconLoader::getInstance();
    QCOMPARE(&GUISvgIconLoader::getInstance(), &first);
    QCOMPARE(GUISvgIconLoader::getInstancePtr(), &first);
    QCOMPARE(COMSingleton<GUISvgIconLoader>::getInstancePtr(), &first);
}

void TestSvgIconLoader::paints_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QString>("centre");

    QTest::newRow("red square") << redSquare() << red;
    QTest::newRow("blue circle") << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                   "viewBox=\"0 0 8 8\"><circle cx=\"4\" cy=\"4\" "
                                                   "r=\"2\" fill=\"#0000ff\"/></svg>")
                                 << blue;
    // Outside Latin-1 and inside it: as Latin-1 bytes the engine would fail on
    // 'é' and paint nothing.
    QTest::newRow("text é € Ж") << redSquare(QStringLiteral(
                                       "<text x=\"1\" y=\"3\" font-size=\"2\">caf\u00e9 "
                                       "\u20ac \u0416</text>"))
                                << red;
    QTest::newRow("<?xml version=\"1.0\"?> title é")
        << QStringLiteral("<?xml version=\"1.0\"?>") +
               redSquare(QStringLiteral("<title>caf\u00e9</title>"))
        << red;
}

void TestSvgIconLoader::paints()
{
    QFETCH(QString, svg);
    QFETCH(QString, centre);

    const QIcon icon = loadedLoader().iconFromString(svg);
    QVERIFY(!icon.isNull());
    QCOMPARE(centreColour(icon), centre);
}

void TestSvgIconLoader::unreadableTextGivesAnIcon()
{
    QVERIFY(!loadedLoader().iconFromString(QStringLiteral("not an SVG document")).isNull());
    QVERIFY(!loadedLoader().iconFromString(QString()).isNull());
}

void TestSvgIconLoader::laterLoadIsIgnored()
{
    GUISvgIconLoader& loader = loadedLoader();
    loader.loadSvgIconEnginePlugin(recording());
    // The recording plug-in's engines would paint blue.
    QCOMPARE(centreColour(loader.iconFromString(redSquare())), red);
}

QTEST_MAIN(TestSvgIconLoader)
#include "tst_guisvgiconloader.moc"

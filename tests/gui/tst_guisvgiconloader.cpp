// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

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
    void fileReferencesNotFollowed_data();
    void fileReferencesNotFollowed();
    void entityExpansionRefused();
    void attributeDefaultsBounded_data();
    void attributeDefaultsBounded();
    void attributeDefinitionsBounded_data();
    void attributeDefinitionsBounded();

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

void TestSvgIconLoader::fileReferencesNotFollowed_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("centre");

    // A blue PNG in a folder of its own, also the working folder while the
    // icon is painted.
    static QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("secret.png"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(png));
    QFile file(png);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString data =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(file.readAll().toBase64());
    QVERIFY(QDir::setCurrent(dir.path()));

    const QString none = QStringLiteral("#00000000");
    QTest::newRow("xlink:href=\"/abs/secret.png\"")
        << QStringLiteral("xlink:href=\"%1\"").arg(png) << none;
    QTest::newRow("xlink:href=\"secret.png\"")
        << QStringLiteral("xlink:href=\"secret.png\"") << none;
    QTest::newRow("xlink:href=\"file:///abs/secret.png\"")
        << QStringLiteral("xlink:href=\"%1\"").arg(QUrl::fromLocalFile(png).toString()) << none;
    QTest::newRow("xlink:href=\"  secret.png \"")
        << QStringLiteral("xlink:href=\"  secret.png \"") << none;
    QTest::newRow("href=\"/abs/secret.png\"") << QStringLiteral("href=\"%1\"").arg(png) << none;
    QTest::newRow("l:href=\"secret.png\" (another prefix)")
        << QStringLiteral("xmlns:l=\"http://www.w3.org/1999/xlink\" l:href=\"secret.png\"") << none;
    // Only data URIs are followed: the control that the engine paints images.
    QTest::newRow("xlink:href=\"data:image/png;base64,...\"")
        << QStringLiteral("xlink:href=\"%1\"").arg(data) << blue;
}

void TestSvgIconLoader::fileReferencesNotFollowed()
{
    QFETCH(QString, reference);
    QFETCH(QString, centre);
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"16\" "
                                       "height=\"16\"><image width=\"16\" height=\"16\" %1/></svg>")
                            .arg(reference);
    const QIcon icon = loadedLoader().iconFromString(svg);
    QVERIFY(!icon.isNull());
    QCOMPARE(centreColour(icon), centre);

    // A default attribute of the document's DTD is dropped as well.
    const QString withDefault =
        QStringLiteral("<!DOCTYPE svg [<!ATTLIST image %1>]>")
            .arg(QString(reference).replace(QLatin1Char('='), QStringLiteral(" CDATA "))) +
        QString(svg).replace(reference, QString());
    QCOMPARE(centreColour(loadedLoader().iconFromString(withDefault)), centre);
    // So is a fixed one.
    const QString withFixed =
        QString(withDefault).replace(QStringLiteral(" CDATA "), QStringLiteral(" CDATA #FIXED "));
    QVERIFY(withFixed.contains(QLatin1String("#FIXED")));
    QCOMPARE(centreColour(loadedLoader().iconFromString(withFixed)), centre);
}

void TestSvgIconLoader::entityExpansionRefused()
{
    // 400 references to 4 KB: far past 16 times the text plus 1 Mi. The engine
    // is given an empty text, and nothing is painted.
    const QString svg = "<!DOCTYPE svg [<!ENTITY e '" + QStringLiteral(" ").repeated(4096) +
                        "'>]>" +
                        redSquare("<text>" + QStringLiteral("&e;").repeated(400) + "</text>");
    const QIcon icon = loadedLoader().iconFromString(svg);
    QVERIFY(!icon.isNull());
    QCOMPARE(centreColour(icon), QString());
    // Within the bound the same document paints.
    QCOMPARE(centreColour(loadedLoader().iconFromString(QString(svg).replace(
                 QStringLiteral("&e;").repeated(400), QStringLiteral("&e;").repeated(4)))),
             red);
}

void TestSvgIconLoader::attributeDefaultsBounded_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("rects");
    QTest::addColumn<QString>("centre");

    // Past 16 times the text plus 1 Mi once expanded on every rect: the
    // engine is given an empty text and nothing is painted.
    QTest::newRow("10,000-character style default on 20,000 rects") << 10000 << 20000 << QString();
    QTest::newRow("100,000-character style default on 2,000 rects") << 100000 << 2000 << QString();
    // Within the bound the default counts, as Qt's readers apply it.
    QTest::newRow("10,000-character style default on 20 rects") << 10000 << 20 << blue;
}

void TestSvgIconLoader::attributeDefaultsBounded()
{
    QFETCH(int, length);
    QFETCH(int, rects);
    QFETCH(QString, centre);
    const QString fill = QStringLiteral("fill:#0000ff;");
    const QString style = fill.repeated(length / int(fill.size()));
    const QString svg =
        QStringLiteral("<!DOCTYPE svg [<!ATTLIST rect style CDATA \"%1\">]>").arg(style) +
        redSquare(QStringLiteral("<rect width=\"16\" height=\"16\"/>").repeated(rects));
    const QIcon icon = loadedLoader().iconFromString(svg);
    QVERIFY(!icon.isNull());
    QCOMPARE(centreColour(icon), centre);
}

void TestSvgIconLoader::attributeDefinitionsBounded_data()
{
    QTest::addColumn<int>("definitions");
    QTest::addColumn<int>("rects");
    QTest::addColumn<QString>("centre");

    // Qt's readers go through every definition at every start tag: past 16
    // times the text plus 1 Mi such steps the engine is given an empty text.
    QTest::newRow("20,000 definitions, 20,000 rects") << 20000 << 20000 << QString();
    QTest::newRow("20,000 #IMPLIED definitions, 20,000 rects") << -20000 << 20000 << QString();
    QTest::newRow("20 definitions, 20,000 rects") << 20 << 20000 << red;
}

void TestSvgIconLoader::attributeDefinitionsBounded()
{
    QFETCH(int, definitions);
    QFETCH(int, rects);
    QFETCH(QString, centre);
    // Defaults of an element the document does not hold, so nothing expands.
    const QString definition = definitions < 0 ? QStringLiteral(" a%1 CDATA #IMPLIED")
                                               : QStringLiteral(" a%1 CDATA \"1\"");
    QString attlist = QStringLiteral("<!ATTLIST unused");
    for (int i = 0; i < std::abs(definitions); ++i)
        attlist += definition.arg(i);
    const QString svg = QStringLiteral("<!DOCTYPE svg [") + attlist + QStringLiteral(">]>") +
                        redSquare(QStringLiteral("<g/>").repeated(rects));
    const QIcon icon = loadedLoader().iconFromString(svg);
    QVERIFY(!icon.isNull());
    QCOMPARE(centreColour(icon), centre);
}

QTEST_MAIN(TestSvgIconLoader)
#include "tst_guisvgiconloader.moc"

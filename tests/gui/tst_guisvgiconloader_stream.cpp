// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "testplugins.h"

#include <basic_tools_shared/gui/guisvgiconloader.h>

#include <QtTest>

using namespace TestPlugins;

// The bytes that reach the engine, seen through the recording plug-in.
class TestSvgIconLoaderStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stream_data();
    void stream();
    void engineCall();
    void fileReferencesDropped_data();
    void fileReferencesDropped();
    void laterLoadIsIgnored();

private:
    // Null until initTestCase() fills it. The log's counters run on across all tests and data
    // rows, so a test takes a counter's value before its call and compares the difference.
    RecordingIconEngineLog* m_log = nullptr;
};

void TestSvgIconLoaderStream::initTestCase()
{
    // Both plug-ins are needed before any test can mean something: a QVERIFY2 that fails here
    // makes Qt Test skip every test function of the class.
    for (const QString& path : {recording(), qtSvgIconEngine()})
        QVERIFY2(absence(path).isEmpty(), qPrintable(absence(path)));
    // The loader is one instance for the whole process and keeps the plug-in it loaded first, as
    // laterLoadIsIgnored() checks, so the recording one has to be loaded before any icon is made.
    GUISvgIconLoader::getInstance().loadSvgIconEnginePlugin(recording());
    m_log = recordingLog();
    QVERIFY2(m_log, "the recording plug-in exports no " RECORDING_ICON_ENGINE_LOG_SYMBOL);
}

void TestSvgIconLoaderStream::stream_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QByteArray>("hex");

    // Six big-endian 32-bit words that are the same for every row: one file name, its key 1, its
    // length 0, the flag 0, then one buffer and its key 1. Each row adds the buffer's length and
    // its UTF-8 bytes.
    const QByteArray tables = "00000001"
                              "00000001"
                              "00000000"
                              "00000000"
                              "00000001"
                              "00000001";
    QTest::newRow("abc") << QStringLiteral("abc")
                         << tables + "00000003"
                                     "616263";
    // An empty text has length 0 and no bytes after it, which differs from the null marker
    // ffffffff in the next row.
    QTest::newRow("\"\"") << QStringLiteral("") << tables + "00000000";
    // A null text is a null byte array.
    QTest::newRow("null") << QString() << tables + "ffffffff";
    // The length counts UTF-8 bytes, not characters: two for é and three for € make 5.
    QTest::newRow("é€") << QStringLiteral("\u00e9\u20ac")
                        << tables + "00000005"
                                    "c3a9e282ac";
    // A character outside the BMP is one UTF-8 sequence, not two halves.
    QTest::newRow("😀") << QStringLiteral("\U0001F600")
                       << tables + "00000004"
                                   "f09f9880";
    QTest::newRow("<svg/>") << QStringLiteral("<svg/>")
                            << tables + "00000006"
                                        "3c7376672f3e";
}

void TestSvgIconLoaderStream::stream()
{
    QFETCH(QString, svg);
    QFETCH(QByteArray, hex);

    // Taken anew in each row, so the check below proves that this call was read exactly once and
    // that the bytes in the log are not those of an earlier row.
    const int reads = m_log->reads;
    QVERIFY(!GUISvgIconLoader::getInstance().iconFromString(svg).isNull());
    QCOMPARE(m_log->reads, reads + 1);
    QCOMPARE(m_log->bytes.toHex(), hex);

    // Read back as the engine reads it: two hash tables around the flag.
    QDataStream in(m_log->bytes);
    QHash<int, QString> fileNames;
    qint32 compressed = -1;
    QHash<int, QByteArray> buffers;
    in >> fileNames >> compressed >> buffers;
    // A good status shows that the data was not too short, and atEnd() that nothing follows the
    // second table.
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
    QCOMPARE(fileNames.keys(), QList<int>{1});
    QVERIFY(fileNames.value(1).isEmpty());
    // The file name has to be empty but not null, since a null QString would be streamed as
    // ffffffff instead of length 0.
    QVERIFY(!fileNames.value(1).isNull());
    QCOMPARE(compressed, 0);
    QCOMPARE(buffers.keys(), QList<int>{1});
    QCOMPARE(QString::fromUtf8(buffers.value(1)), svg);
    // QString's == takes null and empty as equal, so the comparison above cannot tell the "null"
    // row from the empty one; this one does.
    QCOMPARE(buffers.value(1).isNull(), svg.isNull());
}

void TestSvgIconLoaderStream::engineCall()
{
    const int engines = m_log->enginesCreated;
    const QIcon icon = GUISvgIconLoader::getInstance().iconFromString(redSquare());
    QCOMPARE(m_log->enginesCreated, engines + 1);
    // Compared with 0 and not with an earlier value: it holds for every engine created since the
    // program started.
    QCOMPARE(m_log->createdWithOtherThanNullName, 0);
    // A stream that nobody has configured carries the default version of the Qt in use, so the
    // expected value follows the Qt the test runs with.
    const QDataStream defaults;
    QCOMPARE(m_log->version, defaults.version());
    QCOMPARE(m_log->byteOrder, QDataStream::BigEndian);
    // The icon draws with the engine that read the text.
    QCOMPARE(centreColour(icon), blue);
}

void TestSvgIconLoaderStream::fileReferencesDropped_data()
{
    // The text handed to the loader in "svg", and in "given" the text that has to arrive in the
    // engine's buffer.
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QString>("given");

    // Written again by QXmlStreamWriter once there is something to drop.

    QTest::newRow("<image xlink:href=\"/etc/x.png\"/>")
        << "<svg><image xlink:href=\"/etc/x.png\"><title>t</title></image><rect/></svg>"
        << "<?xml version=\"1.0\"?><svg><rect/></svg>\n";
    // Only the outside reference goes: <a> keeps its id and its content, and <use> keeps its href
    // because "#a" points into the same document.
    QTest::newRow("<a xlink:href=\"http://x/\"> beside <use xlink:href=\"#a\"/>")
        << "<svg><use xlink:href=\"#a\"/><a xlink:href=\"http://x/\" id=\"b\">x</a></svg>"
        << "<?xml version=\"1.0\"?><svg><use xlink:href=\"#a\"/><a id=\"b\">x</a></svg>\n";
    // The same "#a" that is kept on <use> costs <image> its whole element, which leaves the root
    // empty and written as <svg/>.
    QTest::newRow("<image href=\"#a\"/>: a file name for the engine")
        << "<svg><image href=\"#a\"/></svg>"
        << "<?xml version=\"1.0\"?><svg/>\n";
    // Qt's engine would load the file before it finds the fault.
    QTest::newRow("not closed after <image xlink:href=\"x.png\"/>")
        << "<svg><image xlink:href=\"x.png\"/>"
        << "";
    // Nothing to drop: the text as it is, byte for byte.
    QTest::newRow("<image xlink:href=\"data:...\"/>")
        << "<svg ><image xlink:href=' data:image/png;base64,AA=='/></svg>"
        << "<svg ><image xlink:href=' data:image/png;base64,AA=='/></svg>";
}

void TestSvgIconLoaderStream::fileReferencesDropped()
{
    QFETCH(QString, svg);
    QFETCH(QString, given);
    // Holds for the unclosed row too: its icon is not null although the engine is given an empty
    // text.
    QVERIFY(!GUISvgIconLoader::getInstance().iconFromString(svg).isNull());
    QDataStream in(m_log->bytes);
    QHash<int, QString> fileNames;
    qint32 compressed = -1;
    QHash<int, QByteArray> buffers;
    in >> fileNames >> compressed >> buffers;
    // Only the buffer is compared here, as stream() already checks the layout around it.
    QCOMPARE(QString::fromUtf8(buffers.value(1)), given);
}

void TestSvgIconLoaderStream::laterLoadIsIgnored()
{
    GUISvgIconLoader& loader = GUISvgIconLoader::getInstance();
    loader.loadSvgIconEnginePlugin(qtSvgIconEngine());
    // Read after the second load, so that only the icon made below counts.
    const int reads = m_log->reads;
    // Blue is the recording engine's mark. The text describes a red square, so an engine that
    // really drew it would not give blue.
    QCOMPARE(centreColour(loader.iconFromString(redSquare())), blue);
    QCOMPARE(m_log->reads, reads + 1);
}

QTEST_MAIN(TestSvgIconLoaderStream)
#include "tst_guisvgiconloader_stream.moc"

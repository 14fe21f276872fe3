// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

// `svg-roundtrip read`, run as a child process: its JSON for each geometry
// kind, the standard-input form, the options and the usage errors.
class TestSvgRoundtripRead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneText_data();
    void oneText();
    void numbersReadBack();
    void standardInput();
    void lengthOptions();
    void usageErrors_data();
    void usageErrors();
    void longLines_data();
    void longLines();
};

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Standard input is `input`, or the file `inputFile` when one is named.
Run run(const QStringList& arguments, const QByteArray& input = QByteArray(),
        const QString& inputFile = QString())
{
    QProcess process;
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(QStringLiteral(SVG_ROUNDTRIP), QStringList{"read"} + arguments);
    process.write(input);
    process.closeWriteChannel();
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

void TestSvgRoundtripRead::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(SVG_ROUNDTRIP)).isExecutable(),
             "build the svg-roundtrip program first");
}

void TestSvgRoundtripRead::oneText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");

    // The contract's forms, one object on one line.
    QTest::newRow("path M10 10h5v5z")
        << "path"
        << "M10 10h5v5z"
        << QByteArray(
               R"({"ok":true,"error":null,"elements":[["M",10,10],["L",15,10],["L",15,15],["L",10,10]]})");
    QTest::newRow("path M0 0Q3 3 6 0")
        << "path"
        << "M0 0Q3 3 6 0"
        << QByteArray(R"({"ok":true,"error":null,"elements":[["M",0,0],["C",2,2,4,2,6,0]]})");
    QTest::newRow("path M0 0L5") << "path"
                                 << "M0 0L5"
                                 << QByteArray(R"({"ok":false,"error":6,"elements":[["M",0,0]]})");
    QTest::newRow("transform translate(1)scale(2)")
        << "transform"
        << "translate(1)scale(2)"
        << QByteArray(R"({"ok":true,"error":null,"matrix":[2,0,0,2,1,0]})");
    QTest::newRow("transform Translate(1)")
        << "transform"
        << "Translate(1)" << QByteArray(R"({"ok":false,"error":0,"matrix":[1,0,0,1,0,0]})");
    QTest::newRow("points 1 2 3") << "points"
                                  << "1 2 3"
                                  << QByteArray(R"({"ok":false,"error":4,"points":[[1,2]]})");
    QTest::newRow("numbers 1-2.5.5")
        << "numbers"
        << "1-2.5.5" << QByteArray(R"({"ok":true,"error":null,"numbers":[1,-2.5,0.5]})");
    QTest::newRow("length 1in") << "length"
                                << "1in" << QByteArray(R"({"ok":true,"px":96})");
    QTest::newRow("length 2 em") << "length"
                                 << "2 em" << QByteArray(R"({"ok":false,"px":null})");
    // A text that starts with a minus is a text, not an option.
    QTest::newRow("numbers -5") << "numbers"
                                << "-5" << QByteArray(R"({"ok":true,"error":null,"numbers":[-5]})");
    // Offsets count UTF-16 code units: U+1F600 takes two.
    QTest::newRow("numbers 1 <U+1F600>")
        << "numbers" << QString("1 ") + QString::fromUcs4(U"\U0001F600")
        << QByteArray(R"({"ok":false,"error":2,"numbers":[1]})");
}

void TestSvgRoundtripRead::oneText()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    const Run result = run({kind, text});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, json + '\n');
}

// Numbers print so that they read back to the same double.
void TestSvgRoundtripRead::numbersReadBack()
{
    const QString text = "0.1 3.141592653589793 1e-300 -0 123456789012345680000";
    const Run result = run({"numbers", text});
    QCOMPARE(result.exitCode, 0);
    const QJsonArray numbers =
        QJsonDocument::fromJson(result.out).object().value("numbers").toArray();
    const QVector<double> expected{0.1, 3.141592653589793, 1e-300, -0.0, 123456789012345680000.0};
    QCOMPARE(numbers.size(), expected.size());
    for (int i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i).toDouble(), expected[i]);
}

// One JSON string literal per line (values may hold newlines), one object per
// line in order.
void TestSvgRoundtripRead::standardInput()
{
    const Run result = run({"path"}, "\"M0 0\\nl1 1\"\n\"L1 1\"\n\"\"\n");
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QByteArray(R"({"ok":true,"error":null,"elements":[["M",0,0],["L",1,1]]})"
                                    "\n"
                                    R"({"ok":false,"error":0,"elements":[]})"
                                    "\n"
                                    R"({"ok":true,"error":null,"elements":[]})"
                                    "\n"));
    // A last line without its newline counts too.
    QCOMPARE(run({"numbers"}, "\"1 2\"").out,
             QByteArray(R"({"ok":true,"error":null,"numbers":[1,2]})"
                        "\n"));
}

void TestSvgRoundtripRead::lengthOptions()
{
    QCOMPARE(run({"length", "2em", "--font-size", "10"}).out, QByteArray(R"({"ok":true,"px":20})"
                                                                         "\n"));
    QCOMPARE(run({"length", "1ex", "--font-size=10"}).out, QByteArray(R"({"ok":true,"px":5})"
                                                                      "\n"));
    QCOMPARE(run({"length", "50%", "--reference", "300"}).out, QByteArray(R"({"ok":true,"px":150})"
                                                                          "\n"));
    QCOMPARE(run({"length", "50%"}).out, QByteArray(R"({"ok":true,"px":50})"
                                                    "\n"));
}

void TestSvgRoundtripRead::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");

    QTest::newRow("no kind") << QStringList{} << QByteArray();
    QTest::newRow("unknown kind") << QStringList{"shape", "x"} << QByteArray();
    QTest::newRow("two texts") << QStringList{"numbers", "1", "2"} << QByteArray();
    QTest::newRow("unknown option") << QStringList{"numbers", "1", "--size", "2"} << QByteArray();
    QTest::newRow("option without value")
        << QStringList{"length", "1", "--font-size"} << QByteArray();
    QTest::newRow("bad font size")
        << QStringList{"length", "1", "--font-size", "big"} << QByteArray();
    QTest::newRow("negative reference")
        << QStringList{"length", "1", "--reference", "-1"} << QByteArray();
    QTest::newRow("bad colour") << QStringList{"length", "1", "--current-color", "nope"}
                                << QByteArray();
    QTest::newRow("line not a JSON string") << QStringList{"numbers"} << QByteArray("1 2\n");
}

void TestSvgRoundtripRead::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    const Run result = run(arguments, input);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains("usage: svg-roundtrip read"), result.err.constData());
}

// A line may have 64 MiB, as a document may; a longer one stops the command
// with one line on standard error once the limit is passed, not when the line
// ends (/dev/zero never ends one).
void TestSvgRoundtripRead::longLines_data()
{
    constexpr int Limit = 64 << 20;
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("inputFile");
    QTest::addColumn<QByteArray>("out");

    // A valid string literal, two bytes over; the line before it is read.
    QTest::newRow("literal of 64 MiB + 2")
        << QByteArray("\"1\"\n\"" + QByteArray(Limit, '1') + "\"\n") << QString()
        << QByteArray(R"({"ok":true,"error":null,"numbers":[1]})"
                      "\n");
    QTest::newRow("/dev/zero") << QByteArray() << QString("/dev/zero") << QByteArray();
}

void TestSvgRoundtripRead::longLines()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, inputFile);
    QFETCH(QByteArray, out);
    const int line = out.isEmpty() ? 1 : 2;
    const Run result = run({"numbers"}, input, inputFile);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, out);
    QCOMPARE(result.err, QString("svg-roundtrip: line %1 of standard input is refused: a line may "
                                 "have at most 64 MiB\n")
                             .arg(line)
                             .toUtf8());
}

QTEST_GUILESS_MAIN(TestSvgRoundtripRead)
#include "tst_svgroundtrip_read.moc"

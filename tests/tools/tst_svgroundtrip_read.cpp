// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// `svg-roundtrip read`, run as a child process: its JSON for each geometry
// kind, the one schema of every kind, the standard-input form, the options,
// the help and the usage errors.
class TestSvgRoundtripRead : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oneText_data();
    void oneText();
    void numbersReadBack();
    void oneSchema_data();
    void oneSchema();
    void help_data();
    void help();
    void standardInput();
    void lengthOptions();
    void usageErrors_data();
    void usageErrors();
    void longLines_data();
    void longLines();
};

namespace {

// The defaults double as the failure result: -1 matches no exit code the tests expect, so a child
// that never started, crashed or ran out of time fails the first comparison.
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
    // The redirection has to be set before start(), because it has no effect on a running process.
    // Callers give either `input` or `inputFile`, not both: with a file in place there is no pipe
    // for write() to fill.
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(QStringLiteral(SVG_ROUNDTRIP), QStringList{"read"} + arguments);
    process.write(input);
    // Closing the channel gives the child its end of file once the pending bytes are written.
    // Without it, a child that reads standard input to the end would wait until the timeout.
    process.closeWriteChannel();
    Run result;
    // Covers a failed start, 60 seconds without an end, and a crash. On a timeout the QProcess
    // destructor kills the child, so an endless reader does not outlive the test.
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
        << "Translate(1)" << QByteArray(R"({"ok":false,"error":0,"matrix":null})");
    QTest::newRow("points 1 2 3") << "points"
                                  << "1 2 3"
                                  << QByteArray(R"({"ok":false,"error":4,"points":[[1,2]]})");
    QTest::newRow("numbers 1-2.5.5")
        << "numbers"
        << "1-2.5.5" << QByteArray(R"({"ok":true,"error":null,"numbers":[1,-2.5,0.5]})");
    QTest::newRow("length 1in") << "length"
                                << "1in" << QByteArray(R"({"ok":true,"error":null,"px":96})");
    QTest::newRow("length 2 em") << "length"
                                 << "2 em" << QByteArray(R"({"ok":false,"error":1,"px":null})");
    // A text that starts with a minus is a text, not an option.
    QTest::newRow("numbers -5") << "numbers"
                                << "-5" << QByteArray(R"({"ok":true,"error":null,"numbers":[-5]})");
    QTest::newRow("transform -1") << "transform"
                                  << "-1" << QByteArray(R"({"ok":false,"error":0,"matrix":null})");
    // Offsets count UTF-16 code units: U+1F600 takes two.
    QTest::newRow("numbers 1 <U+1F600>")
        << "numbers" << QString("1 ") + QString::fromUcs4(U"\U0001F600")
        << QByteArray(R"({"ok":false,"error":2,"numbers":[1]})");
}

// Comparing the whole output also pins the order of the keys and the single newline at the end.
// Rows with "ok":false expect exit code 0 too.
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
    // Has to come before the loop: QCOMPARE returns from the slot when it fails, so the index
    // below stays inside both lists.
    QCOMPARE(numbers.size(), expected.size());
    for (int i = 0; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i).toDouble(), expected[i]);
}

// Every kind begins with "ok" and "error" and has the same keys whether the
// text reads or not; on an error, "error" is an offset and the values not
// read are null (the path elements, points and numbers before it are kept).
void TestSvgRoundtripRead::oneSchema_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("valid");
    QTest::addColumn<QString>("invalid");
    QTest::addColumn<QStringList>("kept");

    const auto row = [](const char* kind, const char* valid, const char* invalid,
                        const QStringList& kept = {}) {
        QTest::newRow(qPrintable(QString("%1 %2").arg(kind, invalid)))
            << kind << valid << invalid << kept;
    };
    row("path", "M0 0L1 1", "M0 0L5", {"elements"});
    row("transform", "scale(2)", "Translate(1)");
    row("points", "1 2", "1 2 3", {"points"});
    row("numbers", "1 2", "1,,2", {"numbers"});
    row("length", "1in", "2 em");
    // A colour that does not read is null, not black nor the current colour.
    row("color", "red", "rgb(1,2)");
    row("paint", "url(#g) red", "url(#g) url(#h)");
    row("opacity", "50%", "half");
    row("dasharray", "5 3", "5,-1");
    row("presentation", "{\"fill\":\"red\"}", "[1]");
    row("presentation", "{}", "{\"fill\":");
}

void TestSvgRoundtripRead::oneSchema()
{
    QFETCH(QString, kind);
    QFETCH(QString, valid);
    QFETCH(QString, invalid);
    QFETCH(QStringList, kept);
    const Run good = run({kind, valid});
    const Run bad = run({kind, invalid, "--current-color", "#0f0"});
    QCOMPARE(good.exitCode, 0);
    QCOMPARE(bad.exitCode, 0);
    QVERIFY2(good.out.startsWith(R"({"ok":true,"error":null,)"), good.out.constData());
    QVERIFY2(QRegularExpression(R"(^\{"ok":false,"error":\d+,)")
                 .match(QString::fromUtf8(bad.out))
                 .hasMatch(),
             bad.out.constData());
    const QJsonObject goodObject = QJsonDocument::fromJson(good.out).object();
    const QJsonObject badObject = QJsonDocument::fromJson(bad.out).object();
    QCOMPARE(badObject.keys(), goodObject.keys());
    for (const QString& key : badObject.keys()) {
        if (key == "ok" || key == "error")
            continue;
        QVERIFY2(badObject.value(key).isNull() != kept.contains(key), qPrintable(key));
    }
}

void TestSvgRoundtripRead::help_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-h") << "-h";
    QTest::newRow("--help") << "--help";
}

// read has the parser and the help of every command, the kinds listed.
void TestSvgRoundtripRead::help()
{
    QFETCH(QString, option);
    const Run result = run({option});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    const QString out = QString::fromUtf8(result.out);
    QVERIFY2(out.startsWith("Usage: svg-roundtrip read [options] KIND [TEXT|-]\n"),
             qPrintable(out));
    QVERIFY2(out.simplified().contains("Kinds: path, transform, points, numbers, length, color, "
                                       "paint, opacity, dasharray, style, presentation."),
             qPrintable(out));
    for (const char* name : {"--font-size", "--reference", "--current-color"})
        QVERIFY2(out.contains(name), name);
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
    // "-" names standard input too.
    QCOMPARE(run({"numbers", "-"}, "\"3\"\n").out,
             QByteArray(R"({"ok":true,"error":null,"numbers":[3]})"
                        "\n"));
    // A last line without its newline counts too.
    QCOMPARE(run({"numbers"}, "\"1 2\"").out,
             QByteArray(R"({"ok":true,"error":null,"numbers":[1,2]})"
                        "\n"));
}

void TestSvgRoundtripRead::lengthOptions()
{
    QCOMPARE(run({"length", "2em", "--font-size", "10"}).out,
             QByteArray(R"({"ok":true,"error":null,"px":20})"
                        "\n"));
    QCOMPARE(run({"length", "1ex", "--font-size=10"}).out,
             QByteArray(R"({"ok":true,"error":null,"px":5})"
                        "\n"));
    QCOMPARE(run({"length", "50%", "--reference", "300"}).out,
             QByteArray(R"({"ok":true,"error":null,"px":150})"
                        "\n"));
    QCOMPARE(run({"length", "50%"}).out, QByteArray(R"({"ok":true,"error":null,"px":50})"
                                                    "\n"));
}

void TestSvgRoundtripRead::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("usage");

    QTest::newRow("no kind") << QStringList{} << QByteArray()
                             << QByteArray("wrong number of arguments for read") << true;
    QTest::newRow("unknown kind")
        << QStringList{"shape", "x"} << QByteArray()
        << QByteArray("unknown kind 'shape' for read (kinds: path, transform, points, numbers, "
                      "length, color, paint, opacity, dasharray, style, presentation)")
        << true;
    QTest::newRow("two texts") << QStringList{"numbers", "1", "2"} << QByteArray()
                               << QByteArray("wrong number of arguments for read") << true;
    QTest::newRow("unknown option") << QStringList{"numbers", "1", "--size", "2"} << QByteArray()
                                    << QByteArray("unknown option '--size' for read") << true;
    QTest::newRow("option without value")
        << QStringList{"length", "1", "--font-size"} << QByteArray()
        << QByteArray("the option --font-size needs a value") << true;
    QTest::newRow("bad font size")
        << QStringList{"length", "1", "--font-size", "big"} << QByteArray()
        << QByteArray("--font-size takes a number of px, 0 or more, not 'big'") << true;
    QTest::newRow("negative reference")
        << QStringList{"length", "1", "--reference", "-1"} << QByteArray()
        << QByteArray("--reference takes a number of px, 0 or more, not '-1'") << true;
    QTest::newRow("bad colour") << QStringList{"length", "1", "--current-color", "nope"}
                                << QByteArray()
                                << QByteArray("--current-color takes a colour, not 'nope'") << true;
    // Bad input, not a bad command line: no pointer to the help.
    QTest::newRow("line not a JSON string")
        << QStringList{"numbers"} << QByteArray("1 2\n")
        << QByteArray("line 1 of standard input is not a JSON string literal") << false;
}

// One line, then the line that names read's help; status 2.
void TestSvgRoundtripRead::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, message);
    QFETCH(bool, usage);
    const Run result = run(arguments, input);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(result.err,
             "svg-roundtrip: " + message + '\n' +
                 (usage ? QByteArray("Try 'svg-roundtrip read --help'.\n") : QByteArray()));
}

// A line may have 64 MiB, as a document may; a longer one stops the command
// with one line on standard error once the limit is passed, not when the line
// ends (/dev/zero never ends one).
void TestSvgRoundtripRead::longLines_data()
{
    // 67,108,864 bytes. The row below puts that many digits between two quotes, so its second line
    // is exactly two bytes over the limit.
    constexpr int Limit = 64 << 20;
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("inputFile");
    QTest::addColumn<QByteArray>("out");

    // A valid string literal, two bytes over; the line before it is read.
    QTest::newRow("literal of 64 MiB + 2")
        << QByteArray("\"1\"\n\"" + QByteArray(Limit, '1') + "\"\n") << QString()
        << QByteArray(R"({"ok":true,"error":null,"numbers":[1]})"
                      "\n");
    // Needs a system with this device. A reader that waited for the end of the line would run into
    // the timeout in run() and come back with -1 instead of 2.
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
    // Results of earlier lines must still reach standard output although the command then fails.
    QCOMPARE(result.out, out);
    // Compares all of standard error, so this refusal may not be followed by the usage text that
    // the usage errors print.
    QCOMPARE(result.err, QString("svg-roundtrip: line %1 of standard input is refused: a line may "
                                 "have at most 64 MiB\n")
                             .arg(line)
                             .toUtf8());
}

// The guiless main needs no display. The moc output is included below because the class with
// Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestSvgRoundtripRead)
#include "tst_svgroundtrip_read.moc"

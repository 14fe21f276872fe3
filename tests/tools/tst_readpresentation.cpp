// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// End-to-end: the presentation kinds of `svg-roundtrip read`, run as a child
// process, print the readings in the documented JSON form.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Starts "svg-roundtrip read" as a child process and checks the JSON it prints on standard output.
// runRead passes the arguments and an optional input, and hands back the exit code and the bytes
// in a Run. The table test compares whole lines byte for byte, so key order and number format
// count too, while presentationKeys parses the object and looks at single values. A value that
// cannot be read is still a successful run: the exit code is 0 and the object says "ok": false.
// initTestCase runs first and stops everything if the program is not there.
struct Run
{
    // Stays -1 for a crash, a value that none of the tests expects.
    int exitCode = -1;
    QByteArray out;
};

// Puts "read" before the arguments, so callers begin with the kind. Standard error is not
// collected.
Run runRead(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcess process;
    process.start(QStringLiteral(SVG_ROUNDTRIP), QStringList{"read"} + arguments);
    process.waitForStarted();
    // Tests for null, not for empty: the default argument means that there is nothing to write.
    if (!input.isNull())
        process.write(input);
    // Tells the child that its input has ended. A command that reads standard input to the end
    // would otherwise wait for more.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    Run run;
    // exitCode() has a meaning only after a normal exit, so a crash is turned into -1 here.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    return run;
}

// The tail of the object for an element that sets nothing: seventeen properties and the closing
// brace. The caller puts the opening brace, "ok" and "error" in front of it. The order of the keys
// matters, as the result is compared as bytes.
const char InitialPresentation[] =
    "\"fill\":{\"kind\":\"color\",\"rgba\":[0,0,0,1],\"url\":null,\"fallback\":null},"
    "\"fill-opacity\":1,\"fill-rule\":\"nonzero\","
    "\"stroke\":{\"kind\":\"none\",\"rgba\":null,\"url\":null,\"fallback\":null},"
    "\"stroke-width\":1,\"stroke-linecap\":\"butt\",\"stroke-linejoin\":\"miter\","
    "\"stroke-miterlimit\":4,\"stroke-dasharray\":{\"none\":true,\"lengths\":[]},"
    "\"stroke-dashoffset\":0,\"stroke-opacity\":1,\"opacity\":1,\"font-family\":[],"
    "\"font-size\":16,\"font-weight\":400,\"font-style\":\"normal\",\"transform\":[1,0,0,1,0,0]}";

} // namespace

class TestReadPresentation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kinds_data();
    void kinds();
    void presentationKeys();
    void standardInput();
};

// Qt Test calls this before the other tests and skips them when it fails, so a program that was
// not built gives one clear message instead of a failure for every row.
void TestReadPresentation::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(SVG_ROUNDTRIP)).isExecutable(),
             "svg-roundtrip is not built: build the target svg-roundtrip");
}

void TestReadPresentation::kinds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expected");

    // CSS Color 4: #rrggbbaa, the alpha last.
    QTest::newRow("color #ff000080")
        << QStringList{"color", "#ff000080"}
        << QByteArray("{\"ok\":true,\"error\":null,\"rgba\":[1,0,0,0.5019607843137255]}");
    // currentColor takes its value from the option: #00f is short for #0000ff, hence 0, 0, 1 with
    // alpha 1.
    QTest::newRow("color currentColor")
        << QStringList{"color", "currentColor", "--current-color", "#00f"}
        << QByteArray("{\"ok\":true,\"error\":null,\"rgba\":[0,0,1,1]}");
    // --current-color is a CSS colour too: eight digits end with the alpha.
    QTest::newRow("color currentColor, #rrggbbaa option")
        << QStringList{"color", "currentColor", "--current-color", "#0000ff00"}
        << QByteArray("{\"ok\":true,\"error\":null,\"rgba\":[0,0,1,0]}");
    // Invalid: no colour, not the parent's that `color` then inherits.
    QTest::newRow("color invalid") << QStringList{"color", "rgb(1,2)", "--current-color", "#0f0"}
                                   << QByteArray("{\"ok\":false,\"error\":7,\"rgba\":null}");
    // The reference comes back without its "#". The fallback is a paint of its own: it keeps the
    // kind current-color and also carries the resolved red.
    QTest::newRow("paint url with fallback")
        << QStringList{"paint", "url(#g) currentColor", "--current-color", "red"}
        << QByteArray(
               "{\"ok\":true,\"error\":null,\"kind\":\"url\",\"rgba\":null,\"url\":\"g\","
               "\"fallback\":"
               "{\"kind\":\"current-color\",\"rgba\":[1,0,0,1],\"url\":null,\"fallback\":null}}");
    // The keyword is read whatever its case. Without --current-color the colour is opaque black.
    QTest::newRow("paint current-color")
        << QStringList{"paint", "currentcolor"}
        << QByteArray("{\"ok\":true,\"error\":null,\"kind\":\"current-color\",\"rgba\":[0,0,0,1],"
                      "\"url\":null,"
                      "\"fallback\":null}");
    // This paint is decided by the context in which it is used, so it has a kind but no colour to
    // report.
    QTest::newRow("paint context-stroke")
        << QStringList{"paint", "context-stroke"}
        << QByteArray(
               "{\"ok\":true,\"error\":null,\"kind\":\"context-stroke\",\"rgba\":null,\"url\":null,"
               "\"fallback\":null}");
    // What follows a reference may be a fallback, and a second url() is none. The whole value
    // fails and every property is null, rather than the first half being kept.
    QTest::newRow("paint invalid")
        << QStringList{"paint", "url(#g) url(#h)"}
        << QByteArray("{\"ok\":false,\"error\":8,\"kind\":null,\"rgba\":null,\"url\":null,"
                      "\"fallback\":null}");
    QTest::newRow("opacity 50%") << QStringList{"opacity", "50%"}
                                 << QByteArray("{\"ok\":true,\"error\":null,\"value\":0.5}");
    QTest::newRow("opacity invalid") << QStringList{"opacity", "half"}
                                     << QByteArray("{\"ok\":false,\"error\":0,\"value\":null}");
    // A list of odd length is repeated once to make it even, as SVG asks: 5 3 2 becomes 5 3 2 5 3
    // 2.
    QTest::newRow("dasharray 5 3 2")
        << QStringList{"dasharray", "5 3 2"}
        << QByteArray("{\"ok\":true,\"error\":null,\"none\":false,\"lengths\":[5,3,2,5,3,2]}");
    // 1em at a font size of 10 is 10, and 10% of the reference 50 is 5. Two lengths are even
    // already and are not repeated.
    QTest::newRow("dasharray em and %")
        << QStringList{"dasharray", "1em,10%", "--font-size", "10", "--reference", "50"}
        << QByteArray("{\"ok\":true,\"error\":null,\"none\":false,\"lengths\":[10,5]}");
    // One negative length spoils the list; the valid 5 before it is not kept.
    QTest::newRow("dasharray negative")
        << QStringList{"dasharray", "5,-1"}
        << QByteArray("{\"ok\":false,\"error\":2,\"none\":null,\"lengths\":null}");
    // The name is put in lower case and "!important" is split off as the third field. The empty
    // declaration and the "x" without a colon are dropped without an error, and the comment before
    // "blue" disappears.
    QTest::newRow("style")
        << QStringList{"style", "FILL: red !important;; x; stroke:/**/blue"}
        << QByteArray("{\"ok\":true,\"error\":null,\"declarations\":[[\"fill\",\"red\",true],"
                      "[\"stroke\",\"blue\",false]]}");
    QTest::newRow("presentation of no attributes")
        << QStringList{"presentation", "{}"}
        << QByteArray("{\"ok\":true,\"error\":null,") + InitialPresentation;
}

void TestReadPresentation::kinds()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expected);

    const Run run = runRead(arguments);
    // Rows with "ok": false expect 0 as well, since the failure is reported in the JSON.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected + '\n');
}

// An element's computed presentation: style beats attributes, em of the
// element's font size, % of --reference, currentColor of its own colour.
void TestReadPresentation::presentationKeys()
{
    // The raw string needs a delimiter of its own: the text holds scale(3) followed by a quote,
    // which would end a plain R"(...)" string.
    const QByteArray element =
        R"json({"fill":"red","color":"#00f","style":"fill:currentColor; stroke:url(#g) none; )json"
        R"json(stroke-width:2em; font-size:10px; font-family:'A B',serif; font-weight:bolder; )json"
        R"json(stroke-dasharray:10%","transform":"translate(1 2) scale(3)","opacity":"0.5",)json"
        R"json("fill-rule":"evenodd"})json";
    const Run run = runRead({"presentation", QString::fromUtf8(element), "--reference", "200"});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    // The seventeen properties plus "ok" and "error".
    QCOMPARE(o.keys().size(), 2 + 17);
    // The attribute says red, but the style's currentColor wins and keeps its kind. The colour
    // below comes from the element's own attribute #00f.
    QCOMPARE(o["fill"].toObject()["kind"].toString(), QStringLiteral("current-color"));
    QCOMPARE(o["fill"].toObject()["rgba"].toArray(), (QJsonArray{0, 0, 1, 1}));
    QCOMPARE(o["stroke"].toObject()["url"].toString(), QStringLiteral("g"));
    QCOMPARE(o["stroke"].toObject()["fallback"].toObject()["kind"].toString(),
             QStringLiteral("none"));
    // 2em at the element's own font size: 2 x 10 = 20. The font size comes after the width in the
    // style, so the order of declarations must not matter.
    QCOMPARE(o["stroke-width"].toDouble(), 20.0);
    QCOMPARE(o["font-size"].toDouble(), 10.0);
    QCOMPARE(o["font-family"].toArray(), (QJsonArray{"A B", "serif"}));
    // "bolder" is relative: from the initial 400 it leads to 700.
    QCOMPARE(o["font-weight"].toInt(), 700);
    // 10% of the reference 200 is 20, and the single length is repeated to make the list even.
    QCOMPARE(o["stroke-dasharray"].toObject()["lengths"].toArray(), (QJsonArray{20, 20}));
    // The translation stands first and so is not scaled: the point (0, 0) lands on (1, 2), not on
    // (3, 6).
    QCOMPARE(o["transform"].toArray(), (QJsonArray{3, 0, 0, 3, 1, 2}));
    QCOMPARE(o["opacity"].toDouble(), 0.5);
    QCOMPARE(o["fill-rule"].toString(), QStringLiteral("evenodd"));

    // Not a JSON object of strings: an error, every property null.
    const Run invalid = runRead({"presentation", "[1]"});
    QCOMPARE(invalid.exitCode, 0);
    QCOMPARE(invalid.out,
             QByteArray("{\"ok\":false,\"error\":0,\"fill\":null,\"fill-opacity\":null,"
                        "\"fill-rule\":null,\"stroke\":null,\"stroke-width\":null,"
                        "\"stroke-linecap\":null,\"stroke-linejoin\":null,"
                        "\"stroke-miterlimit\":null,\"stroke-dasharray\":null,"
                        "\"stroke-dashoffset\":null,\"stroke-opacity\":null,\"opacity\":null,"
                        "\"font-family\":null,\"font-size\":null,\"font-weight\":null,"
                        "\"font-style\":null,\"transform\":null}\n"));
}

// One JSON string literal per line in, one object per line out, in order.
void TestReadPresentation::standardInput()
{
    // No text argument is given, so the lines come from standard input. The second line holds the
    // JSON escape \n, a line break inside the value and not the end of the line. The third is an
    // empty string and still gets its object.
    const Run run = runRead({"style"}, "\"fill:red\"\n\"a:1;\\nb : 2 \"\n\"\"\n");
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
             QByteArray("{\"ok\":true,\"error\":null,\"declarations\":[[\"fill\",\"red\",false]]}\n"
                        "{\"ok\":true,\"error\":null,\"declarations\":[[\"a\",\"1\",false],"
                        "[\"b\",\"2\",false]]}\n"
                        "{\"ok\":true,\"error\":null,\"declarations\":[]}\n"));
    // The last line has no line break and is read all the same. The unreadable one in the middle
    // does not stop those after it.
    const Run colors = runRead({"color"}, "\"red\"\n\"bogus\"\n\"#0000ff\"");
    QCOMPARE(colors.exitCode, 0);
    QCOMPARE(colors.out, QByteArray("{\"ok\":true,\"error\":null,\"rgba\":[1,0,0,1]}\n"
                                    "{\"ok\":false,\"error\":0,\"rgba\":null}\n"
                                    "{\"ok\":true,\"error\":null,\"rgba\":[0,0,1,1]}\n"));
}

// No GUI is started in this process, as the work is done by the child.
QTEST_GUILESS_MAIN(TestReadPresentation)
#include "tst_readpresentation.moc"

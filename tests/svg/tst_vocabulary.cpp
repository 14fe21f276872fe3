// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QtTest>

using namespace COMSvgQt::Internal;

namespace {

// Pins down the texts and the behaviour of a set of SVG keywords and QRegExp patterns. The first
// tests compare constants and pattern texts with literals, two more check options and capture
// counts, and the rest run the expressions on sample texts. Number, Captured and Separator are the
// expected building blocks from which longer expected patterns are put together. A function ending
// in _data fills a table, and Qt Test then calls the function of the same name for its rows.
// Matching stores its captures in the QRegExp object, so the tests match on a copy or on a fresh
// object and leave the shared expressions alone.
const QString Number = QStringLiteral(R"(-?(?:\d+\.\d*|\d*\.\d+|\d+)(?:[eE]-?\d+)?)");
// The same grammar inside one capturing group. The inner groups are written (?:...) and capture
// nothing, so each use adds exactly one capture: a pattern with three of them numbers its values 1
// to 3.
const QString Captured = QStringLiteral(R"((-?(?:\d+\.\d*|\d*\.\d+|\d+)(?:[eE]-?\d+)?))");
// Either blanks with an optional comma, or a comma with optional blanks after it. So " ", " , ",
// "," and ", " separate two numbers, while an empty text or ",," does not.
const QString Separator = QStringLiteral(R"((?:\s+,?\s*|,\s*))");

} // namespace

// Holds no data members, so no test depends on what an earlier one left behind.
class TestVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void keywords();
    void patternTexts();
    void regExpPatterns();
    void regExpOptions();
    void captureCounts();
    void numberGrammar_data();
    void numberGrammar();
    void wholeTextMatches_data();
    void wholeTextMatches();
    void rotateCaptures();
    void lengthSearch_data();
    void lengthSearch();
};

// Pairs the constants with their literals by position, as two lists compared at once. When they
// differ, Qt Test names the first index that differs, counted from 0: index 27, for example, is
// WordSeparator.
void TestVocabulary::keywords()
{
    // Equal neighbours are meant: the two "," entries stand for two separate constants,
    // PointSeparator and ListSeparator, and " " comes back later for PathSeparator.
    const QStringList expected = {"g",
                                  "stroke-miterlimit",
                                  "stroke-linejoin",
                                  "stroke-linecap",
                                  "stroke-width",
                                  "stroke-dashoffset",
                                  "stroke-dasharray",
                                  "stroke-opacity",
                                  "stroke",
                                  "fill-opacity",
                                  "fill",
                                  "font-family",
                                  "font-size",
                                  "font-weight",
                                  "font-style",
                                  "normal",
                                  "italic",
                                  "oblique",
                                  "bold",
                                  "bolder",
                                  "lighter",
                                  "square",
                                  "round",
                                  "butt",
                                  "bevel",
                                  "miter",
                                  "transform",
                                  " ",
                                  ",",
                                  ",",
                                  "M",
                                  "L",
                                  "Q",
                                  "C",
                                  " ",
                                  "translate",
                                  "scale",
                                  "rotate",
                                  "matrix",
                                  "rgb",
                                  "none",
                                  "px",
                                  "pc",
                                  "pt",
                                  "mm",
                                  "cm",
                                  "in"};
    // A new constant goes to the same place in both lists, or the entries after it are compared
    // with the wrong literals.
    const QStringList actual = {GroupElement,
                                StrokeMiterLimit,
                                StrokeLineJoin,
                                StrokeLineCap,
                                StrokeWidth,
                                StrokeDashOffset,
                                StrokeDashArray,
                                StrokeOpacity,
                                Stroke,
                                FillOpacity,
                                Fill,
                                FontFamily,
                                FontSize,
                                FontWeight,
                                FontStyle,
                                Normal,
                                Italic,
                                Oblique,
                                Bold,
                                Bolder,
                                Lighter,
                                Square,
                                Round,
                                Butt,
                                Bevel,
                                Miter,
                                Transform,
                                WordSeparator,
                                PointSeparator,
                                ListSeparator,
                                MoveTo,
                                LineTo,
                                QuadTo,
                                CubicTo,
                                PathSeparator,
                                Translate,
                                Scale,
                                Rotate,
                                Matrix,
                                Rgb,
                                None,
                                UnitPx,
                                UnitPc,
                                UnitPt,
                                UnitMm,
                                UnitCm,
                                UnitIn};
    QCOMPARE(actual, expected);
}

// Compares the pattern texts themselves, so even an equivalent pattern written another way fails
// here. That also fixes the numbering of the capture groups.
void TestVocabulary::patternTexts()
{
    QCOMPARE(NumberPattern, Number);
    QCOMPARE(CapturedNumberPattern, Captured);
    QCOMPARE(SeparatorPattern, Separator);
    QCOMPARE(WhitespacePattern, QStringLiteral(R"(\s+)"));
    QCOMPARE(OptionalWhitespacePattern, QStringLiteral(R"(\s*)"));
    // Group 1 is the number and group 2 the unit. The unit is optional, so a bare number matches
    // too and leaves group 2 empty.
    QCOMPARE(LengthPattern, Captured + QStringLiteral(R"(\s*(px|pc|pt|mm|cm|in)?)"));
    // Blanks alone separate these four numbers, not Separator. That is why "0,0,100,50" is a row
    // that must not match further down.
    QCOMPARE(FourNumbersPattern,
             Captured + R"(\s+)" + Captured + R"(\s+)" + Captured + R"(\s+)" + Captured);
}

void TestVocabulary::regExpPatterns()
{
    QCOMPARE(WhitespaceRegExp().pattern(), QStringLiteral(R"(\s+)"));
    // Blanks may stand before the opening parenthesis but not directly inside either one, so "rgb
    // (1,2,3)" matches and "rgb( 1,2,3)" does not.
    QCOMPARE(RgbRegExp().pattern(),
             R"(rgb\s*\()" + Captured + Separator + Captured + Separator + Captured + R"(\))");
    QCOMPARE(LengthRegExp().pattern(), LengthPattern);
    QCOMPARE(FourNumbersRegExp().pattern(), FourNumbersPattern);
    QCOMPARE(TranslateRegExp().pattern(),
             R"(translate\s*\()" + Captured + Separator + Captured + R"(\))");
    // The second and third number sit together in one optional group that captures nothing itself.
    // A rotation therefore has one number or three, and two do not match.
    QCOMPARE(RotateRegExp().pattern(), R"(rotate\s*\()" + Captured + "(?:" + Separator + Captured +
                                           Separator + Captured + R"()?\))");
    QCOMPARE(ScaleRegExp().pattern(), R"(scale\s*\()" + Captured + Separator + Captured + R"(\))");
    // Unlike the patterns above, this one takes blanks inside both parentheses.
    QString matrix = R"(matrix\s*\(\s*)" + Captured;
    // One number stands before the loop and five are added by it, which makes the six of a matrix.
    for (int i = 0; i < 5; ++i)
        matrix += Separator + Captured;
    matrix += R"(\s*\))";
    QCOMPARE(MatrixRegExp().pattern(), matrix);
}

void TestVocabulary::regExpOptions()
{
    // Goes through the addresses of the shared objects, so the options checked are those of the
    // very objects that callers get, not of copies.
    for (const QRegExp* regExp :
         {&WhitespaceRegExp(), &RgbRegExp(), &LengthRegExp(), &FourNumbersRegExp(),
          &TranslateRegExp(), &RotateRegExp(), &ScaleRegExp(), &MatrixRegExp()}) {
        // Follows from the rows below: "RGB(1,2,3)" must not match, and "12PX" must be read
        // without a unit.
        QCOMPARE(regExp->caseSensitivity(), Qt::CaseSensitive);
        QCOMPARE(regExp->patternSyntax(), QRegExp::RegExp);
        QVERIFY(regExp->isValid());
        // Minimal matching would stop as early as it can: a search in "12" could then end after
        // the "1".
        QVERIFY(!regExp->isMinimal());
    }
}

// The count belongs to the pattern and not to a match, so it can be checked without any text. Code
// that calls cap(n) relies on these numbers.
void TestVocabulary::captureCounts()
{
    QCOMPARE(WhitespaceRegExp().captureCount(), 0);
    QCOMPARE(RgbRegExp().captureCount(), 3);
    QCOMPARE(LengthRegExp().captureCount(), 2);
    QCOMPARE(FourNumbersRegExp().captureCount(), 4);
    QCOMPARE(TranslateRegExp().captureCount(), 2);
    // Three, although "rotate(30)" fills the first group and leaves the other two empty.
    QCOMPARE(RotateRegExp().captureCount(), 3);
    QCOMPARE(ScaleRegExp().captureCount(), 2);
    QCOMPARE(MatrixRegExp().captureCount(), 6);
}

void TestVocabulary::numberGrammar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    // Digits on one side of the point are enough, as in "12." and ".5". "1e-400" is too small for
    // a double but still matches, because the grammar looks at the text and not at the value.
    for (const char* text : {"12", "-12", "12.", ".5", "-.5", "1.5e3", "1E-3", "0", "1e-400"})
        QTest::newRow(text) << QString::fromLatin1(text) << true;
    // A plus sign is refused both before the number and in the exponent, an "e" needs digits after
    // it, and at least one digit must be there at all.
    for (const char* text : {"+1", "1e+3", "1.5e", ".", "-", "e5", "", "1.2.3", "--1", " 1"})
        QTest::newRow(text) << QString::fromLatin1(text) << false;
}

void TestVocabulary::numberGrammar()
{
    QFETCH(QString, text);
    QFETCH(bool, matches);
    // exactMatch has to cover the whole text. "1.2.3" therefore fails, although a search would
    // find "1.2" in it.
    QCOMPARE(QRegExp(NumberPattern).exactMatch(text), matches);
}

// The column "object" is a key of the map in wholeTextMatches(), so a row for another expression
// needs an entry there as well.
void TestVocabulary::wholeTextMatches_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    // The tag joins both texts, as in "rgb rgb(1,2,3)", so a failure shows which expression was
    // tried on which text.
    auto row = [](const char* object, const char* text, bool matches) {
        QTest::addRow("%s %s", object, text)
            << QString::fromLatin1(object) << QString::fromLatin1(text) << matches;
    };
    row("rgb", "rgb(1,2,3)", true);
    row("rgb", "rgb(1 2 3)", true);
    // Uses both halves of the separator: " ," has the blank first, ", " has the comma first.
    row("rgb", "rgb(1 ,2, 3)", true);
    row("rgb", "rgb (1,2,3)", true);
    row("rgb", "rgb( 1,2,3)", false);
    row("rgb", "rgb(1,2,3 )", false);
    row("rgb", "rgb(1,2)", false);
    row("rgb", "RGB(1,2,3)", false);
    // One separator takes one comma, and the second has no number before it.
    row("rgb", "rgb(1,,2,3)", false);
    row("matrix", "matrix( 1 0 0 1 0 0 )", true);
    row("matrix", "matrix(1,0,0,1,0,0)", true);
    row("matrix", "matrix(1,0,0,1,0)", false);
    row("translate", "translate(5,6)", true);
    row("translate", "translate( 5, 6)", false);
    // SVG lets translate and scale have a single number, but these two patterns ask for both.
    row("translate", "translate(5)", false);
    row("translate", "Translate(5,6)", false);
    row("scale", "scale(2,2)", true);
    row("scale", "scale(2)", false);
    row("rotate", "rotate(30)", true);
    row("rotate", "rotate(30 10 20)", true);
    row("rotate", "rotate(30, 10)", false);
    row("four", "0 0 100 50", true);
    row("four", "0,0,100,50", false);
    // The exponent's plus sign is outside the number grammar, so a text with "1e+06" is not read
    // as four numbers.
    row("four", "0 0 1e+06 1", false);
}

void TestVocabulary::wholeTextMatches()
{
    QFETCH(QString, object);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    // Holds pointers to the shared expressions. value() gives a null pointer for an unknown key,
    // so the table may use just these six names.
    const QMap<QString, const QRegExp*> objects = {
        {"rgb", &RgbRegExp()},     {"matrix", &MatrixRegExp()}, {"translate", &TranslateRegExp()},
        {"scale", &ScaleRegExp()}, {"rotate", &RotateRegExp()}, {"four", &FourNumbersRegExp()}};
    // A copy, since exactMatch records its captures in the object it is called on.
    QRegExp regExp = *objects.value(object);
    QCOMPARE(regExp.exactMatch(text), matches);
}

void TestVocabulary::rotateCaptures()
{
    QRegExp regExp = RotateRegExp();
    QVERIFY(regExp.exactMatch(QStringLiteral("rotate(30)")));
    QCOMPARE(regExp.cap(1), QStringLiteral("30"));
    // Groups inside the optional part that was skipped give an empty text. QCOMPARE takes a null
    // and an empty QString as equal, so either would pass.
    QCOMPARE(regExp.cap(2), QString());
    QCOMPARE(regExp.cap(3), QString());
    QCOMPARE(regExp.captureCount(), 3);

    QVERIFY(regExp.exactMatch(QStringLiteral("rotate(30 10 20)")));
    // Entry 0 is the whole match and the captures follow from 1.
    QCOMPARE(regExp.capturedTexts(), QStringList({"rotate(30 10 20)", "30", "10", "20"}));

    QRegExp matrix = MatrixRegExp();
    QVERIFY(matrix.exactMatch(QStringLiteral("matrix(1 2 3 4 5 6)")));
    // The whole match and the six numbers make seven entries.
    QCOMPARE(matrix.capturedTexts().size(), 7);
    QCOMPARE(matrix.cap(6), QStringLiteral("6"));
}

void TestVocabulary::lengthSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");

    QTest::newRow("5 mm") << "5 mm"
                          << "5"
                          << "mm";
    // Units are case-sensitive.
    QTest::newRow("12PX") << "12PX"
                          << "12"
                          << "";
    // "em" is not among the units of the pattern. The number is found all the same and the unit
    // stays empty, so an unknown unit looks like none at all.
    QTest::newRow("5em") << "5em"
                         << "5"
                         << "";
    // The search is not tied to the start of the text and passes over "width ".
    QTest::newRow("width 7pt") << "width 7pt"
                               << "7"
                               << "pt";
}

void TestVocabulary::lengthSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    QRegExp regExp = LengthRegExp();
    // indexIn returns the position of the match, or -1 for none. CaretAtZero matters to a "^" in a
    // pattern, and the length pattern has none.
    QVERIFY(regExp.indexIn(text, 0, QRegExp::CaretAtZero) != -1);
    QCOMPARE(regExp.cap(1), number);
    QCOMPARE(regExp.cap(2), unit);
}

// Runs the tests with a QCoreApplication, which needs no display. The moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"

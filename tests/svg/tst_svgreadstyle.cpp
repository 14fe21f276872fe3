// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>
#include <basic_tools_shared/svg/read/svgreadstyle_p.h>

#include <QDomDocument>
#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

using namespace COMSvgRead;

using Pairs = QList<std::pair<QString, QString>>;
using Change = std::function<void(ComputedStyle*)>;

Q_DECLARE_METATYPE(Pairs)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(QVector<StyleDeclaration>)

enum class Container { Stream, Dom, List };
Q_DECLARE_METATYPE(Container)

namespace {

// The element as XML text, with a namespace for prefixed names.
QString elementText(const Pairs& pairs)
{
    QString element = QStringLiteral("<e xmlns:x='urn:x'");
    for (const auto& pair : pairs)
        element += QStringLiteral(" %1=\"%2\"").arg(pair.first, pair.second.toHtmlEscaped());
    return element + QStringLiteral("/>");
}

ComputedStyle streamStyle(const QString& element, const ComputedStyle& parent, double reference)
{
    QXmlStreamReader reader(element);
    while (!reader.isStartElement() && !reader.atEnd())
        reader.readNext();
    return computeStyle(reader.attributes(), parent, reference);
}

QXmlStreamAttributes streamAttributes(const QString& element)
{
    QXmlStreamReader reader(element);
    while (!reader.isStartElement() && !reader.atEnd())
        reader.readNext();
    return reader.attributes();
}

ComputedStyle changed(const Change& change)
{
    ComputedStyle style;
    if (change)
        change(&style);
    return style;
}

} // namespace

// The style attribute and the cascade of one element's presentation.
class TestSvgReadStyle : public QObject
{
    Q_OBJECT

private slots:
    void declarations_data();
    void declarations();
    void commentFreeScanAgrees();
    void plainScanAgrees();
    void viewsAgree();
    void rules_data();
    void rules();
    void cascade_data();
    void cascade();
    void containersAgree_data() { cascade_data(); }
    void containersAgree();
    void cssTransform_data();
    void cssTransform();
    void prefixedNameWithoutNamespace();
    void manyAttributes_data();
    void manyAttributes();
    void propertyNamesMatchAsCssAndXmlSay();
    void cssWideKeywordsOverGeneratedValues();
    void readyMadePen();
    void readyMadeBrushAndFont();
    void manyThreadsAtOnce();
};

void TestSvgReadStyle::declarations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<StyleDeclaration>>("expected");

    using D = StyleDeclaration;
    // CSS Style Attributes: a declaration list; CSS Syntax 3 for its parts.
    QTest::newRow("fill:red;stroke-width:2")
        << "fill:red;stroke-width:2"
        << QVector<D>{{"fill", "red", false}, {"stroke-width", "2", false}};
    QTest::newRow("names in lower case, values trimmed")
        << "  FILL :  Red  ;" << QVector<D>{{"fill", "Red", false}};
    QTest::newRow("!important") << "fill: red !important; stroke: blue!IMPORTANT"
                                << QVector<D>{{"fill", "red", true}, {"stroke", "blue", true}};
    QTest::newRow("! important with spaces")
        << "fill: red ! important" << QVector<D>{{"fill", "red", true}};
    QTest::newRow("comments") << "/* a */fill:/* b */red/* c */;/*d*/stroke:blue"
                              << QVector<D>{{"fill", "red", false}, {"stroke", "blue", false}};
    QTest::newRow("comment inside a value separates")
        << "stroke-dasharray:1/**/2" << QVector<D>{{"stroke-dasharray", "1 2", false}};
    QTest::newRow("unclosed comment")
        << "fill:red;/* stroke:blue" << QVector<D>{{"fill", "red", false}};
    // An invalid declaration is dropped alone, up to its semicolon.
    QTest::newRow("no colon, empty value, no name")
        << "fill; stroke:; :red; 1x:red; opacity:.5" << QVector<D>{{"opacity", ".5", false}};
    QTest::newRow("semicolon in a string and in parentheses")
        << "font-family:'a;b'; fill:url(\"#x;y\") red"
        << QVector<D>{{"font-family", "'a;b'", false}, {"fill", "url(\"#x;y\") red", false}};
    QTest::newRow("comment marks inside a string")
        << "font-family:'/*x*/'" << QVector<D>{{"font-family", "'/*x*/'", false}};
    QTest::newRow("custom property name") << "--x: 1" << QVector<D>{{"--x", "1", false}};
    QTest::newRow("\"--\" alone is a name") << "--: 1" << QVector<D>{{"--", "1", false}};
    // CSS Syntax 3, ident: the character after "--" or "-" is checked too.
    QTest::newRow("names that are not identifiers")
        << "--!: a; -- x: b; --.: c; -1: d; -: e; --x.y: f; -_x: g; -\u00e9: h"
        << QVector<D>{{"-_x", "g", false}, {"-\u00e9", "h", false}};
    QTest::newRow("name with a string closed by a line feed")
        << "--'\n: a; fill: red" << QVector<D>{{"fill", "red", false}};
    // Characters whose low byte is that of "(", ";", '"', "/" or "[" are
    // ordinary ones, within four characters of the scan and at its end.
    QTest::newRow("non-ASCII characters with a special low byte")
        << "font-family:\u0128\u013b\u0122\u012f\u015b; fill:red\u0128"
        << QVector<D>{{"font-family", "\u0128\u013b\u0122\u012f\u015b", false},
                      {"fill", "red\u0128", false}};
    QTest::newRow("empty") << "" << QVector<D>();
    QTest::newRow(";;;") << ";;;" << QVector<D>();
}

void TestSvgReadStyle::declarations()
{
    QFETCH(QString, text);
    QFETCH(QVector<StyleDeclaration>, expected);

    const QVector<StyleDeclaration> read = readStyleDeclarations(text);
    QCOMPARE(read.size(), expected.size());
    for (int i = 0; i < read.size(); ++i) {
        QCOMPARE(read[i].name, expected[i].name);
        QCOMPARE(read[i].value, expected[i].value);
        QCOMPARE(read[i].important, expected[i].important);
    }
}

// The cascade reads a style attribute as it is until a comment shows, and the
// text without comments then. A comment in front ("/**/", one space once
// removed, trimmed off the first name) makes it take the second way from the
// start: both agree over generated texts of declarations, strings, escapes,
// brackets and comments in and out of strings.
void TestSvgReadStyle::commentFreeScanAgrees()
{
    static const char* const Pieces[] = {"fill",        "stroke",  "stroke-width",
                                         "font-family", "color",   ":",
                                         ":",           ";",       ";",
                                         " ",           "red",     "#00f",
                                         "2",           "url(#a)", "\"",
                                         "'",           "\\",      "\n",
                                         "(",           ")",       "[",
                                         "]",           "/*",      "*/",
                                         "/",           "*",       "!important",
                                         "inherit",     "Sans",    ",",
                                         "currentColor"};
    QRandomGenerator random(20261228);
    int withComment = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int pieces = random.bounded(16);
        for (int k = 0; k < pieces; ++k)
            text += QLatin1String(Pieces[random.bounded(int(std::size(Pieces)))]);
        withComment += text.contains(QLatin1String("/*"));
        QXmlStreamAttributes asIs;
        asIs.append(QStringLiteral("style"), text);
        QXmlStreamAttributes commented;
        commented.append(QStringLiteral("style"), QStringLiteral("/**/") + text);
        commented.append(QStringLiteral("stroke"), QStringLiteral("blue"));
        asIs.append(QStringLiteral("stroke"), QStringLiteral("blue"));
        QVERIFY2(computeStyle(asIs) == computeStyle(commented), qPrintable(text));
    }
    QVERIFY(withComment > 1000);
}

// The loader's declarations as views are readStyleDeclarations()'s, over
// generated texts of upper and lower case names, comments, strings and
// escapes; a text without comments and ASCII upper case gives views into
// itself alone, and the views follow what the list held before.
void TestSvgReadStyle::viewsAgree()
{
    static const char* const Pieces[] = {"fill",
                                         "stroke",
                                         "Stroke-Width",
                                         "FONT",
                                         "font-family",
                                         "color",
                                         ":",
                                         ":",
                                         ";",
                                         ";",
                                         " ",
                                         "red",
                                         "#00f",
                                         "2",
                                         "url(#a)",
                                         "\"",
                                         "'",
                                         "\\",
                                         "\n",
                                         "(",
                                         ")",
                                         "/*",
                                         "*/",
                                         "!important",
                                         "Sans",
                                         ",",
                                         "\u00c9",
                                         "\u0130",
                                         "fill:red;",
                                         "Stroke: #00f;",
                                         "color:2 !important;",
                                         "FONT: 12px Sans;",
                                         "x:'a;b';"};
    QRandomGenerator random(20270104);
    int kept = 0;
    int viewsAlone = 0;
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int pieces = random.bounded(16);
        for (int k = 0; k < pieces; ++k)
            text += QString::fromUtf8(Pieces[random.bounded(int(std::size(Pieces)))]);
        const QVector<StyleDeclaration> general = readStyleDeclarations(text);
        const QString before = QStringLiteral("before");
        QVector<Internal::DeclarationView> views{{before, before, true}};
        QStringList keptTexts;
        Internal::readStyleDeclarationViews(text, &views, &keptTexts);
        QCOMPARE(views.size(), general.size() + 1);
        QCOMPARE(views[0].name, QStringView(before));
        for (int k = 0; k < general.size(); ++k) {
            QCOMPARE(views[k + 1].name.toString(), general[k].name);
            QCOMPARE(views[k + 1].value.toString(), general[k].value);
            QCOMPARE(views[k + 1].important, general[k].important);
        }
        bool asWritten = !text.contains(QLatin1String("/*"));
        for (const QChar c : std::as_const(text))
            asWritten = asWritten && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (asWritten) {
            QVERIFY2(keptTexts.isEmpty(), qPrintable(text));
            viewsAlone += !general.isEmpty();
        }
        kept += !keptTexts.isEmpty();
        read += general.size();
    }
    QVERIFY(kept > 3000);
    QVERIFY(viewsAlone > 500);
    QVERIFY(read > 5000);
}

void TestSvgReadStyle::cascade_data()
{
    QTest::addColumn<Pairs>("attributes");
    QTest::addColumn<Change>("parent");
    QTest::addColumn<double>("reference");
    QTest::addColumn<Change>("expected");

    const Change none;
    const Change greenParent = [](ComputedStyle* s) {
        s->fill = Paint::fromColor(Qt::green);
        s->opacity = 0.5;
        s->fillOpacity = 0.25;
        s->strokeWidth = 3;
        s->dashArray = *readDashArray(u"2 2");
        s->transform = QTransform::fromTranslate(5, 5);
        s->fontSize = 20;
        s->fontWeight = 700;
    };
    // What an element with no attributes takes from greenParent: the
    // inherited properties.
    const auto inheritedFromGreen = [](ComputedStyle* s) {
        s->fill = Paint::fromColor(Qt::green);
        s->fillOpacity = 0.25;
        s->strokeWidth = 3;
        s->dashArray = *readDashArray(u"2 2");
        s->fontSize = 20;
        s->fontWeight = 700;
    };
    const auto with = [=](std::function<void(ComputedStyle*)> more) -> Change {
        return [=](ComputedStyle* s) {
            inheritedFromGreen(s);
            more(s);
        };
    };

    // SVG 2 and CSS property tables: initial values.
    QTest::newRow("no attributes, initial parent") << Pairs{} << none << 100.0 << none;
    // SVG 2, property index: opacity and transform are not inherited, the rest is.
    QTest::newRow("no attributes, inherited")
        << Pairs{} << greenParent << 100.0 << Change(inheritedFromGreen);
    QTest::newRow("fill attribute")
        << Pairs{{"fill", "red"}} << none << 100.0
        << Change([](ComputedStyle* s) { s->fill = Paint::fromColor(Qt::red); });
    // SVG 2, presentation attributes: a declaration in style beats the
    // attribute of the same name.
    QTest::newRow("style beats attribute")
        << Pairs{{"fill", "red"}, {"style", "fill:blue"}} << none << 100.0
        << Change([](ComputedStyle* s) { s->fill = Paint::fromColor(Qt::blue); });
    // CSS Cascading 4, importance: !important beats a later normal declaration.
    QTest::newRow("!important beats later")
        << Pairs{{"style", "fill:blue !important; fill:lime"}} << none << 100.0
        << Change([](ComputedStyle* s) { s->fill = Paint::fromColor(Qt::blue); });
    QTest::newRow("last declaration counts")
        << Pairs{{"style", "fill:blue; fill:lime"}} << none << 100.0
        << Change([](ComputedStyle* s) { s->fill = Paint::fromColor(QColor(0, 255, 0)); });
    // CSS Syntax 3: an invalid declaration is dropped alone.
    QTest::newRow("invalid later declaration dropped")
        << Pairs{{"style", "fill:blue; fill:bogus"}} << none << 100.0
        << Change([](ComputedStyle* s) { s->fill = Paint::fromColor(Qt::blue); });
    QTest::newRow("invalid style falls back to attribute")
        << Pairs{{"fill", "red"}, {"style", "fill: bogus"}} << none << 100.0
        << Change([](ComputedStyle* s) { s->fill = Paint::fromColor(Qt::red); });
    QTest::newRow("invalid attribute inherits")
        << Pairs{{"fill", "bogus"}} << greenParent << 100.0 << Change(inheritedFromGreen);
    QTest::newRow("invalid opacity takes initial")
        << Pairs{{"opacity", "x"}} << greenParent << 100.0 << Change(inheritedFromGreen);
    // CSS Cascading 4, explicit defaulting.
    QTest::newRow("inherit attribute") << Pairs{{"opacity", "inherit"}} << greenParent << 100.0
                                       << with([](ComputedStyle* s) { s->opacity = 0.5; });
    QTest::newRow("initial in style")
        << Pairs{{"fill", "red"}, {"style", "fill: initial"}} << greenParent << 100.0
        << with([](ComputedStyle* s) { s->fill = Paint::fromColor(Qt::black); });
    QTest::newRow("unset: inherited and not")
        << Pairs{{"style", "fill:unset; opacity:unset"}, {"opacity", "0.3"}} << greenParent << 100.0
        << Change(inheritedFromGreen);
    // Presentation attributes take no CSS-wide keyword but inherit.
    QTest::newRow("initial attribute is invalid")
        << Pairs{{"fill", "initial"}} << greenParent << 100.0 << Change(inheritedFromGreen);
    // Attribute names are case-sensitive, property names in style are not.
    QTest::newRow("FILL attribute is no property")
        << Pairs{{"FILL", "red"}} << none << 100.0 << none;
    QTest::newRow("FILL in style")
        << Pairs{{"style", "FILL:red"}} << none << 100.0
        << Change([](ComputedStyle* s) { s->fill = Paint::fromColor(Qt::red); });
    QTest::newRow("attribute in a namespace is no property")
        << Pairs{{"x:fill", "red"}} << none << 100.0 << none;
    // SVG 2, stroke-width and stroke-dasharray: a negative value is invalid
    // and keeps the inherited value.
    QTest::newRow("negative stroke-width keeps inherited")
        << Pairs{{"stroke-width", "-1"}} << greenParent << 100.0 << Change(inheritedFromGreen);
    QTest::newRow("negative dash keeps inherited")
        << Pairs{{"stroke-dasharray", "5,-1"}} << greenParent << 100.0
        << Change(inheritedFromGreen);
    QTest::newRow("dasharray none") << Pairs{{"stroke-dasharray", "none"}} << greenParent << 100.0
                                    << with([](ComputedStyle* s) { s->dashArray = DashArray(); });
    // CSS Values 3: em of the element's own font size, % of the reference.
    QTest::newRow("em of own font size") << Pairs{{"style", "font-size:10px; stroke-width:2em"}}
                                         << greenParent << 100.0 << with([](ComputedStyle* s) {
                                                s->fontSize = 10;
                                                s->strokeWidth = 20;
                                            });
    QTest::newRow("font-size % of parent, stroke % of reference")
        << Pairs{{"font-size", "50%"}, {"stroke-width", "10%"}, {"stroke-dashoffset", "1em"}}
        << greenParent << 200.0 << with([](ComputedStyle* s) {
               s->fontSize = 10;
               s->strokeWidth = 20;
               s->dashOffset = 10;
           });
    QTest::newRow("font-weight bolder, font-size larger")
        << Pairs{{"font-weight", "bolder"}, {"font-size", "larger"}} << greenParent << 100.0
        << with([](ComputedStyle* s) {
               s->fontWeight = 900;
               s->fontSize = 24;
           });
    // CSS Color 4, currentColor: the element's own colour.
    QTest::newRow("currentColor of own color")
        << Pairs{{"fill", "currentColor"}, {"color", "red"}} << none << 100.0
        << Change([](ComputedStyle* s) {
               s->color = Qt::red;
               s->fill = *readPaint(u"currentColor", Qt::red);
           });
    QTest::newRow("inherited currentColor uses own color")
        << Pairs{{"color", "#00f"}} << Change([](ComputedStyle* s) {
               s->color = Qt::red;
               s->fill = *readPaint(u"currentColor", Qt::red);
               s->stroke = *readPaint(u"url(#a) currentColor", Qt::red);
           })
        << 100.0 << Change([](ComputedStyle* s) {
               s->color = Qt::blue;
               s->fill = *readPaint(u"currentColor", Qt::blue);
               s->stroke = *readPaint(u"url(#a) currentColor", Qt::blue);
           });
    QTest::newRow("color: currentColor is the parent's")
        << Pairs{{"color", "currentColor"}, {"stroke", "currentColor"}}
        << Change([](ComputedStyle* s) { s->color = Qt::red; }) << 100.0
        << Change([](ComputedStyle* s) {
               s->color = Qt::red;
               s->stroke = *readPaint(u"currentColor", Qt::red);
           });
    // SVG 2, transform attribute: not inherited; an invalid list is ignored.
    QTest::newRow("transform") << Pairs{{"transform", "translate(10,20)"}} << greenParent << 100.0
                               << with([](ComputedStyle* s) {
                                      s->transform = QTransform::fromTranslate(10, 20);
                                  });
    QTest::newRow("invalid transform") << Pairs{{"transform", "translate(10,"}} << greenParent
                                       << 100.0 << Change(inheritedFromGreen);
    QTest::newRow("comments in style")
        << Pairs{{"style", "fill:/*x*/red/*;fill:blue*/"}} << none << 100.0
        << Change([](ComputedStyle* s) { s->fill = Paint::fromColor(Qt::red); });
    QTest::newRow("every property")
        << Pairs{{"style", "stroke:#00f;stroke-linecap:round;stroke-linejoin:bevel;"
                           "stroke-miterlimit:8;stroke-opacity:50%;font-family:serif"},
                 {"fill-rule", "evenodd"},
                 {"font-style", "italic"},
                 {"fill-opacity", ".5"}}
        << none << 100.0 << Change([](ComputedStyle* s) {
               s->stroke = Paint::fromColor(Qt::blue);
               s->lineCap = Qt::RoundCap;
               s->lineJoin = Qt::BevelJoin;
               s->miterLimit = 8;
               s->strokeOpacity = 0.5;
               s->fontFamilies = QStringList{"serif"};
               s->fillRule = Qt::OddEvenFill;
               s->fontStyle = QFont::StyleItalic;
               s->fillOpacity = 0.5;
           });
}

void TestSvgReadStyle::cascade()
{
    QFETCH(Pairs, attributes);
    QFETCH(Change, parent);
    QFETCH(double, reference);
    QFETCH(Change, expected);

    const ComputedStyle style = streamStyle(elementText(attributes), changed(parent), reference);
    const ComputedStyle want = changed(expected);
    QCOMPARE(style.fill, want.fill);
    QCOMPARE(style.stroke, want.stroke);
    QCOMPARE(style.color, want.color);
    QCOMPARE(style.strokeWidth, want.strokeWidth);
    QCOMPARE(style.dashArray, want.dashArray);
    QCOMPARE(style.fontSize, want.fontSize);
    QCOMPARE(style.fontWeight, want.fontWeight);
    QCOMPARE(style.transform, want.transform);
    QCOMPARE(style.opacity, want.opacity);
    QVERIFY(style == want);
}

void TestSvgReadStyle::cssTransform_data()
{
    QTest::addColumn<Pairs>("attributes");
    QTest::addColumn<QTransform>("expected");

    const QTransform attribute = QTransform::fromTranslate(1, 2);
    const auto styled = [](const char* value) {
        return Pairs{{"transform", "translate(1 2)"},
                     {"font-size", "10"},
                     {"style", QStringLiteral("transform: %1").arg(QLatin1String(value))}};
    };
    // SVG 2, 8.5 and CSS Transforms 1: a declaration in CSS's grammar wins
    // over the attribute; the list applies left to right.
    QTest::newRow("rotate deg") << styled("rotate(30deg)") << QTransform().rotate(30);
    QTest::newRow("rotate turn") << styled("rotate(0.25turn)") << QTransform().rotate(90);
    QTest::newRow("rotate grad") << styled("ROTATE(100grad)") << QTransform().rotate(90);
    QTest::newRow("rotate rad") << styled("rotate(3.14159265358979rad)")
                                << QTransform().rotate(180);
    QTest::newRow("translate then rotate") << styled(" translate(10px , 5px)rotate(90deg) ")
                                           << QTransform().translate(10, 5).rotate(90);
    QTest::newRow("translateX in, translateY em")
        << styled("translateX(1in) translateY(2em)") << QTransform::fromTranslate(96, 20);
    QTest::newRow("scale, scaleX, scaleY")
        << styled("scale(2) scaleX(3) scaleY(0.5)") << QTransform::fromScale(6, 1);
    QTest::newRow("scale two") << styled("scale(2, 3)") << QTransform::fromScale(2, 3);
    QTest::newRow("skew") << styled("skew(45deg, 0)") << QTransform(1, 0, 1, 1, 0, 0);
    QTest::newRow("skewX skewY") << styled("skewY(45deg) skewX(0)") << QTransform(1, 1, 0, 1, 0, 0);
    QTest::newRow("matrix") << styled("matrix(1, 2, 3, 4, 5, 6)") << QTransform(1, 2, 3, 4, 5, 6);
    QTest::newRow("none") << styled("none") << QTransform();
    QTest::newRow("unitless zero") << styled("translate(0, 0) rotate(0)") << QTransform();
    // Not CSS: the attribute counts.
    QTest::newRow("no comma") << styled("translate(10px 5px)") << attribute;
    QTest::newRow("rotate about a point") << styled("rotate(30deg, 1px, 2px)") << attribute;
    QTest::newRow("percentage") << styled("translate(50%)") << attribute;
    QTest::newRow("3D function") << styled("rotateZ(10deg)") << attribute;
    QTest::newRow("space before parenthesis") << styled("rotate (10deg)") << attribute;
    QTest::newRow("length as angle") << styled("rotate(10px)") << attribute;
    QTest::newRow("too many") << styled("translate(1px, 2px, 3px)") << attribute;
    QTest::newRow("empty argument") << styled("translate(1px,)") << attribute;
    QTest::newRow("overflow") << styled("scale(1e300) scale(1e300)") << attribute;
    // A declaration in SVG's grammar reads as it did before CSS's was.
    QTest::newRow("SVG grammar in style")
        << styled("translate(5) rotate(90)") << QTransform().translate(5, 0).rotate(90);
    // The attribute keeps SVG's grammar alone.
    QTest::newRow("CSS grammar in the attribute")
        << Pairs{{"transform", "rotate(30deg)"}} << QTransform();
}

void TestSvgReadStyle::cssTransform()
{
    QFETCH(Pairs, attributes);
    QFETCH(QTransform, expected);

    const QTransform t = streamStyle(elementText(attributes), ComputedStyle(), 100).transform;
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    QVERIFY2(near(t.m11(), expected.m11()) && near(t.m12(), expected.m12()) &&
                 near(t.m21(), expected.m21()) && near(t.m22(), expected.m22()) &&
                 near(t.dx(), expected.dx()) && near(t.dy(), expected.dy()),
             qPrintable(QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(t.m11())
                            .arg(t.m12())
                            .arg(t.m21())
                            .arg(t.m22())
                            .arg(t.dx())
                            .arg(t.dy())));
}

// QXmlStreamAttributes, QDomElement and COMSvgQt::Attributes give the same
// computed style for every row of the cascade table.
void TestSvgReadStyle::containersAgree()
{
    QFETCH(Pairs, attributes);
    QFETCH(Change, parent);
    QFETCH(double, reference);

    const QString element = elementText(attributes);
    QDomDocument document;
    QVERIFY(document.setContent(element, true));
    COMSvgQt::Attributes list;
    for (const auto& pair : attributes) {
        if (!pair.first.contains(QLatin1Char(':')))
            list.append(pair.first, pair.second);
    }
    const ComputedStyle fromStream = streamStyle(element, changed(parent), reference);
    QVERIFY(computeStyle(document.documentElement(), changed(parent), reference) == fromStream);
    QVERIFY(computeStyle(list, changed(parent), reference) == fromStream);
    // No style sheet rules: the same cascade.
    QVERIFY(computeStyleWithRules(streamAttributes(element), {}, changed(parent), reference) ==
            fromStream);
}

// A style attribute without quotes, opening brackets or slashes is read by
// finding its ":" and ";" at once (SSE2 builds). Over generated lists of
// declarations (names in any case, values, blanks, "!important", empty and
// colon-less declarations, closing brackets, backslashes and line feeds,
// which mean nothing outside strings and blocks, characters whose low byte is
// that of ":" or ";", U+013A and U+013B), one in three with a quote, an
// opening bracket or a slash put in anywhere, and lengths on both sides of
// the 256 characters that way takes, it reads what the general scan reads:
// the text behind a comment, which sends it there.
void TestSvgReadStyle::plainScanAgrees()
{
    static const char16_t* const Names[] = {u"fill",  u"stroke",  u"stroke-width", u"FILL",
                                            u"Color", u"opacity", u"font-family",  u"x"};
    static const char16_t* const Values[] = {u"red",  u"#00f",       u"2", u"0.5",  u"inherit",
                                             u"Sans", u"blue\u013b", u"",  u"red)", u"2\\"};
    static const char16_t* const Blanks[] = {u"", u"", u" ", u"\t", u"\r \f", u"\n", u"\u013a"};
    static const char16_t* const Important[] = {
        u"", u"", u"", u"!important", u" ! IMPORTANT", u"!", u"important"};
    // What the general scan takes apart.
    static const char16_t* const Others[] = {u"(", u"[", u"{", u"\"", u"'", u"/"};
    QRandomGenerator random(20270103);
    const auto pick = [&random](const auto& list) {
        return QStringView(list[random.bounded(int(std::size(list)))]);
    };
    int plainLong = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int declarations = random.bounded(i % 10 == 0 ? 30 : 6);
        for (int k = 0; k < declarations; ++k) {
            text += pick(Blanks);
            text += pick(Names);
            text += pick(Blanks);
            if (random.bounded(8) != 0)
                text += QLatin1Char(':');
            text += pick(Blanks);
            text += pick(Values);
            text += pick(Important);
            text += pick(Blanks);
            if (k + 1 < declarations || random.bounded(2) == 0)
                text += random.bounded(8) == 0 ? QLatin1String(";;") : QLatin1String(";");
        }
        const bool plain = random.bounded(3) != 0;
        if (!plain)
            text.insert(random.bounded(text.size() + 1), pick(Others));
        plainLong += plain && text.size() > 256;
        QXmlStreamAttributes asIs;
        asIs.append(QStringLiteral("style"), text);
        asIs.append(QStringLiteral("stroke"), QStringLiteral("blue"));
        QXmlStreamAttributes general;
        general.append(QStringLiteral("style"), QStringLiteral("/**/") + text);
        general.append(QStringLiteral("stroke"), QStringLiteral("blue"));
        QVERIFY2(computeStyle(asIs) == computeStyle(general), qPrintable(text));
    }
    QVERIFY(plainLong > 100);
}

void TestSvgReadStyle::rules_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("rule beats attribute") << "<e fill='red'/>"
                                          << "fill: blue" << QColor(Qt::blue);
    QTest::newRow("style attribute beats rule") << "<e fill='red' style='fill: lime'/>"
                                                << "fill: blue" << QColor(Qt::green);
    QTest::newRow("important rule beats style attribute")
        << "<e style='fill: lime'/>"
        << "fill: blue !important" << QColor(Qt::blue);
    QTest::newRow("important style beats important rule")
        << "<e style='fill: lime !important'/>"
        << "fill: blue !important" << QColor(Qt::green);
    // A later rule beats an earlier one of its importance.
    QTest::newRow("later rule") << "<e/>"
                                << "fill: blue; fill: red" << QColor(Qt::red);
    // An invalid value is ignored as if absent: the attribute counts.
    QTest::newRow("invalid rule value") << "<e fill='red'/>"
                                        << "fill: 12px" << QColor(Qt::red);
    // currentColor is the element's own colour, from a rule as well.
    QTest::newRow("color from rule") << "<e fill='currentColor'/>"
                                     << "color: blue" << QColor(Qt::blue);
}

void TestSvgReadStyle::rules()
{
    QFETCH(QString, element);
    QFETCH(QString, rules);
    QFETCH(QColor, fill);
    const ComputedStyle style =
        computeStyleWithRules(streamAttributes(element), readStyleDeclarations(rules));
    QVERIFY(style.fill.kind == Paint::Kind::Color || style.fill.kind == Paint::Kind::CurrentColor);
    QCOMPARE(style.fill.color, fill);
}

void TestSvgReadStyle::manyAttributes_data()
{
    QTest::addColumn<Container>("container");
    QTest::addColumn<int>("count");

    for (int count : {1025, 64000}) {
        const QByteArray size = QByteArray::number(count) + " attributes";
        QTest::newRow(("QXmlStreamAttributes, " + size).constData()) << Container::Stream << count;
        QTest::newRow(("QDomElement, " + size).constData()) << Container::Dom << count;
        QTest::newRow(("COMSvgQt::Attributes, " + size).constData()) << Container::List << count;
    }
}

// An element of far more attributes than any SVG element carries, the
// presentation among them at the start, the middle and the end: each
// container gives the style of its presentation alone, at a cost that does
// not grow with the others (a walk of QDomNamedNodeMap::item took minutes).
void TestSvgReadStyle::manyAttributes()
{
    QFETCH(Container, container);
    QFETCH(int, count);

    const Pairs presentation = {
        {QStringLiteral("fill"), QStringLiteral("red")},
        {QStringLiteral("style"), QStringLiteral("fill: blue; opacity: .5")},
        {QStringLiteral("stroke"), QStringLiteral("green")},
        {QStringLiteral("stroke-width"), QStringLiteral("3")}};
    Pairs pairs;
    for (int i = 0; i < count; ++i) {
        if (i % (count / 3) == 0 && i / (count / 3) < presentation.size())
            pairs.append(presentation.at(i / (count / 3)));
        pairs.append({QStringLiteral("data-a%1").arg(i), QStringLiteral("1")});
    }
    pairs.append(presentation.back());

    ComputedStyle style;
    switch (container) {
    case Container::Stream: {
        QXmlStreamAttributes attributes;
        for (const auto& pair : std::as_const(pairs))
            attributes.append(pair.first, pair.second);
        style = computeStyle(attributes);
        break;
    }
    case Container::Dom: {
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("rect"));
        for (const auto& pair : std::as_const(pairs))
            element.setAttribute(pair.first, pair.second);
        QCOMPARE(element.attributes().count(), count + presentation.size());
        style = computeStyle(element);
        break;
    }
    case Container::List: {
        COMSvgQt::Attributes attributes;
        for (const auto& pair : std::as_const(pairs))
            attributes.append(pair.first, pair.second);
        style = computeStyle(attributes);
        break;
    }
    }
    QCOMPARE(style, streamStyle(elementText(presentation), ComputedStyle(), 100));
    QCOMPARE(style.fill, Paint::fromColor(Qt::blue));
    QCOMPARE(style.stroke, Paint::fromColor(QColor(0, 0x80, 0)));
    QCOMPARE(style.strokeWidth, 3.0);
    QCOMPARE(style.opacity, 0.5);
}

// A reader that does not process namespaces keeps the prefix in the name:
// "y:fill" is no presentation attribute then either.
void TestSvgReadStyle::prefixedNameWithoutNamespace()
{
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("y:fill"), QStringLiteral("red"));
    attributes.append(QStringLiteral("stroke"), QStringLiteral("red"));
    const ComputedStyle style = computeStyle(attributes);
    QCOMPARE(style.fill, Paint::fromColor(Qt::black));
    QCOMPARE(style.stroke, Paint::fromColor(Qt::red));
}

// Property names compare four characters at a time: over generated near-misses
// of every name (case changes, characters one bit away from a letter or "-",
// non-ASCII look-alikes, lengths off by one) a declaration in `style` counts
// exactly when its trimmed name is the property's in ASCII case folding (CSS
// Syntax 3), an attribute exactly when its name is the property's (XML).
void TestSvgReadStyle::propertyNamesMatchAsCssAndXmlSay()
{
    // A value of each property that differs from its initial value.
    static const std::pair<const char*, const char*> Values[] = {
        {"color", "red"},
        {"fill", "red"},
        {"fill-opacity", "0.5"},
        {"fill-rule", "evenodd"},
        {"stroke", "red"},
        {"stroke-width", "3"},
        {"stroke-linecap", "round"},
        {"stroke-linejoin", "round"},
        {"stroke-miterlimit", "9"},
        {"stroke-dasharray", "1 2"},
        {"stroke-dashoffset", "3"},
        {"stroke-opacity", "0.5"},
        {"opacity", "0.5"},
        {"font-family", "Serif"},
        {"font-size", "30px"},
        {"font-weight", "900"},
        {"font-style", "italic"},
        {"transform", "translate(1,2)"},
    };
    const QChar Replacements[] = {QChar(0x0D), QChar(0x09),   QChar(' '),    QChar('@'),
                                  QChar('`'),  QChar('['),    QChar('{'),    QChar('m'),
                                  QChar('_'),  QChar(0x017F), QChar(0x212A), QChar(0x0161)};
    const auto asciiLower = [](QString text) {
        for (QChar& c : text) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 0x20);
        }
        return text;
    };
    const auto cssTrimmed = [](QString text) {
        const auto isWsp = [](QChar c) {
            return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
                   c == QChar(0x0C) || c == QLatin1Char('\r');
        };
        while (!text.isEmpty() && isWsp(text.front()))
            text.remove(0, 1);
        while (!text.isEmpty() && isWsp(text.back()))
            text.chop(1);
        return text;
    };
    const ComputedStyle initial;
    QRandomGenerator random(20261226);
    int matchedInStyle = 0;
    int matchedAsAttribute = 0;
    for (int i = 0; i < 20000; ++i) {
        const auto& pick = Values[random.bounded(int(std::size(Values)))];
        const QString property = QLatin1String(pick.first);
        QString name = property;
        switch (random.bounded(4)) {
        case 0:
            break;
        case 1:
            name.chop(1);
            break;
        case 2:
            name.append(QLatin1Char(random.bounded(2) ? 'x' : '-'));
            break;
        default:
            name.insert(random.bounded(name.size() + 1), QLatin1Char('s'));
            break;
        }
        for (QChar& c : name) {
            const int roll = random.bounded(40);
            if (roll < 4 && c.unicode() < 0x80 && c.isLetter())
                c = QChar(c.unicode() ^ 0x20);
            else if (roll == 4)
                c = Replacements[random.bounded(int(std::size(Replacements)))];
            else if (roll == 5)
                c = QChar(c.unicode() ^ 0x20);
        }
        const QString value = QLatin1String(pick.second);

        QXmlStreamAttributes inStyle;
        inStyle.append(QStringLiteral("style"), name + QLatin1Char(':') + value);
        const bool styleMatches = asciiLower(cssTrimmed(name)) == property;
        QVERIFY2((computeStyle(inStyle) != initial) == styleMatches,
                 qPrintable(QStringLiteral("style: ") + name));
        matchedInStyle += styleMatches;

        QXmlStreamAttributes asAttribute;
        asAttribute.append(name, value);
        const bool attributeMatches = name == property;
        QVERIFY2((computeStyle(asAttribute) != initial) == attributeMatches,
                 qPrintable(QStringLiteral("attribute: ") + name));
        matchedAsAttribute += attributeMatches;
    }
    // Both outcomes occur often in each form.
    QVERIFY(matchedInStyle > 1000 && matchedInStyle < 19000);
    QVERIFY(matchedAsAttribute > 1000 && matchedAsAttribute < 19000);
}

// The CSS-wide keywords are told from other values by their length and first
// character before any trimming: over generated values of keywords in any
// case, blanks around them, near-misses and other words, a declaration takes
// a keyword exactly when its trimmed text is one in ASCII case folding, an
// attribute only `inherit` (CSS Cascading 4, 7.3; SVG 2, 6.8).
void TestSvgReadStyle::cssWideKeywordsOverGeneratedValues()
{
    static const char* const Pieces[] = {
        "inherit", "initial", "unset", "INHERIT", "Unset", "iNiTiAl", " ",   "\t",   "\n",   "\r",
        "\f",      "i",       "u",     "in",      "x",     "red",     "0.5", "nset", "herit"};
    const auto isBlank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
               c == QLatin1Char('\r') || c == QChar(0x0C);
    };
    // opacity is not inherited: `inherit` gives the parent's 0.5, `initial`
    // and `unset` 1, a value the property does not take leaves the attribute's
    // 0.25 (or, read as an attribute, the initial 1).
    ComputedStyle parent;
    parent.opacity = 0.5;
    QRandomGenerator random(20270102);
    int keywords = 0;
    for (int i = 0; i < 20000; ++i) {
        QString value;
        const int pieces = 1 + random.bounded(3);
        for (int k = 0; k < pieces; ++k)
            value += QLatin1String(Pieces[random.bounded(int(std::size(Pieces)))]);
        QString word = value;
        while (!word.isEmpty() && isBlank(word.front()))
            word.remove(0, 1);
        while (!word.isEmpty() && isBlank(word.back()))
            word.chop(1);
        word = word.toLower();
        const bool inherit = word == QLatin1String("inherit");
        const bool initial = word == QLatin1String("initial") || word == QLatin1String("unset");
        keywords += inherit || initial;

        QXmlStreamAttributes declared;
        declared.append(QStringLiteral("style"), QStringLiteral("opacity:") + value);
        declared.append(QStringLiteral("opacity"), QStringLiteral("0.25"));
        const double expected = inherit ? 0.5 : initial ? 1.0 : 0.25;
        // A value that is a number is read as one.
        if (!inherit && !initial && word.toDouble() != 0)
            continue;
        QVERIFY2(computeStyle(declared, parent).opacity == expected, qPrintable(value));

        QXmlStreamAttributes attribute;
        attribute.append(QStringLiteral("opacity"), value);
        QVERIFY2(computeStyle(attribute, parent).opacity == (inherit ? 0.5 : 1.0),
                 qPrintable(value));
    }
    QVERIFY(keywords > 2000);
}

void TestSvgReadStyle::readyMadePen()
{
    COMSvgQt::Attributes attributes;
    attributes.append("style", "stroke:#00f; stroke-width:2; stroke-opacity:.5; "
                               "stroke-dasharray:4 2; stroke-dashoffset:1; stroke-miterlimit:8");
    attributes.append("stroke-linecap", "square");
    const QPen pen = computeStyle(attributes).pen();
    QCOMPARE(pen.style(), Qt::CustomDashLine);
    QCOMPARE(pen.widthF(), 2.0);
    QCOMPARE(pen.color(), QColor::fromRgbF(0, 0, 1, 0.5));
    QCOMPARE(pen.dashPattern(), (QVector<qreal>{2, 1}));
    QCOMPARE(pen.dashOffset(), 0.5);
    QCOMPARE(pen.capStyle(), Qt::SquareCap);
    QCOMPARE(pen.joinStyle(), Qt::SvgMiterJoin);
    QCOMPARE(pen.miterLimit(), 8.0);

    // SVG 2: no stroke paint or a zero width draws no stroke.
    QCOMPARE(computeStyle(COMSvgQt::Attributes()).pen().style(), Qt::NoPen);
    COMSvgQt::Attributes zero;
    zero.append("stroke", "red");
    zero.append("stroke-width", "0");
    QCOMPARE(computeStyle(zero).pen().style(), Qt::NoPen);
    COMSvgQt::Attributes unresolved;
    unresolved.append("stroke", "url(#nowhere)");
    QCOMPARE(computeStyle(unresolved).pen().style(), Qt::NoPen);
}

void TestSvgReadStyle::readyMadeBrushAndFont()
{
    COMSvgQt::Attributes attributes;
    attributes.append("fill", "url(#g) red");
    attributes.append("fill-opacity", "0.5");
    attributes.append("style", "font: ignored; font-family: 'DejaVu Sans', serif; font-size: 12pt;"
                               "font-weight: 600");
    const ComputedStyle style = computeStyle(attributes);
    QCOMPARE(style.brush().color(), QColor::fromRgbF(1, 0, 0, 0.5));
    const PaintServerResolver resolver = [](const QString& url, double) -> std::optional<QBrush> {
        if (url == QLatin1String("g"))
            return QBrush(Qt::green, Qt::Dense4Pattern);
        return std::nullopt;
    };
    QCOMPARE(style.brush(resolver).style(), Qt::Dense4Pattern);
    const QFont font = style.font();
    QCOMPARE(font.families(), (QStringList{"DejaVu Sans", "serif"}));
    QCOMPARE(font.styleHint(), QFont::Serif);
    QCOMPARE(font.pointSizeF(), 12.0);
    QCOMPARE(font.weight(), int(QFont::DemiBold));
    // The initial fill is black, opaque.
    QCOMPARE(computeStyle(COMSvgQt::Attributes()).brush().color(), QColor(Qt::black));
}

// The readers and the cascade keep no state between calls but tables built
// once: threads computing at once get what one thread gets (ThreadSanitizer
// in CI watches the first use of the tables).
void TestSvgReadStyle::manyThreadsAtOnce()
{
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("style"),
                      QStringLiteral("fill:url(#g) hsl(120,100%,25%);stroke:currentColor;"
                                     "stroke-width:initial;font-family:'A', serif;font:x"));
    attributes.append(QStringLiteral("stroke-dasharray"), QStringLiteral("1 2 3"));
    attributes.append(QStringLiteral("color"), QStringLiteral("#ff000080"));
    attributes.append(QStringLiteral("font-weight"), QStringLiteral("bolder"));
    attributes.append(QStringLiteral("transform"), QStringLiteral("rotate(30 1 2)"));
    std::vector<ComputedStyle> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                results[t] = computeStyle(attributes);
            results[t].pen();
            results[t].font();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const ComputedStyle expected = computeStyle(attributes);
    for (const ComputedStyle& result : results)
        QVERIFY(result == expected);
    QCOMPARE(expected.stroke.color, QColor(255, 0, 0, 128));
}

QTEST_MAIN(TestSvgReadStyle)
#include "tst_svgreadstyle.moc"

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "listforms.h"
#include "literaltransform.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QDomDocument>
#include <QRandomGenerator>
#include <QTransform>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace COMSvgQt;

namespace {

// Packs one transform text into the attribute list that readTransform takes. An empty text still
// makes one entry with an empty value, which is a different input from a list without entries;
// targetKept checks both.
Pairs transformAttributes(const QString& text)
{
    return {{QStringLiteral("transform"), text}};
}

// Starts from the identity, so a text that leaves the target alone and a text that resets it give
// the same result here. Tests that must tell the two apart, targetKept and noItemGivesIdentity,
// pass a target of their own.
QTransform read(const QString& text)
{
    QTransform transform;
    readTransform(&transform, transformAttributes(text));
    return transform;
}

// Writes the nine components with 17 significant digits, enough to tell any two different finite
// doubles apart. As text, NaN equals NaN, so lists with such results can go through QCOMPARE and a
// failure prints the numbers.
QString components(const QTransform& t)
{
    QStringList list;
    for (const double value :
         {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        list << QString::number(value, 'g', 17);
    return list.join(QLatin1Char(' '));
}

// Shows the order of items better than comparing matrices: the last item of a list acts on the
// point first.
QPointF mapped(const QString& text, const QPointF& point)
{
    return read(text).map(point);
}

// The tolerance is absolute, so it also works where the expected coordinate is 0, as after a turn
// by 90 degrees. A NaN coordinate makes both comparisons false and so never counts as near.
bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

// Generated transform lists: items of the four kinds in the number forms of
// the grammar, items that do not fit their pattern, and text between them.
class ListGenerator
{
public:
    // The fixed seed makes a run repeatable: the same build gives the same lists, so a failing
    // text can be produced again.
    explicit ListGenerator(quint32 seed) : m_random(seed) {}

    // A separator follows the last item as well, so lists also end in loose text. With no items
    // the result is empty.
    QString list(int items)
    {
        QString text;
        for (int i = 0; i < items; ++i)
            text += item() + separator();
        return text;
    }

private:
    // Draws digits from 1 to 39, then one of seven notations. With "12" these are 12, -12, 12.7,
    // .34, 12., -.5e1 (which is -5) and 12E-1 (which is 1.2). No form gives zero, so a generated
    // scale keeps both axes.
    QString number()
    {
        const QString digits = QString::number(m_random.bounded(1, 40));
        switch (m_random.bounded(7)) {
        case 0:
            return digits;
        case 1:
            return QLatin1Char('-') + digits;
        case 2:
            return digits + QLatin1String(".") + QString::number(m_random.bounded(100));
        case 3:
            return QLatin1String(".") + QString::number(m_random.bounded(1, 100));
        case 4:
            return digits + QLatin1String(".");
        case 5:
            return QLatin1String("-.") + QString::number(m_random.bounded(1, 9)) +
                   QLatin1String("e1");
        default:
            return digits + QLatin1String("E-1");
        }
    }

    // Joins count numbers with count - 1 separators, each drawn anew, so one item can mix commas,
    // blanks and line breaks. A count below 1 would still give one number.
    QString numbers(int count)
    {
        // The bound of 6 in the draw below is the length of this table; the two must change
        // together, as with the other tables of this class. A bound too large reads past the end,
        // one too small leaves entries out.
        static const char* const separators[] = {",", " ", ", ", " ,", "  ,\t", "\n"};
        QString text = number();
        for (int i = 1; i < count; ++i)
            text += QLatin1String(separators[m_random.bounded(6)]) + number();
        return text;
    }

    QString item()
    {
        // The empty gap stands twice, so half the items have their parenthesis right after the
        // keyword.
        static const char* const gaps[] = {"", "", " ", "\t"};
        const QString gap = QLatin1String(gaps[m_random.bounded(4)]);
        // Ten equal chances: 0 to 5 build whole items, 6 a refused one, 7 a cut one, and 8 and 9
        // both fall to the noise of the default branch.
        switch (m_random.bounded(10)) {
        case 0:
            return QLatin1String("translate") + gap + '(' + numbers(2) + ')';
        case 1:
            return QLatin1String("rotate") + gap + '(' + numbers(1) + ')';
        case 2:
            return QLatin1String("rotate") + gap + '(' + numbers(3) + ')';
        case 3:
            return QLatin1String("scale") + gap + '(' + numbers(2) + ')';
        case 4:
            // Blanks inside the parentheses are drawn for matrix alone, since the other three
            // forms refuse them; case 5 is the same item without them.
            return QLatin1String("matrix") + gap + "( " + numbers(6) + ' ' + ')';
        case 5:
            return QLatin1String("matrix") + gap + '(' + numbers(6) + ')';
        case 6: {
            // Forms the patterns refuse.
            static const char* const refused[] = {
                "translate(%1)",     "scale(%1)",        "rotate(%1 %1)",
                "translate( %1,%1)", "Translate(%1,%1)", "skewX(%1)",
                "translate(+%1,%1)", "matrix(%1 %1 %1)", "scale(%1,%1 )"};
            // arg() puts the same number at each %1, so "scale(%1,%1 )" becomes "scale(12,12 )",
            // refused for the blank before its parenthesis.
            return QString::fromLatin1(refused[m_random.bounded(9)]).arg(number());
        }
        case 7:
            // An item cut short: its keyword is found again further on.
            return QLatin1String("rotate(") + number();
        default: {
            // The characters are those of numbers, separators and keywords, so noise can complete
            // its neighbour: after the cut "rotate(5" and an empty separator, a ")" makes the
            // valid "rotate(5)". That is why the expected result comes from literalTransform and
            // not from the generator.
            static const char alphabet[] = "().,- e0123456789acmrstx";
            QString noise;
            for (int i = m_random.bounded(1, 8); i > 0; --i)
                noise += QLatin1Char(alphabet[m_random.bounded(int(sizeof(alphabet)) - 1)]);
            return noise;
        }
        }
    }

    // An empty separator lets two items touch, and "x" puts a character between them that is
    // neither a blank nor a comma.
    QString separator()
    {
        static const char* const separators[] = {"", " ", ",", " , ", "\n", "x"};
        return QLatin1String(separators[m_random.bounded(6)]);
    }

    // Advanced by each private function, so a draw added or removed in one place changes what
    // follows for a given seed.
    QRandomGenerator m_random;
};

// Equal bit for bit, component by component: -0 is not 0, NaN is NaN.
bool sameBits(const QTransform& a, const QTransform& b)
{
    // The components are copied out because a QTransform also caches the kind of its matrix. Two
    // equal matrices can differ in that cache, and comparing the objects' own bytes would report
    // it.
    const double x[] = {a.m11(), a.m12(), a.m13(), a.m21(), a.m22(),
                        a.m23(), a.m31(), a.m32(), a.m33()};
    const double y[] = {b.m11(), b.m12(), b.m13(), b.m21(), b.m22(),
                        b.m23(), b.m31(), b.m32(), b.m33()};
    // The arrays hold nine doubles without padding, so the bytes compared are the bytes of the
    // values and nothing else.
    return std::memcmp(x, y, sizeof(x)) == 0;
}

QString escaped(const QString& text)
{
    QString result;
    for (const QChar c : text)
        result += c.unicode() >= 0x20 && c.unicode() < 0x7f
                      ? QString(c)
                      : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return result;
}

// Takes N from the array itself, so a table can grow without a count to adjust. An entry written
// several times is drawn that much more often; the tables of oddList use this for weights. The
// result refers into the table, which must outlive it.
template <typename T, int N>
const T& pick(QRandomGenerator* random, const T (&choices)[N])
{
    return choices[random->bounded(N)];
}

// Lists at the edges of the patterns: blanks QChar::isSpace knows beside
// characters that only look blank, digits of other scripts, exponents with
// and without their digits, signs, doubled commas, keywords cut short or in
// capitals, parentheses missing or doubled.
QString oddList(QRandomGenerator* random)
{
    // Drawn three times per item: after the keyword, after the opening parenthesis and before the
    // closing one. The three empty entries of 21 keep some items free of blanks in all three
    // places.
    static const char16_t* const blanks[] = {
        u"",       u"",       u"",       u" ",      u"  ",     u"\t",     u"\n",
        u"\r\n",   u"\v",     u"\f",     u"\u00a0", u"\u0085", u"\u1680", u"\u2003",
        u"\u2028", u"\u2029", u"\u202f", u"\u3000", u"\u200b", u"\ufeff", u"\u180e"};
    static const char16_t* const separators[] = {u",",  u" ",  u", ",      u" ,",      u" , ",
                                                 u",,", u"",   u"\u00a0,", u",\u3000", u";",
                                                 u"\t", u"\n", u"\u200b",  u", ,",     u"\u2003"};
    // Mixes whole numbers with texts of which at most a beginning is one, such as "1e" or "1.2.3",
    // and with values at the limits of double: 1e999 is too large, 1e-999 too small, and 4.9e-324
    // is about the smallest above zero.
    static const char16_t* const numbers[] = {u"0",
                                              u"1",
                                              u"-1",
                                              u"12.5",
                                              u".5",
                                              u"-.5",
                                              u"5.",
                                              u"-5.",
                                              u"1e2",
                                              u"1E-2",
                                              u"2.5e1",
                                              u"1.e3",
                                              u".5e-1",
                                              u"1e",
                                              u"1e-",
                                              u"1e+2",
                                              u"+1",
                                              u"--1",
                                              u"-",
                                              u".",
                                              u"1.2.3",
                                              u"1e2e3",
                                              u"1-2",
                                              u"e5",
                                              u"\u0661",
                                              u"\uff11",
                                              u"\u0663.\u0665",
                                              u"1\u0660",
                                              u"\u0966e\u0967",
                                              u"1e999",
                                              u"-1e999",
                                              u"1e-999",
                                              u"nan",
                                              u"inf",
                                              u"0x10",
                                              u"1%",
                                              u"00.00",
                                              u"-0",
                                              u"123456789012345",
                                              u"1234567890123456",
                                              u"0.000000000000001",
                                              u"4.9e-324"};
    // The real keywords stand twice among the faulty ones. In "ttranslate" and
    // "translatetranslate" a real keyword begins inside the word, so a scan that gives up at the
    // first letter must still find it further on.
    static const char16_t* const keywords[] = {
        u"matrix",    u"translate",  u"rotate",  u"scale",  u"matrix",
        u"translate", u"rotate",     u"scale",   u"Matrix", u"TRANSLATE",
        u"translat",  u"rotat",      u"scal",    u"matri",  u"skewX",
        u"mmatrix",   u"ttranslate", u"rrotate", u"sscale", u"translatetranslate",
        u""};
    // The plain parenthesis stands three times in seven, here and in the closing table, so that
    // about a fifth of the items have both in place. The last entry of each is the full-width
    // form, a different character.
    static const char16_t* const opens[] = {u"(", u"(", u"(", u"((", u"", u")", u"\uff08"};
    static const char16_t* const closes[] = {u")", u")", u")", u"", u"))", u"(", u"\uff09"};
    // The last entries attach to the item that follows: "m" before "matrix" gives "mmatrix", and
    // "(" or ")" adds a parenthesis between two items.
    static const char16_t* const between[] = {u"",  u" ", u",", u" , ", u"x", u"\u00a0",
                                              u"(", u")", u"e", u"1",   u"m", u"-"};
    QString text;
    const int items = random->bounded(1, 6);
    for (int i = 0; i < items; ++i) {
        text += QString::fromUtf16(pick(random, keywords));
        text += QString::fromUtf16(pick(random, blanks));
        text += QString::fromUtf16(pick(random, opens));
        text += QString::fromUtf16(pick(random, blanks));
        // Counts around those the forms take: 1, 2, 3 and 6.
        static const int counts[] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 4, 5, 6, 6, 6, 6, 7};
        // Three draws in sixteen give 2, three give 3 and four give 6. The counts 0, 4, 5 and 7
        // fit none of the four forms.
        const int count = pick(random, counts);
        for (int n = 0; n < count; ++n) {
            if (n > 0)
                text += QString::fromUtf16(pick(random, separators));
            // One number in three is a plain integer from -500 to 499. Were each taken from the
            // table, a matrix with six readable numbers would be rare.
            text += random->bounded(3) == 0 ? QString::number(random->bounded(-500, 500))
                                            : QString::fromUtf16(pick(random, numbers));
        }
        text += QString::fromUtf16(pick(random, blanks));
        text += QString::fromUtf16(pick(random, closes));
        text += QString::fromUtf16(pick(random, between));
    }
    return text;
}

// The group attributes as plain Qt calls.
QList<QPair<QString, QString>> literalGroupAttributes(const QString& document)
{
    // Without namespace processing the DOM keeps names as written, so "svg:g" is not taken for
    // "g". The search covers the descendants of the root but not the root itself, and its first
    // hit is the first in document order. The result of setContent is not looked at: the documents
    // passed here must be well formed.
    QDomDocument dom;
    dom.setContent(document, false);
    const QDomNodeList groups = dom.documentElement().elementsByTagName(QStringLiteral("g"));
    QList<QPair<QString, QString>> result;
    // A document without a group gives an empty list, the same as an empty answer from
    // GetTransformAttributes, so the two compare equal.
    if (groups.isEmpty())
        return result;
    const QDomNamedNodeMap map = groups.at(0).attributes();
    for (int i = 0; i < map.count(); ++i)
        result.append({map.item(i).nodeName(), map.item(i).nodeValue()});
    return result;
}

// Turns the reader's attributes into the shape literalGroupAttributes returns. An entry with a URI
// or local name replaces the whole result by one marker pair; the DOM side never has such a pair,
// so the comparison fails and names the attribute.
QList<QPair<QString, QString>> pairs(const QXmlAttributes& attributes)
{
    QList<QPair<QString, QString>> result;
    for (int i = 0; i < attributes.count(); ++i) {
        // Names only, as the DOM gives them without namespace processing.
        if (!attributes.uri(i).isEmpty() || !attributes.localName(i).isEmpty())
            return {{QStringLiteral("unexpected namespace"), attributes.qName(i)}};
        result.append({attributes.qName(i), attributes.value(i)});
    }
    return result;
}

// Puts inner below depth levels of "a", the outermost being the root. An element given as inner is
// at level depth + 1: nested(255, g) reaches 256 levels, nested(256, g) 257.
QString nested(int depth, const QString& inner)
{
    return QStringLiteral("<a>").repeated(depth) + inner + QStringLiteral("</a>").repeated(depth);
}

} // namespace

// Checks reading transform lists, writing them, and finding the attributes of a document's first
// group. Tables hold cases worked out by hand, while generated input is compared with a second,
// literal implementation: literalTransform for lists and Qt's DOM for documents. QtTest runs the
// slots in the order declared and calls a slot once per row of the "_data" function with its name.
// The random generators have fixed seeds, so failures repeat.
class TestTransforms : public QObject
{
    Q_OBJECT

private slots:
    void readItems_data();
    void readItems();
    void mapPoints_data();
    void mapPoints();
    void rotationKeepsItsCentre();
    void targetKept();
    void noItemGivesIdentity();
    void sameAsLiteralReader();
    void sameAsLiteralReaderOnOddText();
    void sameAsLiteralReaderForEveryCharacter();
    void write_data();
    void write();
    void writeThenRead();
    void writeLosesWhatItCannotHold();
    void groupAttributes();
    void groupAttributesRefused_data();
    void groupAttributesRefused();
    void groupAttributesSameAsDom();
    void groupAttributesWithEntities();
    void groupAttributesManyAttributes_data();
    void groupAttributesManyAttributes();
};

// Each row gives a list and its matrix, with the six-value QTransform in the order of the matrix
// item: m11, m12, m21, m22, dx, dy. For a refused item the identity is expected, as read() starts
// from it and nothing is applied.
void TestTransforms::readItems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTransform>("expected");

    const QTransform identity;
    QTest::newRow("translate(10,20)") << "translate(10,20)" << QTransform(1, 0, 0, 1, 10, 20);
    QTest::newRow("translate(10 20)") << "translate(10 20)" << QTransform(1, 0, 0, 1, 10, 20);
    QTest::newRow("translate(10 , 20)") << "translate(10 , 20)" << QTransform(1, 0, 0, 1, 10, 20);
    QTest::newRow("translate (10,20)") << "translate (10,20)" << QTransform(1, 0, 0, 1, 10, 20);
    QTest::newRow("translate(1e1,-.5)") << "translate(1e1,-.5)" << QTransform(1, 0, 0, 1, 10, -0.5);
    // The four factors are cos, sin, -sin and cos; at 90 degrees that is 0, 1, -1 and 0.
    QTest::newRow("rotate(90)") << "rotate(90)" << QTransform(0, 1, -1, 0, 0, 0);
    QTest::newRow("scale(2,3)") << "scale(2,3)" << QTransform(2, 0, 0, 3, 0, 0);
    QTest::newRow("matrix(1 2 3 4 5 6)") << "matrix(1 2 3 4 5 6)" << QTransform(1, 2, 3, 4, 5, 6);
    QTest::newRow("matrix(1,0,0,1,0,0)") << "matrix(1,0,0,1,0,0)" << identity;
    // Only matrix takes blanks inside its parentheses.
    QTest::newRow("matrix( 1 0 0 1 5 5 )")
        << "matrix( 1 0 0 1 5 5 )" << QTransform(1, 0, 0, 1, 5, 5);
    QTest::newRow("translate( 5, 6)") << "translate( 5, 6)" << identity;
    QTest::newRow("translate(5,6 )") << "translate(5,6 )" << identity;
    QTest::newRow("translate(5)") << "translate(5)" << identity;
    QTest::newRow("scale(2)") << "scale(2)" << identity;
    // rotate takes an angle alone or an angle with both coordinates of a centre. Two numbers fit
    // neither form.
    QTest::newRow("rotate(45 10)") << "rotate(45 10)" << identity;
    QTest::newRow("Translate(1,2)") << "Translate(1,2)" << identity;
    QTest::newRow("skewX(30)") << "skewX(30)" << identity;
    QTest::newRow("translate(+1,2)") << "translate(+1,2)" << identity;
    // The scale acts first and the translation after it, so the offset stays (1, 2). In the
    // opposite order it would be scaled as well, to (2, 4).
    QTest::newRow("translate(1,2)scale(2,2)")
        << "translate(1,2)scale(2,2)" << QTransform(2, 0, 0, 2, 1, 2);
    // A refused item between two others does not stop them.
    QTest::newRow("translate(1,2), skewX(9) Scale(5,5) foo scale(2,2)")
        << "translate(1,2), skewX(9) Scale(5,5) foo scale(2,2)" << QTransform(2, 0, 0, 2, 1, 2);
    // The cut-short rotate is skipped; the next "rotate" is found further on.
    QTest::newRow("rotate(10 rotate(90)")
        << "rotate(10 rotate(90)" << QTransform(0, 1, -1, 0, 0, 0);
}

void TestTransforms::readItems()
{
    QFETCH(QString, text);
    QFETCH(QTransform, expected);
    QCOMPARE(read(text), expected);
}

// Most rows come in pairs that differ in order or point, so a reader that multiplies matrices from
// the wrong side fails. The first row takes (1, 0) by the rotation to (0, 1) and then by the
// translation to (10, 1); the second moves it to (11, 0) first and turns that to (0, 11).
void TestTransforms::mapPoints_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");

    QTest::newRow("translate(10,0) rotate(90)")
        << "translate(10,0) rotate(90)" << QPointF(1, 0) << QPointF(10, 1);
    QTest::newRow("rotate(90) translate(10,0)")
        << "rotate(90) translate(10,0)" << QPointF(1, 0) << QPointF(0, 11);
    QTest::newRow("rotate(90, 10, 10) on the centre")
        << "rotate(90, 10, 10)" << QPointF(10, 10) << QPointF(10, 10);
    // Relative to the centre the point is (10, 0); turned it is (0, 10), and with the centre added
    // back (10, 20).
    QTest::newRow("rotate(90, 10, 10)")
        << "rotate(90, 10, 10)" << QPointF(20, 10) << QPointF(10, 20);
    QTest::newRow("scale(2,3) matrix(1 0 0 1 10 0)")
        << "scale(2,3) matrix(1 0 0 1 10 0)" << QPointF(0, 0) << QPointF(20, 0);
    QTest::newRow("matrix(1 0 0 1 10 0) scale(2,3)")
        << "matrix(1 0 0 1 10 0) scale(2,3)" << QPointF(0, 0) << QPointF(10, 0);
    // x = 0*1 + -1*2 + 5 = 3 and y = 1*1 + 0*2 + 6 = 7. Swapping the second and third values would
    // give (7, 5).
    QTest::newRow("matrix(0 1 -1 0 5 6)")
        << "matrix(0 1 -1 0 5 6)" << QPointF(1, 2) << QPointF(3, 7);
    // From right to left the origin goes to (3, 0), (6, 0) and (7, 1).
    QTest::newRow("translate(1,1) scale(2,2) translate(3,0)")
        << "translate(1,1) scale(2,2) translate(3,0)" << QPointF(0, 0) << QPointF(7, 1);
}

// Compares with near() because sines and cosines leave rounding errors; the message gives the
// point actually reached.
void TestTransforms::mapPoints()
{
    QFETCH(QString, text);
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    const QPointF actual = mapped(text, point);
    QVERIFY2(near(actual, expected),
             qPrintable(QStringLiteral("(%1, %2)").arg(actual.x()).arg(actual.y())));
}

// Checks the form with three numbers by what defines a rotation, without computing an expected
// matrix: the centre stays in place and distances from it are kept. Angles run from -360 to 360,
// centre coordinates from -1000 to 1000.
void TestTransforms::rotationKeepsItsCentre()
{
    QRandomGenerator random(7);
    for (int i = 0; i < 500; ++i) {
        const double angle = random.bounded(720.0) - 360.0;
        const QPointF centre(random.bounded(2000.0) - 1000.0, random.bounded(2000.0) - 1000.0);
        const QString text = QStringLiteral("rotate(%1 %2 %3)")
                                 .arg(angle, 0, 'f', 3)
                                 .arg(centre.x(), 0, 'f', 3)
                                 .arg(centre.y(), 0, 'f', 3);
        const QTransform transform = read(text);
        // The reader sees the centre with three decimals, so that is the point that stays. The
        // unrounded centre can be off by 0.0005 in each coordinate, far more than the tolerance of
        // 1e-9.
        const QPointF rounded(QString::number(centre.x(), 'f', 3).toDouble(),
                              QString::number(centre.y(), 'f', 3).toDouble());
        const QPointF image = transform.map(rounded);
        QVERIFY2(std::abs(image.x() - rounded.x()) < 1e-9 &&
                     std::abs(image.y() - rounded.y()) < 1e-9,
                 qPrintable(text));
        // Any other point keeps its distance from the centre.
        const QPointF other = rounded + QPointF(3, 4);
        QVERIFY2(std::abs(QLineF(rounded, transform.map(other)).length() - 5.0) < 1e-9,
                 qPrintable(text));
    }
}

// With no attributes, or with an empty transform text, the target keeps its value. This differs
// from a text in which no item is found, which resets the target; see noItemGivesIdentity.
void TestTransforms::targetKept()
{
    // Not the identity, so that a reset of the target would be noticed.
    const QTransform before = QTransform::fromTranslate(3, 4).rotate(10);
    QTransform target = before;
    readTransform(&target, Pairs{});
    QCOMPARE(target, before);
    readTransform(&target, transformAttributes(QString()));
    QCOMPARE(target, before);
    // There is nothing to compare: the call must simply return. The cast gives the null pointer
    // the type of a target.
    readTransform(static_cast<QTransform*>(nullptr),
                  transformAttributes(QStringLiteral("translate(1,2)")));
}

// A text that is not empty replaces the target even when no item in it is valid, and a single
// blank counts as such a text. The target starts as a scale, so an identity afterwards can only
// come from the reader.
void TestTransforms::noItemGivesIdentity()
{
    for (const QString& text : {QStringLiteral("none"), QStringLiteral(" "),
                                QStringLiteral("translate(5)"), QStringLiteral("rotate(")}) {
        QTransform target = QTransform::fromScale(2, 5);
        readTransform(&target, transformAttributes(text));
        QVERIFY2(target.isIdentity(), qPrintable(text));
    }
}

void TestTransforms::sameAsLiteralReader()
{
    ListGenerator generator(20240611);
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 1 to 25 items, with 120 lists of each length.
        const QString text = generator.list(1 + i % 25);
        QCOMPARE(components(read(text)), components(literalTransform(text)));
    }
}

void TestTransforms::sameAsLiteralReaderOnOddText()
{
    // Items with huge, tiny or NaN factors make QTransform warn; expected here.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QRandomGenerator random(27);
    for (int i = 0; i < 50000; ++i) {
        const QString text = oddList(&random);
        // Stricter than the text comparison of sameAsLiteralReader: the results must agree in
        // their bits, whatever the input, so a rounding that differs in the last place is found
        // too.
        if (!sameBits(read(text), literalTransform(text))) {
            // QFAIL returns from the function, so the handler is put back first. Left in place, it
            // would swallow the messages of the tests that follow.
            qInstallMessageHandler(previous);
            // The arg() with several strings replaces the markers in one pass. The odd text can
            // itself contain "%1", made of "1%" and a following digit, and chained calls would
            // take that for a marker.
            QFAIL(qPrintable(QStringLiteral("'%1' gives %2 instead of %3")
                                 .arg(escaped(text), components(read(text)),
                                      components(literalTransform(text)))));
        }
    }
    qInstallMessageHandler(previous);
}

// Every UTF-16 code unit in each place of the forms: before a keyword,
// between it and "(", after "(", in a number, an exponent and a separator,
// before ")" and between two items. The scan must take a blank and a digit
// exactly where \s and \d do.
void TestTransforms::sameAsLiteralReaderForEveryCharacter()
{
    const char16_t* const places[] = {u"translate%1(1,2)",      u"translate(1%12)",
                                      u"translate(1,%12)",      u"rotate(1 2e%1 3)",
                                      u"matrix(%11 2 3 4 5 6)", u"matrix(1 2 3 4 5 6%1)",
                                      u"%1matrix(1 2 3 4 5 6)", u"scale(1,2)%1rotate(9)"};
    for (const char16_t* place : places) {
        // The counter is an int because a 16-bit one would wrap from 0xffff to 0 and the loop
        // would never end. Surrogates are included, each on its own.
        for (int code = 1; code <= 0xffff; ++code) {
            const QString text = QString::fromUtf16(place).arg(QChar(char16_t(code)));
            if (!sameBits(read(text), literalTransform(text)))
                QFAIL(qPrintable(QStringLiteral("U+%1 in '%2' gives %3 instead of %4")
                                     .arg(code, 4, 16, QLatin1Char('0'))
                                     .arg(QString::fromUtf16(place), components(read(text)),
                                          components(literalTransform(text)))));
        }
    }
}

void TestTransforms::write_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QString>("text");

    QTest::newRow("identity") << QTransform() << "matrix(1.00 0.00 0.00 1.00 0.00 0.00)";
    QTest::newRow("translation by (10, 20)")
        << QTransform::fromTranslate(10, 20) << "matrix(1.00 0.00 0.00 1.00 10.00 20.00)";
    QTest::newRow("rotation by 45")
        << QTransform().rotate(45) << "matrix(0.71 0.71 -0.71 0.71 0.00 0.00)";
    QTest::newRow("rotation by 30")
        << QTransform().rotate(30) << "matrix(0.87 0.50 -0.50 0.87 0.00 0.00)";
    QTest::newRow("translation by ten million")
        << QTransform::fromTranslate(1e7, 0) << "matrix(1.00 0.00 0.00 1.00 10000000.00 0.00)";
    QTest::newRow("scale by 0.001")
        << QTransform::fromScale(0.001, 0.001) << "matrix(0.00 0.00 0.00 0.00 0.00 0.00)";
    // The projective part is not written.
    QTest::newRow("projective") << QTransform(1, 2, 0.5, 3, 4, 0.25, 5, 6, 2)
                                << "matrix(1.00 2.00 3.00 4.00 5.00 6.00)";
}

// GetTransform with a transform alone is the writer. The form used in groupAttributes, with a
// target and attributes, reads.
void TestTransforms::write()
{
    QFETCH(QTransform, transform);
    QFETCH(QString, text);
    QCOMPARE(GetTransform(transform), text);
}

void TestTransforms::writeThenRead()
{
    // Goes through the same two-decimal text as the writer. Both sides are then the double nearest
    // to the same decimal number, so the check below can use == without a tolerance.
    const auto rounded = [](double value) { return QString::number(value, 'f', 2).toDouble(); };
    QRandomGenerator random(31);
    for (int i = 0; i < 2000; ++i) {
        QTransform transform;
        // The calls combine like the list "translate rotate scale": the scale acts on a point
        // first. Scale factors from -5 to 5 include mirrored axes and values that round to zero.
        transform.translate(random.bounded(2e4) - 1e4, random.bounded(2e4) - 1e4);
        transform.rotate(random.bounded(360.0));
        transform.scale(random.bounded(10.0) - 5.0, random.bounded(10.0) - 5.0);
        const QString text = GetTransform(transform);
        const QTransform back = read(text);
        QVERIFY2(back.m11() == rounded(transform.m11()) && back.m12() == rounded(transform.m12()) &&
                     back.m21() == rounded(transform.m21()) &&
                     back.m22() == rounded(transform.m22()) &&
                     back.dx() == rounded(transform.dx()) && back.dy() == rounded(transform.dy()),
                 qPrintable(text));
        // Written again, the text stays, but for the sign of a value that
        // rounded to zero: -0.003 is written "-0.00" and reads back as 0.
        const QString zero = QStringLiteral("0.00");
        // With two decimals "-0.00" can only be a whole number of the text; "-10.00", for example,
        // does not contain it. Both sides are changed the same way, so any other difference still
        // shows.
        QCOMPARE(GetTransform(back).replace(QStringLiteral("-0.00"), zero),
                 QString(text).replace(QStringLiteral("-0.00"), zero));
    }

    // Two decimals cannot hold a scale by 0.001: it reads back as not invertible.
    QVERIFY(!read(GetTransform(QTransform::fromScale(0.001, 0.001))).isInvertible());
}

// Covers what the format has no room for. Perspective terms vanish without a trace in the text,
// while values that are not finite do appear in it but make the item unreadable.
void TestTransforms::writeLosesWhatItCannotHold()
{
    // Perspective terms are dropped: the affine part alone is written.
    const QTransform projective(2, 0, 0.001, 0, 3, 0.002, 5, 6, 1);
    const QTransform affine(2, 0, 0, 3, 5, 6);
    QCOMPARE(GetTransform(projective), GetTransform(affine));
    QVERIFY(read(GetTransform(projective)).isAffine());
    QCOMPARE(read(GetTransform(projective)), affine);

    // Not finite: written as Qt writes it, and skipped by the reader.
    const double inf = std::numeric_limits<double>::infinity();
    const QString infinite = GetTransform(QTransform(inf, 0, 0, 1, 0, 0));
    QVERIFY2(infinite.contains(QLatin1String("inf")), qPrintable(infinite));
    // One number the grammar does not know refuses the whole matrix item, not just that component,
    // so the identity is left.
    QCOMPARE(read(infinite), QTransform());
    const QString notANumber =
        GetTransform(QTransform(1, 0, 0, 1, std::numeric_limits<double>::quiet_NaN(), 0));
    QVERIFY2(notANumber.contains(QLatin1String("nan")), qPrintable(notANumber));
    QCOMPARE(read(notANumber), QTransform());
}

// The root and the inner group also have a transform, and a second group follows. Exactly two
// attributes prove that neither ancestors, children nor later groups contribute.
void TestTransforms::groupAttributes()
{
    const QString document = QStringLiteral(
        "<svg id='root' transform='scale(9,9)'>"
        "<rect/>"
        "<g transform='translate(10,20) rotate(90)' id='first'><g transform='scale(2,2)'/></g>"
        "<g transform='scale(3,3)'/>"
        "</svg>");
    const QXmlAttributes attributes = GetTransformAttributes(document);
    QCOMPARE(attributes.count(), 2);
    QCOMPARE(attributes.value(QStringLiteral("id")), QStringLiteral("first"));
    QCOMPARE(attributes.value(QStringLiteral("transform")),
             QStringLiteral("translate(10,20) rotate(90)"));
    for (int i = 0; i < attributes.count(); ++i) {
        QVERIFY(attributes.uri(i).isEmpty());
        QVERIFY(attributes.localName(i).isEmpty());
    }
    QTransform transform;
    // The values can go straight on to the reader: (1, 0) turns to (0, 1) and moves to (10, 21).
    GetTransform(&transform, attributes);
    QVERIFY(near(transform.map(QPointF(1, 0)), QPointF(10, 21)));

    // The first "g" in document order, however deep.
    const QXmlAttributes deep = GetTransformAttributes(
        QStringLiteral("<svg><a><b><g id='deep'/></b></a><g id='later'/></svg>"));
    QCOMPARE(deep.count(), 1);
    QCOMPARE(deep.value(QStringLiteral("id")), QStringLiteral("deep"));

    // The limit of nesting is 256 elements, the root included.
    const QXmlAttributes limit =
        GetTransformAttributes(nested(255, QStringLiteral("<g id='limit'/>")));
    QCOMPARE(limit.value(QStringLiteral("id")), QStringLiteral("limit"));
}

// Covers documents without a matching group and documents given up as a whole, though a usable
// group often stands early in them. The first row shows that the root itself is not searched, the
// third that a prefixed "svg:g" is another name.
void TestTransforms::groupAttributesRefused_data()
{
    QTest::addColumn<QString>("document");

    QTest::newRow("<g transform='scale(2,2)'/>") << "<g transform='scale(2,2)'/>";
    QTest::newRow("<svg><rect/></svg>") << "<svg><rect/></svg>";
    QTest::newRow("<svg><svg:g x='1'/></svg>") << "<svg><svg:g x='1'/></svg>";
    QTest::newRow("not XML") << "translate(1,2)";
    QTest::newRow("empty") << "";
    // Qt's DOM keeps what it read before a fault; that is no answer.
    QTest::newRow("<svg><g x='1'><rect") << "<svg><g x='1'><rect";
    QTest::newRow("<svg><g x='1'/></svg><svg/>") << "<svg><g x='1'/></svg><svg/>";
    QTest::newRow("<svg><g x='1' x='2'/></svg>") << "<svg><g x='1' x='2'/></svg>";
    QTest::newRow("<svg><g x='&undefined;'/></svg>") << "<svg><g x='&undefined;'/></svg>";
    // Qt's DOM parser recurses per level: such nesting would overflow the stack.
    QTest::newRow("nested 257 deep") << nested(256, QStringLiteral("<g x='1'/>"));
    // The group is complete before the deep part begins, so finding it is not enough: the rest of
    // the document counts too.
    QTest::newRow("nested 100000 deep after the group")
        << QStringLiteral("<svg><g x='1'/>") + nested(100000, QString()) + QStringLiteral("</svg>");
    QTest::newRow("nested 100000 deep, not closed")
        << QStringLiteral("<svg><g x='1'/>") + QStringLiteral("<a>").repeated(100000);

    // Entity bombs: each one grows far beyond 16 times its size plus 1 Mi.
    const QString fourKilobytes = QStringLiteral("x").repeated(4096);
    // The value would grow to 4096 * 1000 = 4,096,000 characters. The document has about 7,200, so
    // the bound is roughly 16 * 7,200 + 1,048,576, or 1.16 million.
    QTest::newRow("4 KB entity referenced 1000 times in the transform")
        << "<!DOCTYPE svg [<!ENTITY e '" + fourKilobytes + "'>]><svg><g transform='" +
               QStringLiteral("&e;").repeated(1000) + "'/></svg>";
    QTest::newRow("4 KB entity referenced 1000 times in text after the group")
        << "<!DOCTYPE svg [<!ENTITY e '" + fourKilobytes + "'>]><svg><g x='1'/><text>" +
               QStringLiteral("&e;").repeated(1000) + "</text></svg>";
    // Each level multiplies by ten: a has 4,096 characters, b 40,960, c 409,600 and d 4,096,000.
    // Three references to d make over 12 million from a document of a few thousand.
    QTest::newRow("entities nested four deep, ten each")
        << "<!DOCTYPE svg [<!ENTITY a '" + fourKilobytes + "'><!ENTITY b '" +
               QStringLiteral("&a;").repeated(10) + "'><!ENTITY c '" +
               QStringLiteral("&b;").repeated(10) + "'><!ENTITY d '" +
               QStringLiteral("&c;").repeated(10) +
               "'>]><svg><g x='1'/><text>&d;&d;&d;</text></svg>";
    QTest::newRow("an entity that refers to itself")
        << QStringLiteral("<!DOCTYPE svg [<!ENTITY a '&a;'>]><svg><g x='&a;'/></svg>");
    // Attribute defaults repeat on every element that takes them.
    QTest::newRow("4 KB attribute default on 2000 elements")
        << "<!DOCTYPE svg [<!ATTLIST a d CDATA '" + fourKilobytes + "'>]><svg><g x='1'/>" +
               QStringLiteral("<a/>").repeated(2000) + "</svg>";
    // Qt's readers go through every definition at every start tag, whether it
    // applies or not.
    QString definitions;
    // The definitions belong to an element that does not occur, yet 20,000 of them at 20,000 start
    // tags would mean 400 million steps. Nothing expands here, so a bound on the text's growth
    // alone would not catch it.
    for (int i = 0; i < 20000; ++i)
        definitions += QStringLiteral(" a%1 CDATA #IMPLIED").arg(i);
    QTest::newRow("20,000 attribute definitions on 20,000 elements")
        << "<!DOCTYPE svg [<!ATTLIST unused" + definitions + ">]><svg><g x='1'/>" +
               QStringLiteral("<a/>").repeated(20000) + "</svg>";
}

// An empty result is the answer for a fault, an exceeded limit and a missing group alike; a caller
// cannot tell them apart by the count.
void TestTransforms::groupAttributesRefused()
{
    QFETCH(QString, document);
    QCOMPARE(GetTransformAttributes(document).count(), 0);
}

void TestTransforms::groupAttributesSameAsDom()
{
    // Generated well-formed documents, shallow enough for the DOM: the same
    // attributes, in the DOM's own order.
    QRandomGenerator random(99);
    // Only the first name is a group; the others differ from it by prefix, case or the whole word.
    // A document in which it is never drawn must give an empty list on both sides.
    static const char* const names[] = {"g", "rect", "svg:g", "G", "path"};
    static const char* const attributeNames[] = {"transform",  "id",      "x",
                                                 "xlink:href", "xmlns:a", "style"};
    // Values are written between single quotes, so a new entry must not contain one. The entries
    // cover references, outer blanks, a line break, double quotes and an empty value.
    static const char* const values[] = {"rotate(30 10 20)", "a&amp;b",    "&#65;", " spaced  out ",
                                         "line\nbreak",      "\"quoted\"", ""};
    for (int i = 0; i < 1000; ++i) {
        QString document = QStringLiteral("<?xml version='1.0'?><!-- c --><svg>");
        QStringList open;
        // At most 29 steps, each opening one element at most, keep the nesting far below the limit
        // of 256.
        for (int step = random.bounded(1, 30); step > 0; --step) {
            // The list of open names works as a stack: a closing tag takes the last name, and none
            // is written while it is empty. That keeps the document well formed.
            if (!open.isEmpty() && random.bounded(3) == 0) {
                document += QStringLiteral("</") + open.takeLast() + '>';
                continue;
            }
            const QString name = QLatin1String(names[random.bounded(5)]);
            document += '<' + name;
            QStringList used;
            for (int a = random.bounded(4); a > 0; --a) {
                const QString attribute = QLatin1String(attributeNames[random.bounded(6)]);
                // An attribute given twice would make the document faulty. The draw is dropped, so
                // an element can end up with fewer attributes than planned.
                if (used.contains(attribute))
                    continue;
                used << attribute;
                document +=
                    ' ' + attribute + "='" + QLatin1String(values[random.bounded(7)]) + '\'';
            }
            if (random.bounded(2)) {
                document += QStringLiteral("/>");
            } else {
                // The markup inside the CDATA section is text. A reader that took it for an
                // element would return the id "no" where the DOM does not.
                document += QStringLiteral("><![CDATA[<g id='no'/>]]>");
                open << name;
            }
        }
        // Closes what is still open, innermost first, before the root is closed.
        while (!open.isEmpty())
            document += QStringLiteral("</") + open.takeLast() + '>';
        document += QStringLiteral("</svg>");
        // The DOM's map has an order of its own; the reader gives the written
        // order.
        QList<QPair<QString, QString>> read = pairs(GetTransformAttributes(document));
        QList<QPair<QString, QString>> literal = literalGroupAttributes(document);
        std::sort(read.begin(), read.end());
        std::sort(literal.begin(), literal.end());
        QCOMPARE(read, literal);
    }
}

void TestTransforms::groupAttributesWithEntities()
{
    // Entities that stay within the bound are read as Qt's DOM reads them.
    const QString kilobyte = QStringLiteral("y").repeated(1024);
    // The 500 references in the text expand to 512,000 characters, below the fixed 1,048,576 of
    // the bound, so the document is accepted however short it is. The other entities show that
    // references in attribute values are replaced, also next to plain text as in the transform.
    const QString document =
        "<!DOCTYPE svg [<!ENTITY ns_svg 'http://www.w3.org/2000/svg'><!ENTITY t "
        "'translate(1,2)'><!ENTITY k '" +
        kilobyte + "'>]><svg xmlns='&ns_svg;'><g transform='&t; scale(2)' id='&k;'>" +
        QStringLiteral("&k;").repeated(500) + "</g></svg>";
    const QXmlAttributes attributes = GetTransformAttributes(document);
    QCOMPARE(attributes.count(), 2);
    QCOMPARE(attributes.value(QStringLiteral("transform")),
             QStringLiteral("translate(1,2) scale(2)"));
    QCOMPARE(attributes.value(QStringLiteral("id")), kilobyte);

    // The written order, whatever the DOM's map makes of it.
    const QXmlAttributes ordered = GetTransformAttributes(
        QStringLiteral("<svg><g z='1' a='2' m='3' transform='scale(2)' b='4'/></svg>"));
    QStringList names;
    for (int i = 0; i < ordered.count(); ++i)
        names << ordered.qName(i);
    // The names are in no alphabetical order, so a reader that sorted them would fail.
    // groupAttributesSameAsDom sorts both sides and cannot see this.
    QCOMPARE(names, QStringList({"z", "a", "m", "transform", "b"}));
}

// The sign of count says where the attributes go: positive on the group itself, negative on an
// element after it, with the absolute value as their number. The text in before stands between the
// root's start tag and the group.
void TestTransforms::groupAttributesManyAttributes_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");

    QTest::newRow("1024 attributes") << QString() << 1024 << 1024;
    // Qt's readers take time quadratic in the attributes of one element:
    // 32000 take seconds.
    QTest::newRow("1025 attributes") << QString() << 1025 << 0;
    QTest::newRow("32000 attributes") << QString() << 32000 << 0;
    // The group has a single attribute here, but the limit holds for each element of the document,
    // so the later one has it refused.
    QTest::newRow("32000 on a later element") << QString() << -32000 << 0;
    // Signs inside quotes, comments and CDATA sections are no attributes.
    QTest::newRow("1024 attributes after '=' in quotes, a comment and CDATA")
        << "<!--" + QStringLiteral("=").repeated(2000) + "--><![CDATA[" +
               QStringLiteral("=").repeated(2000) + "]]><?pi " +
               QStringLiteral("=").repeated(2000) + "?>"
        << 1024 << 1024;
}

void TestTransforms::groupAttributesManyAttributes()
{
    QFETCH(QString, before);
    QFETCH(int, count);
    QFETCH(int, expected);
    // The id counts as the first attribute, and its value holds 2000 equals signs. Counting signs
    // without regard to quotes would put even the rows with 1024 attributes over the limit.
    QString attributes = QStringLiteral(" id='") + QStringLiteral("=").repeated(2000) + '\'';
    // Starts at 1 because the id is already there: 1024 means the id and a1 to a1023. arg() fills
    // both markers, so each value repeats the number in its name.
    for (int i = 1; i < qAbs(count); ++i)
        attributes += QStringLiteral(" a%1='%1'").arg(i);
    const QString document = count > 0 ? "<svg>" + before + "<g" + attributes + "/></svg>"
                                       : "<svg><g id='x'/><rect" + attributes + "/></svg>";
    const QXmlAttributes read = GetTransformAttributes(document);
    QCOMPARE(read.count(), expected);
    if (expected > 0) {
        QCOMPARE(read.qName(0), QStringLiteral("id"));
        // The last attribute written, which shows that none was cut off. It exists only from 1024
        // attributes on, so a new row that passes with fewer would fail here.
        QCOMPARE(read.value(QStringLiteral("a1023")), QStringLiteral("1023"));
    }
}

// A class with Q_OBJECT declared in a .cpp file needs its moc output included after the
// declaration, as the next line does; without it the link fails for want of the meta-object.
BTS_MAIN_EACH_LIST_FORM(TestTransforms, QCoreApplication)
#include "tst_transforms.moc"

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Text that other programs wrote, at its worst: empty, huge, without
// separators, with numbers no double holds, with broken UTF-16. Every reader
// must come back with a defined result and in time linear in the text.
#include "listforms.h"

#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/svg/comsvgqt.h>

#include <QBrush>
#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <QtTest>

#include <cmath>

using namespace COMSvgQt;
using COMStringConversions::StrToReal;

namespace {

// Reads the text as a transform attribute on top of a given matrix, so that a test can tell a
// matrix left alone from one reset to the identity. The leading :: is needed: inside this
// namespace the plain name finds this helper first, which takes a text and no pointer.
QTransform readTransform(const QString& text, const QTransform& before = QTransform())
{
    QTransform transform = before;
    ::readTransform(&transform, Pairs{{QStringLiteral("transform"), text}});
    return transform;
}

// Both control points of a curve are elements of their own, so they are checked along with the end
// points. An empty path passes; a caller that expects content has to check the element count as
// well.
bool allFinite(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
    }
    return true;
}

// The comparison is exact, while QPainterPath's own operator allows a small difference. A NaN
// equals nothing, so a path that holds one does not even match itself. Comparing the counts first
// keeps the index valid for both paths.
bool samePath(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element& x = a.elementAt(i);
        const QPainterPath::Element& y = b.elementAt(i);
        if (x.type != y.type || !(x.x == y.x) || !(x.y == y.y))
            return false;
    }
    return true;
}

} // namespace

// No test here measures time. The inputs are so long, up to 100 MB, that a reader which goes back
// over the text for every item would show by not finishing in any useful time.
class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyText();
    void hugePathData();
    void millionCommandLetters();
    void numbersNoDoubleHolds_data();
    void numbersNoDoubleHolds();
    void longTransformList();
    void loneSurrogates_data();
    void loneSurrogates();
};

void TestHostileInput::initTestCase()
{
    // The readers hand odd values to Qt, which warns about each of them.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Messages below fatal are dropped, and a fatal one still ends the program with its text.
        // This handler takes the place of QtTest's own, through which QTest::ignoreMessage works,
        // so expected warnings cannot be announced in this class.
        if (type == QtFatalMsg)
            qFatal("%s", qPrintable(message));
    });
}

void TestHostileInput::emptyText()
{
    // This string is null as well as empty. The attribute values further down are "", which is
    // empty but not null, so both kinds are covered.
    const QString empty;
    QCOMPARE(GetWidth(empty), 0.0);
    QCOMPARE(GetWidthPt(empty), 0.0);
    QCOMPARE(GetPoint(empty), QPointF(0, 0));
    QVERIFY(GetPoints(empty).isEmpty());
    QVERIFY(GetPath(empty).isEmpty());
    QCOMPARE(GetPath(empty).elementCount(), 0);
    // No colour has to come back as an invalid QColor; black would look like a colour that was
    // read.
    QVERIFY(!GetColor(empty).isValid());
    QCOMPARE(GetTransformAttributes(empty).count(), 0);

    // The matrix scales and shifts, so a reader that resets it to the identity for an empty list
    // is noticed.
    const QTransform before(2, 0, 0, 2, 5, 5);
    QCOMPARE(readTransform(QStringLiteral(""), before), before);

    // As with the pen and the font below, the values differ from the defaults of the class. An
    // empty attribute must leave them as they are.
    QBrush brush(Qt::red, Qt::Dense2Pattern);
    readBrush(&brush, {{QStringLiteral("fill"), ""}});
    QCOMPARE(brush.style(), Qt::Dense2Pattern);
    QCOMPARE(brush.color(), QColor(Qt::red));

    QPen pen(QColor(Qt::blue), 3, Qt::DashLine, Qt::RoundCap, Qt::BevelJoin);
    pen.setMiterLimit(7);
    // Kept before the read: for Qt::DashLine this is Qt's built-in pattern, and an empty dash list
    // must not replace it.
    const QVector<qreal> dashes = pen.dashPattern();
    readPen(&pen, {{QStringLiteral("stroke-width"), ""},
                   {QStringLiteral("stroke-dasharray"), ""},
                   {QStringLiteral("stroke-linecap"), ""},
                   {QStringLiteral("stroke-miterlimit"), ""}});
    QCOMPARE(pen.widthF(), 3.0);
    QCOMPARE(pen.dashPattern(), dashes);
    QCOMPARE(pen.capStyle(), Qt::RoundCap);
    QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
    QCOMPARE(pen.miterLimit(), 7.0);

    QFont font(QStringLiteral("DejaVu Sans"), 11);
    font.setWeight(QFont::Bold);
    readFont(&font, {{QStringLiteral("font-family"), ""},
                     {QStringLiteral("font-size"), ""},
                     {QStringLiteral("font-weight"), ""},
                     {QStringLiteral("font-style"), ""}});
    QCOMPARE(font.family(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.pointSizeF(), 11.0);
    // weight() returns an int, and QCOMPARE wants the same type on both sides.
    QCOMPARE(font.weight(), int(QFont::Bold));
}

void TestHostileInput::hugePathData()
{
    // 100 MB as UTF-16. H, V and Z draw nothing, so the path stays small
    // enough to check element by element.
    const QString block = QStringLiteral("M1.25,2.50 H7 V8 L3,4 Z ");
    // The block has 24 characters, so there are 50000000 / 24 = 2083333 blocks.
    const int blocks = 50 * 1000 * 1000 / block.size();
    QString text;
    // Reserving the full length first avoids copying the growing text again and again.
    text.reserve(blocks * block.size());
    for (int i = 0; i < blocks; ++i)
        text += block;
    // 2083333 blocks of 24 characters at 2 bytes are 99999984 bytes, which the integer division
    // turns into 99. A change to the block may change this number.
    QCOMPARE(text.size() * 2 / 1000000, 99);

    const QPainterPath path = GetPath(text);
    // Each block leaves one move and one line in the path.
    QCOMPARE(path.elementCount(), 2 * blocks);
    // A plain condition, with a message built just for a mismatch, keeps this loop over about four
    // million elements quick. 1.25 and 2.5 have exact doubles, so != is the right test.
    for (int i = 0; i < path.elementCount(); i += 2) {
        const QPainterPath::Element& move = path.elementAt(i);
        const QPainterPath::Element& line = path.elementAt(i + 1);
        if (!move.isMoveTo() || move.x != 1.25 || move.y != 2.5 || !line.isLineTo() ||
            line.x != 3 || line.y != 4)
            QFAIL(qPrintable(QStringLiteral("element %1 is not the block's").arg(i)));
    }
}

void TestHostileInput::millionCommandLetters()
{
    // Each letter owns an empty piece: an M or L of an empty point goes to
    // (0, 0), the other letters draw nothing.
    const int letters = 1000 * 1000;
    QString moves;
    QString mixed;
    moves.reserve(letters);
    mixed.reserve(letters);
    // Seven letters, matching the modulo below; the string's closing zero at index 7 is not
    // reached.
    static const char commands[] = "MZLHVST";
    // The expected path is built with the same QPainterPath calls the letters stand for. How many
    // elements remain follows Qt's own rules for repeated moves and lines of no length, not the
    // number of letters.
    QPainterPath expected;
    for (int i = 0; i < letters; ++i) {
        moves += QLatin1Char(i % 2 ? 'L' : 'M');
        const char letter = commands[i % 7];
        mixed += QLatin1Char(letter);
        if (letter == 'M')
            expected.moveTo(0, 0);
        else if (letter == 'L')
            expected.lineTo(0, 0);
    }
    // The counterpart of moves, in which M and L take turns.
    QPainterPath alternating;
    for (int i = 0; i < letters; ++i) {
        if (i % 2)
            alternating.lineTo(0, 0);
        else
            alternating.moveTo(0, 0);
    }
    QVERIFY(samePath(GetPath(moves), alternating));
    QVERIFY(samePath(GetPath(mixed), expected));
    QCOMPARE(GetPath(QString(letters, QLatin1Char('A'))).elementCount(), 0);
}

void TestHostileInput::numbersNoDoubleHolds_data()
{
    QTest::addColumn<QString>("number");
    // Whether the number grammar of the item patterns takes the text whole.
    QTest::addColumn<bool>("grammatical");
    QTest::newRow("1e999") << "1e999" << true;
    QTest::newRow("-1e999") << "-1e999" << true;
    QTest::newRow("nan") << "nan" << false;
    // Too small for a double, as 1e999 is too large; both are still well formed as numbers.
    QTest::newRow("1e-400") << "1e-400" << true;
    QTest::newRow("0x10") << "0x10" << false;
    QTest::newRow("1e308") << "1e308" << true;
}

void TestHostileInput::numbersNoDoubleHolds()
{
    QFETCH(QString, number);
    QFETCH(bool, grammatical);
    // The library's own conversion is the reference. The test does not say what 1e999 becomes; it
    // demands that the readers below agree with this value.
    const double value = StrToReal(number);

    // A width is the number the length grammar finds, and as such no NaN.
    const double width = GetWidth(number + QStringLiteral("pt"));
    QVERIFY(!std::isnan(width));
    QCOMPARE(GetWidthPt(number + QStringLiteral("pt")), width / 1.25);

    // A painter path takes no point that is not finite.
    const QString pathText =
        QStringLiteral("M%1,%1 L%1,1 C%1,2 3,%1 %1,%1 Q1,%1 2,2 L5,5 ").arg(number);
    // The number stands as x, as y or as both in moves, lines, cubic curves and a quadratic one,
    // as control point and as end point.
    const QPainterPath path = GetPath(pathText);
    QVERIFY(allFinite(path));
    QVERIFY(path.elementCount() > 0);
    // The last command is a finite L5,5. Ending there shows that the reader went on after the odd
    // points and did not stop at the first of them.
    QCOMPARE(path.currentPosition(), QPointF(5, 5));

    // The writer's text of whatever the reader made reads back.
    QVERIFY(samePath(GetPath(GetPath(path)), GetPath(GetPath(GetPath(GetPath(path))))));

    // Transform items with such numbers compose like any other; the others
    // are no items.
    const QTransform transform = readTransform(
        QStringLiteral("translate(%1,1) scale(%1,%1) rotate(%1) matrix(%1 0 0 1 0 0)").arg(number));
    // Stays the identity for "nan" and "0x10". Otherwise translate(), scale() and rotate() each
    // put the new item in front of the matrix so far, and the matrix item does the same by
    // standing on the left of the product.
    QTransform expected;
    if (grammatical) {
        expected.translate(value, 1);
        expected.scale(value, value);
        expected.rotate(value);
        expected = QTransform(value, 0, 0, 1, 0, 0) * expected;
    }
    // The matrices are compared component by component, because two NaN count as equal here and
    // operator== would call them different.
    const double got[] = {transform.m11(), transform.m12(), transform.m21(),
                          transform.m22(), transform.dx(),  transform.dy()};
    const double want[] = {expected.m11(), expected.m12(), expected.m21(),
                           expected.m22(), expected.dx(),  expected.dy()};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(
            got[i] == want[i] || (std::isnan(got[i]) && std::isnan(want[i])),
            qPrintable(QStringLiteral("component %1: %2 for %3").arg(i).arg(got[i]).arg(want[i])));

    // Colour components outside 0 to 255 reach QColor, which refuses them.
    const QColor color = GetColor(QStringLiteral("rgb(%1,%1,%1)").arg(number));
    // One text fills the three components, so a colour that is accepted has to be a grey.
    QVERIFY(!color.isValid() || (color.red() == color.green() && color.green() == color.blue()));

    QPen pen;
    readPen(&pen, {{QStringLiteral("stroke"), "#102030"},
                   {QStringLiteral("stroke-opacity"), number},
                   {QStringLiteral("stroke-width"), number},
                   {QStringLiteral("stroke-dasharray"), number + ',' + number},
                   {QStringLiteral("stroke-miterlimit"), number}});
    const QVector<qreal> dashes = pen.dashPattern();
    QCOMPARE(dashes.size(), 2);
    // Dash entries are expected to equal the converted number even where the item grammar does not
    // take it, so a NaN on both sides counts as a match.
    QVERIFY(dashes.at(0) == value || (std::isnan(value) && std::isnan(dashes.at(0))));
    const Attributes written = GetPen(pen);
    // The writer gives its eight attributes whatever the numbers in the pen are.
    QCOMPARE(written.keys().size(), 8);

    QFont font(QStringLiteral("DejaVu Sans"), 11);
    readFont(&font, {{QStringLiteral("font-size"), number + QStringLiteral("pt")}});
    // QFont refuses a size that is not above 0 and keeps its 11 points. That happens for -1e999
    // and for 1e-400, which leave nothing above 0.
    QVERIFY(font.pointSizeF() > 0);
    QVERIFY(GetFontSize(font).endsWith(QStringLiteral("pt")));
}

void TestHostileInput::longTransformList()
{
    const int items = 100 * 1000;
    QString shifts;
    QString turns;
    for (int i = 0; i < items; ++i) {
        // Both 1 and 0.5 have exact doubles, so 100000 additions gather no rounding error, and the
        // sums can be compared with 100000 and 50000.
        shifts += QStringLiteral("translate(1,0.5) ");
        // These items follow each other without a blank; the closing parenthesis alone has to end
        // an item.
        turns += QStringLiteral("rotate(90)");
    }
    const QTransform shifted = readTransform(shifts);
    QCOMPARE(shifted.dx(), double(items));
    QCOMPARE(shifted.dy(), items / 2.0);
    QCOMPARE(shifted.m11(), 1.0);

    // Qt turns multiples of 90 degrees exactly: four turns are the identity.
    const QTransform turned = readTransform(turns);
    // 100000 quarter turns are 25000 full ones. The number of items must stay a multiple of 4 for
    // this to hold.
    QCOMPARE(turned, QTransform());

    // The same items inside a document's group.
    const QXmlAttributes group =
        GetTransformAttributes(QStringLiteral("<svg><g transform='%1'/></svg>").arg(shifts));
    QTransform fromGroup;
    // Takes the attributes found in the document text and applies them, which must give the same
    // matrix as reading the list directly.
    GetTransform(&fromGroup, group);
    QCOMPARE(fromGroup, shifted);
}

void TestHostileInput::loneSurrogates_data()
{
    QTest::addColumn<QString>("text");
    const QChar high(0xD800);
    const QChar low(0xDC00);
    QTest::newRow("high alone") << QString(high);
    // A valid pair has the high unit first, so in this order both are alone.
    QTest::newRow("low then high") << QString(low) + high;
    QTest::newRow("inside a number") << QStringLiteral("1") + high + QStringLiteral("2");
    QTest::newRow("after a length") << QStringLiteral("5px") + low;
}

void TestHostileInput::loneSurrogates()
{
    QFETCH(QString, text);
    // A code unit that is no character stops the number before it, as any
    // other stray character does.
    const QString stray = QString(text)
                              .replace(QChar(0xD800), QLatin1Char('#'))
                              .replace(QChar(0xDC00), QLatin1Char('#'));
    // '#' is part of no number, unit or separator, so the text with '#' supplies the expected
    // result: "1#2" is read as 1, and so must be 1 and 2 with a surrogate between them.
    QCOMPARE(GetWidth(text), GetWidth(stray));
    QCOMPARE(GetPoint(text + ',' + text), GetPoint(stray + ',' + stray));
    QVERIFY(samePath(GetPath(QStringLiteral("M") + text + QStringLiteral(",1 L2,") + text),
                     GetPath(QStringLiteral("M") + stray + QStringLiteral(",1 L2,") + stray)));
    QCOMPARE(readTransform(QStringLiteral("translate(") + text + QStringLiteral(",1)")),
             readTransform(QStringLiteral("translate(") + stray + QStringLiteral(",1)")));
    // The version with '#' is not used here, because '#' begins a colour.
    QVERIFY(!GetColor(text).isValid());
    QCOMPARE(
        GetTransformAttributes(QStringLiteral("<svg><g id='") + text + QStringLiteral("'/></svg>"))
            .count(),
        GetTransformAttributes(QStringLiteral("<svg><g id='") + stray + QStringLiteral("'/></svg>"))
            .count());

    QFont font(QStringLiteral("DejaVu Sans"), 11);
    readFont(&font, {{QStringLiteral("font-family"), text}, {QStringLiteral("font-style"), text}});
    // The family is taken over code unit by code unit, broken or not. As a style the text is an
    // unknown word, so the font keeps its normal style.
    QCOMPARE(font.family(), text);
    QCOMPARE(font.style(), QFont::StyleNormal);
}

BTS_MAIN_EACH_LIST_FORM(TestHostileInput, QGuiApplication)
#include "tst_hostileinput.moc"

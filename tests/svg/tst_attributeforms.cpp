// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The length, brush, pen and font readers work by direct scans and one pass over the
// attribute list; here they are compared, bit for bit, with the Qt calls they
// replace (literalpenfont.h).
#include "generatednumbers.h"
#include "literalpenfont.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QRandomGenerator>
#include <QtTest>

using namespace COMSvgQt;

namespace {

// A length as other programs write it: a number, blanks, a unit or a word,
// with text before it and after it.
QString lengthText(QRandomGenerator* random)
{
    // Several of these join with the number that follows: "-" before "-3" gives "--3", and "1e"
    // before "12.5" gives "1e12.5".
    static const char16_t* const before[] = {u"",  u"",  u"",  u"width: ", u"-",  u"--", u".",
                                             u"+", u"e", u"x", u"\u0661",  u"-.", u"1e"};
    // U+200B has no width but is not white space in Unicode, unlike U+00A0, U+2003 and U+3000
    // beside it.
    static const char16_t* const gaps[] = {u"",   u"",       u"",       u" ",      u"  ",
                                           u"\t", u"\u00a0", u"\u2003", u"\u200b", u"\u3000"};
    // The last entries can extend the number instead of naming a unit: with no gap, "12" and "e5"
    // make "12e5".
    static const char16_t* const units[] = {u"",    u"",   u"px", u"pc", u"pt",   u"mm", u"cm",
                                            u"in",  u"PX", u"em", u"%",  u"p",    u"i",  u"m",
                                            u"ptx", u"e5", u".5", u"-1", u"in in"};
    QString text = QString::fromUtf16(pick(random, before));
    // Trimming leaves the choice from gaps as the white space between number and unit.
    text += numberText(random).trimmed();
    text += QString::fromUtf16(pick(random, gaps));
    text += QString::fromUtf16(pick(random, units));
    if (random->bounded(4) == 0)
        text += numberText(random);
    return text;
}

// An element's attribute list: the reader's names, some twice (the first
// entry counts), unknown names, and values of every form the readers meet.
QXmlAttributes attributeList(QRandomGenerator* random, const QStringList& names)
{
    // Near misses such as "Stroke", "stroke-" and "stroke-width " with its trailing blank check
    // that names are matched whole and with their case. "fill" is a stranger to the pen and font
    // readers, but one of the brush reader's own names.
    static const char* const others[] = {"id",      "fill",   "d",    "transform",
                                         "stroke-", "Stroke", "font", "stroke-width "};
    static const char16_t* const words[] = {
        u"",           u"none",         u"round", u"square",      u"butt",    u"bevel",
        u"miter",      u"Round",        u"bold",  u"bolder",      u"lighter", u"normal",
        u"italic",     u"oblique",      u"Bold",  u"700",         u"#336699", u"red",
        u"rgb(1,2,3)", u"rgb(1 ,2, 3)", u"#f00",  u"transparent", u"large",   u"Arial, sans-serif",
        u"miter ",     u" round"};
    // The push and pop keep the silenced deprecation warning to this one declaration.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlAttributes attributes;
    QT_WARNING_POP
    const int count = random->bounded(12);
    // There are 0 to 11 entries, so an empty list occurs too. Names are drawn independently, and
    // with the two names of the brush test a third entry of its own must already repeat one.
    for (int i = 0; i < count; ++i) {
        const QString name = random->bounded(5) == 0 ? QString::fromLatin1(pick(random, others))
                                                     : names.at(random->bounded(names.size()));
        QString value;
        switch (random->bounded(4)) {
        case 0:
            value = QString::fromUtf16(pick(random, words));
            break;
        case 1:
            value = lengthText(random);
            break;
        case 2: {
            // Dash lists: numbers, blanks and empty pieces between commas.
            const int pieces = random->bounded(1, 6);
            // One to five pieces, as the upper bound of bounded(1, 6) is excluded; the comma goes
            // before each piece but the first.
            for (int k = 0; k < pieces; ++k)
                value += (k > 0 ? QStringLiteral(",") : QString()) + numberText(random);
            break;
        }
        default:
            value = numberText(random);
            break;
        }
        attributes.append(name, QString(), QString(), value);
    }
    return attributes;
}

// Reads names and values by index, so a repeated name appears with the value of each entry, in
// list order.
QString describeAttributes(const QXmlAttributes& attributes)
{
    QStringList list;
    for (int k = 0; k < attributes.count(); ++k)
        list << attributes.qName(k) + "='" + attributes.value(k) + "'";
    return list.join(' ');
}

// Puts the compared properties of a pen into one text, which serves both as the test for equality
// and as the failure message. The doubles go through bits(), so even a width of -0.0 instead of
// 0.0 shows.
QString describePen(const QPen& pen)
{
    QStringList dashes;
    for (const qreal dash : pen.dashPattern())
        dashes << bits(dash);
    // Each arg() call fills the lowest markers left, so the calls must follow the order of the
    // numbers; the one with three texts fills %5 to %7. The "rgb" flag is 0 for a colour kept in
    // another model, such as HSL, even where its RGBA value is the same.
    return QStringLiteral("color %1 %2 rgb %3 | style %4 | width %5 | dashes %6 | offset %7 | "
                          "cap %8 | join %9 | miter %10")
        .arg(pen.color().isValid() ? QStringLiteral("valid") : QStringLiteral("invalid"))
        .arg(pen.color().rgba64(), 16, 16)
        .arg(int(pen.color().toRgb() == pen.color()))
        .arg(int(pen.style()))
        .arg(bits(pen.widthF()), dashes.join(QLatin1Char(' ')), bits(pen.dashOffset()))
        .arg(int(pen.capStyle()))
        .arg(int(pen.joinStyle()))
        .arg(bits(pen.miterLimit()));
}

// A font sized in pixels has a pointSizeF() of -1, so a change from points to pixels shows here as
// well.
QString describeFont(const QFont& font)
{
    return QStringLiteral("family %1 | points %2 | weight %3 | style %4")
        .arg(font.family(), bits(font.pointSizeF()))
        .arg(int(font.weight()))
        .arg(int(font.style()));
}

} // namespace

// Each private slot is run as a test by Qt Test. The generated ones seed a generator of their own
// with a fixed number, so their cases repeat from run to run and do not shift when another test
// draws more or fewer numbers.
class TestAttributeForms : public QObject
{
    Q_OBJECT

private slots:
    void widthGenerated();
    void widthForEveryCharacter();
    void brushGenerated();
    void penGenerated();
    void fontGenerated();
};

void TestAttributeForms::widthGenerated()
{
    QRandomGenerator random(1414);
    for (int i = 0; i < 100000; ++i) {
        // Odd rounds take a length with prefix and unit, even ones a plain number text, 50000 of
        // each.
        const QString text = i % 2 ? lengthText(&random) : numberText(&random);
        const double expected = literalWidth(text);
        const double width = GetWidth(text);
        if (!sameBits(width, expected))
            QFAIL(qPrintable(
                QString("'%1' gives %2 instead of %3").arg(text, bits(width), bits(expected))));
    }
}

// Every UTF-16 code unit in each place of a length: the scan must take a
// blank and a digit exactly where \s and \d do.
void TestAttributeForms::widthForEveryCharacter()
{
    const char16_t* const places[] = {u"%15mm", u"5%1mm", u"5.%1mm", u"-%1.5", u"5e%1pt",
                                      u"5e-%1", u".%15",  u"-.%1",   u"%1",    u"5 %1pc"};
    for (const char16_t* place : places) {
        // The counter is an int because a char16_t would wrap from 0xffff to 0 and the loop would
        // never end. Surrogates are included, each as a lone code unit.
        for (int code = 1; code <= 0xffff; ++code) {
            // For "5%1mm" and code 0x37, the digit 7, the text is "57mm".
            const QString text = QString::fromUtf16(place).arg(QChar(char16_t(code)));
            const double expected = literalWidth(text);
            const double width = GetWidth(text);
            // The code is printed in hex, since many of these characters cannot be seen in the
            // text. The place goes in with the last arg() call, so its own %1 is not replaced and
            // stays visible in the message.
            if (!sameBits(width, expected))
                QFAIL(qPrintable(QStringLiteral("U+%1 in '%2' gives %3 instead of %4")
                                     .arg(code, 4, 16, QLatin1Char('0'))
                                     .arg(QString::fromUtf16(place), bits(width), bits(expected))));
        }
    }
}

void TestAttributeForms::brushGenerated()
{
    // Odd colours and opacities make QColor warn; expected here.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QStringList names = {"fill", "fill-opacity"};
    QRandomGenerator random(2417);
    for (int i = 0; i < 10000; ++i) {
        const QXmlAttributes attributes = attributeList(&random, names);
        // The readers work on the brush they are given, so both copies need the same start. It
        // alternates between a solid colour and an empty brush, to cover attributes that are
        // missing or leave the brush as it was.
        const QBrush start = i % 2 ? QBrush(QColor(10, 20, 30)) : QBrush();
        QBrush brush = start;
        QBrush expected = start;
        GetBrush(&brush, attributes);
        literalBrush(&expected, attributes);
        const auto describe = [](const QBrush& b) {
            return QStringLiteral("style %1 | color %2 %3")
                .arg(int(b.style()))
                .arg(b.color().isValid() ? QStringLiteral("valid") : QStringLiteral("invalid"))
                .arg(b.color().rgba64(), 16, 16);
        };
        if (describe(brush) != describe(expected)) {
            // QFAIL returns from the function, so the handler has to be put back first; otherwise
            // the messages of later tests would be swallowed too.
            qInstallMessageHandler(previous);
            QFAIL(qPrintable(describeAttributes(attributes) + " gives " + describe(brush) +
                             " instead of " + describe(expected)));
        }
    }
    qInstallMessageHandler(previous);
}

void TestAttributeForms::penGenerated()
{
    // Odd colours and opacities make QColor warn; expected here.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QStringList names = {
        "stroke",       "stroke-opacity", "stroke-dasharray", "stroke-dashoffset",
        "stroke-width", "stroke-linecap", "stroke-linejoin",  "stroke-miterlimit"};
    QRandomGenerator random(1732);
    for (int i = 0; i < 10000; ++i) {
        const QXmlAttributes attributes = attributeList(&random, names);
        // Width 3, the dashes and the round join differ from a default QPen, so a reader that
        // reset an untouched property to Qt's default would be noticed.
        QPen start(QColor(10, 20, 30), 3, Qt::DashLine, Qt::SquareCap, Qt::RoundJoin);
        QPen pen = start;
        QPen expected = start;
        GetPen(&pen, attributes);
        literalPen(&expected, attributes);
        if (describePen(pen) != describePen(expected)) {
            qInstallMessageHandler(previous);
            QFAIL(qPrintable(describeAttributes(attributes) + " gives " + describePen(pen) +
                             " instead of " + describePen(expected)));
        }
    }
    qInstallMessageHandler(previous);
}

void TestAttributeForms::fontGenerated()
{
    const QStringList names = {"font-family", "font-size", "font-weight", "font-style"};
    QRandomGenerator random(1253);
    for (int i = 0; i < 10000; ++i) {
        const QXmlAttributes attributes = attributeList(&random, names);
        // Light and italic at 11 points, so that a "normal" weight or style that takes effect
        // changes the description.
        QFont start(QStringLiteral("Start Family"), 11, QFont::Light, true);
        QFont font = start;
        QFont expected = start;
        GetFont(&font, attributes);
        literalFont(&expected, attributes);
        if (describeFont(font) != describeFont(expected))
            QFAIL(qPrintable(describeAttributes(attributes) + " gives " + describeFont(font) +
                             " instead of " + describeFont(expected)));
    }
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included here, after
// the class, for the test to link.
QTEST_MAIN(TestAttributeForms)
#include "tst_attributeforms.moc"

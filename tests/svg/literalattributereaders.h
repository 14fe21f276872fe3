// The colour, length, pen and font readers as plain Qt calls: the patterns
// spelled out and matched with QRegExp, every attribute looked up by name,
// every number read with QString::toDouble. The library's direct scans are
// compared with these in the tests and measured against them in the
// benchmarks.
#ifndef BASIC_TOOLS_SHARED_TESTS_SVG_LITERALATTRIBUTEREADERS_H
#define BASIC_TOOLS_SHARED_TESTS_SVG_LITERALATTRIBUTEREADERS_H

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Literal {

// Both pattern functions keep their text in a function-local static, so it is built once, on the
// first call, and callers share it by reference.
inline const QString& numberPattern()
{
    // There is exactly one capturing group, so each use adds one capture: color() counts on
    // numbers 1 to 3, and width() on its unit being capture 2. A minus sign is taken but a plus is
    // not, in the exponent either, so "1e+2" is not one number.
    static const QString pattern =
        QStringLiteral("(-?(?:\\d+\\.\\d*|\\d*\\.\\d+|\\d+)(?:[eE]-?\\d+)?)");
    return pattern;
}

inline const QString& separatorPattern()
{
    // At least one blank or comma and at most one comma: "1 2" and "1 , 2" are separated, "1,,2"
    // is not.
    static const QString pattern = QStringLiteral("(?:\\s+,?\\s*|,\\s*)");
    return pattern;
}

inline int colorComponent(const QString& capture)
{
    const double value = capture.toDouble();
    // The range is tested before the cast because converting a double that int cannot hold is
    // undefined; NaN fails the test too. The cast cuts toward zero, so -0.5 gives 0 and 255.99
    // gives 255, while 256 gives -1, which setRgb() answers with an invalid colour.
    return value > -1.0 && value < 256.0 ? int(value) : -1;
}

inline QColor color(const QString& text)
{
    // One object per thread, as the library's patterns are used.
    thread_local QRegExp regExp(QStringLiteral("rgb\\s*\\(") + numberPattern() +
                                    separatorPattern() + numberPattern() + separatorPattern() +
                                    numberPattern() + QStringLiteral("\\)"),
                                Qt::CaseSensitive, QRegExp::RegExp);
    // Compared before trimming, so " none" is not taken here and goes on to QColor.
    if (text == QStringLiteral("none"))
        return QColor(Qt::transparent);
    // Blanks around the whole form are trimmed away, but the pattern has none just inside the
    // brackets: "rgb( 1,2,3)" fails and is left to QColor(text).
    if (regExp.exactMatch(text.trimmed())) {
        QColor result;
        result.setRgb(colorComponent(regExp.cap(1)), colorComponent(regExp.cap(2)),
                      colorComponent(regExp.cap(3)), 255);
        return result;
    }
    return QColor(text);
}

// Finds the first number anywhere in the text: "width: 2pt" gives 2.5. Without a number the result
// is 0.
inline double width(const QString& text)
{
    // The unit is optional and case-sensitive, so "5em" and "5MM" both match with an empty unit
    // and read as plain 5.
    thread_local QRegExp regExp(numberPattern() + QStringLiteral("\\s*(px|pc|pt|mm|cm|in)?"),
                                Qt::CaseSensitive, QRegExp::RegExp);
    if (regExp.indexIn(text, 0, QRegExp::CaretAtZero) == -1)
        return 0.0;
    double value = regExp.cap(1).toDouble();
    const QString unit = regExp.cap(2);
    // The factors agree on 90 to the inch: 72 pt * 1.25 and 6 pc * 15 both make 90. For cm the two
    // multiplications stay separate, since a single factor of 35.43307 could round differently in
    // the last bit.
    if (unit == QStringLiteral("pc"))
        value *= 15.0;
    else if (unit == QStringLiteral("pt"))
        value *= 1.25;
    else if (unit == QStringLiteral("mm"))
        value *= 3.543307;
    else if (unit == QStringLiteral("cm"))
        value = value * 3.543307 * 10.0;
    else if (unit == QStringLiteral("in"))
        value *= 90.0;
    return value;
}

// The library reads a NaN opacity as 0 (QColor converts NaN unchecked).
inline double opacity(const QString& text)
{
    // Text that is no number, such as "50%", reads as 0.
    const double value = text.toDouble();
    return qIsNaN(value) ? 0.0 : value;
}

// An attribute that is missing or empty leaves the pen's own setting alone, except for the colour,
// which is set each time.
inline void pen(QPen* pen, const QXmlAttributes& attributes)
{
    if (!pen)
        return;
    QColor stroke = color(attributes.value(QStringLiteral("stroke")));
    const QString strokeOpacity = attributes.value(QStringLiteral("stroke-opacity"));
    // Has to follow color(), because the opacity replaces whatever alpha that gave.
    if (!strokeOpacity.isEmpty())
        stroke.setAlphaF(opacity(strokeOpacity));
    pen->setColor(stroke);
    const QString dashArray = attributes.value(QStringLiteral("stroke-dasharray"));
    if (!dashArray.isEmpty()) {
        QVector<qreal> pattern;
        // Empty pieces are kept and read as 0, so "4,,2,1" becomes 4, 0, 2, 1. Dropping them would
        // shift dashes into the places of gaps.
        for (const QString& piece :
             dashArray.split(QStringLiteral(","), Qt::KeepEmptyParts, Qt::CaseSensitive))
            pattern.append(piece.toDouble());
        pen->setDashPattern(pattern);
    }
    const QString dashOffset = attributes.value(QStringLiteral("stroke-dashoffset"));
    if (!dashOffset.isEmpty())
        pen->setDashOffset(dashOffset.toDouble());
    const QString strokeWidth = attributes.value(QStringLiteral("stroke-width"));
    // Only the width goes through width() and may carry a unit; dashes, offset and miter limit are
    // plain numbers.
    if (!strokeWidth.isEmpty())
        pen->setWidthF(width(strokeWidth));
    const QString cap = attributes.value(QStringLiteral("stroke-linecap"));
    // Exact comparison: "Round" or "round " matches nothing and the cap stays as it was. Joins
    // work the same way.
    if (cap == QStringLiteral("square"))
        pen->setCapStyle(Qt::SquareCap);
    else if (cap == QStringLiteral("round"))
        pen->setCapStyle(Qt::RoundCap);
    else if (cap == QStringLiteral("butt"))
        pen->setCapStyle(Qt::FlatCap);
    const QString join = attributes.value(QStringLiteral("stroke-linejoin"));
    if (join == QStringLiteral("bevel"))
        pen->setJoinStyle(Qt::BevelJoin);
    else if (join == QStringLiteral("round"))
        pen->setJoinStyle(Qt::RoundJoin);
    else if (join == QStringLiteral("miter"))
        pen->setJoinStyle(Qt::MiterJoin);
    const QString miterLimit = attributes.value(QStringLiteral("stroke-miterlimit"));
    if (!miterLimit.isEmpty())
        pen->setMiterLimit(miterLimit.toDouble());
}

inline void font(QFont* font, const QXmlAttributes& attributes)
{
    if (!font)
        return;
    const QString family = attributes.value(QStringLiteral("font-family"));
    if (!family.isEmpty())
        font->setFamily(family);
    const QString size = attributes.value(QStringLiteral("font-size"));
    // Dividing by 1.25 undoes the pt factor of width(): "12pt" gives 15 and then 12 points again,
    // and a bare "15" is 12 points as well.
    if (!size.isEmpty())
        font->setPointSizeF(width(size) / 1.25);
    // The words map to fixed weights, whatever weight the font had. Numeric weights such as "700"
    // match nothing and change nothing.
    const QString weight = attributes.value(QStringLiteral("font-weight"));
    if (weight == QStringLiteral("normal"))
        font->setWeight(QFont::Normal);
    else if (weight == QStringLiteral("bold"))
        font->setWeight(QFont::Bold);
    else if (weight == QStringLiteral("lighter"))
        font->setWeight(QFont::Light);
    else if (weight == QStringLiteral("bolder"))
        font->setWeight(QFont::Black);
    const QString style = attributes.value(QStringLiteral("font-style"));
    if (style == QStringLiteral("normal"))
        font->setStyle(QFont::StyleNormal);
    else if (style == QStringLiteral("italic"))
        font->setStyle(QFont::StyleItalic);
    else if (style == QStringLiteral("oblique"))
        font->setStyle(QFont::StyleOblique);
}

} // namespace Literal

#endif // BASIC_TOOLS_SHARED_TESTS_SVG_LITERALATTRIBUTEREADERS_H

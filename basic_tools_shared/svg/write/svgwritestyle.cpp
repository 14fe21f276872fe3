// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "../read/svgscan_p.h"
#include "svgwrite.h"
#include "svgwrite_p.h"

#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QColor>
#include <QTransform>

#include <cmath>
#include <cstring>

using namespace COMSvgWrite::Internal;
using COMSvgRead::ComputedStyle;
using COMSvgRead::Paint;

namespace {

// Writes an element's computed style as the attributes it needs beneath its parent. writeStyle
// takes the properties one by one, leaves out those the element would have without being told, and
// hands the rest to helpers that turn a paint, a family list or a dash array into text. A helper
// answers a value it cannot write with a null string, and writeStyle then gives up the whole
// style, so a caller gets a complete list or nullopt. Declarations gathers the pieces in the
// chosen syntax; they are joined at the end, with the transform last.
struct Declarations
{
    // Set once, before the first add: it decides whether add fills the attributes or the style
    // text, so one of the two stays empty.
    bool css = false;
    QXmlStreamAttributes attributes;
    QString style;     // the declarations of a style attribute
    QString styleOnly; // what only a style attribute can say (initial)

    // In CSS form the pieces join without a trailing semicolon, as in fill:none;stroke-width:2.
    // The value goes in as it stands, so quoting and escaping are the caller's work.
    void add(const char* name, const QString& value)
    {
        if (!css) {
            attributes.append(QLatin1String(name), value);
            return;
        }
        if (!style.isEmpty())
            style += QLatin1Char(';');
        style += QLatin1String(name);
        style += QLatin1Char(':');
        style += value;
    }
};

// Tests each character as a part of a name, not as its start, and holds for empty text:
// plainFamily checks for an empty word and a leading digit itself.
bool isNameText(QStringView text)
{
    using namespace COMSvgRead::Internal;
    for (const QChar c : text)
        if (!isNameChar(c.unicode()))
            return false;
    return true;
}

// url(#id), quoted where the unquoted form would end early; empty when the
// reference has neither form (readPaint reads no escapes in url()).
QString urlText(const QString& url)
{
    // Failure is a null string here and in the other text helpers; the callers test isNull.
    if (url.isEmpty())
        return QString();
    bool plain = true;
    for (const QChar c : url) {
        const char16_t u = c.unicode();
        if (COMSvgRead::Internal::isWsp(u) || u == '"' || u == '\'' || u == '(' || u == ')' ||
            u == '\\')
            plain = false;
        // A line break fits neither form, as a quoted CSS string cannot hold one raw.
        if (u == '\n')
            return QString();
    }
    if (plain)
        return QStringLiteral("url(#") + url + QLatin1Char(')');
    // An id with a space, a b, becomes url('#a b'), and a'b becomes url("#a'b"). With both kinds
    // of quote in the id no form is left and the result is null.
    for (const QLatin1Char quote : {QLatin1Char('\''), QLatin1Char('"')})
        if (!url.contains(quote))
            return QStringLiteral("url(") + quote + QLatin1Char('#') + url + quote +
                   QLatin1Char(')');
    return QString();
}

// Any kind but CurrentColor is written from the colour, so callers must deal with None and the
// other kinds first.
QString colorOrCurrent(Paint::Kind kind, const QColor& color,
                       const COMSvgWrite::WriteOptions& options)
{
    if (kind == Paint::Kind::CurrentColor)
        return QStringLiteral("currentColor");
    return COMSvgWrite::writeColor(color, options);
}

QString paintText(const Paint& paint, const COMSvgWrite::WriteOptions& options)
{
    switch (paint.kind) {
    case Paint::Kind::None:
        return QStringLiteral("none");
    case Paint::Kind::Color:
    case Paint::Kind::CurrentColor:
        return colorOrCurrent(paint.kind, paint.color, options);
    case Paint::Kind::ContextFill:
        return QStringLiteral("context-fill");
    case Paint::Kind::ContextStroke:
        return QStringLiteral("context-stroke");
    case Paint::Kind::Url: {
        QString text = urlText(paint.url);
        // A null text has to leave here: with a fallback appended it would no longer be null, and
        // the failure would pass for a paint.
        if (text.isNull() || !paint.hasFallback)
            return text;
        const QString fallback =
            paint.fallbackKind == Paint::Kind::None
                ? QStringLiteral("none")
                : colorOrCurrent(paint.fallbackKind, paint.fallbackColor, options);
        // Appending a null fallback would leave the bare reference and lose the fallback without a
        // sign.
        if (fallback.isNull())
            return QString();
        return text + QLatin1Char(' ') + fallback;
    }
    }
    return QString();
}

// A paint as the element inherits it: currentColor takes the element's own
// colour (CSS Color 4, as computeStyle resolves it).
Paint inheritedPaint(Paint paint, const QColor& color)
{
    // If the parent's fill is currentColor, resolved to red, and the element's own colour is blue,
    // the inherited paint must hold blue; compared with red, an unchanged currentColor would look
    // like a new fill. The paint is a copy, so the parent's style stays as it was.
    if (paint.kind == Paint::Kind::CurrentColor)
        paint.color = color;
    if (paint.hasFallback && paint.fallbackKind == Paint::Kind::CurrentColor)
        paint.fallbackColor = color;
    return paint;
}

// Compares two values as they would be written: at three significant digits 1.0001 and 1.0002 give
// the same text, so the property is left out.
bool sameNumber(double a, double b, NumberFormat format)
{
    // Values that are not finite are compared without being formatted: two NaNs match, as do two
    // infinities of one sign. An inherited value of this kind thus needs no text and is no
    // failure.
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::isfinite(a) == std::isfinite(b) && (std::isnan(a) ? std::isnan(b) : a == b);
    Number x, y;
    x.set(a, format);
    y.set(b, format);
    return x.sameText(y);
}

// A family name that reads back as itself without quotes: identifiers
// (an optional "-", then no digit) joined by single spaces, and no word that
// the reader folds (a generic family in another case) or takes for a
// CSS-wide keyword.
bool plainFamily(const QString& name)
{
    using namespace COMSvgRead::Internal;
    static const char* const Reserved[] = {"serif",   "sans-serif", "monospace",
                                           "cursive", "fantasy",    "inherit",
                                           "initial", "unset",      "default"};
    // A generic family in lower case stays bare, while Serif gets quotes. The first letters i, u
    // and d pick out the four keywords, which are quoted in any case; a word added to the list
    // must fit that test.
    for (const char* word : Reserved)
        if (equalsAsciiLower(name, word))
            return name == QLatin1String(word) && word[0] != 'i' && word[0] != 'u' &&
                   word[0] != 'd';
    // A leading, trailing or doubled space yields an empty word, which fails below; the name is
    // then quoted and keeps its spaces.
    const QStringList words = name.split(QLatin1Char(' '));
    for (const QString& word : words) {
        QStringView rest(word);
        if (rest.startsWith(QLatin1Char('-')))
            rest = rest.mid(1);
        if (rest.isEmpty() || isDigit(rest.front().unicode()) || !isNameText(rest))
            return false;
    }
    return true;
}

// Arial and O'Neil Sans become Arial,'O\'Neil Sans'. An empty list would give a null string, so
// writeStyle handles that case before calling.
QString familiesText(const QStringList& families)
{
    QString text;
    for (const QString& name : families) {
        if (name.isEmpty() || name.contains(QLatin1Char('\n')))
            return QString();
        if (!text.isEmpty())
            text += QLatin1Char(',');
        if (plainFamily(name)) {
            text += name;
            continue;
        }
        // readFontFamily takes a backslash as the escape of the next character.
        text += QLatin1Char('\'');
        for (const QChar c : name) {
            if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
                text += QLatin1Char('\\');
            text += c;
        }
        text += QLatin1Char('\'');
    }
    return text;
}

QString dashText(const COMSvgRead::DashArray& dashes, const COMSvgWrite::WriteOptions& options,
                 COMSvgWrite::LengthSyntax syntax)
{
    if (dashes.none)
        return QStringLiteral("none");
    const QVector<double>& lengths = dashes.lengths;
    const int count = int(lengths.size());
    // A list that is not none must be non-empty and even, the form in which the reader leaves it;
    // anything else has no text that reads back the same.
    if (count == 0 || count % 2 != 0)
        return QString();
    for (const double length : lengths)
        if (!std::isfinite(length) || length < 0)
            return QString();
    // readDashArray repeats an odd list to an even one: two equal halves of
    // odd length are written once.
    int written = count;
    // 5 5 has halves of length one and is written as 5, which the reader doubles again. 1 2 1 2
    // has halves of length two: 1 2 is already even and would not be repeated, so all four are
    // written.
    if ((count / 2) % 2 == 1) {
        bool halves = true;
        // The halves are compared bit by bit before rounding, so 0 and -0 differ, and halves that
        // merely round alike are written in full.
        for (int i = 0; i < count / 2 && halves; ++i)
            halves = std::memcmp(&lengths[i], &lengths[i + count / 2], sizeof(double)) == 0;
        if (halves)
            written = count / 2;
    }
    // readDashArray, as CSS, wants a separator between any two lengths.
    QString text;
    for (int i = 0; i < written; ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        text += COMSvgWrite::writeLength(lengths[i], options, syntax);
    }
    return text;
}

// NaN fails both comparisons and so counts as out of range.
bool opacityOk(double value)
{
    return value >= 0 && value <= 1;
}

} // namespace

// An empty list is a valid answer, meaning that the element needs no attributes; nullopt means
// that some property has no text.
std::optional<QXmlStreamAttributes> COMSvgWrite::writeStyle(const ComputedStyle& style,
                                                            const ComputedStyle& parent,
                                                            const WriteOptions& options)
{
    const NumberFormat format = numberFormat(options);
    const bool css = options.styleSyntax() == WriteOptions::StyleSyntax::StyleAttribute;
    // A nonzero CSS length needs a unit where a presentation attribute takes a bare number, so
    // writeLength must know where its text will stand.
    const LengthSyntax lengthSyntax = css ? LengthSyntax::Css : LengthSyntax::Attribute;
    Declarations out;
    out.css = css;
    // Supplies the values to compare with for opacity and transform, the two properties here that
    // do not inherit.
    const ComputedStyle initial;

    // Each property is written when the element would not take its value
    // from the parent (inherited properties) or as the initial value.
    const auto number = [&](const char* name, double value, double inherited, bool valid) {
        // Equality comes before validity: an out-of-range value equal to the parent's needs no
        // text and passes.
        if (sameNumber(value, inherited, format))
            return true;
        // The caller's test covers the range alone; one such as >= 0 lets infinity through, so
        // finiteness is checked here.
        if (!valid || !std::isfinite(value))
            return false;
        out.add(name, writeNumber(value, options));
        return true;
    };
    const auto length = [&](const char* name, double value, double inherited, bool valid) {
        if (sameNumber(value, inherited, format))
            return true;
        if (!valid || !std::isfinite(value))
            return false;
        out.add(name, writeLength(value, options, lengthSyntax));
        return true;
    };
    const auto text = [&](const char* name, const QString& value) {
        if (value.isNull())
            return false;
        out.add(name, value);
        return true;
    };

    if (style.color != parent.color && !text("color", writeColor(style.color, options)))
        return std::nullopt;
    // The stroke's opacity is handled further down; fill-opacity and fill-rule belong to the first
    // pass.
    for (const bool fill : {true, false}) {
        const Paint& paint = fill ? style.fill : style.stroke;
        const Paint inherited = inheritedPaint(fill ? parent.fill : parent.stroke, style.color);
        if (paint != inherited && !text(fill ? "fill" : "stroke", paintText(paint, options)))
            return std::nullopt;
        if (fill) {
            if (!number("fill-opacity", style.fillOpacity, parent.fillOpacity,
                        opacityOk(style.fillOpacity)))
                return std::nullopt;
            if (style.fillRule != parent.fillRule)
                out.add("fill-rule", style.fillRule == Qt::OddEvenFill ? QStringLiteral("evenodd")
                                                                       : QStringLiteral("nonzero"));
        }
    }
    if (!length("stroke-width", style.strokeWidth, parent.strokeWidth, style.strokeWidth >= 0))
        return std::nullopt;
    if (style.lineCap != parent.lineCap) {
        switch (style.lineCap) {
        case Qt::FlatCap:
            out.add("stroke-linecap", QStringLiteral("butt"));
            break;
        case Qt::RoundCap:
            out.add("stroke-linecap", QStringLiteral("round"));
            break;
        case Qt::SquareCap:
            out.add("stroke-linecap", QStringLiteral("square"));
            break;
        default:
            return std::nullopt;
        }
    }
    // Qt has two miter joins and both are written as miter. Folding them into one keeps an element
    // from repeating the join it inherits.
    const auto join = [](Qt::PenJoinStyle j) { return j == Qt::MiterJoin ? Qt::SvgMiterJoin : j; };
    if (join(style.lineJoin) != join(parent.lineJoin)) {
        switch (join(style.lineJoin)) {
        case Qt::SvgMiterJoin:
            out.add("stroke-linejoin", QStringLiteral("miter"));
            break;
        case Qt::RoundJoin:
            out.add("stroke-linejoin", QStringLiteral("round"));
            break;
        case Qt::BevelJoin:
            out.add("stroke-linejoin", QStringLiteral("bevel"));
            break;
        default:
            return std::nullopt;
        }
    }
    if (!number("stroke-miterlimit", style.miterLimit, parent.miterLimit, style.miterLimit >= 1))
        return std::nullopt;
    if (style.dashArray != parent.dashArray &&
        !text("stroke-dasharray", dashText(style.dashArray, options, lengthSyntax)))
        return std::nullopt;
    // A dash offset may be negative, so it need only be finite. Opacity is compared with the
    // initial value: an element at 0.5 under a parent at 0.5 still writes it, as the two multiply,
    // and one at 1 writes nothing.
    if (!length("stroke-dashoffset", style.dashOffset, parent.dashOffset, true) ||
        !number("stroke-opacity", style.strokeOpacity, parent.strokeOpacity,
                opacityOk(style.strokeOpacity)) ||
        !number("opacity", style.opacity, initial.opacity, opacityOk(style.opacity)))
        return std::nullopt;
    if (style.fontFamilies != parent.fontFamilies) {
        if (style.fontFamilies.isEmpty()) {
            // No family text names the host's default; CSS's initial does.
            out.styleOnly = QStringLiteral("font-family:initial");
        } else if (!text("font-family", familiesText(style.fontFamilies))) {
            return std::nullopt;
        }
    }
    if (!length("font-size", style.fontSize, parent.fontSize, style.fontSize >= 0))
        return std::nullopt;
    if (style.fontWeight != parent.fontWeight) {
        // The range of weights that CSS accepts as numbers.
        if (style.fontWeight < 1 || style.fontWeight > 1000)
            return std::nullopt;
        out.add("font-weight", QString::number(style.fontWeight));
    }
    if (style.fontStyle != parent.fontStyle) {
        switch (style.fontStyle) {
        case QFont::StyleNormal:
            out.add("font-style", QStringLiteral("normal"));
            break;
        case QFont::StyleItalic:
            out.add("font-style", QStringLiteral("italic"));
            break;
        case QFont::StyleOblique:
            out.add("font-style", QStringLiteral("oblique"));
            break;
        }
    }

    // In attribute syntax the style text is empty, so a style attribute appears just for
    // font-family:initial. In CSS syntax that declaration joins the others, as in
    // fill:none;font-family:initial.
    QXmlStreamAttributes result = out.attributes;
    QString declarations = out.style;
    if (!out.styleOnly.isEmpty())
        declarations = declarations.isEmpty() ? out.styleOnly
                                              : declarations + QLatin1Char(';') + out.styleOnly;
    if (!declarations.isEmpty())
        result.append(QStringLiteral("style"), declarations);
    // The transform is an attribute in either syntax: CSS's transform
    // property wants units and commas that SVG's list has not.
    if (!(style.transform == initial.transform)) {
        // Null and empty differ here: null means that the matrix cannot be written and fails the
        // style, empty that it reads back as the identity.
        const QString transform = writeTransform(style.transform, options);
        if (transform.isNull())
            return std::nullopt;
        // At a precision a transform may write as the identity.
        if (!transform.isEmpty())
            result.append(QStringLiteral("transform"), transform);
    }
    return result;
}

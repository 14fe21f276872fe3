#include "style.h"

#include <basic_tools_shared/svg/read/svgread.h>

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

using SvgRoundtrip::Paint;
using SvgRoundtrip::Style;

double Clamped(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

std::optional<double> ReadOpacity(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.endsWith('%')) {
        const auto number = COMSvgRead::readNumber(QStringView(trimmed).chopped(1));
        return number ? std::optional<double>(Clamped(*number / 100)) : std::nullopt;
    }
    const auto number = COMSvgRead::readNumber(trimmed);
    return number ? std::optional<double>(Clamped(*number)) : std::nullopt;
}

std::optional<int> HexDigit(QChar c)
{
    if (c >= '0' && c <= '9')
        return c.unicode() - '0';
    const char16_t lower = c.toLower().unicode();
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return std::nullopt;
}

// CSS Color 3 and the CSS Color 4 hex forms with alpha; rgb()/rgba() with
// numbers or percentages; the named colours through QColor, which knows the
// same 147 names.
std::optional<QColor> ReadColor(const QString& text, const QColor& currentColor)
{
    const QString value = text.trimmed().toLower();
    if (value == "currentcolor")
        return currentColor;
    if (value == "transparent")
        return QColor(0, 0, 0, 0);
    if (value.startsWith('#')) {
        const int length = int(value.size()) - 1;
        if (length != 3 && length != 4 && length != 6 && length != 8)
            return std::nullopt;
        int digits[8] = {};
        for (int i = 0; i < length; ++i) {
            const auto digit = HexDigit(value[i + 1]);
            if (!digit)
                return std::nullopt;
            digits[i] = *digit;
        }
        // #rgb(a) doubles each digit; QColor would read #rrggbbaa as #aarrggbb.
        if (length <= 4)
            return QColor(digits[0] * 17, digits[1] * 17, digits[2] * 17,
                          length == 4 ? digits[3] * 17 : 255);
        return QColor(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3],
                      digits[4] * 16 + digits[5], length == 8 ? digits[6] * 16 + digits[7] : 255);
    }
    if (value.startsWith("rgb")) {
        const int open = int(value.indexOf('('));
        if (open < 0 || !value.endsWith(')'))
            return std::nullopt;
        QString inner = value.mid(open + 1, value.size() - open - 2);
        inner.replace('/', ',');
        QStringList parts = inner.contains(',') ? inner.split(',') : inner.simplified().split(' ');
        if (parts.size() != 3 && parts.size() != 4)
            return std::nullopt;
        double channels[4] = {0, 0, 0, 1};
        for (int i = 0; i < parts.size(); ++i) {
            const QString part = parts[i].trimmed();
            const bool percent = part.endsWith('%');
            const auto number =
                COMSvgRead::readNumber(percent ? QStringView(part).chopped(1) : QStringView(part));
            if (!number)
                return std::nullopt;
            if (i == 3)
                channels[i] = Clamped(percent ? *number / 100 : *number);
            else
                channels[i] = std::clamp(percent ? *number * 2.55 : *number, 0.0, 255.0);
        }
        return QColor(qRound(channels[0]), qRound(channels[1]), qRound(channels[2]),
                      qRound(channels[3] * 255));
    }
    if (value.isEmpty() ||
        !std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c >= 'a' && c <= 'z'; }))
        return std::nullopt;
    const QColor named(value);
    return named.isValid() ? std::optional<QColor>(named) : std::nullopt;
}

std::optional<Paint> ReadPaint(const QString& text, const QColor& currentColor)
{
    const QString value = text.trimmed();
    Paint paint;
    if (value == "none")
        return paint;
    if (value.startsWith("url(")) {
        const int close = int(value.indexOf(')'));
        if (close < 0)
            return std::nullopt;
        QString reference = value.mid(4, close - 4).trimmed();
        if (reference.size() >= 2 && (reference[0] == '"' || reference[0] == '\''))
            reference = reference.mid(1, reference.size() - 2);
        if (!reference.startsWith('#'))
            return std::nullopt;
        paint.kind = Paint::Kind::Server;
        paint.server = reference.mid(1);
        const QString fallback = value.mid(close + 1).trimmed();
        if (!fallback.isEmpty() && fallback != "none") {
            const auto color = ReadColor(fallback, currentColor);
            if (!color)
                return std::nullopt;
            paint.fallback = Paint::Kind::Color;
            paint.color = *color;
        }
        return paint;
    }
    const auto color = ReadColor(value, currentColor);
    if (!color)
        return std::nullopt;
    paint.kind = Paint::Kind::Color;
    paint.color = *color;
    return paint;
}

std::optional<double> ReadNonNegativeLength(const QString& text,
                                            const COMSvgRead::LengthContext& context)
{
    const auto length = COMSvgRead::readLength(text, context);
    return length && *length >= 0 ? length : std::nullopt;
}

// SVG 2, stroke-dasharray: a negative value makes the whole list invalid; a
// list that adds up to zero draws a solid line; an odd list is repeated.
std::optional<QVector<double>> ReadDashes(const QString& text,
                                          const COMSvgRead::LengthContext& context)
{
    const QString value = text.trimmed();
    if (value == "none")
        return QVector<double>();
    QString spaced = value;
    spaced.replace(',', ' ');
    QVector<double> dashes;
    double sum = 0;
    for (const QString& part : spaced.split(' ', Qt::SkipEmptyParts)) {
        const auto length = ReadNonNegativeLength(part, context);
        if (!length)
            return std::nullopt;
        dashes.append(*length);
        sum += *length;
    }
    if (dashes.isEmpty())
        return std::nullopt;
    if (!(sum > 0))
        return QVector<double>();
    if (dashes.size() % 2 != 0)
        dashes += dashes;
    return dashes;
}

// CSS Fonts 4, absolute-size keywords, as multiples of medium (16 px).
std::optional<double> FontSizeKeyword(const QString& value, double parentSize)
{
    static const QHash<QString, double> factors{
        {"xx-small", 3.0 / 5}, {"x-small", 3.0 / 4}, {"small", 8.0 / 9}, {"medium", 1},
        {"large", 6.0 / 5},    {"x-large", 3.0 / 2}, {"xx-large", 2},
    };
    const auto factor = factors.constFind(value);
    if (factor != factors.constEnd())
        return 16 * factor.value();
    // CSS 2, relative-size keywords: one step of 1.2.
    if (value == "larger")
        return parentSize * 1.2;
    if (value == "smaller")
        return parentSize / 1.2;
    return std::nullopt;
}

void SetFontFamilies(QFont* font, const QString& value)
{
    QStringList families;
    for (const QString& part : value.split(',')) {
        QString family = part.trimmed();
        if (family.size() >= 2 && (family[0] == '"' || family[0] == '\''))
            family = family.mid(1, family.size() - 2);
        if (!family.isEmpty())
            families << family;
    }
    if (families.isEmpty())
        return;
    static const QHash<QString, QFont::StyleHint> generic{
        {"serif", QFont::Serif},         {"sans-serif", QFont::SansSerif},
        {"monospace", QFont::Monospace}, {"cursive", QFont::Cursive},
        {"fantasy", QFont::Fantasy},
    };
    const auto hint = generic.constFind(families.first().toLower());
    if (hint != generic.constEnd()) {
        font->setFamily(QString());
        font->setStyleHint(hint.value());
        return;
    }
    font->setFamily(families.first());
}

} // namespace

Style SvgRoundtrip::InitialStyle()
{
    Style style;
    style.font.setPixelSize(16);
    return style;
}

Style SvgRoundtrip::ComputeStyle(const Style& parent, const QDomElement& element,
                                 const DeclaredValues& declared, const Viewport& viewport)
{
    Style style = parent;
    const Style initial = InitialStyle();
    style.opacity = initial.opacity;
    style.displayed = initial.displayed;
    style.nonScalingStroke = initial.nonScalingStroke;
    style.stopColor = initial.stopColor;
    style.stopOpacity = initial.stopOpacity;

    // The declared value, else the presentation attribute; "inherit" is the
    // caller's business.
    const auto value = [&](const char* name) -> QString {
        const auto found = declared.constFind(QLatin1String(name));
        if (found != declared.constEnd())
            return found.value();
        return element.attribute(QLatin1String(name));
    };
    const auto given = [&](const char* name, QString* text) {
        *text = value(name);
        return !text->isEmpty() && text->trimmed() != "inherit";
    };
    QString text;
    // "color" first: the other colours may be currentColor.
    if (given("color", &text)) {
        if (const auto color = ReadColor(text, parent.color))
            style.color = *color;
    }
    if (given("font-size", &text)) {
        COMSvgRead::LengthContext context;
        context.fontSize = parent.fontSize;
        context.reference = parent.fontSize;
        const QString keyword = text.trimmed().toLower();
        std::optional<double> size = FontSizeKeyword(keyword, parent.fontSize);
        if (!size)
            size = ReadNonNegativeLength(text, context);
        if (size)
            style.fontSize = *size;
    }
    COMSvgRead::LengthContext lengths;
    lengths.fontSize = style.fontSize;
    lengths.reference = viewport.diagonal();

    if (given("fill", &text)) {
        if (const auto paint = ReadPaint(text, style.color))
            style.fill = *paint;
    }
    if (given("stroke", &text)) {
        if (const auto paint = ReadPaint(text, style.color))
            style.stroke = *paint;
    }
    if (given("fill-opacity", &text)) {
        if (const auto opacity = ReadOpacity(text))
            style.fillOpacity = *opacity;
    }
    if (given("stroke-opacity", &text)) {
        if (const auto opacity = ReadOpacity(text))
            style.strokeOpacity = *opacity;
    }
    if (given("opacity", &text)) {
        if (const auto opacity = ReadOpacity(text))
            style.opacity = *opacity;
    }
    if (given("fill-rule", &text)) {
        const QString rule = text.trimmed();
        if (rule == "evenodd" || rule == "nonzero")
            style.fillRule = rule == "evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
    }
    if (given("stroke-width", &text)) {
        if (const auto width = ReadNonNegativeLength(text, lengths))
            style.strokeWidth = *width;
    }
    if (given("stroke-linecap", &text)) {
        static const QHash<QString, Qt::PenCapStyle> caps{
            {"butt", Qt::FlatCap}, {"round", Qt::RoundCap}, {"square", Qt::SquareCap}};
        style.cap = caps.value(text.trimmed(), style.cap);
    }
    if (given("stroke-linejoin", &text)) {
        // SVG 2's miter-clip and arcs drawn as their nearest Qt joins.
        static const QHash<QString, Qt::PenJoinStyle> joins{{"miter", Qt::SvgMiterJoin},
                                                            {"round", Qt::RoundJoin},
                                                            {"bevel", Qt::BevelJoin},
                                                            {"miter-clip", Qt::SvgMiterJoin},
                                                            {"arcs", Qt::RoundJoin}};
        style.join = joins.value(text.trimmed(), style.join);
    }
    if (given("stroke-miterlimit", &text)) {
        const auto limit = COMSvgRead::readNumber(text);
        if (limit && *limit >= 1)
            style.miterLimit = *limit;
    }
    if (given("stroke-dasharray", &text)) {
        if (const auto dashes = ReadDashes(text, lengths))
            style.dashes = *dashes;
    }
    if (given("stroke-dashoffset", &text)) {
        if (const auto offset = COMSvgRead::readLength(text, lengths))
            style.dashOffset = *offset;
    }
    if (given("visibility", &text)) {
        const QString visibility = text.trimmed();
        if (visibility == "visible" || visibility == "hidden" || visibility == "collapse")
            style.visible = visibility == "visible";
    }
    if (given("display", &text))
        style.displayed = text.trimmed() != "none";
    if (given("vector-effect", &text))
        style.nonScalingStroke = text.trimmed() == "non-scaling-stroke";
    if (given("stop-color", &text)) {
        if (const auto color = ReadColor(text, style.color))
            style.stopColor = *color;
    }
    if (given("stop-opacity", &text)) {
        if (const auto opacity = ReadOpacity(text))
            style.stopOpacity = *opacity;
    }
    if (given("font-family", &text))
        SetFontFamilies(&style.font, text);
    if (given("font-weight", &text)) {
        const QString weight = text.trimmed().toLower();
        if (weight == "bold" || weight == "bolder" || weight.toInt() >= 600)
            style.font.setWeight(QFont::Bold);
        else if (weight == "normal" || weight == "lighter" || weight.toInt() > 0)
            style.font.setWeight(QFont::Normal);
    }
    if (given("font-style", &text)) {
        const QString fontStyle = text.trimmed().toLower();
        if (fontStyle == "normal" || fontStyle == "italic" || fontStyle.startsWith("oblique"))
            style.font.setStyle(fontStyle == "normal"   ? QFont::StyleNormal
                                : fontStyle == "italic" ? QFont::StyleItalic
                                                        : QFont::StyleOblique);
    }
    if (given("text-anchor", &text)) {
        const QString anchor = text.trimmed();
        if (anchor == "start" || anchor == "middle" || anchor == "end")
            style.anchor = anchor == "start"    ? TextAnchor::Start
                           : anchor == "middle" ? TextAnchor::Middle
                                                : TextAnchor::End;
    }
    return style;
}

double SvgRoundtrip::LengthText(const QString& text, Axis axis, const Viewport& viewport,
                                const Style& style, double fallback)
{
    if (text.isEmpty())
        return fallback;
    COMSvgRead::LengthContext context;
    context.fontSize = style.fontSize;
    context.reference = axis == Axis::Horizontal ? viewport.width
                        : axis == Axis::Vertical ? viewport.height
                                                 : viewport.diagonal();
    return COMSvgRead::readLength(text, context).value_or(fallback);
}

double SvgRoundtrip::LengthAttribute(const QDomElement& element, const QString& name, Axis axis,
                                     const Viewport& viewport, const Style& style, double fallback)
{
    return LengthText(element.attribute(name), axis, viewport, style, fallback);
}

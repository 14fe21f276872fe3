#include "svgreadstyle.h"

#include "svgreadgeometry.h"
#include "svgscan_p.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QVarLengthArray>
#include <QXmlStreamAttributes>

#include <array>
#include <cstring>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;

namespace {

// The text with each comment replaced by one space (CSS Syntax 3: a comment
// separates tokens and is otherwise nothing); comments inside strings are
// text. An unclosed comment runs to the end.
QString withoutComments(QStringView text)
{
    QString result;
    result.reserve(text.size());
    const Char* p = begin(text);
    const Char* e = end(text);
    Char quote = 0;
    while (p < e) {
        const Char c = *p;
        if (quote) {
            if (c == '\\' && p + 1 < e) {
                result.append(QChar(c));
                result.append(QChar(p[1]));
                p += 2;
                continue;
            }
            if (c == quote || c == '\n')
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '/' && p + 1 < e && p[1] == '*') {
            const Char* close = p + 2;
            while (close + 1 < e && !(close[0] == '*' && close[1] == '/'))
                ++close;
            p = close + 1 < e ? close + 2 : e;
            result.append(QLatin1Char(' '));
            continue;
        }
        result.append(QChar(c));
        ++p;
    }
    return result;
}

bool hasComment(QStringView text)
{
    return text.contains(QLatin1String("/*"));
}

QStringView trimmed(const Char* p, const Char* e)
{
    p = skipWsp(p, e);
    while (e > p && isWsp(e[-1]))
        --e;
    return QStringView(p, e - p);
}

// CSS Syntax 3, ident: an optional "-" (or "--"), then a letter, "_" or a
// non-ASCII character, then name characters.
bool isIdentifier(QStringView name)
{
    const Char* p = begin(name);
    const Char* e = end(name);
    if (p < e && *p == '-')
        ++p;
    if (p < e && *p == '-')
        ++p;
    else if (p >= e ||
             !((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '_' || *p >= 0x80))
        return false;
    for (++p; p < e; ++p) {
        const Char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '-' ||
              c == '_' || c >= 0x80))
            return false;
    }
    return true;
}

// Calls f(name, value, important) for each well-formed declaration of a
// comment-free declaration list, in order; name and value are views into text.
template <typename F>
void forEachDeclaration(QStringView text, F f)
{
    const Char* p = begin(text);
    const Char* e = end(text);
    while (p < e) {
        const Char* start = p;
        const Char* colon = nullptr;
        int depth = 0;
        Char quote = 0;
        // The declaration runs to the first ";" outside strings and blocks.
        for (; p < e; ++p) {
            const Char c = *p;
            if (quote) {
                if (c == '\\' && p + 1 < e)
                    ++p;
                else if (c == quote || c == '\n')
                    quote = 0;
                continue;
            }
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '(' || c == '[' || c == '{')
                ++depth;
            else if ((c == ')' || c == ']' || c == '}') && depth > 0)
                --depth;
            else if (c == ':' && !colon && depth == 0)
                colon = p;
            else if (c == ';' && depth == 0)
                break;
        }
        const Char* declarationEnd = p;
        if (p < e)
            ++p;
        if (!colon)
            continue;
        const QStringView name = trimmed(start, colon);
        if (!isIdentifier(name))
            continue;
        QStringView value = trimmed(colon + 1, declarationEnd);
        bool important = false;
        // CSS Syntax 3: "!" then "important" (ASCII case-insensitive), with
        // whitespace allowed between and after them.
        if (value.size() >= 9 && equalsAsciiLower(value.right(9), "important")) {
            const QStringView before = trimmed(begin(value), end(value) - 9);
            if (!before.isEmpty() && before.back() == QLatin1Char('!')) {
                value = trimmed(begin(before), end(before) - 1);
                important = true;
            }
        }
        if (value.isEmpty())
            continue;
        f(name, value, important);
    }
}

enum Property {
    Color,
    Fill,
    FillOpacity,
    FillRule,
    Stroke,
    StrokeWidth,
    StrokeLinecap,
    StrokeLinejoin,
    StrokeMiterlimit,
    StrokeDasharray,
    StrokeDashoffset,
    StrokeOpacity,
    Opacity,
    FontFamily,
    FontSize,
    FontWeight,
    FontStyle,
    Transform,
    PropertyCount,
    NoProperty = PropertyCount
};

struct PropertyName
{
    const char* name;
    Property property;
    bool inherited;
};

// SVG 2, property index: which properties inherit.
constexpr PropertyName Properties[PropertyCount] = {
    {"color", Color, true},
    {"fill", Fill, true},
    {"fill-opacity", FillOpacity, true},
    {"fill-rule", FillRule, true},
    {"stroke", Stroke, true},
    {"stroke-width", StrokeWidth, true},
    {"stroke-linecap", StrokeLinecap, true},
    {"stroke-linejoin", StrokeLinejoin, true},
    {"stroke-miterlimit", StrokeMiterlimit, true},
    {"stroke-dasharray", StrokeDasharray, true},
    {"stroke-dashoffset", StrokeDashoffset, true},
    {"stroke-opacity", StrokeOpacity, true},
    {"opacity", Opacity, false},
    {"font-family", FontFamily, true},
    {"font-size", FontSize, true},
    {"font-weight", FontWeight, true},
    {"font-style", FontStyle, true},
    {"transform", Transform, false},
};

// Attribute names are case-sensitive (XML); property names in style are not.
Property propertyOf(QStringView name, bool caseInsensitive)
{
    if (name.size() < 4 || name.size() > 17)
        return NoProperty;
    const Char first = asciiLower(name.front().unicode());
    if (first != 'c' && first != 'f' && first != 's' && first != 'o' && first != 't')
        return NoProperty;
    for (const PropertyName& entry : Properties) {
        if (qsizetype(std::strlen(entry.name)) != name.size() || entry.name[0] != char(first))
            continue;
        if (caseInsensitive ? equalsAsciiLower(name, entry.name)
                            : name == QLatin1String(entry.name))
            return entry.property;
    }
    return NoProperty;
}

void copyProperty(ComputedStyle* to, const ComputedStyle& from, Property property)
{
    switch (property) {
    case Color:
        to->color = from.color;
        break;
    case Fill:
        to->fill = from.fill;
        break;
    case FillOpacity:
        to->fillOpacity = from.fillOpacity;
        break;
    case FillRule:
        to->fillRule = from.fillRule;
        break;
    case Stroke:
        to->stroke = from.stroke;
        break;
    case StrokeWidth:
        to->strokeWidth = from.strokeWidth;
        break;
    case StrokeLinecap:
        to->lineCap = from.lineCap;
        break;
    case StrokeLinejoin:
        to->lineJoin = from.lineJoin;
        break;
    case StrokeMiterlimit:
        to->miterLimit = from.miterLimit;
        break;
    case StrokeDasharray:
        to->dashArray = from.dashArray;
        break;
    case StrokeDashoffset:
        to->dashOffset = from.dashOffset;
        break;
    case StrokeOpacity:
        to->strokeOpacity = from.strokeOpacity;
        break;
    case Opacity:
        to->opacity = from.opacity;
        break;
    case FontFamily:
        to->fontFamilies = from.fontFamilies;
        break;
    case FontSize:
        to->fontSize = from.fontSize;
        break;
    case FontWeight:
        to->fontWeight = from.fontWeight;
        break;
    case FontStyle:
        to->fontStyle = from.fontStyle;
        break;
    case Transform:
        to->transform = from.transform;
        break;
    case PropertyCount:
        break;
    }
}

template <typename T>
bool take(const std::optional<T>& value, T* target)
{
    if (!value)
        return false;
    *target = *value;
    return true;
}

// Reads one value into its property of `style`, whose font size and colour are
// already the element's; false when the property does not take the value.
bool applyValue(ComputedStyle* style, const ComputedStyle& parent, Property property,
                QStringView value, double reference)
{
    LengthContext context;
    context.fontSize = style->fontSize;
    context.reference = reference;
    switch (property) {
    case Color:
        // CSS Color 4: currentColor in `color` is the parent's colour.
        return take(readColor(value, parent.color), &style->color);
    case Fill:
        return take(readPaint(value, style->color), &style->fill);
    case FillOpacity:
        return take(readOpacity(value), &style->fillOpacity);
    case FillRule:
        return take(readFillRule(value), &style->fillRule);
    case Stroke:
        return take(readPaint(value, style->color), &style->stroke);
    case StrokeWidth:
        return take(readStrokeWidth(value, context), &style->strokeWidth);
    case StrokeLinecap:
        return take(readLineCap(value), &style->lineCap);
    case StrokeLinejoin:
        return take(readLineJoin(value), &style->lineJoin);
    case StrokeMiterlimit:
        return take(readMiterLimit(value), &style->miterLimit);
    case StrokeDasharray:
        return take(readDashArray(value, context), &style->dashArray);
    case StrokeDashoffset:
        return take(readLength(value, context), &style->dashOffset);
    case StrokeOpacity:
        return take(readOpacity(value), &style->strokeOpacity);
    case Opacity:
        return take(readOpacity(value), &style->opacity);
    case FontFamily:
        return take(readFontFamily(value), &style->fontFamilies);
    case FontSize:
        return take(readFontSize(value, parent.fontSize), &style->fontSize);
    case FontWeight:
        return take(readFontWeight(value, parent.fontWeight), &style->fontWeight);
    case FontStyle:
        return take(readFontStyle(value), &style->fontStyle);
    case Transform: {
        ReadStatus status;
        const QTransform transform = readTransformList(value, &status);
        if (!status.ok)
            return false;
        style->transform = transform;
        return true;
    }
    case PropertyCount:
        break;
    }
    return false;
}

enum class Keyword { None, Inherit, Initial, Unset };

Keyword cssWideKeyword(QStringView value, bool fromStyle)
{
    const QStringView word = trimmed(begin(value), end(value));
    if (word.size() < 5 || word.size() > 7)
        return Keyword::None;
    if (equalsAsciiLower(word, "inherit"))
        return Keyword::Inherit;
    if (!fromStyle)
        return Keyword::None;
    if (equalsAsciiLower(word, "initial"))
        return Keyword::Initial;
    if (equalsAsciiLower(word, "unset"))
        return Keyword::Unset;
    return Keyword::None;
}

// The values of one element, gathered attribute by attribute, then resolved.
class Cascade
{
public:
    Cascade() { m_attributes.fill(QStringView()); }

    void addAttribute(QStringView name, QStringView value)
    {
        if (name == QLatin1String("style")) {
            addStyle(value);
            return;
        }
        const Property property = propertyOf(name, false);
        if (property != NoProperty) {
            m_attributes[property] = value;
            m_hasAttribute[property] = true;
        }
    }
    // For values that the caller's container does not keep (DOM, Attributes).
    void addAttribute(QStringView name, const QString& value)
    {
        if (name == QLatin1String("style") || propertyOf(name, false) != NoProperty) {
            m_kept.append(value);
            addAttribute(name, QStringView(m_kept.back()));
        }
    }

    ComputedStyle resolve(const ComputedStyle& parent, double reference) const
    {
        ComputedStyle style;
        // Font size first (em and ex of the other lengths), then the colour
        // (currentColor of the paints).
        static constexpr Property Order[PropertyCount] = {
            FontSize,         Color,           Fill,
            FillOpacity,      FillRule,        Stroke,
            StrokeWidth,      StrokeLinecap,   StrokeLinejoin,
            StrokeMiterlimit, StrokeDasharray, StrokeDashoffset,
            StrokeOpacity,    Opacity,         FontFamily,
            FontWeight,       FontStyle,       Transform};
        for (Property property : Order)
            resolveProperty(&style, parent, property, reference);
        // CSS Color 4: currentColor computes to itself and is used as the
        // element's own colour, inherited paints included.
        for (Paint* paint : {&style.fill, &style.stroke}) {
            if (paint->kind == Paint::Kind::CurrentColor)
                paint->color = style.color;
            if (paint->hasFallback && paint->fallbackKind == Paint::Kind::CurrentColor)
                paint->fallbackColor = style.color;
        }
        return style;
    }

private:
    struct Declaration
    {
        Property property;
        QStringView value;
        bool important;
    };

    void addStyle(QStringView text)
    {
        if (hasComment(text)) {
            m_kept.append(withoutComments(text));
            text = QStringView(m_kept.back());
        }
        forEachDeclaration(text, [this](QStringView name, QStringView value, bool important) {
            const Property property = propertyOf(name, true);
            if (property != NoProperty)
                m_declarations.append({property, value, important});
        });
    }

    // Tries one value; true when it decided the property.
    bool tryValue(ComputedStyle* style, const ComputedStyle& parent, Property property,
                  QStringView value, bool fromStyle, double reference) const
    {
        switch (cssWideKeyword(value, fromStyle)) {
        case Keyword::Inherit:
            copyProperty(style, parent, property);
            return true;
        case Keyword::Initial:
            copyProperty(style, ComputedStyle(), property);
            return true;
        case Keyword::Unset:
            copyProperty(style, Properties[property].inherited ? parent : ComputedStyle(),
                         property);
            return true;
        case Keyword::None:
            break;
        }
        return applyValue(style, parent, property, value, reference);
    }

    void resolveProperty(ComputedStyle* style, const ComputedStyle& parent, Property property,
                         double reference) const
    {
        for (bool important : {true, false}) {
            for (auto d = m_declarations.crbegin(); d != m_declarations.crend(); ++d) {
                if (d->property == property && d->important == important &&
                    tryValue(style, parent, property, d->value, true, reference))
                    return;
            }
        }
        if (m_hasAttribute[property] &&
            tryValue(style, parent, property, m_attributes[property], false, reference))
            return;
        if (Properties[property].inherited)
            copyProperty(style, parent, property);
    }

    std::array<QStringView, PropertyCount> m_attributes;
    std::array<bool, PropertyCount> m_hasAttribute{};
    QVarLengthArray<Declaration, 16> m_declarations;
    // QString keeps its characters where they are when it moves, so views
    // into these stay valid as the array grows.
    QVarLengthArray<QString, 4> m_kept;
};

} // namespace

QVector<StyleDeclaration> COMSvgRead::readStyleDeclarations(QStringView text)
{
    QString stripped;
    if (hasComment(text)) {
        stripped = withoutComments(text);
        text = stripped;
    }
    QVector<StyleDeclaration> declarations;
    forEachDeclaration(text, [&](QStringView name, QStringView value, bool important) {
        StyleDeclaration declaration;
        declaration.name.resize(name.size());
        for (qsizetype i = 0; i < name.size(); ++i)
            declaration.name[int(i)] = QChar(asciiLower(name.at(i).unicode()));
        declaration.value = value.toString();
        declaration.important = important;
        declarations.append(declaration);
    });
    return declarations;
}

QPen COMSvgRead::ComputedStyle::pen(const PaintServerResolver& resolver) const
{
    if (!(strokeWidth > 0))
        return QPen(Qt::NoPen);
    const QBrush brush = paintBrush(stroke, strokeOpacity, resolver);
    if (brush.style() == Qt::NoBrush)
        return QPen(Qt::NoPen);
    QPen result(brush, strokeWidth, Qt::SolidLine, lineCap, lineJoin);
    result.setMiterLimit(miterLimit);
    applyDashes(&result, dashArray, dashOffset);
    return result;
}

QBrush COMSvgRead::ComputedStyle::brush(const PaintServerResolver& resolver) const
{
    return paintBrush(fill, fillOpacity, resolver);
}

QFont COMSvgRead::ComputedStyle::font() const
{
    return makeFont(fontFamilies, fontSize, fontWeight, fontStyle);
}

bool COMSvgRead::ComputedStyle::operator==(const ComputedStyle& other) const
{
    return color == other.color && fill == other.fill && fillOpacity == other.fillOpacity &&
           fillRule == other.fillRule && stroke == other.stroke &&
           strokeWidth == other.strokeWidth && lineCap == other.lineCap &&
           lineJoin == other.lineJoin && miterLimit == other.miterLimit &&
           dashArray == other.dashArray && dashOffset == other.dashOffset &&
           strokeOpacity == other.strokeOpacity && opacity == other.opacity &&
           fontFamilies == other.fontFamilies && fontSize == other.fontSize &&
           fontWeight == other.fontWeight && fontStyle == other.fontStyle &&
           transform == other.transform;
}

ComputedStyle COMSvgRead::computeStyle(const QXmlStreamAttributes& attributes,
                                       const ComputedStyle& parent, double reference)
{
    Cascade cascade;
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (!attribute.namespaceUri().isEmpty())
            continue;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        cascade.addAttribute(attribute.name(), attribute.value());
#else
        const QStringRef name = attribute.name();
        const QStringRef value = attribute.value();
        cascade.addAttribute(QStringView(name.unicode(), name.size()),
                             QStringView(value.unicode(), value.size()));
#endif
    }
    return cascade.resolve(parent, reference);
}

ComputedStyle COMSvgRead::computeStyle(const QDomElement& element, const ComputedStyle& parent,
                                       double reference)
{
    Cascade cascade;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (attribute.isNull() || !attribute.namespaceURI().isEmpty())
            continue;
        cascade.addAttribute(QStringView(attribute.name()), attribute.value());
    }
    return cascade.resolve(parent, reference);
}

ComputedStyle COMSvgRead::computeStyle(const COMSvgQt::Attributes& attributes,
                                       const ComputedStyle& parent, double reference)
{
    Cascade cascade;
    for (const QString& name : attributes.keys())
        cascade.addAttribute(QStringView(name), attributes.value(name));
    return cascade.resolve(parent, reference);
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgreadstyle.h"

#include "svgreadcsstransform_p.h"
#include "svgreadgeometry.h"
#include "svgreadstyle_p.h"
#include "svgscan_p.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QDomAttr>
#include <QDomElement>
#include <QVarLengthArray>
#include <QXmlStreamAttributes>
#include <QtAlgorithms>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // QStringView::indexOf searches for one character with SIMD.
    for (qsizetype slash = text.indexOf(QLatin1Char('/')); slash >= 0;
         slash = text.indexOf(QLatin1Char('/'), slash + 1)) {
        if (slash + 1 < text.size() && text.at(slash + 1) == QLatin1Char('*'))
            return true;
    }
    return false;
}

QStringView trimmed(const Char* p, const Char* e)
{
    p = skipWsp(p, e);
    while (e > p && isWsp(e[-1]))
        --e;
    return QStringView(p, e - p);
}

// CSS Syntax 3, ident: "--", or an optional "-" then a letter, "_" or a
// non-ASCII character; then name characters. Escapes are not read.
bool isIdentifier(QStringView name)
{
    const Char* p = begin(name);
    const Char* e = end(name);
    if (e - p >= 2 && p[0] == '-' && p[1] == '-') {
        p += 2;
    } else {
        const Char* first = p < e && *p == '-' ? p + 1 : p;
        if (first == e || !isNameStart(*first))
            return false;
    }
    return std::all_of(p, e, isNameChar);
}

// The characters that the declaration scan stops at, by a character's low
// byte: the ASCII ones below, nothing in 0x80-0xff. A character above 0xff
// whose low byte is one of theirs (U+013B) is taken too; the scan then
// compares the whole character with each special one, finds none and passes
// it as the ordinary character it is.
constexpr auto makeSpecial()
{
    std::array<bool, 256> special{};
    for (char c : {'"', '\'', '\\', '(', ')', '[', ']', '{', '}', ':', ';', '\n', '/'})
        special[std::size_t(c)] = true;
    return special;
}
constexpr std::array<bool, 256> IsSpecialByLowByte = makeSpecial();

// The first character from p on that IsSpecialByLowByte takes, or e: one
// table look-up a character, four to a bound check.
inline const Char* skipOrdinary(const Char* p, const Char* e)
{
    const auto special = [](Char c) { return IsSpecialByLowByte[c & 0xff]; };
    for (; e - p >= 4; p += 4) {
        if (special(p[0]))
            return p;
        if (special(p[1]))
            return p + 1;
        if (special(p[2]))
            return p + 2;
        if (special(p[3]))
            return p + 3;
    }
    while (p < e && !special(*p))
        ++p;
    return p;
}

// Reports the declaration from start to stop whose first colon outside
// strings and blocks is at `colon`, as forEachDeclaration reads it: the name
// and value trimmed, `!important` taken off the value; nothing for an empty
// value or, with checkNames, a name that is no identifier.
template <bool checkNames, typename F>
inline void reportDeclaration(const Char* start, const Char* colon, const Char* stop, F& f)
{
    const QStringView name = trimmed(start, colon);
    if (checkNames && !isIdentifier(name))
        return;
    QStringView value = trimmed(colon + 1, stop);
    bool important = false;
    // CSS Syntax 3: "!" then "important" (ASCII case-insensitive), with
    // whitespace allowed between and after them.
    if (value.size() >= 9 && asciiLower(value.back().unicode()) == 't' &&
        equalsAsciiLower(value.right(9), "important")) {
        const QStringView before = trimmed(begin(value), end(value) - 9);
        if (!before.isEmpty() && before.back() == QLatin1Char('!')) {
            value = trimmed(begin(before), end(before) - 1);
            important = true;
        }
    }
    if (value.isEmpty())
        return;
    f(name, value, important);
}

// Calls f(name, value, important) for each well-formed declaration of a
// comment-free declaration list, in order; name and value are views into text.
// A caller that looks names up among known properties, all identifiers,
// needs no check of its own (checkNames false).
// With stopAtComment, the scan gives up at the first "/*" outside strings
// and returns false (the declarations before it have been reported); the
// caller then scans the text without comments. Otherwise it returns true.
template <bool checkNames, bool stopAtComment = false, typename F>
bool forEachDeclaration(QStringView text, F f)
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
            if (!quote) {
                p = skipOrdinary(p, e);
                if (p == e)
                    break;
            }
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
            else if (c == '/') {
                if (stopAtComment && p + 1 < e && p[1] == '*')
                    return false;
            } else if (c == '(' || c == '[' || c == '{')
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
        if (colon)
            reportDeclaration<checkNames>(start, colon, declarationEnd, f);
    }
    return true;
}

#if defined(__SSE2__)
// The longest text that forEachPlainDeclaration takes.
constexpr qsizetype PlainLimit = 256;

// The first set bit of `bits` at or after `from` and before `limit`, else limit.
inline qsizetype nextBit(const std::uint64_t* bits, qsizetype from, qsizetype limit)
{
    qsizetype word = from >> 6;
    std::uint64_t w = bits[word] & (~std::uint64_t(0) << (from & 63));
    while (w == 0) {
        if (++word * 64 >= limit)
            return limit;
        w = bits[word];
    }
    return std::min(limit, word * 64 + qsizetype(qCountTrailingZeroBits(w)));
}

// The lanes of x (eight UTF-16 characters) from lo to lo + count - 1.
inline __m128i inRange(__m128i x, short lo, short count)
{
    const __m128i offset = _mm_sub_epi16(x, _mm_set1_epi16(lo));
    return _mm_cmpeq_epi16(_mm_subs_epu16(offset, _mm_set1_epi16(short(count - 1))),
                           _mm_setzero_si128());
}

// forEachDeclaration<false, true> of a plain text, the form nearly every
// style attribute takes: no quote, no opening bracket, no slash. Outside
// strings and blocks forEachDeclaration gives the other characters it stops
// at no meaning (a backslash escapes and a line feed ends only within a
// string, a closing bracket counts only within a block), so in such a text
// each declaration runs to the next ";" and its name to its first ":", as
// forEachDeclaration finds them, and the same reportDeclaration reads the
// name, value and importance. The ":" and ";" are found as bits, 16
// characters a step without a branch, rather than by a scan that stops at
// each, whose branch at the end of each run valgrind's branch simulation
// found mispredicted at nearly every declaration. A text with a quote, "(", "[", "{" or "/", or
// longer than PlainLimit, gives false with nothing reported, and the caller takes
// forEachDeclaration.
template <typename F>
bool forEachPlainDeclaration(QStringView text, F f)
{
    const qsizetype n = text.size();
    if (n > PlainLimit)
        return false;
    constexpr int Words = int(PlainLimit / 64);
    std::uint64_t colons[Words] = {};
    std::uint64_t semicolons[Words] = {};
    const Char* p = begin(text);
    __m128i rare = _mm_setzero_si128();
    for (qsizetype i = 0; i < n; i += 16) {
        __m128i x[2];
        if (n - i >= 16) {
            x[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            x[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
        } else {
            // The last characters, padded with spaces, which are ordinary.
            Char last[16];
            std::fill(std::begin(last), std::end(last), Char(' '));
            std::memcpy(last, p + i, std::size_t(n - i) * sizeof(Char));
            x[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last));
            x[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + 8));
        }
        __m128i colon[2];
        __m128i semicolon[2];
        for (int k = 0; k < 2; ++k) {
            colon[k] = _mm_cmpeq_epi16(x[k], _mm_set1_epi16(':'));
            semicolon[k] = _mm_cmpeq_epi16(x[k], _mm_set1_epi16(';'));
            // " ' ( / [ {
            rare = _mm_or_si128(rare, _mm_cmpeq_epi16(x[k], _mm_set1_epi16('"')));
            rare = _mm_or_si128(rare, inRange(x[k], '\'', 2));
            rare = _mm_or_si128(rare, _mm_cmpeq_epi16(x[k], _mm_set1_epi16('/')));
            rare = _mm_or_si128(rare, _mm_cmpeq_epi16(x[k], _mm_set1_epi16('[')));
            rare = _mm_or_si128(rare, _mm_cmpeq_epi16(x[k], _mm_set1_epi16('{')));
        }
        // One bit a character: the 16-bit lanes packed to bytes.
        const auto bits = [](__m128i a, __m128i b) {
            return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_packs_epi16(a, b))));
        };
        colons[i >> 6] |= bits(colon[0], colon[1]) << (i & 63);
        semicolons[i >> 6] |= bits(semicolon[0], semicolon[1]) << (i & 63);
    }
    if (_mm_movemask_epi8(rare) != 0)
        return false;
    for (qsizetype at = 0; at < n;) {
        const qsizetype semicolon = nextBit(semicolons, at, n);
        const qsizetype colon = nextBit(colons, at, semicolon);
        if (colon < semicolon)
            reportDeclaration<false>(p + at, p + colon, p + semicolon, f);
        at = semicolon + 1;
    }
    return true;
}
#endif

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
    int length;
    Property property;
    bool inherited;
};

// SVG 2, property index: which properties inherit.
constexpr PropertyName Properties[PropertyCount] = {
    {"color", 5, Color, true},
    {"fill", 4, Fill, true},
    {"fill-opacity", 12, FillOpacity, true},
    {"fill-rule", 9, FillRule, true},
    {"stroke", 6, Stroke, true},
    {"stroke-width", 12, StrokeWidth, true},
    {"stroke-linecap", 14, StrokeLinecap, true},
    {"stroke-linejoin", 15, StrokeLinejoin, true},
    {"stroke-miterlimit", 17, StrokeMiterlimit, true},
    {"stroke-dasharray", 16, StrokeDasharray, true},
    {"stroke-dashoffset", 17, StrokeDashoffset, true},
    {"stroke-opacity", 14, StrokeOpacity, true},
    {"opacity", 7, Opacity, false},
    {"font-family", 11, FontFamily, true},
    {"font-size", 9, FontSize, true},
    {"font-weight", 11, FontWeight, true},
    {"font-style", 10, FontStyle, true},
    {"transform", 9, Transform, false},
};

// The one property that a name of a given length can be, found by one of its
// characters: the first for names shorter than 8, else the eighth (index 7),
// where the names of each length differ, all letters. The slot of a
// character c is (c | 0x20) & 0x1f, a letter's in either case; other
// characters may share a slot, and the full comparison then rejects them.
constexpr int keyPosition(qsizetype length)
{
    return length < 8 ? 0 : 7;
}

struct Candidates
{
    std::array<std::array<signed char, 32>, 18> bySlot{};
    bool distinct = true;
};

constexpr Candidates makeCandidates()
{
    Candidates candidates;
    for (auto& row : candidates.bySlot) {
        for (auto& entry : row)
            entry = -1;
    }
    for (int i = 0; i < PropertyCount; ++i) {
        const int length = Properties[i].length;
        const char c = Properties[i].name[keyPosition(length)];
        const int slot = (c | 0x20) & 0x1f;
        if (!(c >= 'a' && c <= 'z') ||
            candidates.bySlot[std::size_t(length)][std::size_t(slot)] >= 0)
            candidates.distinct = false;
        candidates.bySlot[std::size_t(length)][std::size_t(slot)] = static_cast<signed char>(i);
    }
    return candidates;
}
constexpr Candidates PropertyCandidates = makeCandidates();
static_assert(PropertyCandidates.distinct, "one property per length and key letter");

// Each name as UTF-16 with, per character, the bit that ASCII case folding
// sets: 0x20 for a letter, 0 for "-". For a letter l, c | 0x20 == l holds for
// exactly c == l and c == l - 0x20, its capital (only bit 5 differs), so
// (c | fold) == lower is ASCII case-insensitive equality, and c == lower the
// case-sensitive one.
struct PropertyKey
{
    Char lower[17];
    Char fold[17];
};

constexpr auto makeKeys()
{
    std::array<PropertyKey, PropertyCount> keys{};
    for (int i = 0; i < PropertyCount; ++i) {
        for (int k = 0; k < Properties[i].length; ++k) {
            const char c = Properties[i].name[k];
            keys[std::size_t(i)].lower[k] = Char(c);
            keys[std::size_t(i)].fold[k] = c >= 'a' && c <= 'z' ? 0x20 : 0;
        }
    }
    return keys;
}
constexpr std::array<PropertyKey, PropertyCount> PropertyKeys = makeKeys();

inline std::uint64_t fourChars(const Char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether the name of `length` (4 to 17) characters is the key's, four
// characters at a time, without branches: at offsets 0, 4, 8, 12 and 16,
// each clamped to length - 4, so that the last four (which may overlap the
// ones before) cover the rest; every character is compared.
bool sameName(const Char* text, qsizetype length, const PropertyKey& key, bool caseInsensitive)
{
    const std::uint64_t fold = caseInsensitive ? ~std::uint64_t(0) : 0;
    std::uint64_t differ = 0;
    for (qsizetype i = 0; i < 20; i += 4) {
        const qsizetype at = std::min(i, length - 4);
        differ |= ((fourChars(text + at) | (fourChars(key.fold + at) & fold)) ^
                   fourChars(key.lower + at));
    }
    return differ == 0;
}

// Attribute names are case-sensitive (XML); property names in style are not.
// Inline in its two callers, which call it once a name: as a call of its
// own it took some ten instructions more a name (callgrind).
Q_ALWAYS_INLINE Property propertyOf(QStringView name, bool caseInsensitive)
{
    const qsizetype length = name.size();
    if (length < 4 || length > 17)
        return NoProperty;
    const Char* text = begin(name);
    const int slot = (text[keyPosition(length)] | 0x20) & 0x1f;
    const int index = PropertyCandidates.bySlot[std::size_t(length)][std::size_t(slot)];
    if (index < 0 || !sameName(text, length, PropertyKeys[std::size_t(index)], caseInsensitive))
        return NoProperty;
    return Properties[index].property;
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
bool take(std::optional<T>&& value, T* target)
{
    if (!value)
        return false;
    *target = std::move(*value);
    return true;
}

// Reads one value into its property of `style`, whose font size and colour are
// already the element's; false when the property does not take the value.
// `fromStyle`: a declaration, not a presentation attribute.
bool applyValue(ComputedStyle* style, const ComputedStyle& parent, Property property,
                QStringView value, bool fromStyle, double reference)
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
        // SVG 2, 8.5: a declaration takes CSS's grammar (units, commas); the
        // attribute's grammar stays as the fallback such values always had.
        if (fromStyle) {
            if (std::optional<QTransform> css = readCssTransform(value, context))
                return take(std::move(css), &style->transform);
        }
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
    // Trimming only shortens, and the keywords start with a letter: a value
    // shorter than the shortest one, or starting with a character that is
    // neither blank nor "i" or "u" in either case, is none of them, without
    // the trimming. Most values end here.
    if (value.size() < 5)
        return Keyword::None;
    const Char front = value.front().unicode();
    if ((front | 0x20) != 'i' && (front | 0x20) != 'u' && !isWsp(front))
        return Keyword::None;
    const QStringView word = trimmed(begin(value), end(value));
    if (word.size() < 5 || word.size() > 7)
        return Keyword::None;
    // Each keyword starts with "i" or "u": most values end here.
    const Char first = asciiLower(word.front().unicode());
    if (first != 'i' && first != 'u')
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

// The initial values, built once.
const ComputedStyle& initialStyle()
{
    static const ComputedStyle initial;
    return initial;
}

constexpr quint32 bit(Property property)
{
    return quint32(1) << property;
}
static_assert(PropertyCount <= 32, "one bit per property");

// Whether the attribute is `style` (XML names are case-sensitive).
bool isStyle(QStringView name)
{
    const Char* n = begin(name);
    return name.size() == 5 && n[0] == 's' && n[1] == 't' && n[2] == 'y' && n[3] == 'l' &&
           n[4] == 'e';
}

// The values of one element, gathered attribute by attribute, then resolved.
class Cascade
{
public:
    Cascade()
    {
        m_last.fill(-1);
        m_hasAttribute.fill(false);
    }

    void addAttribute(QStringView name, QStringView value)
    {
        if (isStyle(name)) {
            addStyle(value);
            return;
        }
        const Property property = propertyOf(name, false);
        if (property != NoProperty) {
            m_attributes[property] = {begin(value), value.size()};
            m_hasAttribute[property] = true;
            m_present |= bit(property);
        }
    }
    // A declaration read elsewhere (a style sheet's), its name in lower case,
    // weighed after those added before it.
    void addDeclaration(QStringView name, QStringView value, bool important)
    {
        const Property property = propertyOf(name, true);
        if (property == NoProperty)
            return;
        m_declarations.append({value, m_last[property], important});
        m_last[property] = int(m_declarations.size() - 1);
        m_present |= bit(property);
        if (important)
            m_important |= bit(property);
    }
    // For values that the caller's container does not keep (DOM, Attributes).
    void addAttribute(QStringView name, const QString& value)
    {
        if (isStyle(name) || propertyOf(name, false) != NoProperty) {
            m_kept.append(value);
            addAttribute(name, QStringView(m_kept.back()));
        }
    }

    ComputedStyle resolve(const ComputedStyle& parent, double reference) const
    {
        // The inherited properties start as the parent's, the others as
        // initial; each property with a value then reads it.
        // A copy of one made once: the same matrix and type as a new one,
        // without constructing it each time.
        static const QTransform Identity;
        // Made member by member: the parent's transform is not copied to be
        // overwritten (QTransform's assignment is a call; its copy is not).
        // ComputedStyle is public and has no d-pointer, so its members are
        // fixed for the SONAME; this binding, one name a member, stops
        // compiling should one be added all the same.
        const auto& [color, fill, fillOpacity, fillRule, stroke, strokeWidth, lineCap, lineJoin,
                     miterLimit, dashArray, dashOffset, strokeOpacity, opacity, fontFamilies,
                     fontSize, fontWeight, fontStyle, transform] = parent;
        Q_UNUSED(opacity);
        Q_UNUSED(transform);
        ComputedStyle style{color,       fill,          fillOpacity, fillRule,     stroke,
                            strokeWidth, lineCap,       lineJoin,    miterLimit,   dashArray,
                            dashOffset,  strokeOpacity, 1,           fontFamilies, fontSize,
                            fontWeight,  fontStyle,     Identity};
        // Font size first (em and ex of the other lengths), then the colour
        // (currentColor of the paints).
        // Color is the first property of the enum: after font size, the
        // properties with a value go in the enum's order.
        static_assert(Color == 0, "color resolves before the paints");
        if (m_present & bit(FontSize))
            resolveProperty(&style, parent, FontSize, reference);
        for (quint32 rest = m_present & ~bit(FontSize); rest != 0; rest &= rest - 1)
            resolveProperty(&style, parent, Property(qCountTrailingZeroBits(rest)), reference);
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
        QStringView value;
        int previous; // the property's declaration before this one, or -1
        bool important;
    };

    // The text is scanned as it is until a comment shows: without one outside
    // strings the text without comments is the text itself. The quotes that
    // the scan tracks (opened by ' or " outside a string, a backslash
    // escaping the next character, closed by the same quote or a line feed)
    // are those withoutComments() tracks, so the first "/*" the scan finds
    // outside a string is the first comment withoutComments() would remove.
    // Then what the scan added is taken back and the text read without
    // comments.
    void addStyle(QStringView text)
    {
        const qsizetype savedDeclarations = m_declarations.size();
        const std::array<int, PropertyCount> savedLast = m_last;
        const quint32 savedPresent = m_present;
        const quint32 savedImportant = m_important;
        const auto add = [this](QStringView name, QStringView value, bool important) {
            const Property property = propertyOf(name, true);
            if (property == NoProperty)
                return;
            m_declarations.append({value, m_last[property], important});
            m_last[property] = int(m_declarations.size() - 1);
            m_present |= bit(property);
            if (important)
                m_important |= bit(property);
        };
#if defined(__SSE2__)
        if (forEachPlainDeclaration(text, add))
            return;
#endif
        if (forEachDeclaration<false, true>(text, add))
            return;
        m_declarations.resize(savedDeclarations);
        m_last = savedLast;
        m_present = savedPresent;
        m_important = savedImportant;
        m_kept.append(withoutComments(text));
        forEachDeclaration<false>(QStringView(m_kept.back()), add);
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
            copyProperty(style, initialStyle(), property);
            return true;
        case Keyword::Unset:
            copyProperty(style, Properties[property].inherited ? parent : initialStyle(), property);
            return true;
        case Keyword::None:
            break;
        }
        return applyValue(style, parent, property, value, fromStyle, reference);
    }

    // The last important declaration that reads, else the last normal one,
    // else the attribute; none of them leaves the starting value.
    void resolveProperty(ComputedStyle* style, const ComputedStyle& parent, Property property,
                         double reference) const
    {
        const auto pass = [&](bool important) {
            for (int i = m_last[property]; i >= 0; i = m_declarations[i].previous) {
                const Declaration& d = m_declarations[i];
                if (d.important == important &&
                    tryValue(style, parent, property, d.value, true, reference))
                    return true;
            }
            return false;
        };
        // Without an important declaration the first pass would find none.
        if ((m_important & bit(property)) && pass(true))
            return;
        if (pass(false))
            return;
        if (m_hasAttribute[property]) {
            const View& value = m_attributes[property];
            tryValue(style, parent, property, QStringView(value.begin, value.size), false,
                     reference);
        }
    }

    // Left uninitialised: only those with m_hasAttribute set are read.
    struct View
    {
        const Char* begin;
        qsizetype size;
    };
    std::array<View, PropertyCount> m_attributes;
    std::array<bool, PropertyCount> m_hasAttribute;
    std::array<int, PropertyCount> m_last;
    // One bit per property: whether it has a declaration or an attribute,
    // and whether an important declaration.
    quint32 m_present = 0;
    quint32 m_important = 0;
    QVarLengthArray<Declaration, 16> m_declarations;
    // QString keeps its characters where they are when it moves, so views
    // into these stay valid as the array grows.
    QVarLengthArray<QString, 4> m_kept;
};

} // namespace

namespace {

// The property names style attributes mostly hold, as static strings
// (QStringLiteral: no allocation, no reference count); null for another.
const QString* commonPropertyName(QStringView name)
{
    static const QString names[] = {
        QStringLiteral("fill"),
        QStringLiteral("fill-opacity"),
        QStringLiteral("fill-rule"),
        QStringLiteral("stroke"),
        QStringLiteral("stroke-width"),
        QStringLiteral("stroke-linecap"),
        QStringLiteral("stroke-linejoin"),
        QStringLiteral("stroke-miterlimit"),
        QStringLiteral("stroke-dasharray"),
        QStringLiteral("stroke-dashoffset"),
        QStringLiteral("stroke-opacity"),
        QStringLiteral("opacity"),
        QStringLiteral("color"),
        QStringLiteral("display"),
        QStringLiteral("visibility"),
        QStringLiteral("overflow"),
        QStringLiteral("stop-color"),
        QStringLiteral("stop-opacity"),
        QStringLiteral("clip-path"),
        QStringLiteral("clip-rule"),
        QStringLiteral("mask"),
        QStringLiteral("filter"),
        QStringLiteral("marker"),
        QStringLiteral("marker-start"),
        QStringLiteral("marker-mid"),
        QStringLiteral("marker-end"),
        QStringLiteral("font"),
        QStringLiteral("font-family"),
        QStringLiteral("font-size"),
        QStringLiteral("font-weight"),
        QStringLiteral("font-style"),
        QStringLiteral("font-variant"),
        QStringLiteral("font-stretch"),
        QStringLiteral("line-height"),
        QStringLiteral("letter-spacing"),
        QStringLiteral("word-spacing"),
        QStringLiteral("text-anchor"),
        QStringLiteral("text-align"),
        QStringLiteral("writing-mode"),
        QStringLiteral("direction"),
        QStringLiteral("mix-blend-mode"),
        QStringLiteral("isolation"),
        QStringLiteral("paint-order"),
        QStringLiteral("enable-background"),
        QStringLiteral("shape-rendering"),
        QStringLiteral("color-interpolation-filters"),
        QStringLiteral("solid-color"),
        QStringLiteral("solid-opacity"),
    };
    for (const QString& known : names) {
        if (known.size() == name.size() && QStringView(known) == name)
            return &known;
    }
    return nullptr;
}

} // namespace

QVector<StyleDeclaration> COMSvgRead::readStyleDeclarations(QStringView text)
{
    QString stripped;
    if (hasComment(text)) {
        stripped = withoutComments(text);
        text = stripped;
    }
    QVector<StyleDeclaration> declarations;
    // Room for one declaration per ";" and one after the last.
    declarations.reserve(int(text.count(QLatin1Char(';'))) + 1);
    forEachDeclaration<true>(text, [&](QStringView name, QStringView value, bool important) {
        StyleDeclaration declaration;
        QVarLengthArray<QChar, 32> lower(name.size());
        for (qsizetype i = 0; i < name.size(); ++i)
            lower[int(i)] = QChar(asciiLower(name.at(i).unicode()));
        const QStringView lowered(lower.constData(), lower.size());
        // A common property's name is a static string, which allocates
        // nothing; the same text as the lowered name itself.
        const QString* known = commonPropertyName(lowered);
        declaration.name = known ? *known : lowered.toString();
        declaration.value = value.toString();
        declaration.important = important;
        declarations.append(std::move(declaration));
    });
    return declarations;
}

void COMSvgRead::Internal::readStyleDeclarationViews(QStringView text,
                                                     QVector<DeclarationView>* declarations,
                                                     QStringList* kept)
{
    // The same scan and lowering as readStyleDeclarations(); only what a
    // view cannot show as written (a text without its comments, a name
    // lowered) becomes a kept string.
    if (hasComment(text)) {
        const QString stripped = withoutComments(text);
        kept->append(stripped);
        text = stripped;
    }
    declarations->reserve(declarations->size() + int(text.count(QLatin1Char(';'))) + 1);
    forEachDeclaration<true>(text, [&](QStringView name, QStringView value, bool important) {
        bool lowerCase = true;
        for (const QChar c : name)
            lowerCase = lowerCase && asciiLower(c.unicode()) == c.unicode();
        if (!lowerCase) {
            QString lowered(int(name.size()), Qt::Uninitialized);
            for (qsizetype i = 0; i < name.size(); ++i)
                lowered[int(i)] = QChar(asciiLower(name.at(i).unicode()));
            kept->append(lowered);
            name = lowered;
        }
        declarations->append(DeclarationView{name, value, important});
    });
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
        // The qualified name: "a:fill" without a namespace (a reader that
        // does not process namespaces) is no presentation attribute either.
        if (!attribute.namespaceUri().isEmpty())
            continue;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        cascade.addAttribute(attribute.qualifiedName(), attribute.value());
#else
        const QStringRef name = attribute.qualifiedName();
        const QStringRef value = attribute.value();
        cascade.addAttribute(QStringView(name.unicode(), name.size()),
                             QStringView(value.unicode(), value.size()));
#endif
    }
    return cascade.resolve(parent, reference);
}

ComputedStyle COMSvgRead::computeStyleWithRules(const QXmlStreamAttributes& attributes,
                                                const QVector<StyleDeclaration>& rules,
                                                const ComputedStyle& parent, double reference)
{
    Cascade cascade;
    QStringView style;
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (!attribute.namespaceUri().isEmpty())
            continue;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QStringView name = attribute.qualifiedName();
        const QStringView value = attribute.value();
#else
        const QStringRef nameRef = attribute.qualifiedName();
        const QStringRef valueRef = attribute.value();
        const QStringView name(nameRef.unicode(), nameRef.size());
        const QStringView value(valueRef.unicode(), valueRef.size());
#endif
        if (isStyle(name))
            style = value;
        else
            cascade.addAttribute(name, value);
    }
    // CSS Cascading 4, 6.1: the style sheets' declarations, then the style
    // attribute's, each later one beating an earlier one of its importance.
    for (const StyleDeclaration& declaration : rules)
        cascade.addDeclaration(declaration.name, declaration.value, declaration.important);
    const auto styleDeclarations = readStyleDeclarations(style);
    for (const StyleDeclaration& declaration : styleDeclarations)
        cascade.addDeclaration(declaration.name, declaration.value, declaration.important);
    return cascade.resolve(parent, reference);
}

ComputedStyle COMSvgRead::computeStyle(const QDomElement& element, const ComputedStyle& parent,
                                       double reference)
{
    // Only `style` and the properties' names count, and an element holds each
    // name once: looking them up gives what a walk of all attributes gives.
    // QDomNamedNodeMap::item(i) walks the map from its start (a walk of all n
    // items takes n * n / 2 steps), QDomElement::attributeNode hashes.
    static const QStringList Names = [] {
        QStringList names{QStringLiteral("style")};
        for (const PropertyName& property : Properties)
            names.append(QString::fromLatin1(property.name, property.length));
        return names;
    }();
    // A handle to the same node: attributeNode is not const, but reads.
    QDomElement node = element;
    Cascade cascade;
    for (const QString& name : Names) {
        const QDomAttr attribute = node.attributeNode(name);
        if (!attribute.isNull() && attribute.namespaceURI().isEmpty())
            cascade.addAttribute(QStringView(name), attribute.value());
    }
    return cascade.resolve(parent, reference);
}

ComputedStyle COMSvgRead::computeStyle(const COMSvgQt::Attributes& attributes,
                                       const ComputedStyle& parent, double reference)
{
    Cascade cascade;
    const QStringList names = attributes.keys();
    for (const QString& name : names)
        cascade.addAttribute(QStringView(name), attributes.value(name));
    return cascade.resolve(parent, reference);
}

ComputedStyle COMSvgRead::Internal::computeStyleWithDeclarations(
    const QVector<QPair<QStringView, QStringView>>& attributes,
    const QVector<DeclarationView>& declarations, const ComputedStyle& parent, double reference)
{
    Cascade cascade;
    for (const auto& attribute : attributes) {
        if (!isStyle(attribute.first))
            cascade.addAttribute(attribute.first, attribute.second);
    }
    for (const DeclarationView& declaration : declarations)
        cascade.addDeclaration(declaration.name, declaration.value, declaration.important);
    return cascade.resolve(parent, reference);
}

ComputedStyle COMSvgRead::Internal::computeStyleWithDeclarations(
    const QVector<QPair<QStringView, QStringView>>& attributes,
    const QVector<StyleDeclaration>& declarations, const ComputedStyle& parent, double reference)
{
    Cascade cascade;
    for (const auto& attribute : attributes) {
        if (!isStyle(attribute.first))
            cascade.addAttribute(attribute.first, attribute.second);
    }
    for (const StyleDeclaration& declaration : declarations)
        cascade.addDeclaration(declaration.name, declaration.value, declaration.important);
    return cascade.resolve(parent, reference);
}

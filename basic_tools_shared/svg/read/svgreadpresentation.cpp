// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgreadpresentation.h"

#include "svgcolornames_p.h"
#include "svgscan_p.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>

using namespace COMSvgRead::Internal;

namespace {

// In CSS pixels. makeFont caps the size here before it converts to points, so the largest font it
// asks for is 75000 pt.
constexpr double MaximumFontSize = 100000;

// Builds the digit table at compile time, one entry for each ASCII character, so that hexValue is
// a single lookup with no chain of range tests.
constexpr std::array<signed char, 128> makeHexValues()
{
    std::array<signed char, 128> values{};
    // The braces above fill the array with 0, which is also the value of the digit "0"; without
    // this loop every other character would read as a valid zero.
    for (auto& value : values)
        value = -1;
    for (int c = '0'; c <= '9'; ++c)
        values[std::size_t(c)] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) {
        // Both cases get the same value: "c" and "C" each give 12.
        values[std::size_t(c)] = static_cast<signed char>(c - 'a' + 10);
        values[std::size_t(c - 'a' + 'A')] = static_cast<signed char>(c - 'a' + 10);
    }
    return values;
}
constexpr std::array<signed char, 128> HexValues = makeHexValues();

int hexValue(Char c)
{
    // The range test has to come first, as the table ends at 127. The result for a non-digit is
    // negative, which readWholeHex6 relies on when it merges six results into one test.
    return c < 0x80 ? HexValues[c] : -1;
}

// Returns p itself when no name character stands there, so an empty name is a normal result and
// not a failure. What the name may begin with is left to the caller; readFontFamily, for one,
// checks that itself.
const Char* scanName(const Char* p, const Char* end)
{
    while (p < end && isNameChar(*p))
        ++p;
    return p;
}

// The keyword of the whole text among `keywords` (lower case), its index, or
// -1; the error lies at the word's start or, after a known word, at what
// follows it. The word is the run of name characters at p (scanName), and
// every keyword is all name characters (letters and "-"): so the word is a
// keyword exactly when the text at p starts with it, ASCII case-insensitively,
// and no name character follows. No run is scanned before the comparison.
template <std::size_t N>
int readKeyword(QStringView text, const char* const (&keywords)[N], COMSvgRead::ReadStatus* status)
{
    const Char* b = begin(text);
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    int index = 0;
    for (const char* keyword : keywords) {
        const Char* q = p;
        const char* k = keyword;
        while (*k != 0 && q < e && asciiLower(*q) == Char(static_cast<unsigned char>(*k))) {
            ++q;
            ++k;
        }
        if (*k == 0 && (q == e || !isNameChar(*q))) {
            if (skipWsp(q, e) != e) {
                setError(status, b, q);
                return -1;
            }
            setOk(status);
            return index;
        }
        ++index;
    }
    setError(status, b, p);
    return -1;
}

// The value of the keyword of the whole text, names[i] giving values[i].
template <typename T, std::size_t N>
std::optional<T> keywordValue(QStringView text, const char* const (&names)[N], const T (&values)[N],
                              COMSvgRead::ReadStatus* status)
{
    // The status is already set by readKeyword in both outcomes, so nothing is reported here. Both
    // arrays share the size N, so lists of different lengths do not compile.
    const int index = readKeyword(text, names, status);
    if (index < 0)
        return std::nullopt;
    return values[index];
}

// A colour keyword (not currentColor): the named colours and transparent.
std::optional<QColor> namedColor(QStringView word)
{
    // The longest name in the table, lightgoldenrodyellow, has 20 characters. A word of 24 or more
    // cannot match and is turned away before the copy, which leaves room for the terminator after
    // at most 23 characters.
    char lower[24];
    if (word.size() >= qsizetype(sizeof lower))
        return std::nullopt;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const Char c = asciiLower(word.at(i).unicode());
        // No colour name holds a character outside ASCII, and narrowing one to char could turn it
        // into a different letter.
        if (c >= 0x80)
            return std::nullopt;
        lower[i] = char(c);
    }
    lower[word.size()] = 0;
    // Handled apart from the table, whose entries have no alpha.
    if (std::strcmp(lower, "transparent") == 0)
        return QColor(0, 0, 0, 0);
    // Finds the first entry not less than the word, which is not yet a match: "grean" lands on
    // "green". The table must stay sorted by strcmp, or existing names would be missed.
    const auto found = std::lower_bound(std::begin(NamedColors), std::end(NamedColors), lower,
                                        [](const NamedColor& entry, const char* name) {
                                            return std::strcmp(entry.name, name) < 0;
                                        });
    // The equality test settles it. An empty word lands on the first entry and is rejected here
    // too.
    if (found == std::end(NamedColors) || std::strcmp(found->name, lower) != 0)
        return std::nullopt;
    // Unpacks from the top byte down: coral, 0xff7f50, gives 255, 127, 80.
    return QColor(int(found->rgb >> 16), int((found->rgb >> 8) & 0xff), int(found->rgb & 0xff));
}

// A component of a colour function: a number, optionally followed by "%" or
// an angle unit.
struct Component
{
    // Tells the caller how to scale the value. A percentage is kept as written, so "50%" is stored
    // as 50 and divided by 100 later; a number gets its meaning from its place in the function.
    enum Type { Number, Percentage, Angle } type = Number;
    double value = 0; // degrees for an angle
};

// Reads one component and returns the position after it, or null. Angle units are accepted only
// when the caller allows them; otherwise letters after the number make the component fail. The
// output may already have been written when null is returned, so callers use it only on success.
const Char* scanComponent(const Char* p, const Char* end, bool angles, Component* component)
{
    double number = 0;
    const Char* q = scanNumber(p, end, &number);
    if (!q)
        return nullptr;
    component->value = number;
    component->type = Component::Number;
    if (q < end && *q == '%') {
        component->type = Component::Percentage;
        return q + 1;
    }
    // Takes the whole run of letters before comparing, so "degx" is an unknown unit and not "deg"
    // with something left over.
    const Char* unitEnd = q;
    while (unitEnd < end && isAsciiLetter(*unitEnd))
        ++unitEnd;
    if (unitEnd == q)
        return q;
    if (!angles)
        return nullptr;
    // CSS Values 3, angle units.
    const QStringView unit(q, unitEnd - q);
    // Every unit is brought to degrees: "0.5turn" becomes 180 and "100grad" becomes 90.
    double degrees = 0;
    if (equalsAsciiLower(unit, "deg"))
        degrees = number;
    else if (equalsAsciiLower(unit, "rad"))
        degrees = number * 180 / M_PI;
    else if (equalsAsciiLower(unit, "grad"))
        degrees = number * 0.9;
    else if (equalsAsciiLower(unit, "turn"))
        degrees = number * 360;
    else
        return nullptr;
    component->type = Component::Angle;
    component->value = degrees;
    return unitEnd;
}

double clamp01(double value)
{
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

// CSS Color 3, section 4.2.4 (HSL colour values).
double hueToRgb(double m1, double m2, double h)
{
    // One correction in each direction is enough, since the caller passes a hue in 0-1 shifted by
    // at most a third of a turn.
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    // The hue circle in sixths: a rise from m1 to m2, two sixths at m2, a fall back, then two
    // sixths at m1. With m1 = 0 and m2 = 1, h = 1/3 passes the first test by and gives m2, a full
    // channel.
    if (h * 6 < 1)
        return m1 + (m2 - m1) * h * 6;
    if (h * 2 < 1)
        return m2;
    if (h * 3 < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}

// A channel of 0-1 in whole 8-bit steps, as browsers keep it.
int channel8(double unit)
{
    // Rounds to the nearest step after clamping: 0.5 is 127.5 and becomes 128, while 1.2 becomes
    // 255.
    return int(std::lround(clamp01(unit) * 255));
}

// The arguments of rgb()/rgba() or hsl()/hsla() from just after "(" to just
// after ")". CSS Color 4: the comma form (the legacy syntax, rgb components all
// numbers or all percentages) or the space form with an optional "/ alpha";
// both names take three components and an optional alpha.
const Char* scanColorFunction(const Char* p, const Char* end, bool hsl, QColor* color,
                              const Char** errorAt)
{
    // Three components and an alpha. The check on count == 4 further down ends the loop before a
    // fifth could be written past the array.
    Component c[4];
    int count = 0;
    bool commas = false;
    bool slash = false;
    p = skipWsp(p, end);
    for (;;) {
        // Only the first component of the hsl form may carry an angle unit; a bare number there is
        // taken as degrees.
        const bool isHue = hsl && count == 0;
        const Char* q = scanComponent(p, end, isHue, &c[count]);
        if (!q) {
            *errorAt = p;
            return nullptr;
        }
        ++count;
        const Char* s = skipWsp(q, end);
        // The closing parenthesis is looked for after each component and before any separator is
        // demanded, so a short list leaves the loop normally and is judged by its count below.
        if (s < end && *s == ')') {
            p = s + 1;
            break;
        }
        if (count == 4) {
            *errorAt = s;
            return nullptr;
        }
        if (count == 1) {
            // The first separator decides the form for the whole list. In "rgb(1 2, 3)" it is a
            // space, so the later comma is an error.
            commas = s < end && *s == ',';
        }
        if (commas) {
            if (s >= end || *s != ',') {
                *errorAt = s;
                return nullptr;
            }
            s = skipWsp(s + 1, end);
        } else if (count == 3) {
            if (s >= end || *s != '/') {
                *errorAt = s;
                return nullptr;
            }
            slash = true;
            s = skipWsp(s + 1, end);
        } else if (s == q) {
            // The space form needs whitespace between components.
            *errorAt = s;
            return nullptr;
        }
        p = s;
    }
    // p now stands just after ")", so p - 1, the parenthesis itself, is where faults of the list
    // as a whole are reported.
    if (count < 3 || (slash && count != 4)) {
        *errorAt = p - 1;
        return nullptr;
    }
    double alpha = 1;
    if (count == 4) {
        if (c[3].type == Component::Angle) {
            *errorAt = p - 1;
            return nullptr;
        }
        // "50%" and "0.5" mean the same alpha. Values outside 0-1 are clamped and not refused.
        alpha = clamp01(c[3].type == Component::Percentage ? c[3].value / 100 : c[3].value);
    }
    if (hsl) {
        if (c[1].type != Component::Percentage || c[2].type != Component::Percentage) {
            *errorAt = p - 1;
            return nullptr;
        }
        // Brings any hue into a single turn: 480 becomes 120. fmod keeps the sign, so -120 stays
        // -120 until 360 is added below, which makes it 240.
        double hue = std::fmod(c[0].value, 360);
        // The fmod of an infinite hue is NaN, which would spoil all three channels; such a hue is
        // read as 0.
        if (!std::isfinite(hue))
            hue = 0;
        if (hue < 0)
            hue += 360;
        const double h = hue / 360;
        const double s = clamp01(c[1].value / 100);
        const double l = clamp01(c[2].value / 100);
        // m2 is the highest channel level and m1 the lowest. For s = 1 and l = 0.5 they are 1 and
        // 0; with hue 0 the three calls below then give 255, 0, 0, pure red.
        const double m2 = l <= 0.5 ? l * (s + 1) : l + s - l * s;
        const double m1 = l * 2 - m2;
        *color = QColor(channel8(hueToRgb(m1, m2, h + 1.0 / 3)), channel8(hueToRgb(m1, m2, h)),
                        channel8(hueToRgb(m1, m2, h - 1.0 / 3)));
    } else {
        // Numbers and percentages may be mixed in the space form only: "rgb(100% 0 0)" is red,
        // while "rgb(100%, 0, 0)" fails.
        if (commas && (c[0].type != c[1].type || c[1].type != c[2].type)) {
            *errorAt = p - 1;
            return nullptr;
        }
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            if (c[i].type == Component::Angle) {
                *errorAt = p - 1;
                return nullptr;
            }
            // Both scales are brought to 0-1 first, 255 and 100% alike being 1. channel8 clamps,
            // so 300 ends as 255.
            rgb[i] =
                channel8(c[i].type == Component::Percentage ? c[i].value / 100 : c[i].value / 255);
        }
        *color = QColor(rgb[0], rgb[1], rgb[2]);
    }
    // Has to come after the colour is assigned, since each assignment above stores an opaque
    // colour and would overwrite an alpha set earlier.
    color->setAlphaF(alpha);
    return p;
}

// QColor(QRgb) gives the same colour, but out of line: this constructor is
// inline, so the colour is written straight into the caller's result, in
// wide stores that a following copy can read without waiting.
QColor opaqueColor(unsigned rgb)
{
    return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// The rgb() that files write, p just after "rgb(": three integers of at most
// nine digits, all three plain or all three followed by "%", with whitespace
// around each, commas between them or (all) whitespace. The character after
// ")", with *color the colour that scanColorFunction reads from the same
// text; nullptr for any other text, which the caller then reads the general
// way from its start (so errors and every other form read as before). Of
// scanColorFunction's reading:
//  - a run of d <= 9 digits followed by whitespace, "," or ")" is a Number
//    component of value n exactly (n < 10^9 < 2^53, scanShortNumber's exact
//    case); no unit follows it; followed by "%", a Percentage component of
//    the same value;
//  - "wsp* , wsp*" between all components is its comma form, "wsp+" between
//    all its space form; ")" after the third (and wsp) ends it: three
//    components of one type (the comma form's condition, met), no alpha, so
//    alpha = 1;
//  - for a Number, channel8(n / 255) = min(n, 255): n >= 255 clamps to 1,
//    giving 255; for n < 255, x = fl(n / 255) and y = fl(x * 255) give
//    |y - n| < n * 2^-51 < 0.5, so lround(y) = n;
//  - for a Percentage, channel8(n / 100.0): the general path's own
//    expression on the same double, so the same channel;
//  - QColor(r, g, b) has alpha 0xffff, which setAlphaF(1) sets again
//    (qRound(1.0 * 0xffff)).
const Char* scanIntegerRgb(const Char* p, const Char* end, QColor* color)
{
    int channels[3];
    bool commas = false;
    bool percentages = false;
    for (int i = 0;; ++i) {
        p = skipWsp(p, end);
        const Char* const digits = p;
        unsigned value = 0;
        while (p < end && isDigit(*p) && p - digits < 9)
            value = value * 10 + unsigned(*p++ - '0');
        if (p == digits || (p < end && isDigit(*p)))
            return nullptr;
        const bool percentage = p < end && *p == '%';
        if (i == 0)
            percentages = percentage;
        if (percentage != percentages)
            return nullptr;
        if (percentage) {
            ++p;
            channels[i] = channel8(double(value) / 100);
        } else {
            channels[i] = value > 255 ? 255 : int(value);
        }
        const Char* const afterDigits = p;
        p = skipWsp(p, end);
        if (i == 2)
            break;
        const bool comma = p < end && *p == ',';
        if (i == 0)
            commas = comma;
        if (comma != commas || (!comma && p == afterDigits))
            return nullptr;
        p += comma ? 1 : 0;
    }
    if (p >= end || *p != ')')
        return nullptr;
    *color = QColor(channels[0], channels[1], channels[2]);
    return p + 1;
}

// One colour starting at p (no leading whitespace); the character after it.
// currentColor null stands for black.
const Char* scanColor(const Char* p, const Char* end, const QColor* currentColor, QColor* color,
                      const Char** errorAt)
{
    // "rgb(" is what scanName and the name test below take for the rgb function.
    if (end - p > 4 && p[0] == 'r' && p[1] == 'g' && p[2] == 'b' && p[3] == '(') {
        if (const Char* q = scanIntegerRgb(p + 4, end, color))
            return q;
    }
    if (p < end && *p == '#') {
        const Char* q = p + 1;
        unsigned value = 0;
        int count = 0;
        for (int digit; q < end && count < 8 && (digit = hexValue(*q)) >= 0; ++q, ++count)
            value = value << 4 | unsigned(digit);
        if (q < end && isNameChar(*q)) {
            *errorAt = q;
            return nullptr;
        }
        // CSS Color 4, hex notation: 3, 4, 6 or 8 digits; a digit d of the
        // short forms stands for dd, d * 17.
        const auto nibble = [value, count](int index) {
            return int((value >> (4 * (count - 1 - index))) & 0xf) * 17;
        };
        switch (count) {
        case 3:
            *color = QColor::fromRgba(qRgba(nibble(0), nibble(1), nibble(2), 255));
            return q;
        case 4:
            *color = QColor::fromRgba(qRgba(nibble(0), nibble(1), nibble(2), nibble(3)));
            return q;
        case 6:
            *color = opaqueColor(value);
            return q;
        case 8:
            // Never QColor(QString) for eight digits: it reads #aarrggbb.
            *color = QColor::fromRgba(QRgb(value >> 8 | (value & 0xff) << 24));
            return q;
        default:
            *errorAt = p;
            return nullptr;
        }
    }
    const Char* nameEnd = scanName(p, end);
    const QStringView name(p, nameEnd - p);
    if (nameEnd < end && *nameEnd == '(') {
        const bool rgb = equalsAsciiLower(name, "rgb") || equalsAsciiLower(name, "rgba");
        const bool hsl = equalsAsciiLower(name, "hsl") || equalsAsciiLower(name, "hsla");
        if (!rgb && !hsl) {
            *errorAt = p;
            return nullptr;
        }
        return scanColorFunction(nameEnd + 1, end, hsl, color, errorAt);
    }
    if (equalsAsciiLower(name, "currentcolor")) {
        *color = currentColor ? *currentColor : QColor(Qt::black);
        return nameEnd;
    }
    if (const std::optional<QColor> named = namedColor(name)) {
        *color = *named;
        return nameEnd;
    }
    *errorAt = p;
    return nullptr;
}

} // namespace

namespace {

// The common "#rrggbb" as the whole text: the same reading as scanColor's (six
// digits, nothing after them), in one go; false for any other text.
bool readWholeHex6(QStringView text, unsigned* rgb)
{
    const Char* b = begin(text);
    if (text.size() != 7 || b[0] != '#')
        return false;
    int digits = 0;
    unsigned value = 0;
    for (int i = 1; i < 7; ++i) {
        const int digit = hexValue(b[i]);
        digits |= digit;
        value = value << 4 | unsigned(digit & 0xf);
    }
    if (digits < 0)
        return false;
    *rgb = value;
    return true;
}

// "#rgb" as the whole text: scanColor reads three digits, nothing after them,
// as QColor::fromRgba(qRgba(17 r, 17 g, 17 b, 255)), which is QColor(17 r,
// 17 g, 17 b): the same RGB colour, each component the byte times 0x101, alpha
// 255 * 0x101 = 0xffff. False for any other text.
bool readWholeHex3(QStringView text, unsigned* rgb)
{
    const Char* b = begin(text);
    if (text.size() != 4 || b[0] != '#')
        return false;
    const int r = hexValue(b[1]);
    const int g = hexValue(b[2]);
    const int bl = hexValue(b[3]);
    if ((r | g | bl) < 0)
        return false;
    *rgb = unsigned(r * 17) << 16 | unsigned(g * 17) << 8 | unsigned(bl * 17);
    return true;
}

std::optional<QColor> readColorText(QStringView text, const QColor* currentColor,
                                    COMSvgRead::ReadStatus* status)
{
    const Char* b = begin(text);
    unsigned hex;
    if (readWholeHex6(text, &hex) || readWholeHex3(text, &hex)) {
        setOk(status);
        return std::optional<QColor>(std::in_place, opaqueColor(hex));
    }
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    QColor color;
    const Char* errorAt = p;
    const Char* q = scanColor(p, e, currentColor, &color, &errorAt);
    if (!q) {
        setError(status, b, errorAt);
        return std::nullopt;
    }
    if (skipWsp(q, e) != e) {
        setError(status, b, q);
        return std::nullopt;
    }
    setOk(status);
    return color;
}

} // namespace

std::optional<QColor> COMSvgRead::readColor(QStringView text, const QColor& currentColor,
                                            ReadStatus* status)
{
    return readColorText(text, &currentColor, status);
}

std::optional<QColor> COMSvgRead::readColor(QStringView text, ReadStatus* status)
{
    return readColorText(text, nullptr, status);
}

bool COMSvgRead::Paint::operator==(const Paint& other) const
{
    // Compares the fields without regard to kind, so two paints that would draw the same can
    // differ, for example in a colour that their kind does not use.
    return kind == other.kind && color == other.color && url == other.url &&
           hasFallback == other.hasFallback && fallbackKind == other.fallbackKind &&
           fallbackColor == other.fallbackColor;
}

std::optional<COMSvgRead::Paint> COMSvgRead::readPaint(QStringView text, const QColor& currentColor,
                                                       ReadStatus* status)
{
    // "#rrggbb" alone names no keyword, function or url: the colour it reads.
    unsigned hex;
    if (readWholeHex6(text, &hex)) {
        setOk(status);
        return Paint::fromColor(opaqueColor(hex));
    }
    const Char* b = begin(text);
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    const auto fail = [&](const Char* at) {
        setError(status, b, at);
        return std::nullopt;
    };
    const auto finish = [&](const Char* after, const Paint& paint) -> std::optional<Paint> {
        if (skipWsp(after, e) != e)
            return fail(after);
        setOk(status);
        return paint;
    };
    const Char* nameEnd = scanName(p, e);
    const QStringView name(p, nameEnd - p);
    const bool function = nameEnd < e && *nameEnd == '(';
    Paint paint;
    if (!function) {
        if (equalsAsciiLower(name, "none"))
            return finish(nameEnd, paint);
        if (equalsAsciiLower(name, "context-fill") || equalsAsciiLower(name, "context-stroke")) {
            paint.kind = name.size() == 12 ? Paint::Kind::ContextFill : Paint::Kind::ContextStroke;
            return finish(nameEnd, paint);
        }
    }
    const Char* errorAt = p;
    if (function && equalsAsciiLower(name, "url")) {
        // CSS Syntax 3, url(): a quoted string or unquoted text without
        // whitespace, quotes or parentheses, with whitespace around it.
        const Char* q = skipWsp(nameEnd + 1, e);
        const Char* refBegin = q;
        const Char* refEnd = q;
        if (q < e && (*q == '"' || *q == '\'')) {
            const Char quote = *q;
            refBegin = q + 1;
            refEnd = refBegin;
            while (refEnd < e && *refEnd != quote && *refEnd != '\n')
                ++refEnd;
            if (refEnd >= e || *refEnd != quote)
                return fail(refEnd);
            q = refEnd + 1;
        } else {
            while (q < e && *q != ')' && !isWsp(*q) && *q != '"' && *q != '\'' && *q != '(')
                ++q;
            refEnd = q;
        }
        q = skipWsp(q, e);
        if (q >= e || *q != ')')
            return fail(q);
        ++q;
        if (refBegin < refEnd && *refBegin == '#')
            ++refBegin;
        if (refBegin == refEnd)
            return fail(nameEnd + 1);
        paint.kind = Paint::Kind::Url;
        paint.url = QStringView(refBegin, refEnd - refBegin).toString();
        const Char* f = skipWsp(q, e);
        if (f == e)
            return finish(f, paint);
        // CSS needs no whitespace between url() and the fallback's token.
        paint.hasFallback = true;
        const Char* fallbackEnd = scanName(f, e);
        if (equalsAsciiLower(QStringView(f, fallbackEnd - f), "none") &&
            (fallbackEnd == e || *fallbackEnd != '(')) {
            paint.fallbackKind = Paint::Kind::None;
            return finish(fallbackEnd, paint);
        }
        const Char* c = scanColor(f, e, &currentColor, &paint.fallbackColor, &errorAt);
        if (!c)
            return fail(errorAt);
        paint.fallbackKind = equalsAsciiLower(QStringView(f, fallbackEnd - f), "currentcolor")
                                 ? Paint::Kind::CurrentColor
                                 : Paint::Kind::Color;
        return finish(c, paint);
    }
    const Char* c = scanColor(p, e, &currentColor, &paint.color, &errorAt);
    if (!c)
        return fail(errorAt);
    paint.kind = !function && equalsAsciiLower(name, "currentcolor") ? Paint::Kind::CurrentColor
                                                                     : Paint::Kind::Color;
    return finish(c, paint);
}

// Builds the brush for a paint that has been read; an empty QBrush means that nothing is painted.
// The paint holds its colours already resolved, so no current colour is needed here.
QBrush COMSvgRead::paintBrush(const Paint& paint, double opacity,
                              const PaintServerResolver& resolver)
{
    opacity = clamp01(opacity);
    const auto solid = [opacity](QColor color) {
        // Opacity multiplies the alpha that the colour already has: 0.5 at opacity 0.5 gives 0.25.
        // At full opacity the colour stays untouched.
        if (opacity < 1)
            color.setAlphaF(color.alphaF() * opacity);
        return QBrush(color);
    };
    switch (paint.kind) {
    case Paint::Kind::Color:
    case Paint::Kind::CurrentColor:
        return solid(paint.color);
    case Paint::Kind::Url:
        // The resolver may be empty, and it may find nothing; both lead on to the fallback. It is
        // given the clamped opacity, and its brush is returned as it is, so applying the opacity
        // is the resolver's part.
        if (resolver) {
            if (std::optional<QBrush> brush = resolver(paint.url, opacity))
                return *brush;
        }
        if (paint.hasFallback && paint.fallbackKind != Paint::Kind::None)
            return solid(paint.fallbackColor);
        return QBrush();
    case Paint::Kind::None:
    // The context kinds carry no paint of their own and end as an empty brush, the same as "none".
    case Paint::Kind::ContextFill:
    case Paint::Kind::ContextStroke:
        break;
    }
    return QBrush();
}

std::optional<double> COMSvgRead::readOpacity(QStringView text, ReadStatus* status)
{
    const Char* b = begin(text);
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    double value = 0;
    const Char* q = scanNumber(p, e, &value);
    if (!q) {
        setError(status, b, p);
        return std::nullopt;
    }
    // The sign must touch the number: "50%" gives 0.5, while "50 %" is refused as trailing text.
    if (q < e && *q == '%') {
        value /= 100;
        ++q;
    }
    if (skipWsp(q, e) != e) {
        setError(status, b, q);
        return std::nullopt;
    }
    setOk(status);
    // A number outside the range is clamped and not an error: "150%" gives 1.
    return clamp01(value);
}

std::optional<Qt::FillRule> COMSvgRead::readFillRule(QStringView text, ReadStatus* status)
{
    // Names and rules pair up by position, so the two arrays have to be changed together.
    static const char* const Names[] = {"nonzero", "evenodd"};
    static constexpr Qt::FillRule Rules[] = {Qt::WindingFill, Qt::OddEvenFill};
    return keywordValue(text, Names, Rules, status);
}

std::optional<double> COMSvgRead::readStrokeWidth(QStringView text, const LengthContext& context,
                                                  ReadStatus* status)
{
    const std::optional<double> width = readLength(text, context, status);
    // readLength has just reported success, so the status is overwritten for a negative width,
    // with the error at the first character that is not whitespace. Zero is accepted.
    if (width && *width < 0) {
        setError(status, begin(text), skipWsp(begin(text), end(text)));
        return std::nullopt;
    }
    return width;
}

std::optional<Qt::PenCapStyle> COMSvgRead::readLineCap(QStringView text, ReadStatus* status)
{
    static const char* const Names[] = {"butt", "round", "square"};
    static constexpr Qt::PenCapStyle Caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
    return keywordValue(text, Names, Caps, status);
}

std::optional<Qt::PenJoinStyle> COMSvgRead::readLineJoin(QStringView text, ReadStatus* status)
{
    static const char* const Names[] = {"miter", "miter-clip", "round", "arcs", "bevel"};
    // Qt has no join for miter-clip or arcs. They are still valid input and take the miter and the
    // round join.
    static constexpr Qt::PenJoinStyle Joins[] = {Qt::SvgMiterJoin, Qt::SvgMiterJoin, Qt::RoundJoin,
                                                 Qt::RoundJoin, Qt::BevelJoin};
    return keywordValue(text, Names, Joins, status);
}

std::optional<double> COMSvgRead::readMiterLimit(QStringView text, ReadStatus* status)
{
    const std::optional<double> limit = readNumber(text, status);
    // A limit of exactly 1 is allowed; a smaller one is an error and is not raised to 1.
    if (limit && *limit < 1) {
        setError(status, begin(text), skipWsp(begin(text), end(text)));
        return std::nullopt;
    }
    return limit;
}

bool COMSvgRead::DashArray::isSolid() const
{
    if (none)
        return true;
    double sum = 0;
    for (double length : lengths)
        sum += length;
    // True for an empty list and for one of zeros only. applyDashes relies on this: past its
    // isSolid check the sum is above 0 and can serve as a divisor.
    return !(sum > 0);
}

// Reads "none" or a list of lengths separated by whitespace or a comma, converted to pixels
// through the context. Each pass of the loop adds a length before it can leave, so a list that is
// returned is never empty.
std::optional<COMSvgRead::DashArray>
COMSvgRead::readDashArray(QStringView text, const LengthContext& context, ReadStatus* status)
{
    const Char* b = begin(text);
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    const auto fail = [&](const Char* at) {
        setError(status, b, at);
        return std::nullopt;
    };
    // Returned unchanged for "none", so a new DashArray has to start with none set; it is cleared
    // only once a list is expected.
    DashArray dashes;
    const Char* nameEnd = scanName(p, e);
    if (nameEnd - p == 4 && equalsAsciiLower(QStringView(p, nameEnd - p), "none")) {
        if (skipWsp(nameEnd, e) != e)
            return fail(nameEnd);
        setOk(status);
        return dashes;
    }
    dashes.none = false;
    // Gathered here first, so that the list is allocated once at its size.
    QVarLengthArray<double, 16> lengths;
    for (;;) {
        double number = 0;
        const Char* q = scanNumber(p, e, &number);
        if (!q)
            return fail(p);
        double px = 0;
        const Char* u = scanLengthUnit(q, e, number, context, &px);
        if (!u)
            return fail(q);
        // A single negative length refuses the whole list, with the error at the start of its
        // number.
        if (px < 0)
            return fail(p);
        lengths.append(px);
        const Char* s = skipCommaWsp(u, e);
        // Reached with or without a separator after the last length. The second test tells them
        // apart: whitespace alone is fine, but in "5," a comma is left, and the error goes to the
        // end of the text.
        if (s == e) {
            // A trailing comma leaves the list unfinished.
            if (skipWsp(u, e) != e)
                return fail(e);
            break;
        }
        if (s == u)
            return fail(u);
        p = s;
    }
    const int count = int(lengths.size());
    // An odd list is written twice, since dashes and gaps must alternate over a full period: 5 3 2
    // becomes 5 3 2 5 3 2. Qt also expects an even number of entries.
    const int repeats = count % 2 != 0 ? 2 : 1;
    // Made at its size (resize() would reserve room to grow).
    dashes.lengths = QVector<double>(count * repeats);
    double* out = dashes.lengths.data();
    for (int r = 0; r < repeats; ++r)
        out = std::copy(lengths.cbegin(), lengths.cend(), out);
    setOk(status);
    return dashes;
}

namespace {

// *pattern = lengths where qreal is double (as Qt is built unless with
// -qreal float); false where it is not.
template <typename Real>
bool shareLengths(QVector<Real>* pattern, const QVector<double>& lengths)
{
    if constexpr (std::is_same_v<Real, double>) {
        *pattern = lengths;
        return true;
    }
    Q_UNUSED(pattern);
    Q_UNUSED(lengths);
    return false;
}

} // namespace

void COMSvgRead::applyDashes(QPen* pen, const DashArray& dashes, double dashOffset)
{
    if (!pen)
        return;
    if (dashes.isSolid()) {
        pen->setStyle(Qt::SolidLine);
        return;
    }
    // SVG dash lengths are absolute; Qt's are multiples of the pen width, or
    // of 1 px for a pen thinner than that (Qt's dash stroker takes
    // max(width, 1) as its unit).
    const double unit = std::max(pen->widthF(), 1.0);
    double sum = 0;
    QVector<qreal> pattern;
    // length / 1 is length exactly (IEEE 754): the lengths themselves, shared,
    // are the pattern of a pen of 1 px or thinner.
    if (unit == 1 && shareLengths(&pattern, dashes.lengths)) {
        for (double length : dashes.lengths)
            sum += length;
    } else {
        // Made at its size and filled in place: one allocation, no growth.
        pattern = QVector<qreal>(dashes.lengths.size());
        qreal* out = pattern.data();
        for (double length : dashes.lengths) {
            *out++ = length / unit;
            sum += length;
        }
    }
    // SVG 2: a negative offset counts from the pattern's end; one period
    // further on draws the same dashes.
    // fmod(+-0, y) is +-0 for a y other than 0 (sum > 0 here): the common
    // zero offset needs no division.
    double offset =
        std::isfinite(sum) ? (dashOffset == 0 ? dashOffset : std::fmod(dashOffset, sum)) : 0;
    if (!std::isfinite(offset))
        offset = 0;
    if (offset < 0)
        offset += sum;
    pen->setDashPattern(pattern);
    pen->setDashOffset(offset / unit);
}

// Splits the list at commas into names, each either quoted or a run of identifiers. A single bad
// entry refuses the whole list.
std::optional<QStringList> COMSvgRead::readFontFamily(QStringView text, ReadStatus* status)
{
    const Char* b = begin(text);
    const Char* e = end(text);
    const auto fail = [&](const Char* at) {
        setError(status, b, at);
        return std::nullopt;
    };
    static const char* const Generics[] = {"serif", "sans-serif", "monospace", "cursive",
                                           "fantasy"};
    QStringList families;
    // Room for one name, without the growth margin of a first append().
    families.reserve(1);
    const Char* p = skipWsp(b, e);
    for (;;) {
        QString name;
        if (p < e && (*p == '"' || *p == '\'')) {
            const Char quote = *p++;
            while (p < e && *p != quote) {
                // The backslash is dropped and the next character taken literally, so an escaped
                // quote does not end the name. The test for p + 1 keeps a final backslash from
                // leading past the end.
                if (*p == '\\' && p + 1 < e)
                    ++p;
                if (*p == '\n')
                    return fail(p);
                name.append(QChar(*p++));
            }
            if (p >= e)
                return fail(p);
            ++p;
        } else {
            // One or more identifiers, joined by single spaces (CSS Fonts 4,
            // font-family); an identifier starts with no digit. Taken from the
            // text at once when single spaces separate them already.
            const Char* first = p;
            bool singleSpaces = true;
            for (;;) {
                const Char* start = p;
                // One leading hyphen is stepped over, so that the character after it is checked as
                // the start: "-apple-system" passes, while "-1x" and a lone "-" fail at the
                // hyphen.
                if (p < e && *p == '-')
                    ++p;
                if (p >= e || isDigit(*p) || !isNameChar(*p))
                    return fail(start);
                p = scanName(p, e);
                const Char* s = skipWsp(p, e);
                // p stays at the end of the last word, so whitespace before the comma never
                // becomes part of the name.
                if (s == e || *s == ',')
                    break;
                // Turns false for a tab, a line break or more than one space between words, and
                // then stays false.
                singleSpaces = singleSpaces && s == p + 1 && *p == ' ';
                p = s;
            }
            if (singleSpaces) {
                name = QStringView(first, p - first).toString();
            } else {
                // Rebuilds the name word by word: "Times   New  Roman" becomes "Times New Roman".
                for (const Char* q = first; q < p;) {
                    const Char* wordEnd = scanName(q, p);
                    if (!name.isEmpty())
                        name.append(QLatin1Char(' '));
                    name.append(QStringView(q, wordEnd - q));
                    q = skipWsp(wordEnd, p);
                }
            }
            // front() is valid because this branch has read at least one name character. Only
            // unquoted names get here: Serif becomes "serif", the exact spelling makeFont looks
            // for, while a quoted "Serif" keeps its capital.
            const Char initial = asciiLower(name.front().unicode());
            for (const char* generic : Generics) {
                if (Char(generic[0]) == initial &&
                    name.size() == int(std::char_traits<char>::length(generic)) &&
                    equalsAsciiLower(name, generic)) {
                    name = QLatin1String(generic);
                    break;
                }
            }
        }
        // Only an empty pair of quotes leads here; the error lies just after them.
        if (name.isEmpty())
            return fail(p);
        // Moved in: Qt 5's QList has no append(T&&), and a copy counts
        // references up and down again.
        families.append(QString());
        families.last().swap(name);
        p = skipWsp(p, e);
        if (p == e)
            break;
        if (*p != ',')
            return fail(p);
        // After a comma the loop expects another name, so "Arial," fails at the end of the text.
        p = skipWsp(p + 1, e);
    }
    setOk(status);
    return families;
}

std::optional<double> COMSvgRead::readFontSize(QStringView text, double parentSize,
                                               ReadStatus* status)
{
    const Char* b = begin(text);
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    // A letter at the start can only mean a keyword, since a length begins with its number.
    if (p < e && isAsciiLetter(*p)) {
        // CSS Fonts 4, absolute-size scaling factors, medium 16 px; CSS 2's
        // ratio of 1.2 for relative-size, as browsers use it.
        static constexpr double Sizes[] = {
            16 * 3 / 5.0, 16 * 3 / 4.0, 16 * 8 / 9.0, 16, 16 * 6 / 5.0, 16 * 3 / 2.0, 32, 0, 0};
        // In the order of Sizes, which is in pixels. "larger" and "smaller" sit at 7 and 8 and
        // depend on the parent, so their zeros in Sizes are placeholders that are never returned.
        static const char* const Names[] = {"xx-small", "x-small",  "small",  "medium", "large",
                                            "x-large",  "xx-large", "larger", "smaller"};
        const int index = readKeyword(text, Names, status);
        if (index < 0)
            return std::nullopt;
        // With a parent of 10, "larger" gives 12 and "smaller" about 8.33.
        if (index == 7)
            return parentSize * 1.2;
        if (index == 8)
            return parentSize / 1.2;
        return Sizes[index];
    }
    // Percentages, em and ex are of the parent's font size.
    LengthContext context;
    context.fontSize = parentSize;
    // The base for percentages: "120%" with a parent of 10 gives 12.
    context.reference = parentSize;
    const std::optional<double> size = readLength(text, context, status);
    // Zero is a valid size here; makeFont later leaves the font's size unset for it.
    if (size && *size < 0) {
        setError(status, b, p);
        return std::nullopt;
    }
    return size;
}

std::optional<int> COMSvgRead::readFontWeight(QStringView text, int parentWeight,
                                              ReadStatus* status)
{
    const Char* b = begin(text);
    const Char* p = skipWsp(b, end(text));
    if (p < end(text) && isAsciiLetter(*p)) {
        static const char* const Names[] = {"normal", "bold", "bolder", "lighter"};
        // The case numbers are positions in Names. The default takes -1, for which readKeyword has
        // already reported the error.
        switch (readKeyword(text, Names, status)) {
        case 0:
            return 400;
        case 1:
            return 700;
        // Steps up by range: 300 gives 400, 400 gives 700, 700 gives 900. From 900 on the parent's
        // weight is kept, so 950 does not drop.
        case 2:
            // CSS Fonts 4, relative weights.
            if (parentWeight < 350)
                return 400;
            if (parentWeight < 550)
                return 700;
            if (parentWeight < 900)
                return 900;
            return parentWeight;
        // The mirror of the steps above: 900 gives 700, 700 gives 400, 400 gives 100, and a parent
        // below 100 is kept.
        case 3:
            if (parentWeight < 100)
                return parentWeight;
            if (parentWeight < 550)
                return 100;
            if (parentWeight < 750)
                return 400;
            return 700;
        default:
            return std::nullopt;
        }
    }
    const std::optional<double> number = readNumber(text, status);
    if (!number)
        return std::nullopt;
    // Written as a negation so that NaN is refused too. The range is tested before rounding, so
    // 0.9 and 1000.4 are errors although they would round into it.
    if (!(*number >= 1 && *number <= 1000)) {
        setError(status, b, p);
        return std::nullopt;
    }
    return int(std::lround(*number));
}

int COMSvgRead::cssWeightToQt(int cssWeight)
{
    // Keeps the index computed below within Anchors for any int passed in.
    cssWeight = std::max(1, std::min(1000, cssWeight));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return cssWeight;
#else
    // Qt 5's enum at the CSS weights 100 ... 900, and its scale's top, 99, at 1000.
    static constexpr int Anchors[] = {
        QFont::Thin,     QFont::ExtraLight, QFont::Light,     QFont::Normal, QFont::Medium,
        QFont::DemiBold, QFont::Bold,       QFont::ExtraBold, QFont::Black,  99};
    if (cssWeight <= 100)
        return QFont::Thin;
    // Interpolates between neighbouring anchors: 450 gives step 3 and within 50, halfway from
    // Normal (50) to Medium (57), which integer division makes 53.
    const int step = (cssWeight - 100) / 100;
    const int within = (cssWeight - 100) % 100;
    // At 1000 the step is 9, the last anchor. The condition keeps step + 1 from reading past the
    // array, and within is 0 there, so the result is 99.
    return Anchors[step] + (Anchors[step + 1 < 10 ? step + 1 : 9] - Anchors[step]) * within / 100;
#endif
}

std::optional<QFont::Style> COMSvgRead::readFontStyle(QStringView text, ReadStatus* status)
{
    const Char* b = begin(text);
    const Char* e = end(text);
    const Char* p = skipWsp(b, e);
    const Char* nameEnd = scanName(p, e);
    // Comes before the keyword lookup, because "oblique" alone may be followed by an angle, which
    // readKeyword would refuse as trailing text.
    if (equalsAsciiLower(QStringView(p, nameEnd - p), "oblique")) {
        const Char* q = skipWsp(nameEnd, e);
        if (q != e) {
            // CSS Fonts 4: oblique <angle [-90deg, 90deg]>.
            Component angle;
            const Char* a = q == nameEnd ? nullptr : scanComponent(q, e, true, &angle);
            // A bare number is not enough: "oblique 10" fails, "oblique 10deg" passes. The angle
            // is only validated; the result is StyleOblique whatever its size.
            if (!a || angle.type != Component::Angle || angle.value < -90 || angle.value > 90 ||
                skipWsp(a, e) != e) {
                setError(status, b, q == nameEnd ? nameEnd : q);
                return std::nullopt;
            }
        }
        setOk(status);
        return QFont::StyleOblique;
    }
    static const char* const Names[] = {"normal", "italic"};
    static constexpr QFont::Style Styles[] = {QFont::StyleNormal, QFont::StyleItalic};
    return keywordValue(text, Names, Styles, status);
}

QFont COMSvgRead::makeFont(const QStringList& families, double sizePx, int cssWeight,
                           QFont::Style style)
{
    // QFont(family) makes its own private data at once, where QFont() shares
    // the application font's and copies it at the first change: the same
    // font, one copy fewer, once the size is set too (QFont(family) would
    // report 12 pt for a size left to the default).
    const bool sized = sizePx > 0 && std::isfinite(sizePx);
    // A size that is zero, negative, infinite or NaN counts as not given, and the font then keeps
    // its default size.
    QFont font = families.isEmpty() || !sized ? QFont() : QFont(families.first());
    if (!families.isEmpty()) {
        if (!sized)
            font.setFamily(families.first());
        // A single family is already set by this point, so the list is handed over only when there
        // are alternatives.
        if (families.size() > 1)
            font.setFamilies(families);
        static const std::pair<const char*, QFont::StyleHint> Hints[] = {
            {"serif", QFont::Serif},
            {"sans-serif", QFont::SansSerif},
            {"monospace", QFont::Monospace},
            {"cursive", QFont::Cursive},
            {"fantasy", QFont::Fantasy}};
        bool hinted = false;
        // The first generic name in the list decides the hint: "Arial, serif, monospace" gets
        // Serif. Names are compared exactly, in the lower case that readFontFamily produces.
        for (const QString& family : families) {
            // An empty name gets a null character, which matches no hint; front() may not be
            // called on an empty string.
            const QChar initial = family.isEmpty() ? QChar() : family.front();
            for (const auto& hint : Hints) {
                if (initial == QLatin1Char(hint.first[0]) && family == QLatin1String(hint.first)) {
                    font.setStyleHint(hint.second);
                    hinted = true;
                    break;
                }
            }
            if (hinted)
                break;
        }
    }
    // Qt rounds sizes to whole pixels in int: keep them far from its range.
    if (sized)
        font.setPointSizeF(std::min(sizePx, MaximumFontSize) * 0.75);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 weights use the CSS scale, so the conversion only clamps to 1-1000.
    font.setWeight(QFont::Weight(cssWeightToQt(cssWeight)));
#else
    font.setWeight(cssWeightToQt(cssWeight));
#endif
    font.setStyle(style);
    return font;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgreadcsstransform_p.h"
#include "svgscan_p.h"

#include <cmath>
#include <iterator>

using namespace COMSvgRead::Internal;

namespace {

// Reads a CSS transform value into one QTransform, or nullopt at the first thing that does not
// fit. readCssTransform splits the text into functions and finds each name in the Functions table,
// whose row gives the kind and number of arguments. scanArgument turns each argument into px,
// degrees or a plain number, and functionTransform builds the matrix from them. The row's index
// links the two, so the table and the switch must keep the same order. Nothing is shared between
// calls but constants.
enum class Kind { Number, Length, Angle };

constexpr double Pi = 3.14159265358979323846;

// Digits do not count, so in "translate3d(" the name stops at the 3, where the parenthesis is
// missing, and the text is rejected.
bool isLetter(Char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One argument of the given kind, in px or degrees; nullptr when it is none.
const Char* scanArgument(const Char* p, const Char* e, Kind kind,
                         const COMSvgRead::LengthContext& context, double* value)
{
    double number = 0;
    const Char* after = scanNumber(p, e, &number);
    if (!after)
        return nullptr;
    if (after < e && *after == '%')
        return nullptr; // against a reference box this reader does not know
    // The unit is the whole run of letters after the number; an empty run means a bare number.
    const Char* u = after;
    while (u < e && isLetter(*u))
        ++u;
    if (u == after) {
        // CSS Values 3: a bare number is a length or an angle only when zero.
        if (kind != Kind::Number && number != 0)
            return nullptr;
        *value = number;
        return after;
    }
    if (kind == Kind::Number)
        return nullptr;
    // The length scanner must end where the letters end, so a known unit with further letters
    // behind it is rejected rather than cut short.
    if (kind == Kind::Length)
        return scanLengthUnit(after, e, number, context, value) == u ? u : nullptr;
    // Angles come out in degrees: 100grad gives 90 and 0.5turn gives 180.
    const QStringView unit(after, u - after);
    if (equalsAsciiLower(unit, "deg"))
        *value = number;
    else if (equalsAsciiLower(unit, "rad"))
        *value = number * 180 / Pi;
    else if (equalsAsciiLower(unit, "grad"))
        *value = number * 0.9;
    else if (equalsAsciiLower(unit, "turn"))
        *value = number * 360;
    else
        return nullptr;
    return u;
}

double radians(double degrees)
{
    return degrees * Pi / 180;
}

// The argument count must lie within least and most; most may not exceed 6, the size of the
// caller's argument array.
struct Function
{
    const char* name;
    Kind kind;
    int least;
    int most;
};

// Names are in lower case for the case-insensitive comparison. A new row needs a case of the same
// index in functionTransform, where the last row is the default.
constexpr Function Functions[] = {
    {"matrix", Kind::Number, 6, 6},     {"translate", Kind::Length, 1, 2},
    {"translatex", Kind::Length, 1, 1}, {"translatey", Kind::Length, 1, 1},
    {"scale", Kind::Number, 1, 2},      {"scalex", Kind::Number, 1, 1},
    {"scaley", Kind::Number, 1, 1},     {"rotate", Kind::Angle, 1, 1},
    {"skew", Kind::Angle, 1, 2},        {"skewx", Kind::Angle, 1, 1},
    {"skewy", Kind::Angle, 1, 1},
};

QTransform functionTransform(int function, const double* a, int count)
{
    switch (function) {
    case 0:
        return QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
    case 1:
        return QTransform::fromTranslate(a[0], count > 1 ? a[1] : 0);
    case 2:
        return QTransform::fromTranslate(a[0], 0);
    case 3:
        return QTransform::fromTranslate(0, a[0]);
    case 4:
        // A single factor scales both axes, whereas a missing second value of translate or skew
        // counts as 0.
        return QTransform::fromScale(a[0], count > 1 ? a[1] : a[0]);
    case 5:
        return QTransform::fromScale(a[0], 1);
    case 6:
        return QTransform::fromScale(1, a[0]);
    case 7: {
        const double c = std::cos(radians(a[0]));
        const double s = std::sin(radians(a[0]));
        return QTransform(c, s, -s, c, 0, 0);
    }
    case 8:
        // The first angle shifts x by y and so goes to m21; the second shifts y by x and goes to
        // m12.
        return QTransform(1, count > 1 ? std::tan(radians(a[1])) : 0, std::tan(radians(a[0])), 1, 0,
                          0);
    case 9:
        return QTransform(1, 0, std::tan(radians(a[0])), 1, 0, 0);
    default:
        return QTransform(1, std::tan(radians(a[0])), 0, 1, 0, 0);
    }
}

bool finite(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

} // namespace

std::optional<QTransform> COMSvgRead::Internal::readCssTransform(QStringView text,
                                                                 const LengthContext& context)
{
    const Char* p = skipWsp(begin(text), end(text));
    const Char* const e = end(text);
    {
        const Char* q = p;
        while (q < e && isLetter(*q))
            ++q;
        // The keyword must be the entire value, so "none scale(2)" goes on to the loop and fails
        // there as an unknown function.
        if (skipWsp(q, e) == e && equalsAsciiLower(QStringView(p, q - p), "none"))
            return QTransform();
    }
    QTransform total;
    bool any = false;
    while (p < e) {
        const Char* name = p;
        while (p < e && isLetter(*p))
            ++p;
        // A function token: its name and the parenthesis with nothing between.
        if (p == name || p == e || *p != '(')
            return std::nullopt;
        const QStringView word(name, p - name);
        int function = -1;
        for (int i = 0; i < int(std::size(Functions)); ++i) {
            if (equalsAsciiLower(word, Functions[i].name)) {
                function = i;
                break;
            }
        }
        if (function < 0)
            return std::nullopt;
        const Function& f = Functions[function];
        double arguments[6] = {};
        int count = 0;
        p = skipWsp(p + 1, e);
        while (true) {
            // Checked before the scan, so that a surplus argument never writes past the array:
            // "scale(1,2,3)" stops here with count 2.
            if (count == f.most)
                return std::nullopt;
            p = scanArgument(p, e, f.kind, context, &arguments[count]);
            if (!p)
                return std::nullopt;
            ++count;
            p = skipWsp(p, e);
            if (p < e && *p == ',') {
                // After a comma another argument must follow, so "scale(2,)" fails in scanArgument
                // at the parenthesis.
                p = skipWsp(p + 1, e);
                continue;
            }
            break;
        }
        if (p == e || *p != ')' || count < f.least)
            return std::nullopt;
        // Only whitespace may stand between functions; a comma here leaves the next name empty and
        // fails.
        p = skipWsp(p + 1, e);
        // The list applies left to right: each function inside the ones before.
        total = functionTransform(function, arguments, count) * total;
        any = true;
    }
    // Empty or blank text reaches this point with no function read and gives nullopt, not the
    // identity. Overflow in the products is caught here once for the whole list.
    if (!any || !finite(total))
        return std::nullopt;
    return total;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgreadgeometry.h"

#include "svgscan_p.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using namespace COMSvgRead::Internal;

// A list of values separated by comma-wsp, with whitespace around it. `item`
// reads one value at p and returns the character after it, or nullptr when
// none is there (then *failure, which is p, may name a later character); it
// sets *needsSeparator when the next value may not follow without one (after
// a unit of letters). Returns where the reading stopped:
// the end, or the error's place with *ok false.
template <typename Item>
const Char* readList(const Char* begin, const Char* end, Item item, bool* ok)
{
    *ok = true;
    const Char* p = skipWsp(begin, end);
    if (p == end)
        return p;
    while (true) {
        bool needsSeparator = false;
        const Char* failure = p;
        const Char* after = item(p, &needsSeparator, &failure);
        if (!after) {
            *ok = false;
            return failure;
        }
        const Char* blank = skipWsp(after, end);
        const Char* next = skipCommaWsp(after, end);
        if (next == end && blank == end)
            return end;
        if (next == after && (needsSeparator || !startsNumber(*next))) {
            *ok = false;
            return next;
        }
        // A comma at the end, or before a character that starts no value,
        // fails at the next item.
        p = next;
    }
}

// A list of numbers: `take(p, value)` gets each with where it starts and
// returns false to end the reading there as an error.
template <typename Take>
const Char* readNumbers(const Char* begin, const Char* end, Take take, bool* ok)
{
    return readList(
        begin, end,
        [&](const Char* p, bool*, const Char**) -> const Char* {
            double value = 0;
            const Char* after = scanShortNumber(p, end, &value);
            return after && take(p, value) ? after : nullptr;
        },
        ok);
}

// SVG's rotation by `degrees`, exact at multiples of 90 degrees.
void rotation(double degrees, double* cosine, double* sine)
{
    const double reduced = std::fmod(degrees, 360.0);
    if (reduced == 0) {
        *cosine = 1;
        *sine = 0;
    } else if (reduced == 90 || reduced == -270) {
        *cosine = 0;
        *sine = 1;
    } else if (reduced == 180 || reduced == -180) {
        *cosine = -1;
        *sine = 0;
    } else if (reduced == 270 || reduced == -90) {
        *cosine = 0;
        *sine = -1;
    } else {
        const double radians = reduced * (M_PI / 180.0);
        *cosine = std::cos(radians);
        *sine = std::sin(radians);
    }
}

struct TransformFunction
{
    const char* name;
    int length;
    int minimum;
    int maximum;
    bool allowed(int count) const
    {
        // rotate takes one number or three.
        return count >= minimum && count <= maximum && !(maximum == 3 && count == 2);
    }
};

constexpr TransformFunction TransformFunctions[] = {
    {"matrix", 6, 6, 6}, {"translate", 9, 1, 2}, {"scale", 5, 1, 2},
    {"rotate", 6, 1, 3}, {"skewX", 5, 1, 1},     {"skewY", 5, 1, 1},
};

// The function whose name starts at p, case-sensitive, or nullptr.
const TransformFunction* transformFunction(const Char* p, const Char* end)
{
    if (p == end)
        return nullptr;
    // The first letter tells all but scale and the skews apart.
    int first = 0;
    switch (*p) {
    case 'm':
        first = 0;
        break;
    case 't':
        first = 1;
        break;
    case 's':
        first = 2;
        break;
    case 'r':
        first = 3;
        break;
    default:
        return nullptr;
    }
    for (int f = first; f < int(std::size(TransformFunctions)); ++f) {
        const TransformFunction& function = TransformFunctions[f];
        if (end - p < function.length || p[0] != Char(function.name[0]))
            continue;
        int i = 1;
        while (i < function.length && p[i] == Char(function.name[i]))
            ++i;
        if (i == function.length)
            return &function;
    }
    return nullptr;
}

// An affine map as QTransform holds it: (x, y) goes to
// (m11 x + m21 y + dx, m12 x + m22 y + dy).
struct Affine
{
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    // This map, then `then`: QTransform's this * then, written out (its
    // special cases only leave out factors of 1 and terms of 0).
    Affine followedBy(const Affine& then) const
    {
        return {m11 * then.m11 + m12 * then.m21,         m11 * then.m12 + m12 * then.m22,
                m21 * then.m11 + m22 * then.m21,         m21 * then.m12 + m22 * then.m22,
                dx * then.m11 + dy * then.m21 + then.dx, dx * then.m12 + dy * then.m22 + then.dy};
    }
    bool finite() const
    {
        return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) &&
               std::isfinite(m22) && std::isfinite(dx) && std::isfinite(dy);
    }
};

Affine transformItem(const TransformFunction& function, const double* v, int count)
{
    switch (function.name[0] == 's' && function.name[1] == 'k' ? function.name[4]
                                                               : function.name[0]) {
    case 'm':
        return {v[0], v[1], v[2], v[3], v[4], v[5]};
    case 't':
        return {1, 0, 0, 1, v[0], count > 1 ? v[1] : 0};
    case 's':
        return {v[0], 0, 0, count > 1 ? v[1] : v[0], 0, 0};
    case 'r': {
        double c = 1, s = 0;
        rotation(v[0], &c, &s);
        // rotate(a cx cy) is translate(cx cy) rotate(a) translate(-cx -cy).
        const double cx = count == 3 ? v[1] : 0;
        const double cy = count == 3 ? v[2] : 0;
        return {c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy};
    }
    case 'X':
    case 'Y': {
        double c = 1, s = 0;
        rotation(v[0], &c, &s);
        const double tangent = s / c;
        return function.name[4] == 'X' ? Affine{1, 0, tangent, 1, 0, 0}
                                       : Affine{1, tangent, 0, 1, 0, 0};
    }
    default:
        return {};
    }
}

// Reads the transform list into *result; returns where it stopped.
const Char* parseTransformList(const Char* const begin, const Char* const end, QTransform* result,
                               bool* ok)
{
    *ok = false;
    const Char* p = skipWsp(begin, end);
    Affine total;
    while (p < end) {
        const Char* const itemStart = p;
        const TransformFunction* function = transformFunction(p, end);
        if (!function)
            return p;
        p = skipWsp(p + function->length, end);
        if (p == end || *p != '(')
            return p;
        p = skipWsp(p + 1, end);
        double v[6];
        int count = 0;
        while (count < function->maximum) {
            const Char* q = count == 0 ? p : skipCommaWsp(p, end);
            if (count > 0 && (q == end || !startsNumber(*q))) {
                // A comma must be followed by a number.
                if (q != skipWsp(p, end))
                    return q;
                break;
            }
            const Char* after = q < end ? scanShortNumber(q, end, &v[count]) : nullptr;
            if (!after)
                return q;
            p = after;
            ++count;
        }
        p = skipWsp(p, end);
        if (!function->allowed(count) || p == end || *p != ')')
            return p;
        ++p;
        // The first item is the outermost: the points go through the last
        // item first, then the items before it.
        total = transformItem(*function, v, count).followedBy(total);
        if (!total.finite())
            return itemStart;
        // sep ::= wsp* ","? wsp*: nothing at all is a separator too.
        const Char* next = skipCommaWsp(p, end);
        if (next == end && next != skipWsp(p, end))
            return next;
        p = next;
    }
    *ok = true;
    *result = QTransform(total.m11, total.m12, total.m21, total.m22, total.dx, total.dy);
    return p;
}

} // namespace

QTransform COMSvgRead::readTransformList(QStringView text, ReadStatus* status)
{
    const Char* const b = begin(text);
    const Char* const e = end(text);
    bool ok = false;
    QTransform transform;
    const Char* stop = parseTransformList(b, e, &transform, &ok);
    setStatus(status, ok, b, stop);
    return transform;
}

QVector<double> COMSvgRead::readNumberList(QStringView text, ReadStatus* status)
{
    const Char* const b = begin(text);
    const Char* const e = end(text);
    QVector<double> numbers;
    bool ok = true;
    const Char* stop = readNumbers(
        b, e,
        [&](const Char*, double value) {
            numbers.append(value);
            return true;
        },
        &ok);
    setStatus(status, ok, b, stop);
    return numbers;
}

QVector<double> COMSvgRead::readLengthList(QStringView text, const LengthContext& context,
                                           ReadStatus* status)
{
    const Char* const b = begin(text);
    const Char* const e = end(text);
    QVector<double> lengths;
    bool ok = true;
    const Char* stop = readList(
        b, e,
        [&](const Char* p, bool* needsSeparator, const Char** failure) -> const Char* {
            double number = 0;
            const Char* after = scanShortNumber(p, e, &number);
            if (!after)
                return nullptr;
            double px = 0;
            const Char* afterUnit = scanLengthUnit(after, e, number, context, &px);
            if (!afterUnit) {
                *failure = after;
                return nullptr;
            }
            // CSS reads "1px2" and "1px-2" as one dimension of an unknown unit.
            *needsSeparator = afterUnit != after && *(afterUnit - 1) != '%';
            lengths.append(px);
            return afterUnit;
        },
        &ok);
    setStatus(status, ok, b, stop);
    return lengths;
}

QPolygonF COMSvgRead::readPoints(QStringView text, ReadStatus* status)
{
    const Char* const b = begin(text);
    const Char* const e = end(text);
    QPolygonF points;
    double x = 0;
    const Char* unpaired = nullptr;
    bool ok = true;
    const Char* stop = readNumbers(
        b, e,
        [&](const Char* p, double value) {
            if (unpaired) {
                points.append(QPointF(x, value));
                unpaired = nullptr;
            } else {
                x = value;
                unpaired = p;
            }
            return true;
        },
        &ok);
    if (ok && unpaired) {
        // An odd count: the last number has no partner.
        ok = false;
        stop = unpaired;
    }
    setStatus(status, ok, b, stop);
    return points;
}

std::optional<QRectF> COMSvgRead::readViewBox(QStringView text, ReadStatus* status)
{
    const Char* const b = begin(text);
    const Char* const e = end(text);
    double v[4] = {0, 0, 0, 0};
    int count = 0;
    const Char* wrong = nullptr;
    bool ok = true;
    const Char* stop = readNumbers(
        b, e,
        [&](const Char* p, double value) {
            if (count == 4)
                return false;
            // A negative width or height makes the attribute invalid.
            if (count >= 2 && value < 0 && !wrong)
                wrong = p;
            v[count++] = value;
            return true;
        },
        &ok);
    if (ok && count < 4) {
        ok = false;
        stop = e;
    }
    if (wrong && (ok || wrong < stop)) {
        ok = false;
        stop = wrong;
    }
    if (!ok) {
        setError(status, b, stop);
        return std::nullopt;
    }
    setOk(status);
    return QRectF(v[0], v[1], v[2], v[3]);
}

std::optional<QTransform> COMSvgRead::readPreserveAspectRatio(QStringView text,
                                                              const QRectF& viewBox,
                                                              const QRectF& viewport,
                                                              ReadStatus* status)
{
    const Char* const b = begin(text);
    const Char* const e = end(text);
    const Char* p = b;
    const auto skip = [&] {
        while (p < e && isWsp(*p))
            ++p;
    };
    // The next word, up to whitespace.
    const auto word = [&] {
        skip();
        const Char* const start = p;
        while (p < e && !isWsp(*p))
            ++p;
        return QStringView(start, p - start);
    };
    const Char* at = p;
    QStringView align = word();
    if (align == u"defer") {
        at = p;
        align = word();
    }
    static constexpr char16_t Aligns[9][9] = {u"xMinYMin", u"xMidYMin", u"xMaxYMin",
                                              u"xMinYMid", u"xMidYMid", u"xMaxYMid",
                                              u"xMinYMax", u"xMidYMax", u"xMaxYMax"};
    int index = -1;
    for (int i = 0; i < 9; ++i) {
        if (align == QStringView(Aligns[i]))
            index = i;
    }
    if (index < 0 && align != u"none") {
        skip();
        setError(status, b, align.isEmpty() ? p : reinterpret_cast<const Char*>(align.utf16()));
        return std::nullopt;
    }
    skip();
    at = p;
    const QStringView meetOrSlice = word();
    const bool slice = meetOrSlice == u"slice";
    if (!meetOrSlice.isEmpty() && !slice && meetOrSlice != u"meet") {
        setError(status, b, at);
        return std::nullopt;
    }
    skip();
    if (p != e) {
        setError(status, b, p);
        return std::nullopt;
    }
    setOk(status);
    if (!(viewBox.width() > 0 && viewBox.height() > 0))
        return std::nullopt;
    double sx = viewport.width() / viewBox.width();
    double sy = viewport.height() / viewBox.height();
    double tx = viewport.x() - viewBox.x() * sx;
    double ty = viewport.y() - viewBox.y() * sy;
    if (index >= 0) {
        // SVG 2, 8.11: one scale, the view box's alignment point on the viewport's.
        const double scale = slice ? std::max(sx, sy) : std::min(sx, sy);
        const double fx = (index % 3) * 0.5;
        const double fy = (index / 3) * 0.5;
        sx = sy = scale;
        tx = viewport.x() - viewBox.x() * scale + (viewport.width() - viewBox.width() * scale) * fx;
        ty = viewport.y() - viewBox.y() * scale +
             (viewport.height() - viewBox.height() * scale) * fy;
    }
    return QTransform(sx, 0, 0, sy, tx, ty);
}

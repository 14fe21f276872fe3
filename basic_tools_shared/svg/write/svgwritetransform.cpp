// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgwrite.h"
#include "svgwrite_p.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace COMSvgWrite::Internal;

namespace {

// The six components in QTransform's order m11 m12 m21 m22 dx dy, which are
// matrix()'s a b c d e f.
struct Components
{
    double v[6];
    Number text[6];
};

std::string item(const char* name, std::initializer_list<const Number*> numbers)
{
    TextBuffer buffer;
    buffer.raw(name);
    buffer.letter('(');
    for (const Number* n : numbers)
        buffer.number(*n);
    buffer.letter(')');
    return buffer.text;
}

// Whether readTransformList reads the text back to the target's components
// (the first `count` of them): == at the shortest round trip (a zero comes
// back as a zero of either sign: the reader's product adds zeros), else the
// same text at the precision.
bool readsBack(const std::string& text, const Components& target, NumberFormat format,
               int count = 6)
{
    COMSvgRead::ReadStatus status;
    const QTransform read = COMSvgRead::readTransformList(
        QString(QLatin1String(text.data(), int(text.size()))), &status);
    if (!status.ok)
        return false;
    const double got[6] = {read.m11(), read.m12(), read.m21(), read.m22(), read.dx(), read.dy()};
    for (int i = 0; i < count; ++i) {
        if (format.shortest() ? got[i] != target.v[i]
                              : !sameValue(got[i], target.v[i], target.text[i], format))
            return false;
    }
    return true;
}

// A value's texts from one significant digit up to the shortest round trip,
// the shortest first, without repeats: an angle computed from a matrix is
// often a rounding away from the short number it was made of.
std::vector<Number> shortenings(double value, NumberFormat format)
{
    std::vector<Number> texts;
    Number exact;
    exact.set(value, format);
    for (int digits = 1; digits <= 17; ++digits) {
        Number n;
        n.set(value, {COMSvgWrite::WriteOptions::Precision::SignificantDigits, digits});
        if (n.length > exact.length)
            break;
        if (texts.empty() || !n.sameText(texts.back()))
            texts.push_back(n);
        if (n.sameText(exact))
            return texts;
    }
    texts.push_back(exact);
    return texts;
}

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance * (1 + std::fabs(a) + std::fabs(b));
}

} // namespace

QString COMSvgWrite::writeTransform(const QTransform& transform, const WriteOptions& options)
{
    if (!transform.isAffine())
        return QString();
    const NumberFormat format = numberFormat(options);
    Components target;
    const double values[6] = {transform.m11(), transform.m12(), transform.m21(),
                              transform.m22(), transform.dx(),  transform.dy()};
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(values[i]))
            return QString();
        target.v[i] = values[i];
        target.text[i].set(values[i], format);
    }
    const Number* const t = target.text;

    // Shortest first: the first that reads back is the answer.
    // Not a std::vector: its instances for std::string would be exported.
    QVarLengthArray<std::string, 8> candidates;
    candidates.append(std::string());
    candidates.append(item("translate", {&t[4]}));
    candidates.append(item("translate", {&t[4], &t[5]}));
    candidates.append(item("scale", {&t[0]}));
    candidates.append(item("scale", {&t[0], &t[3]}));

    // Only a matrix near a rotation or a skew is worth the search for its
    // angle; the reading back decides.
    const double tolerance = format.shortest() ? 1e-9 : 1e-3;
    const double* v = target.v;
    if (near(v[0], v[3], tolerance) && near(v[1], -v[2], tolerance) &&
        near(v[0] * v[0] + v[1] * v[1], 1, tolerance)) {
        const double degrees = std::atan2(v[1], v[0]) * (180 / M_PI);
        for (const Number& angle : shortenings(degrees, format)) {
            if (!readsBack(item("rotate", {&angle}), target, format, 4))
                continue;
            candidates.append(item("rotate", {&angle}));
            // rotate(a cx cy) moves by (I - R) c: solve for the centre with
            // the rotation as read.
            const QTransform r = COMSvgRead::readTransformList(
                QString(QLatin1String(candidates.last().data(), int(candidates.last().size()))));
            const double c = r.m11(), s = r.m12();
            const double determinant = (1 - c) * (1 - c) + s * s;
            if (determinant > 1e-12) {
                const double cx = ((1 - c) * v[4] - s * v[5]) / determinant;
                const double cy = (s * v[4] + (1 - c) * v[5]) / determinant;
                const std::vector<Number> xs = shortenings(cx, format);
                const std::vector<Number> ys = shortenings(cy, format);
                for (std::size_t i = 0; i < std::max(xs.size(), ys.size()); ++i) {
                    const Number& x = xs[std::min(i, xs.size() - 1)];
                    const Number& y = ys[std::min(i, ys.size() - 1)];
                    std::string centred = item("rotate", {&angle, &x, &y});
                    if (readsBack(centred, target, format)) {
                        candidates.append(std::move(centred));
                        break;
                    }
                }
            }
            break;
        }
    }
    if (near(v[0], 1, tolerance) && near(v[3], 1, tolerance)) {
        if (near(v[1], 0, tolerance)) {
            for (const Number& angle : shortenings(std::atan(v[2]) * (180 / M_PI), format)) {
                std::string skew = item("skewX", {&angle});
                if (readsBack(skew, target, format)) {
                    candidates.append(std::move(skew));
                    break;
                }
            }
        }
        if (near(v[2], 0, tolerance)) {
            for (const Number& angle : shortenings(std::atan(v[1]) * (180 / M_PI), format)) {
                std::string skew = item("skewY", {&angle});
                if (readsBack(skew, target, format)) {
                    candidates.append(std::move(skew));
                    break;
                }
            }
        }
    }
    std::string matrix = item("matrix", {&t[0], &t[1], &t[2], &t[3], &t[4], &t[5]});
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    for (const std::string& candidate : candidates) {
        if (candidate.size() >= matrix.size())
            break;
        if (readsBack(candidate, target, format))
            return QString(QLatin1String(candidate.data(), int(candidate.size())));
    }
    // The matrix reads back to its components, each written as itself.
    return QString(QLatin1String(matrix.data(), int(matrix.size())));
}

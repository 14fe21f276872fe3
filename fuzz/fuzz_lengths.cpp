// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Lengths, points and sizes: GetWidth, GetWidthPt, GetPoint, GetPoints, GetSize.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <algorithm>
#include <cmath>

using namespace COMSvgQt;

namespace {

// Written with two decimals and read back: equal to that precision, or the
// same infinity or NaN.
bool SameToTwoDecimals(double written, double read)
{
    if (std::isnan(written) || std::isinf(written))
        return std::isnan(written) ? std::isnan(read) : read == written;
    return std::fabs(written - read) <= 0.005 + 1e-12 * std::fabs(written);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(data, size);

    const double width = GetWidth(text);
    const double points = GetWidthPt(text);
    if (!(points == width / 1.25 || (std::isnan(points) && std::isnan(width))))
        Fuzz::Fail("GetWidthPt is GetWidth / 1.25",
                   QStringLiteral("%1 / %2").arg(points, 0, 'g', 17).arg(width, 0, 'g', 17));

    QList<QPointF> read = GetPoints(text);
    read.append(GetPoint(text));
    for (const QPointF& point : read) {
        const QString written = GetPoint(point);
        const QPointF back = GetPoint(written);
        if (!SameToTwoDecimals(point.x(), back.x()) || !SameToTwoDecimals(point.y(), back.y()))
            Fuzz::Fail("a written point reads back to two decimals", written);
    }

    // The size writer's six significant digits read back unless it chose the
    // exponent form (or wrote inf or nan), which the number grammar lacks.
    const QSizeF box = GetSize(text);
    const QString written = GetSize(box);
    if (std::none_of(written.cbegin(), written.cend(), [](QChar c) { return c.isLetter(); })) {
        const QSizeF back = GetSize(written);
        const auto close = [](double a, double b) {
            return std::fabs(a - b) <= 5e-6 * std::fabs(a) + 1e-300;
        };
        if (!close(box.width(), back.width()) || !close(box.height(), back.height()))
            Fuzz::Fail("a written size reads back to six digits", written);
    }
    return 0;
}

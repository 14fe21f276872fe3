// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The value writers against the conformant readers: path data and transform
// lists read from the text are written and read back to the same path and
// matrix; the first eight bytes as a double are written and read back to the
// same bits; a colour read from the text comes back in the same 8-bit channels.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/write/svgwrite.h>

#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <cstring>

using namespace COMSvgRead;

namespace {

bool sameCoordinate(double a, double b)
{
    // The path reader adds each number to a coordinate: a zero's sign goes.
    return std::memcmp(&a, &b, sizeof a) == 0 || (a == 0 && b == 0);
}

bool samePoint(const QPainterPath::Element& a, const QPainterPath::Element& b)
{
    return sameCoordinate(a.x, b.x) && sameCoordinate(a.y, b.y);
}

// The same elements, a cubic whose control points lie on its ends also as
// the line the writer writes for it.
bool samePath(const QPainterPath& original, const QPainterPath& read)
{
    int j = 0;
    for (int i = 0; i < original.elementCount(); ++i, ++j) {
        if (j >= read.elementCount())
            return false;
        const QPainterPath::Element& e = original.elementAt(i);
        const QPainterPath::Element& r = read.elementAt(j);
        if (e.type == QPainterPath::CurveToElement && r.type == QPainterPath::LineToElement) {
            const QPainterPath::Element& start = original.elementAt(i - 1);
            const QPainterPath::Element& c2 = original.elementAt(i + 1);
            const QPainterPath::Element& end = original.elementAt(i + 2);
            if (!(samePoint(e, start) || samePoint(e, end)) ||
                !(samePoint(c2, start) || samePoint(c2, end)) || !samePoint(end, r))
                return false;
            i += 2;
            continue;
        }
        if (e.type != r.type || !samePoint(e, r))
            return false;
    }
    return j == read.elementCount();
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

    const QPainterPath path = readPathData(text);
    const QString pathText = COMSvgWrite::writePathData(path);
    ReadStatus status;
    if (pathText.isNull() || !samePath(path, readPathData(pathText, &status)) || !status.ok)
        Fuzz::Fail("path data reads back to the same path", text + QLatin1String("\n") + pathText);

    const QTransform transform = readTransformList(text);
    const QString transformText = COMSvgWrite::writeTransform(transform);
    const QTransform again = readTransformList(transformText, &status);
    if (transformText.isNull() || !status.ok || again.m11() != transform.m11() ||
        again.m12() != transform.m12() || again.m21() != transform.m21() ||
        again.m22() != transform.m22() || again.dx() != transform.dx() ||
        again.dy() != transform.dy())
        Fuzz::Fail("a transform reads back to the same matrix",
                   text + QLatin1String("\n") + transformText);

    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        const QString number = COMSvgWrite::writeNumber(value);
        const std::optional<double> read = readNumber(number);
        if (std::isfinite(value) ? !read || std::memcmp(&*read, &value, sizeof value) != 0
                                 : !number.isNull())
            Fuzz::Fail("a number reads back to the same bits", number);
    }

    if (const std::optional<QColor> color = readColor(text)) {
        COMSvgWrite::WriteOptions options;
        options.setAlphaSyntax(COMSvgWrite::WriteOptions::AlphaSyntax::RgbFunction);
        const QString colorText = COMSvgWrite::writeColor(*color, options);
        const std::optional<QColor> read = readColor(colorText);
        if (!read || read->rgba64() != color->rgba64())
            Fuzz::Fail("a colour reads back to the same channels", colorText);
    }
    return 0;
}

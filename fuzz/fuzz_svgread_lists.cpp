// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Conformant lists: readNumberList, readLengthList, readPoints, readViewBox on
// the same text. Their statuses are consistent; a number list written back
// with every digit reads to the same numbers; points are the number list's
// pairs; a viewBox is four numbers with width and height not negative; a
// length list without units is the number list.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>

using namespace COMSvgRead;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(data, size);
    ReadStatus numbersStatus;
    const QVector<double> numbers = readNumberList(text, &numbersStatus);
    Fuzz::CheckReadStatus("readNumberList", numbersStatus, text);

    QStringList written;
    for (double n : numbers)
        written << QString::number(n, 'g', 17);
    ReadStatus backStatus;
    if (readNumberList(written.join(QStringLiteral(", ")), &backStatus) != numbers ||
        !backStatus.ok)
        Fuzz::Fail("the numbers written back read the same", written.join(QLatin1Char(' ')));

    ReadStatus pointsStatus;
    const QPolygonF points = readPoints(text, &pointsStatus);
    Fuzz::CheckReadStatus("readPoints", pointsStatus, text);
    if (points.size() != numbers.size() / 2)
        Fuzz::Fail("points are the numbers' pairs", text);
    for (int i = 0; i < points.size(); ++i) {
        if (points[i] != QPointF(numbers[2 * i], numbers[2 * i + 1]))
            Fuzz::Fail("points are the numbers' pairs", text);
    }
    if (pointsStatus.ok != (numbersStatus.ok && numbers.size() % 2 == 0))
        Fuzz::Fail("points are valid when the numbers are, and even", text);

    ReadStatus boxStatus;
    const std::optional<QRectF> box = readViewBox(text, &boxStatus);
    Fuzz::CheckReadStatus("readViewBox", boxStatus, text);
    const bool boxValid =
        numbersStatus.ok && numbers.size() == 4 && numbers[2] >= 0 && numbers[3] >= 0;
    if (bool(box) != boxStatus.ok || boxStatus.ok != boxValid ||
        (box && *box != QRectF(numbers[0], numbers[1], numbers[2], numbers[3])))
        Fuzz::Fail("a viewBox is four numbers, the last two not negative", text);

    ReadStatus lengthsStatus;
    const QVector<double> lengths = readLengthList(text, LengthContext(), &lengthsStatus);
    Fuzz::CheckReadStatus("readLengthList", lengthsStatus, text);
    if (numbersStatus.ok && (lengths != numbers || !lengthsStatus.ok))
        Fuzz::Fail("a list of numbers is a list of lengths in px", text);
    return 0;
}

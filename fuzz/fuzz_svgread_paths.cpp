// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Conformant path data: readPathData. Its status is consistent; the text up
// to the error reads to the same path (SVG 2: the path up to the last
// complete command); whitespace around the text changes nothing.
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
    ReadStatus status;
    const QPainterPath path = readPathData(text, &status);
    Fuzz::CheckReadStatus("readPathData", status, text);

    if (!status.ok) {
        ReadStatus prefixStatus;
        const QString prefix = text.left(int(status.errorOffset));
        if (readPathData(prefix, &prefixStatus) != path)
            Fuzz::Fail("the text before the error reads to the same path", prefix);
        if (!prefixStatus.ok && prefixStatus.errorOffset != status.errorOffset)
            Fuzz::Fail("the text before the error fails at its end at most", prefix);
    }

    ReadStatus paddedStatus;
    if (readPathData(QStringLiteral(" \n") + text + QStringLiteral("\t "), &paddedStatus) != path ||
        paddedStatus.ok != status.ok)
        Fuzz::Fail("whitespace around the text changes nothing", text);
    return 0;
}

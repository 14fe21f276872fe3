// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Colours and brushes: GetColor on the text, and GetBrush on an attribute list
// built from it (first line "fill", second "fill-opacity", then name=value
// pairs), the same from each form of attribute list. A valid colour's text
// reads back to the same RGB; a brush written and read back is stable from
// then on: writing it again gives the same attributes.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QBrush>
#include <QColor>

using namespace COMSvgQt;

namespace {

QBrush ReadBrush(const Attributes& attributes)
{
    QBrush brush;
    GetBrush(&brush, xmlAttributes(attributes));
    return brush;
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

    const QColor color = GetColor(text);
    if (color.isValid()) {
        const QColor back = GetColor(GetColor(color));
        if (back.rgb() != color.rgb() || back.alpha() != 255)
            Fuzz::Fail("a colour's text reads back to its RGB, opaque",
                       GetColor(color) + QLatin1String(" -> ") + GetColor(back));
    }

    static const QStringList names = {QStringLiteral("fill"), QStringLiteral("fill-opacity")};
    const QBrush start(QColor(10, 20, 30, 40), Qt::Dense3Pattern);
    const QXmlAttributes attributes = Fuzz::AttributesFromLines(names, text);
    QBrush brush = start;
    GetBrush(&brush, attributes);
    GetBrush(nullptr, attributes);
    Fuzz::CheckListForms("each attribute-list form reads the same brush", start, attributes, brush,
                         [](QBrush* target, const auto& list) { GetBrush(target, list); });

    const Attributes first = GetBrush(brush);
    const QBrush once = ReadBrush(first);
    const Attributes second = GetBrush(once);
    const Attributes third = GetBrush(ReadBrush(second));
    if (Fuzz::Describe(second) != Fuzz::Describe(third))
        Fuzz::Fail("a brush written and read back is stable",
                   Fuzz::Describe(first) + QLatin1String("\nthen:  ") + Fuzz::Describe(second) +
                       QLatin1String("\nthen:  ") + Fuzz::Describe(third));
    // Only a brush without fill changes form on the way: "none" comes back
    // as a solid transparent brush.
    if (brush.style() != Qt::NoBrush && Fuzz::Describe(first) != Fuzz::Describe(second))
        Fuzz::Fail("a brush with fill is written the same after one reading",
                   Fuzz::Describe(first) + QLatin1String("\nthen:  ") + Fuzz::Describe(second));
    return 0;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Pens and fonts: GetPen and GetFont on an attribute list built from the input
// (one line per attribute below, then name=value pairs), GetDashArray and
// GetFontStyle on the first line alone. Each form of attribute list reads
// alike. A pen written and read back is stable from then on: writing it again
// gives the same attributes; a font size written in points reads back to the
// same text.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QFont>
#include <QPen>

#include <cmath>

using namespace COMSvgQt;

namespace {

const QStringList& Names()
{
    static const QStringList names = {QStringLiteral("stroke"),
                                      QStringLiteral("stroke-opacity"),
                                      QStringLiteral("stroke-width"),
                                      QStringLiteral("stroke-dasharray"),
                                      QStringLiteral("stroke-dashoffset"),
                                      QStringLiteral("stroke-linecap"),
                                      QStringLiteral("stroke-linejoin"),
                                      QStringLiteral("stroke-miterlimit"),
                                      QStringLiteral("font-family"),
                                      QStringLiteral("font-size"),
                                      QStringLiteral("font-weight"),
                                      QStringLiteral("font-style")};
    return names;
}

QPen ReadPen(const Attributes& attributes)
{
    QPen pen;
    GetPen(&pen, xmlAttributes(attributes));
    return pen;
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
    const QXmlAttributes attributes = Fuzz::AttributesFromLines(Names(), text);
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);

    const QPen start(QColor(1, 2, 3), 4.0, Qt::DashDotLine, Qt::RoundCap, Qt::BevelJoin);
    QPen pen = start;
    GetPen(&pen, attributes);
    GetPen(nullptr, attributes);
    Fuzz::CheckListForms("each attribute-list form reads the same pen", start, attributes, pen,
                         [](QPen* target, const auto& list) { GetPen(target, list); });
    QPen dashed;
    GetDashArray(&dashed, firstLine);
    GetDashArray(nullptr, firstLine);
    GetLineCap(&dashed, firstLine);
    GetLineJoin(&dashed, firstLine);

    for (const QPen& read : {pen, dashed}) {
        const Attributes first = GetPen(read);
        const Attributes second = GetPen(ReadPen(first));
        const Attributes third = GetPen(ReadPen(second));
        if (Fuzz::Describe(second) != Fuzz::Describe(third))
            Fuzz::Fail("a pen written and read back is stable",
                       Fuzz::Describe(first) + QLatin1String("\nthen:  ") + Fuzz::Describe(second) +
                           QLatin1String("\nthen:  ") + Fuzz::Describe(third));
    }

    const QFont startFont(QStringLiteral("DejaVu Sans"), 11);
    QFont font = startFont;
    GetFont(&font, attributes);
    GetFont(nullptr, attributes);
    Fuzz::CheckListForms("each attribute-list form reads the same font", startFont, attributes,
                         font, [](QFont* target, const auto& list) { GetFont(target, list); });
    GetFontStyle(firstLine, &font);
    GetFontStyle(firstLine, nullptr);

    // Every finite size written reads back (its length in user units is 1.25
    // times the points, finite below 1e308).
    const QString written = GetFontSize(font);
    const double points = written.chopped(2).toDouble();
    if (std::isfinite(points) && points < 1e308) {
        QFont back(QStringLiteral("DejaVu Sans"), 7);
        GetFont(&back, xmlAttributes({{QStringLiteral("font-size"), written}}));
        if (GetFontSize(back) != written)
            Fuzz::Fail("a written font size reads back",
                       written + QLatin1String(" -> ") + GetFontSize(back));
    }
    return 0;
}

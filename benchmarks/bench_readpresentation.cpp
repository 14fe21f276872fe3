// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// One icon element's computed style (a style attribute of six declarations,
// three presentation attributes, a parent) against reading the same values
// with the dialect's brush, pen and font readers, and with their literal
// Qt-call forms; the bound beside them, the element's QPen, QBrush and QFont
// built from the ready values. The colour reader is in bench_colors.
#include "literalpenfont.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QXmlStreamAttributes>

#include <benchmark/benchmark.h>
#include <utility>

using namespace COMSvgRead;

namespace {

// As icon themes write them: the style attribute of an editor, a few plain
// attributes beside it.
const char IconStyle[] = "fill:#4d4d4d;fill-opacity:0.8;stroke:#000000;stroke-width:2px;"
                         "stroke-linecap:round;stroke-linejoin:round";
const std::pair<const char*, const char*> IconAttributes[] = {
    {"stroke-dasharray", "4,2"}, {"font-size", "12px"}, {"font-family", "Sans"}};
// The same nine values as the dialect's attributes.
const std::pair<const char*, const char*> DialectAttributes[] = {
    {"fill", "#4d4d4d"},         {"fill-opacity", "0.8"},     {"stroke", "#000000"},
    {"stroke-width", "2px"},     {"stroke-linecap", "round"}, {"stroke-linejoin", "round"},
    {"stroke-dasharray", "4,2"}, {"font-size", "12px"},       {"font-family", "Sans"}};

QXmlStreamAttributes iconAttributes()
{
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("style"), QLatin1String(IconStyle));
    for (const auto& pair : IconAttributes)
        attributes.append(QLatin1String(pair.first), QLatin1String(pair.second));
    return attributes;
}

ComputedStyle iconParent()
{
    ComputedStyle parent;
    parent.fontSize = 10;
    parent.color = Qt::darkGray;
    return parent;
}

[[maybe_unused]] const bool Registered = [] {
    // The target's figure makes the QPen, QBrush and QFont as the dialect
    // does; the values alone, without them, are shown beside it.
    for (const bool qtObjects : {true, false}) {
        const char* name =
            qtObjects ? "ComputedStyle/Library/icon" : "ComputedStyle/ValuesOnly/icon";
        benchmark::RegisterBenchmark(name, [qtObjects](benchmark::State& state) {
            const QXmlStreamAttributes attributes = iconAttributes();
            const ComputedStyle parent = iconParent();
            for (auto _ : state) {
                const ComputedStyle style = computeStyle(attributes, parent);
                benchmark::DoNotOptimize(style);
                if (qtObjects) {
                    benchmark::DoNotOptimize(style.pen());
                    benchmark::DoNotOptimize(style.brush());
                    benchmark::DoNotOptimize(style.font());
                }
            }
            state.SetItemsProcessed(state.iterations());
        });
    }
    for (const bool literal : {false, true}) {
        const char* name = literal ? "ComputedStyle/Literal/icon" : "ComputedStyle/Dialect/icon";
        benchmark::RegisterBenchmark(name, [literal](benchmark::State& state) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QXmlAttributes attributes;
            QT_WARNING_POP
            for (const auto& pair : DialectAttributes)
                attributes.append(QLatin1String(pair.first), QString(), QString(),
                                  QLatin1String(pair.second));
            for (auto _ : state) {
                QBrush brush;
                QPen pen;
                QFont font;
                if (literal) {
                    literalBrush(&brush, attributes);
                    literalPen(&pen, attributes);
                    literalFont(&font, attributes);
                } else {
                    COMSvgQt::GetBrush(&brush, attributes);
                    COMSvgQt::GetPen(&pen, attributes);
                    COMSvgQt::GetFont(&font, attributes);
                }
                benchmark::DoNotOptimize(brush);
                benchmark::DoNotOptimize(pen);
                benchmark::DoNotOptimize(font);
            }
            state.SetItemsProcessed(state.iterations());
        });
    }
    // The bound: the QPen, QBrush and QFont that the computed style gives,
    // made from their ready values, nothing read.
    benchmark::RegisterBenchmark("ComputedStyle/QtObjects/icon", [](benchmark::State& state) {
        const ComputedStyle style = computeStyle(iconAttributes(), iconParent());
        const QPen pen = style.pen();
        const QBrush brush = style.brush();
        const QFont font = style.font();
        const QColor strokeColor = pen.color();
        const QColor fillColor = brush.color();
        const QVector<qreal> dashes = pen.dashPattern();
        const QString family = font.family();
        // Each object is built in its place: copying one into a tuple (QFont
        // and QBrush have no move constructor on Qt 5) would add a copy's
        // reference counting that computeStyle's row does not do.
        struct Made
        {
            QPen pen;
            QBrush brush;
            QFont font;
        };
        const auto make = [&] {
            Made made{QPen(QBrush(strokeColor), pen.widthF(), Qt::SolidLine, pen.capStyle(),
                           pen.joinStyle()),
                      QBrush(fillColor), QFont(family)};
            made.pen.setMiterLimit(pen.miterLimit());
            made.pen.setDashPattern(dashes);
            made.pen.setDashOffset(pen.dashOffset());
            made.font.setPointSizeF(font.pointSizeF());
            made.font.setWeight(font.weight());
            made.font.setStyle(font.style());
            return made;
        };
        const Made made = make();
        if (made.pen != pen || made.brush != brush || made.font != font) {
            state.SkipWithError("the ready objects differ from the computed style's");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(make());
        state.SetItemsProcessed(state.iterations());
    });
    return true;
}();

} // namespace

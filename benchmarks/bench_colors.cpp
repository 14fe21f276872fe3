// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// GetColor on "#rrggbb", named colours and rgb(...) against QColor's string
// constructor and the literal regular-expression form; the brush reader and
// writer on one element's fill attributes. The bounds: the rgb colours made
// from ready components, the brush given its ready colour, the writer's
// entries put in the list as ready texts.
#include "literalcolor.h"
#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QBrush>
#include <QColor>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

using namespace COMSvgQt::Internal;

namespace {

QStringList hexTexts()
{
    QRandomGenerator random(7);
    QStringList texts;
    for (int i = 0; i < 64; ++i)
        texts << QColor::fromRgb(random.bounded(0x1000000)).name();
    return texts;
}

QStringList namedTexts()
{
    return QColor::colorNames();
}

// Commas and blanks as separators, some components with decimals.
QStringList rgbTexts()
{
    QRandomGenerator random(11);
    QStringList texts;
    for (int i = 0; i < 64; ++i) {
        const QString format = i % 3 == 0   ? QStringLiteral("rgb(%1 %2 %3)")
                               : i % 3 == 1 ? QStringLiteral("rgb(%1, %2, %3)")
                                            : QStringLiteral(" rgb(%1,%2,%3.5) ");
        texts << format.arg(random.bounded(256)).arg(random.bounded(256)).arg(random.bounded(255));
    }
    return texts;
}

template <typename Call>
void registerCalls(const std::string& name, const QStringList& texts, Call call)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        for (const QString& text : texts) {
            if (COMSvgQt::GetColor(text) != literalColor(text)) {
                state.SkipWithError(
                    ("GetColor differs from the literal form on " + text.toStdString()).c_str());
                return;
            }
        }
        int i = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(call(texts.at(i)));
            if (++i == texts.size())
                i = 0;
        }
        state.SetItemsProcessed(state.iterations());
    });
}

QXmlAttributes fillAttributes()
{
    return xmlAttributes(
        {{Fill, QStringLiteral("#336699")}, {FillOpacity, QStringLiteral("0.50")}});
}

[[maybe_unused]] const bool Registered = [] {
    const auto library = [](const QString& text) { return COMSvgQt::GetColor(text); };
    const auto qcolor = [](const QString& text) { return QColor(text); };
    registerCalls("GetColor/Library/hex", hexTexts(), library);
    registerCalls("GetColor/QColor/hex", hexTexts(), qcolor);
    registerCalls("GetColor/Literal/hex", hexTexts(), literalColor);
    // The conformant reader against the same peer, in a group of its own.
    // The reader's result as callers get it, the optional colour, as the
    // peer's is its QColor.
    registerCalls("ReadColor/Library/hex", hexTexts(),
                  [](const QString& text) { return COMSvgRead::readColor(text); });
    registerCalls("ReadColor/QColor/hex", hexTexts(), qcolor);
    registerCalls("GetColor/Library/named", namedTexts(), library);
    registerCalls("GetColor/QColor/named", namedTexts(), qcolor);
    registerCalls("GetColor/Literal/named", namedTexts(), literalColor);
    registerCalls("GetColor/Library/rgb", rgbTexts(), library);
    registerCalls("GetColor/Literal/rgb", rgbTexts(), literalColor);
    benchmark::RegisterBenchmark("GetColor/QColor::fromRgb/rgb", [](benchmark::State& state) {
        std::vector<QRgb> components;
        for (const QString& text : rgbTexts())
            components.push_back(COMSvgQt::GetColor(text).rgb());
        std::size_t i = 0;
        for (auto _ : state) {
            const QRgb rgb = components[i];
            benchmark::DoNotOptimize(QColor::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)));
            if (++i == components.size())
                i = 0;
        }
        state.SetItemsProcessed(state.iterations());
    });

    benchmark::RegisterBenchmark("BrushRead/Library/element", [](benchmark::State& state) {
        const QXmlAttributes attributes = fillAttributes();
        QBrush brush;
        for (auto _ : state) {
            COMSvgQt::GetBrush(&brush, attributes);
            benchmark::DoNotOptimize(brush);
        }
        state.SetItemsProcessed(state.iterations());
    });
    benchmark::RegisterBenchmark("BrushRead/QBrush/element", [](benchmark::State& state) {
        QColor color(0x33, 0x66, 0x99);
        color.setAlphaF(0.5);
        QBrush brush;
        for (auto _ : state) {
            brush.setColor(color);
            brush.setStyle(Qt::SolidPattern);
            brush.setColor(brush.color());
            benchmark::DoNotOptimize(brush);
        }
        state.SetItemsProcessed(state.iterations());
    });
    benchmark::RegisterBenchmark("BrushWrite/Attributes/element", [](benchmark::State& state) {
        const QString color = QStringLiteral("#336699");
        const QString opacity = QStringLiteral("0.50");
        for (auto _ : state) {
            COMSvgQt::Attributes attributes;
            attributes.append(Fill, color);
            attributes.append(FillOpacity, opacity);
            benchmark::DoNotOptimize(attributes);
        }
        state.SetItemsProcessed(state.iterations());
    });
    benchmark::RegisterBenchmark("BrushWrite/Library/element", [](benchmark::State& state) {
        const QBrush brush(QColor(0x33, 0x66, 0x99, 128));
        for (auto _ : state)
            benchmark::DoNotOptimize(COMSvgQt::GetBrush(brush));
        state.SetItemsProcessed(state.iterations());
    });
    return true;
}();

} // namespace

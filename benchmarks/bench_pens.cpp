// The pen reader and writer on one element's eight stroke attributes, the font
// reader on one element's four font attributes; the readers against their
// literal forms.
#include "literalpenfont.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QFont>
#include <QPen>

#include <benchmark/benchmark.h>
#include <utility>

using namespace COMSvgQt::Vocabulary;

namespace {

QXmlAttributes strokeAttributes()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlAttributes attributes;
    QT_WARNING_POP
    const std::pair<const QString&, const char*> values[] = {
        {Stroke, "#336699"},
        {StrokeOpacity, "0.75"},
        {StrokeWidth, "2.5"},
        {StrokeLineCap, "round"},
        {StrokeLineJoin, "bevel"},
        {StrokeMiterLimit, "4.00"},
        {StrokeDashArray, "5.00,3.00"},
        {StrokeDashOffset, "1.00"},
    };
    for (const auto& value : values)
        attributes.append(value.first, QString(), QString(), QString::fromLatin1(value.second));
    return attributes;
}

QXmlAttributes fontAttributes()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlAttributes attributes;
    QT_WARNING_POP
    const std::pair<const QString&, const char*> values[] = {
        {FontFamily, "DejaVu Sans"},
        {FontSize, "12pt"},
        {FontWeight, "bold"},
        {FontStyle, "italic"},
    };
    for (const auto& value : values)
        attributes.append(value.first, QString(), QString(), QString::fromLatin1(value.second));
    return attributes;
}

template <void (*read)(QPen*, const QXmlAttributes&)>
void penRead(benchmark::State& state)
{
    const QXmlAttributes attributes = strokeAttributes();
    QPen pen;
    for (auto _ : state) {
        read(&pen, attributes);
        benchmark::DoNotOptimize(pen);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(penRead<COMSvgQt::GetPen>)->Name("PenRead/Library/element");
BENCHMARK(penRead<literalPen>)->Name("PenRead/Literal/element");

template <void (*read)(QFont*, const QXmlAttributes&)>
void fontRead(benchmark::State& state)
{
    const QXmlAttributes attributes = fontAttributes();
    QFont font;
    for (auto _ : state) {
        read(&font, attributes);
        benchmark::DoNotOptimize(font);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fontRead<COMSvgQt::GetFont>)->Name("FontRead/Library/element");
BENCHMARK(fontRead<literalFont>)->Name("FontRead/Literal/element");

void penWrite(benchmark::State& state)
{
    QPen pen(QColor(0x33, 0x66, 0x99, 191), 2.5, Qt::CustomDashLine, Qt::RoundCap, Qt::BevelJoin);
    pen.setDashPattern({5, 3});
    pen.setDashOffset(1);
    pen.setMiterLimit(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(COMSvgQt::GetPen(pen));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(penWrite)->Name("PenWrite/Library/element");

} // namespace

// The pen reader and writer on one element's eight stroke attributes.
#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QPen>

#include <benchmark/benchmark.h>
#include <utility>

using namespace COMSvgQt::Internal;

namespace {

// The stroke that both benchmarks share: penRead parses these attributes into a pen, and penWrite
// starts from a pen holding the same values and turns it back into attributes. Each builds its
// input before its timed loop, so only the GetPen call and the sink that keeps its result are
// measured.
QXmlAttributes strokeAttributes()
{
    return xmlAttributes({
        {Stroke, QStringLiteral("#336699")},
        {StrokeOpacity, QStringLiteral("0.75")},
        {StrokeWidth, QStringLiteral("2.5")},
        {StrokeLineCap, QStringLiteral("round")},
        {StrokeLineJoin, QStringLiteral("bevel")},
        {StrokeMiterLimit, QStringLiteral("4.00")},
        {StrokeDashArray, QStringLiteral("5.00,3.00")},
        {StrokeDashOffset, QStringLiteral("1.00")},
    });
}

void penRead(benchmark::State& state)
{
    const QXmlAttributes attributes = strokeAttributes();
    QPen pen;
    for (auto _ : state) {
        COMSvgQt::GetPen(&pen, attributes);
        benchmark::DoNotOptimize(pen);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(penRead)->Name("PenRead/Library/element");

void penWrite(benchmark::State& state)
{
    // The pen counterpart of strokeAttributes: opacity 0.75 of 255 is 191.25, hence alpha 191. A
    // change to one set needs the same change in the other.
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

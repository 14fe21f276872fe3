// The pen reader and writer on one element's eight stroke attributes.
#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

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

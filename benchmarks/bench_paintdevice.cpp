// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Painting through QPainter into the library's SVG paint device against into
// QSvgGenerator: the real icons and drawings as the library's painter draws
// them, recorded once and played into each writer ("icons", "drawings"), or
// drawn by the library's painter straight from the loaded document into each
// writer ("painter-icons", "painter-drawings"), which issues the same kind of
// calls for less than the playback. Each row also counts the bytes written,
// and the library's row its size against QSvgGenerator's, at the shortest
// round trip and at QSvgGenerator's six significant digits; a device that
// writes nothing bounds what issuing the calls itself costs.
#include "paintedsamples.h"

#include <QPaintEngine>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace {

// A device whose engine takes every call and writes nothing: the bound, what
// the QPainter calls of the playback cost by themselves.
class NoOpEngine : public QPaintEngine
{
public:
    NoOpEngine()
        : QPaintEngine(QPaintEngine::PaintEngineFeatures(QPaintEngine::AllFeatures &
                                                         ~(QPaintEngine::PatternBrush |
                                                           QPaintEngine::ConicalGradientFill |
                                                           QPaintEngine::PorterDuff)))
    {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath& path) override
    {
        benchmark::DoNotOptimize(path.elementCount());
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage& image, const QRectF&,
                   Qt::ImageConversionFlags) override
    {
        benchmark::DoNotOptimize(image.width());
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }
};

class NoOpDevice : public QPaintDevice
{
public:
    explicit NoOpDevice(QSizeF size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return int(std::ceil(m_size.width()));
        case PdmHeight:
            return int(std::ceil(m_size.height()));
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDepth:
            return 32;
        default:
            return QPaintDevice::metric(metric);
        }
    }

public:
    int m_dpi = 96;

private:
    QSizeF m_size;
    mutable NoOpEngine m_engine;
};

int playIntoNoOp(const PaintedSample& sample, Drawing drawing)
{
    NoOpDevice device(sample.size);
    device.m_dpi = sample.picture.logicalDpiX();
    QPainter painter(&device);
    drawSample(sample, &painter, drawing);
    painter.end();
    return 0;
}

const std::vector<PaintedSample>& samples(const std::string& name)
{
    static std::map<std::string, std::vector<PaintedSample>> cache;
    auto found = cache.find(name);
    if (found == cache.end())
        found = cache
                    .emplace(name, paintedSamples(QStringLiteral(BTS_BENCHMARK_DATA "/") +
                                                  QString::fromStdString(name)))
                    .first;
    return found->second;
}

template <typename Write>
qint64 writeAll(const std::vector<PaintedSample>& in, Write write)
{
    qint64 bytes = 0;
    for (const PaintedSample& sample : in)
        bytes += write(sample).size();
    return bytes;
}

// The case names: the samples' folder, with "painter-" before it for the
// library's painter drawing the documents directly.
struct Case
{
    std::string name;
    std::string folder;
    Drawing drawing;
};

const Case Cases[] = {{"icons", "icons", Drawing::Picture},
                      {"drawings", "drawings", Drawing::Picture},
                      {"painter-icons", "icons", Drawing::Painter},
                      {"painter-drawings", "drawings", Drawing::Painter}};

void registerRows()
{
    for (const Case& c : Cases) {
        const std::string name = c.folder;
        const Drawing drawing = c.drawing;
        benchmark::RegisterBenchmark(
            ("PaintWrite/Library/" + c.name).c_str(),
            [name, drawing](benchmark::State& state) {
                const auto& in = samples(name);
                if (in.empty()) {
                    state.SkipWithError("no sample files");
                    return;
                }
                qint64 bytes = 0;
                for (auto _ : state)
                    bytes = writeAll(in, [drawing](const PaintedSample& s) {
                        return writeWithPaintDevice(s, 0, drawing);
                    });
                const qint64 peer = writeAll(in, [drawing](const PaintedSample& s) {
                    return writeWithSvgGenerator(s, drawing);
                });
                state.counters["bytes"] = double(bytes);
                state.counters["size_vs_qsvggenerator"] = double(bytes) / double(peer);
                const qint64 six = writeAll(in, [drawing](const PaintedSample& s) {
                    return writeWithPaintDevice(s, 6, drawing);
                });
                state.counters["size6_vs_qsvggenerator"] = double(six) / double(peer);
                state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
            })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("PaintWrite/QSvgGenerator/" + c.name).c_str(),
            [name, drawing](benchmark::State& state) {
                const auto& in = samples(name);
                if (in.empty()) {
                    state.SkipWithError("no sample files");
                    return;
                }
                qint64 bytes = 0;
                for (auto _ : state)
                    bytes = writeAll(in, [drawing](const PaintedSample& s) {
                        return writeWithSvgGenerator(s, drawing);
                    });
                state.counters["bytes"] = double(bytes);
                state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
            })
            ->Unit(benchmark::kMillisecond);
    }
}

void registerBound()
{
    for (const Case& c : Cases) {
        const std::string name = c.folder;
        const Drawing drawing = c.drawing;
        benchmark::RegisterBenchmark(
            ("PaintWrite/NoOp/" + c.name).c_str(),
            [name, drawing](benchmark::State& state) {
                const auto& in = samples(name);
                for (auto _ : state)
                    for (const PaintedSample& sample : in)
                        benchmark::DoNotOptimize(playIntoNoOp(sample, drawing));
                state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
            })
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const bool BoundRegistered = (registerBound(), true);

[[maybe_unused]] const bool Registered = (registerRows(), true);

} // namespace

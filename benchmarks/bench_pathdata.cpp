// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Path data reader and writer against the peers a Qt developer would use, on
// the same generated text: QtSvg's loader, svgpp's parser, QSvgGenerator, plain
// QString::number, the literal Qt-call forms, and two bounds (fast_float
// parsing every number, building the QPainterPath from ready numbers); the
// conformant reader on the same text; what each reader allocates.
#include "countingallocator.h"
#include "literalpath.h"
#include "numberbound.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/write/svgwrite.h>

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <benchmark/benchmark.h>
#include <boost/range/iterator_range.hpp>
#include <charconv>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <svgpp/parser/path_data.hpp>
#include <vector>

namespace {

struct Segment
{
    char command; // 'M', 'L', 'Q' or 'C', as written
    double values[6];
};

int pointCount(char command)
{
    switch (command) {
    case 'C':
        return 3;
    case 'Q':
        return 2;
    default:
        return 1;
    }
}

// QtSvg drops the rest of a path beyond 32,767 QPainterPath elements (a curve
// takes three); its document gets one <path> per run of whole subpaths below that.
constexpr int QtSvgElementLimit = 32767;

struct PathInput
{
    std::vector<Segment> segments;
    QString text;           // the library's dialect, as its writer writes it
    QByteArray latin1;      // the same text for the byte-based peers
    QByteArray svgDocument; // the same segments as <path d="..."/> elements
    QPainterPath path;      // built from the numbers, for the writers
    int numberCount = 0;
    int writtenSize = 0; // the library writer's text length, the writers' unit
};

QPainterPath buildPath(const std::vector<Segment>& segments)
{
    int elements = 0;
    for (const Segment& segment : segments)
        elements += segment.command == 'L' || segment.command == 'M' ? 1 : 3;
    QPainterPath path;
    path.reserve(elements);
    for (const Segment& segment : segments) {
        const double* v = segment.values;
        switch (segment.command) {
        case 'M':
            path.moveTo(v[0], v[1]);
            break;
        case 'L':
            path.lineTo(v[0], v[1]);
            break;
        case 'Q':
            path.quadTo(v[0], v[1], v[2], v[3]);
            break;
        default:
            path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        }
    }
    return path;
}

// Subpaths of 1 to 100 segments, each an M followed by L, Q and C in equal
// shares, coordinates in -1000..1000 with two decimals; fixed seed.
PathInput generate(int size)
{
    PathInput input;
    std::mt19937_64 random(20261222u + unsigned(size));
    const auto coordinate = [&random] {
        return double(std::int64_t(random() % 200001) - 100000) / 100.0;
    };
    QString document = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" "
                                      "height=\"2000\" viewBox=\"-1000 -1000 2000 2000\">\n");
    int pathStart = 0;
    int pathElements = 0;
    const auto closePath = [&](int end) {
        if (end > pathStart)
            document += QStringLiteral("<path d=\"") + input.text.mid(pathStart, end - pathStart) +
                        QStringLiteral("\"/>\n");
        pathStart = end + 1;
        pathElements = 0;
    };
    QString& text = input.text;
    text.reserve(size + 64);
    while (text.size() < size) {
        const int length = 1 + int(random() % 100);
        if (pathElements + 1 + 3 * length >= QtSvgElementLimit)
            closePath(text.size());
        for (int i = 0; i <= length && text.size() < size; ++i) {
            Segment segment;
            segment.command = i == 0 ? 'M' : "LQC"[random() % 3];
            const int numbers = 2 * pointCount(segment.command);
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += QLatin1Char(segment.command);
            for (int n = 0; n < numbers; ++n) {
                segment.values[n] = coordinate();
                if (n > 0)
                    text += QLatin1Char(n % 2 ? ',' : ' ');
                text += QString::number(segment.values[n], 'f', 2);
            }
            input.numberCount += numbers;
            input.segments.push_back(segment);
            pathElements += segment.command == 'M' || segment.command == 'L' ? 1 : 3;
        }
    }
    closePath(text.size());
    document += QStringLiteral("</svg>\n");
    input.latin1 = text.toLatin1();
    input.svgDocument = document.toUtf8();
    input.path = buildPath(input.segments);
    return input;
}

// ---------------------------------------------------------------------------
// The literal forms, the reader and writer written as the Qt calls that
// describe them, are in literalpath.h.

// ---------------------------------------------------------------------------
// The peers.

bool qtSvgLoad(const QByteArray& document)
{
    QSvgRenderer renderer;
    return renderer.load(document);
}

// svgpp's default policy hands over absolute coordinates only.
struct SvgppPath
{
    QPainterPath path;

    using Absolute = svgpp::tag::coordinate::absolute;
    void path_move_to(double x, double y, Absolute) { path.moveTo(x, y); }
    void path_line_to(double x, double y, Absolute) { path.lineTo(x, y); }
    void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                              Absolute)
    {
        path.cubicTo(x1, y1, x2, y2, x, y);
    }
    void path_quadratic_bezier_to(double x1, double y1, double x, double y, Absolute)
    {
        path.quadTo(x1, y1, x, y);
    }
    void path_elliptical_arc_to(double, double, double, bool, bool, double, double, Absolute) {}
    void path_close_subpath() { path.closeSubpath(); }
    void path_exit() {}
};

QPainterPath svgppRead(const QByteArray& data)
{
    SvgppPath context;
    svgpp::value_parser<svgpp::tag::type::path_data>::parse(
        svgpp::tag::attribute::d(), context,
        boost::make_iterator_range(data.constData(), data.constData() + data.size()),
        svgpp::tag::source::attribute());
    return context.path;
}

QByteArray svgGeneratorWrite(const QPainterPath& path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(2000, 2000));
    generator.setViewBox(QRect(-1000, -1000, 2000, 2000));
    QPainter painter(&generator);
    painter.drawPath(path);
    painter.end();
    return buffer.data();
}

// Every element's point with QString::number(v, 'f', 2), nothing else.
QString numberLoopWrite(const QPainterPath& path)
{
    QString text;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        text += QString::number(element.x, 'f', 2);
        text += QLatin1Char(',');
        text += QString::number(element.y, 'f', 2);
        text += QLatin1Char(' ');
    }
    return text;
}

// The same loop with std::to_chars, which rounds binary ties differently from
// Qt: a bound, not a replacement.
QString toCharsLoopWrite(const QPainterPath& path)
{
    std::string text;
    char buffer[64];
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        char* end =
            std::to_chars(buffer, buffer + sizeof buffer, element.x, std::chars_format::fixed, 2)
                .ptr;
        *end++ = ',';
        end =
            std::to_chars(end, buffer + sizeof buffer, element.y, std::chars_format::fixed, 2).ptr;
        *end++ = ' ';
        text.append(buffer, end);
    }
    return QString::fromLatin1(text.data(), int(text.size()));
}

// Every element's coordinates as std::to_chars's shortest round trip, one
// space between them: the least the conformant writer's numbers cost.
QString toCharsShortestWrite(const QPainterPath& path)
{
    std::string text;
    text.reserve(std::size_t(path.elementCount()) * 16);
    char buffer[64];
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        char* end = std::to_chars(buffer, buffer + sizeof buffer, element.x).ptr;
        *end++ = ' ';
        end = std::to_chars(end, buffer + sizeof buffer, element.y).ptr;
        *end++ = ' ';
        text.append(buffer, end);
    }
    return QString::fromLatin1(text.data(), int(text.size()));
}

// ---------------------------------------------------------------------------
// Inputs are made and checked once per size: every reader must give the
// path built from the numbers, and the library writer the literal writer's text.

// The writer's text holds two decimals, and a quadratic that its exact test
// misses comes back as a cubic with rounded control points.
bool sameToTwoDecimals(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element& p = a.elementAt(i);
        const QPainterPath::Element& q = b.elementAt(i);
        if (p.type != q.type || qAbs(p.x - q.x) > 0.01 || qAbs(p.y - q.y) > 0.01)
            return false;
    }
    return true;
}

struct CheckedInput
{
    PathInput input;
    std::string error;
};

const CheckedInput& input(int megabytes)
{
    static std::map<int, CheckedInput> inputs;
    auto found = inputs.find(megabytes);
    if (found != inputs.end())
        return found->second;
    CheckedInput& checked = inputs[megabytes];
    checked.input = generate(megabytes * 1000 * 1000);
    const PathInput& in = checked.input;
    const QString written = COMSvgQt::GetPath(in.path);
    checked.input.writtenSize = written.size();
    double sum = 0;
    if (COMSvgQt::GetPath(in.text) != in.path)
        checked.error = "GetPath(text) differs from the path built from the numbers";
    else if (literalPath(in.text) != in.path)
        checked.error = "the literal reader differs from the path built from the numbers";
    else if (!sameToTwoDecimals(COMSvgRead::readPathData(in.text), in.path))
        checked.error = "the conformant reader differs from the path built from the numbers";
    else if (svgppRead(in.latin1) != in.path)
        checked.error = "svgpp's path differs from the path built from the numbers";
    else if (!qtSvgLoad(in.svgDocument))
        checked.error = "QSvgRenderer cannot load the document";
    else if (fastFloatNumbers(in.latin1, &sum) != in.numberCount)
        checked.error = "fast_float did not find every number";
    else if (written != literalPathText(in.path))
        checked.error = "GetPath(path) differs from the literal writer";
    else if (!sameToTwoDecimals(COMSvgQt::GetPath(written), in.path))
        checked.error = "GetPath(path) does not read back";
    return checked;
}

// What one call allocates, in bytes per character of the path data, and for
// a reader that returns a path, as a multiple of that path's elements (the
// least it must allocate).
template <typename Read>
void countAllocation(benchmark::State& state, const PathInput& in, Read read,
                     bool returnsPath = true)
{
    const std::size_t bytes = CountingAllocator::bytesAllocatedBy(read);
    state.counters["alloc_per_char"] = double(bytes) / double(in.text.size());
    if (returnsPath)
        state.counters["alloc_per_path"] =
            double(bytes) / (double(in.path.elementCount()) * sizeof(QPainterPath::Element));
}

using Body = void (*)(benchmark::State&, const PathInput&);

// Readers count the path data text, writers the text the library writes for
// the same path, so that every figure of a group is in the same unit.
void registerSized(const std::string& name, bool writer, Body body)
{
    for (const int megabytes : {1, 10}) {
        benchmark::RegisterBenchmark(
            (name + "/" + std::to_string(megabytes) + "MB").c_str(),
            [=](benchmark::State& state) {
                const CheckedInput& checked = input(megabytes);
                if (!checked.error.empty()) {
                    state.SkipWithError(checked.error.c_str());
                    return;
                }
                body(state, checked.input);
                const int size = writer ? checked.input.writtenSize : checked.input.text.size();
                state.SetBytesProcessed(std::int64_t(state.iterations()) * size);
            })
            ->Unit(benchmark::kMillisecond);
    }
}

[[maybe_unused]] const bool Registered = [] {
    registerSized("PathRead/Library", false, [](benchmark::State& state, const PathInput& in) {
        countAllocation(state, in, [&] { benchmark::DoNotOptimize(COMSvgQt::GetPath(in.text)); });
        for (auto _ : state)
            benchmark::DoNotOptimize(COMSvgQt::GetPath(in.text));
    });
    // The conformant reader on the same text, which is SVG path data too.
    registerSized("PathRead/Conformant", false, [](benchmark::State& state, const PathInput& in) {
        countAllocation(state, in,
                        [&] { benchmark::DoNotOptimize(COMSvgRead::readPathData(in.text)); });
        for (auto _ : state)
            benchmark::DoNotOptimize(COMSvgRead::readPathData(in.text));
    });
    registerSized("PathRead/Literal", false, [](benchmark::State& state, const PathInput& in) {
        countAllocation(state, in, [&] { benchmark::DoNotOptimize(literalPath(in.text)); });
        for (auto _ : state)
            benchmark::DoNotOptimize(literalPath(in.text));
    });
    registerSized("PathRead/QtSvg", false, [](benchmark::State& state, const PathInput& in) {
        countAllocation(
            state, in, [&] { benchmark::DoNotOptimize(qtSvgLoad(in.svgDocument)); }, false);
        for (auto _ : state)
            benchmark::DoNotOptimize(qtSvgLoad(in.svgDocument));
    });
    registerSized("PathRead/svgpp", false, [](benchmark::State& state, const PathInput& in) {
        countAllocation(state, in, [&] { benchmark::DoNotOptimize(svgppRead(in.latin1)); });
        for (auto _ : state)
            benchmark::DoNotOptimize(svgppRead(in.latin1));
    });
    registerSized("PathRead/fast_float", false, [](benchmark::State& state, const PathInput& in) {
        double sum = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(fastFloatNumbers(in.latin1, &sum));
    });
    registerSized("PathRead/QPainterPath", false, [](benchmark::State& state, const PathInput& in) {
        countAllocation(state, in, [&] { benchmark::DoNotOptimize(buildPath(in.segments)); });
        for (auto _ : state)
            benchmark::DoNotOptimize(buildPath(in.segments));
    });
    registerSized("PathWrite/Library", true, [](benchmark::State& state, const PathInput& in) {
        for (auto _ : state)
            benchmark::DoNotOptimize(COMSvgQt::GetPath(in.path));
    });
    registerSized("PathWrite/Literal", true, [](benchmark::State& state, const PathInput& in) {
        for (auto _ : state)
            benchmark::DoNotOptimize(literalPathText(in.path));
    });
    registerSized("PathWrite/QSvgGenerator", true,
                  [](benchmark::State& state, const PathInput& in) {
                      for (auto _ : state)
                          benchmark::DoNotOptimize(svgGeneratorWrite(in.path));
                  });
    // The conformant writer of the same path, at its shortest round trip and
    // at the dialect's two decimals.
    registerSized("PathWrite/Conformant", true, [](benchmark::State& state, const PathInput& in) {
        for (auto _ : state)
            benchmark::DoNotOptimize(COMSvgWrite::writePathData(in.path));
    });
    registerSized("PathWrite/Conformant2dp", true,
                  [](benchmark::State& state, const PathInput& in) {
                      COMSvgWrite::WriteOptions options;
                      options.setDecimalPlaces(2);
                      for (auto _ : state)
                          benchmark::DoNotOptimize(COMSvgWrite::writePathData(in.path, options));
                  });
    registerSized("PathWrite/std::to_chars_shortest", true,
                  [](benchmark::State& state, const PathInput& in) {
                      for (auto _ : state)
                          benchmark::DoNotOptimize(toCharsShortestWrite(in.path));
                  });
    registerSized("PathWrite/QString::number", true,
                  [](benchmark::State& state, const PathInput& in) {
                      for (auto _ : state)
                          benchmark::DoNotOptimize(numberLoopWrite(in.path));
                  });
    registerSized("PathWrite/std::to_chars", true,
                  [](benchmark::State& state, const PathInput& in) {
                      for (auto _ : state)
                          benchmark::DoNotOptimize(toCharsLoopWrite(in.path));
                  });
    return true;
}();

} // namespace

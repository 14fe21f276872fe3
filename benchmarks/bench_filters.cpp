// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Filter primitives over a layer: their cost per pixel as the radius, the
// order or the region grows. feMorphology's windows and feGaussianBlur's
// boxes cost the same whatever their size; feConvolveMatrix grows with its
// order (capped at 16); a whole filtered document grows with its region.
#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgfilterprimitives_p.h>
#include <basic_tools_shared/svg/document/svgpainter.h>

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QImage sample(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 128, 255, 200));
    for (int i = 0; i < side; i += 32)
        painter.drawEllipse(QPointF(i, (i * 7) % side), 20, 12);
    return image;
}

// Dilation over 512 x 512 pixels, by radius.
void morphology(benchmark::State& state)
{
    const QImage source = sample(512);
    const int radius = int(state.range(0));
    for (auto _ : state) {
        QImage image = source.copy();
        COMSvgRead::Internal::morphology(&image, true, radius, radius);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);
}

// Convolution over 256 x 256 pixels, by order.
void convolve(benchmark::State& state)
{
    const QImage source = sample(256);
    const int order = int(state.range(0));
    QVector<double> values{double(order),
                           double(order),
                           double(order * order),
                           0,
                           double(order / 2),
                           double(order / 2),
                           0,
                           0};
    for (int i = 0; i < order * order; ++i)
        values << 1;
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QImage in = source.copy();
        COMSvgRead::Internal::convolve(&in, &out, values);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}

// A whole document: a rectangle under a drop shadow, a dilation and a
// blur, painted at a side of N pixels; items are the region's pixels.
void filteredDocument(benchmark::State& state)
{
    const int side = int(state.range(0));
    const QByteArray text =
        "<svg xmlns='http://www.w3.org/2000/svg' width='" + QByteArray::number(side) +
        "' height='" + QByteArray::number(side) +
        "' viewBox='0 0 100 100'><filter id='f' x='0' y='0' width='1' height='1'>"
        "<feMorphology operator='dilate' radius='3'/><feGaussianBlur stdDeviation='4'/>"
        "<feDropShadow dx='2' dy='3'/></filter><rect x='10' y='10' width='80' height='80' "
        "fill='#e0a000' filter='url(#f)'/></svg>";
    const COMSvgRead::Document document = COMSvgRead::Document::fromData(text);
    for (auto _ : state) {
        const QImage image = COMSvgRead::renderDocument(document);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * qint64(side * 0.8) * qint64(side * 0.8));
}

} // namespace

BENCHMARK(morphology)->Name("FilterMorphology/radius")->Arg(1)->Arg(16)->Arg(256);
BENCHMARK(convolve)->Name("FilterConvolve/order")->Arg(3)->Arg(5)->Arg(16);
BENCHMARK(filteredDocument)->Name("FilterDocument/side")->Arg(128)->Arg(512)->Arg(1024);

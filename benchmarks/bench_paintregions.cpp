// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The painter's pixel work per region: feTurbulence, the two lighting
// primitives and the non-separable blend modes (mix-blend-mode and feBlend),
// each over a square of 100², 1000² and 3000² device pixels. Items are the
// region's pixels, so a cost proportional to them shows as one rate.

#include <basic_tools_shared/svg/document/svgpainter.h>

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <string>

using namespace COMSvgRead;

namespace {

// The document paints `content` in a square of user units 0-100, scaled to
// the image's pixels.
QByteArray document(const QByteArray& content)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' "
           "viewBox='0 0 100 100'>" +
           content + "</svg>";
}

const char* const Filtered = "<rect width='100' height='100' filter='url(#f)'/>";

QByteArray filtered(const QByteArray& primitives)
{
    return document("<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='100' "
                    "height='100'>" +
                    primitives + "</filter>" + Filtered);
}

QByteArray content(const std::string& name)
{
    if (name == "Turbulence")
        return filtered("<feTurbulence baseFrequency='0.05' numOctaves='2' seed='3'/>");
    if (name == "DiffuseLighting")
        return filtered("<feDiffuseLighting in='SourceAlpha' surfaceScale='3'><fePointLight "
                        "x='30' y='30' z='40'/></feDiffuseLighting>");
    if (name == "SpecularLighting")
        return filtered("<feSpecularLighting in='SourceAlpha' specularExponent='12'><feSpotLight "
                        "x='10' y='10' z='60' pointsAtX='50' pointsAtY='50' "
                        "limitingConeAngle='40'/></feSpecularLighting>");
    if (name == "FeBlendHue")
        return filtered("<feFlood flood-color='#e0a020' flood-opacity='0.7'/><feBlend "
                        "in='SourceGraphic' mode='hue'/>");
    // mix-blend-mode: luminosity over a backdrop, the whole square.
    return document("<rect width='100' height='100' fill='#3080c0'/><rect width='100' "
                    "height='100' fill='#c04040' fill-opacity='0.8' "
                    "style='mix-blend-mode: luminosity'/>");
}

void paintRegion(benchmark::State& state, const std::string& name, int side)
{
    const Document loaded = Document::fromData(content(name));
    if (loaded.status() != Document::Status::Ok) {
        state.SkipWithError("the document did not load");
        return;
    }
    DocumentLimits limits;
    limits.setLimit(DocumentLimits::Limit::LayerPixels, qint64(16) * side * side);
    limits.setLimit(DocumentLimits::Limit::LayerPixelsInAll, qint64(16) * side * side);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const bool ok = paintDocument(loaded, &painter, QRectF(0, 0, side, side), limits);
        painter.end();
        if (!ok || qAlpha(image.pixel(side / 2, side / 2)) == 0) {
            state.SkipWithError("nothing was painted");
            return;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * qint64(side) * side);
}

const int Registered = [] {
    for (const char* name : {"Turbulence", "DiffuseLighting", "SpecularLighting",
                             "MixBlendLuminosity", "FeBlendHue"}) {
        for (const int side : {100, 1000, 3000}) {
            benchmark::RegisterBenchmark(
                (std::string("PaintRegion/") + name + "/" + std::to_string(side) + "px").c_str(),
                [name, side](benchmark::State& state) { paintRegion(state, name, side); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}();

} // namespace

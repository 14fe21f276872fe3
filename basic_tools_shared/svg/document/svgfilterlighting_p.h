// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: feDiffuseLighting and
// feSpecularLighting with their three lights.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERLIGHTING_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERLIGHTING_P_H

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

#include <array>

namespace COMSvgRead {
namespace Internal {

// A light, in the pixels of the image it lights (positions relative to the
// image's top left pixel, z in pixels too).
struct Light
{
    enum class Kind { None, Distant, Point, Spot };
    Kind kind = Kind::None;
    double azimuth = 0; // degrees, distant light
    double elevation = 0;
    std::array<double, 3> position{}; // point and spot lights
    std::array<double, 3> pointsAt{}; // spot light
    double spotExponent = 1;
    double limitingConeAngle = 180; // degrees; 180 when none is given
};

struct Lighting
{
    bool specular = false;
    double surfaceScale = 1;
    double constant = 1; // diffuseConstant or specularConstant
    double specularExponent = 1;
    // The distance between the pixels the surface normal is taken from, in
    // pixels (kernelUnitLength on the device; 1 when not given).
    QPointF step = QPointF(1, 1);
    QColor color = Qt::white; // in the image's colour space
    Light light;
};

// Lights the surface given by the alpha of `input` (premultiplied ARGB32)
// inside `area`, writing the lit colour into the same pixels of `result`
// (of the same size): opaque for diffuse light, and for specular light
// with the largest channel as alpha. `area`'s edges are the image's edges
// for the surface normals.
void paintLighting(QImage* result, const QImage& input, const QRect& area,
                   const Lighting& lighting);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERLIGHTING_P_H

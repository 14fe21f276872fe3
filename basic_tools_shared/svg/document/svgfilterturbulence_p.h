// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the noise of feTurbulence.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERTURBULENCE_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERTURBULENCE_P_H

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>

namespace COMSvgRead {
namespace Internal {

// What feTurbulence asks for, in the space the noise is evaluated in (the
// filter's user space, or the bounding box's for primitiveUnits
// objectBoundingBox).
struct TurbulenceParameters
{
    double baseFrequencyX = 0;
    double baseFrequencyY = 0;
    int octaves = 1;
    bool fractalNoise = false;
    bool stitchTiles = false;
    // The primitive subregion, which stitching fits the lattice to.
    QRectF tile;
};

// Octaves past this many are left out: each halves the one before, and
// together they add less than 255·2^-23 to a channel, far below one step.
// It bounds the work of a pixel, whatever numOctaves says.
constexpr int MaxTurbulenceOctaves = 24;

// The lattice of Filter Effects 1's reference noise (feTurbulence), made
// from a seed; read only once made, so one may serve many threads.
class TurbulenceLattice
{
public:
    // The seed as the attribute gives it: truncated towards zero first.
    explicit TurbulenceLattice(double seed);

    // The sum over the octaves for one channel (0 to 3 for red, green,
    // blue, alpha) at `point`: the reference's turbulence().
    double turbulence(int channel, QPointF point, const TurbulenceParameters& parameters) const;

private:
    struct Stitch
    {
        int width = 0;
        int height = 0;
        int wrapX = 0;
        int wrapY = 0;
    };
    double noise2(int channel, double x, double y, const Stitch* stitch) const;

    static constexpr int Size = 0x100;
    std::array<int, Size + Size + 2> m_selector{};
    std::array<std::array<std::array<double, 2>, Size + Size + 2>, 4> m_gradient{};
};

// Paints the noise into the premultiplied `image` within `area` (pixels of
// the image): the pixel at (x, y) is the noise at toNoise.map(origin +
// (x, y)), its top left corner taken to the noise's space. The channels
// are made in the image's colour space, then premultiplied.
void paintTurbulence(QImage* image, const QRect& area, const QPoint& origin,
                     const QTransform& toNoise, double seed,
                     const TurbulenceParameters& parameters);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGFILTERTURBULENCE_P_H

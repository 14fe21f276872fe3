// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgfilterturbulence_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace COMSvgRead::Internal;

// Filter Effects 1, feTurbulence: the reference code's generator, lattice
// and noise, kept to its arithmetic so that its images come out the same.

namespace {

// Paints gradient noise that is fully determined by a seed and the noise parameters. Building a
// lattice draws unit gradients for four channels and a shuffled index table from one random
// sequence. Painting maps each pixel of the clipped area into noise space and asks the lattice for
// four channel sums, each adding octaves of a single-octave noise function. The sums are then
// scaled to bytes and premultiplied by the alpha, which is noise as well.
constexpr std::int64_t RandM = 2147483647; // 2^31 - 1
constexpr std::int64_t RandA = 16807;      // 7^5, a primitive root of m
constexpr std::int64_t RandQ = 127773;     // m / a
constexpr std::int64_t RandR = 2836;       // m % a
// Added to coordinates so that truncation acts as floor for anything above -4096. Being a multiple
// of 256, it does not alter the masked cell: -0.25 becomes 4095.75, cell 4095, masked 255,
// fraction 0.75.
constexpr int PerlinN = 0x1000;
constexpr int BM = 0xff;

// Brings any seed into 1 to RandM - 1, the range the generator runs in: 0 becomes 1 and -5 becomes
// 6.
std::int64_t setupSeed(std::int64_t seed)
{
    if (seed <= 0)
        seed = -(seed % (RandM - 1)) + 1;
    if (seed > RandM - 1)
        seed = RandM - 1;
    return seed;
}

// Schrage's method: RandA * seed modulo RandM, worked out from quotient and remainder so that the
// intermediate values stay small. Seed 1 gives 16807, and that gives 282475249.
std::int64_t nextRandom(std::int64_t seed)
{
    std::int64_t result = RandA * (seed % RandQ) - RandR * (seed / RandQ);
    if (result <= 0)
        result += RandM;
    return result;
}

// The reference's (int) cast, truncating towards zero; the value is
// bounded first so that no input overflows it.
std::int64_t truncated(double t)
{
    constexpr double Bound = 4.0e18;
    // Clamping would let NaN through, and converting it to an integer is undefined.
    if (std::isnan(t))
        return 0;
    return std::int64_t(std::clamp(t, -Bound, Bound));
}

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a visible
// crease.
double sCurve(double t)
{
    return t * t * (3. - 2. * t);
}

double lerp(double t, double a, double b)
{
    return a + t * (b - a);
}

} // namespace

TurbulenceLattice::TurbulenceLattice(double seedValue)
{
    // The seed is truncated towards zero; one past the generator's range
    // comes back to it in setupSeed.
    std::int64_t seed = setupSeed(truncated(std::clamp(seedValue, -1e15, 1e15)));
    // Declared outside the loops because the shuffle starts from the value the last one leaves,
    // Size.
    int i = 0;
    for (int k = 0; k < 4; ++k) {
        for (i = 0; i < Size; ++i) {
            m_selector[size_t(i)] = i;
            std::array<double, 2>& g = m_gradient[size_t(k)][size_t(i)];
            for (int j = 0; j < 2; ++j) {
                seed = nextRandom(seed);
                // Maps the draw to -1 up to 255/256: a remainder of 100 gives (100 - 256) / 256,
                // about -0.61.
                g[size_t(j)] = double((seed % (Size + Size)) - Size) / Size;
            }
            const double s = std::sqrt(g[0] * g[0] + g[1] * g[1]);
            // Both numbers zero (the reference divides by zero there): the
            // gradient stays zero.
            if (s > 0) {
                g[0] /= s;
                g[1] /= s;
            }
        }
    }
    // Shuffles from entry 255 down to 1, continuing the sequence the gradients were drawn from.
    // Any change in the order or number of draws changes the image for a given seed.
    while (--i) {
        const int k = m_selector[size_t(i)];
        seed = nextRandom(seed);
        const int j = int(seed % Size);
        m_selector[size_t(i)] = m_selector[size_t(j)];
        m_selector[size_t(j)] = k;
    }
    // Repeating the start of the table lets noise2 add a masked row to a selector value without
    // masking again: the sum reaches at most 255 + 255 = 510.
    for (i = 0; i < Size + 2; ++i) {
        m_selector[size_t(Size + i)] = m_selector[size_t(i)];
        for (int k = 0; k < 4; ++k)
            m_gradient[size_t(k)][size_t(Size + i)] = m_gradient[size_t(k)][size_t(i)];
    }
}

double TurbulenceLattice::noise2(int channel, double x, double y, const Stitch* stitch) const
{
    double t = x + PerlinN;
    std::int64_t bx0 = truncated(t);
    std::int64_t bx1 = bx0 + 1;
    const double rx0 = t - double(truncated(t));
    const double rx1 = rx0 - 1.0;
    t = y + PerlinN;
    std::int64_t by0 = truncated(t);
    std::int64_t by1 = by0 + 1;
    const double ry0 = t - double(truncated(t));
    const double ry1 = ry0 - 1.0;
    // Cells at or past the tile's far edge go back by one tile, so both edges use the same
    // gradients. For a tile at 0 that is 8 cells wide, wrapX is 4104 and cell 4104 becomes 4096.
    if (stitch) {
        if (bx0 >= stitch->wrapX)
            bx0 -= stitch->width;
        if (bx1 >= stitch->wrapX)
            bx1 -= stitch->width;
        if (by0 >= stitch->wrapY)
            by0 -= stitch->height;
        if (by1 >= stitch->wrapY)
            by1 -= stitch->height;
    }
    const auto select = [this](std::int64_t at) { return m_selector[size_t(at)]; };
    const int i = select(bx0 & BM);
    const int j = select(bx1 & BM);
    const int b00 = select(i + (by0 & BM));
    const int b10 = select(j + (by0 & BM));
    const int b01 = select(i + (by1 & BM));
    const int b11 = select(j + (by1 & BM));
    const double sx = sCurve(rx0);
    const double sy = sCurve(ry0);
    const auto& gradient = m_gradient[size_t(channel)];
    const auto dot = [&gradient](int b, double rx, double ry) {
        return rx * gradient[size_t(b)][0] + ry * gradient[size_t(b)][1];
    };
    // Blends the four corner contributions along x, then along y. At a lattice point the near
    // offsets and both weights are 0, so the noise there is 0.
    const double a = lerp(sx, dot(b00, rx0, ry0), dot(b10, rx1, ry0));
    const double b = lerp(sx, dot(b01, rx0, ry1), dot(b11, rx1, ry1));
    return lerp(sy, a, b);
}

double TurbulenceLattice::turbulence(int channel, QPointF point,
                                     const TurbulenceParameters& parameters) const
{
    double frequencyX = parameters.baseFrequencyX;
    double frequencyY = parameters.baseFrequencyY;
    Stitch stitch;
    const Stitch* stitching = nullptr;
    if (parameters.stitchTiles) {
        // The frequencies are moved to the nearer of the two that fit a whole
        // number of lattice cells into the tile, so that its edges meet.
        const QRectF& tile = parameters.tile;
        // A low of 0 would make the reference's frequency / low infinite,
        // which never compares less: high is taken, as there.
        const auto fit = [](double frequency, double length) {
            if (frequency == 0.0 || !(length > 0))
                return frequency;
            // Closeness is judged by ratio: for length 100 and frequency 0.034 the candidates are
            // 0.03 and 0.04, and 1.13 against 1.18 picks 0.03, three whole cells.
            const double low = std::floor(length * frequency) / length;
            const double high = std::ceil(length * frequency) / length;
            return low > 0 && frequency / low < high / frequency ? low : high;
        };
        frequencyX = fit(frequencyX, tile.width());
        frequencyY = fit(frequencyY, tile.height());
        stitch.width = int(truncated(tile.width() * frequencyX + 0.5));
        stitch.wrapX = int(truncated(tile.x() * frequencyX + PerlinN + stitch.width));
        stitch.height = int(truncated(tile.height() * frequencyY + 0.5));
        stitch.wrapY = int(truncated(tile.y() * frequencyY + PerlinN + stitch.height));
        stitching = &stitch;
    }
    double sum = 0;
    double x = point.x() * frequencyX;
    double y = point.y() * frequencyY;
    double ratio = 1;
    std::int64_t width = stitch.width;
    std::int64_t height = stitch.height;
    std::int64_t wrapX = stitch.wrapX;
    std::int64_t wrapY = stitch.wrapY;
    // With zero or negative octaves the loop does not run and the sum is 0.
    const int octaves = std::min(parameters.octaves, MaxTurbulenceOctaves);
    for (int octave = 0; octave < octaves; ++octave) {
        const double n = noise2(channel, x, y, stitching);
        sum += (parameters.fractalNoise ? n : std::abs(n)) / ratio;
        x *= 2;
        y *= 2;
        ratio *= 2;
        // The tile spans twice as many cells in the next octave, so the wrap limits must follow
        // the doubled coordinates: a limit of 4099, three cells, becomes 2 * 4099 - 4096 = 4102,
        // six cells.
        if (stitching) {
            // Subtracting PerlinN before the doubling and adding it after
            // is subtracting it once.
            width *= 2;
            wrapX = 2 * wrapX - PerlinN;
            height *= 2;
            wrapY = 2 * wrapY - PerlinN;
            const auto bounded = [](std::int64_t v) {
                return int(std::clamp<std::int64_t>(v, -(1ll << 30), 1ll << 30));
            };
            stitch = {bounded(width), bounded(height), bounded(wrapX), bounded(wrapY)};
        }
    }
    return sum;
}

void COMSvgRead::Internal::paintTurbulence(QImage* image, const QRect& area, const QPoint& origin,
                                           const QTransform& toNoise, double seed,
                                           const TurbulenceParameters& parameters)
{
    // Built once for the whole area, since setting up the tables costs far more than reading them.
    const TurbulenceLattice lattice(seed);
    const QRect inside = area & image->rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QPointF point = toNoise.map(QPointF(origin.x() + x, origin.y() + y));
            std::array<int, 4> channel{};
            for (int c = 0; c < 4; ++c) {
                const double sum = lattice.turbulence(c, point, parameters);
                // Fractal noise is signed, so it is centred: a sum of 0 gives 127.5 and rounds to
                // 128. The other kind sums absolute values and starts from 0.
                const double value = parameters.fractalNoise ? (sum * 255 + 255) / 2 : sum * 255;
                channel[size_t(c)] =
                    std::isnan(value) ? 0 : int(std::lround(std::clamp(value, 0.0, 255.0)));
            }
            const int a = channel[3];
            const auto premultiplied = [a](int v) { return (v * a + 127) / 255; };
            line[x] = qRgba(premultiplied(channel[0]), premultiplied(channel[1]),
                            premultiplied(channel[2]), a);
        }
    }
}

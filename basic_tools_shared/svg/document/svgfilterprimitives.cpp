// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgfilterprimitives_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;

namespace {

// Runs filter effects straight on 32-bit premultiplied pixels. Component transfer and convolution
// read their settings from a flat vector of doubles, while the other effects take plain arguments.
// Component transfer, morphology, displacement and tinting overwrite an image they are given;
// convolution and tiling fill a separate output of the caller's. Channel arithmetic leaves
// premultiplied form where an effect is defined on straight colour and returns to it before the
// result is stored. Convolution with preserved alpha leaves its input unpremultiplied, so that
// buffer cannot be used as a premultiplied image afterwards.
double unpremultiplied(int c, int a)
{
    return a > 0 ? std::min(1.0, c / double(a)) : 0;
}

// Clamps before rounding, so results outside [0, 1] saturate instead of wrapping when they are
// stored in a channel. Halves round up: 0.5 gives 127.5 and so 128.
int byte(double v)
{
    return int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// One transfer function as a table over the 256 channel values (Filter
// Effects 1, 9.7 feComponentTransfer); `at` points to its type.
std::array<uchar, 256> transferTable(const QVector<double>& values, int* at)
{
    std::array<uchar, 256> table{};
    // Reading past the end yields 0 here, which means type 0 with no values. An empty vector
    // therefore leaves the channel unchanged.
    const int type = int(values.value(*at, 0));
    const int count = int(values.value(*at + 1, 0));
    // The layout is type, count, then count numbers. Moving `at` by 2 + count leaves it on the
    // next function's type: {1, 2, 0, 1} moves it by 4.
    const double* v = values.constData() + *at + 2;
    *at += 2 + count;
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        double out = c;
        switch (type) {
        case 1: // table: linear between n values spread evenly over [0, 1]
            if (count == 1) {
                out = v[0];
            } else if (count > 1) {
                // At c = 1 the floor is count - 1, and v[k + 1] would lie past the end. With three
                // values, k is held at 1 and the fraction becomes 1, which gives v[2] exactly.
                const int k = std::min(count - 2, int(std::floor(c * (count - 1))));
                out = v[k] + (c * (count - 1) - k) * (v[k + 1] - v[k]);
            }
            break;
        case 2: // discrete: steps of n equal widths
            // Full intensity would index v[count], so it falls back to the last step. With two
            // values, inputs 0 to 127 take v[0] and 128 to 255 take v[1]; with no values the
            // channel stays as it was.
            if (count > 0)
                out = v[std::min(count - 1, int(std::floor(c * count)))];
            break;
        // Reads v[0] and v[1] whatever count says, so the caller has to supply both; gamma needs
        // three values in the same way.
        case 3: // linear: slope, intercept
            out = v[0] * c + v[1];
            break;
        case 4: // gamma: amplitude, exponent, offset
            out = v[0] * std::pow(c, v[1]) + v[2];
            break;
        default:
            break;
        }
        table[size_t(i)] = uchar(byte(out));
    }
    return table;
}

// Van Herk / Gil-Werman: the extreme of each window of 2r + 1 from a prefix
// run and a suffix run within blocks of that length, three comparisons a
// value whatever r is. `line` holds `count` steps `stride` bytes apart, each
// of `lanes` bytes side by side that are done at once (a pixel's channels,
// or a strip of columns); values outside are 0.
void extremeLine(uchar* line, int count, int stride, int lanes, int radius, bool dilate,
                 std::vector<uchar>* prefix, std::vector<uchar>* suffix)
{
    const int size = 2 * radius + 1;
    // The padded line: `radius` zeros each side, filled to whole blocks.
    const int padded = ((count + 2 * radius + size - 1) / size) * size;
    // The caller keeps both buffers between lines, which saves allocating them for each one. Old
    // contents do no harm, because the block loop writes every entry before the output loop reads
    // it.
    prefix->resize(size_t(padded) * size_t(lanes));
    suffix->resize(prefix->size());
    uchar* pre = prefix->data();
    uchar* suf = suffix->data();
    // Stands in for a step outside the line, so `lanes` must not exceed 256; the callers pass 4
    // and at most 64.
    static const uchar Zeros[256] = {};
    const auto value = [&](int i) {
        const int at = i - radius;
        return at >= 0 && at < count ? line + ptrdiff_t(at) * stride : Zeros;
    };
    const auto pick = [dilate](uchar* out, const uchar* a, const uchar* b, int n) {
        if (dilate) {
            for (int k = 0; k < n; ++k)
                out[k] = std::max(a[k], b[k]);
        } else {
            for (int k = 0; k < n; ++k)
                out[k] = std::min(a[k], b[k]);
        }
    };
    // Both runs are finished for the whole line before any output is written, which is what allows
    // the result to go back into `line`. For 5 2 7 1 3 with radius 1 the blocks are 0 5 2, 7 1 3
    // and 0 0 0; dilating output 1 takes the suffix maximum 5 of the first block and the prefix 7
    // of the second, giving 7.
    for (int block = 0; block < padded; block += size) {
        std::copy_n(value(block), lanes, pre + ptrdiff_t(block) * lanes);
        for (int i = block + 1; i < block + size; ++i)
            pick(pre + ptrdiff_t(i) * lanes, pre + ptrdiff_t(i - 1) * lanes, value(i), lanes);
        const int last = block + size - 1;
        std::copy_n(value(last), lanes, suf + ptrdiff_t(last) * lanes);
        for (int i = last - 1; i >= block; --i)
            pick(suf + ptrdiff_t(i) * lanes, suf + ptrdiff_t(i + 1) * lanes, value(i), lanes);
    }
    // Output i covers padded [i, i + size - 1]: a suffix of one block and a
    // prefix of the next.
    for (int i = 0; i < count; ++i)
        pick(line + ptrdiff_t(i) * stride, suf + ptrdiff_t(i) * lanes,
             pre + ptrdiff_t(i + size - 1) * lanes, lanes);
}

} // namespace

void COMSvgRead::Internal::componentTransfer(QImage* image, const QVector<double>& values)
{
    std::array<std::array<uchar, 256>, 4> tables;
    // Carried through the four calls, so the functions must lie in `values` in the order red,
    // green, blue, alpha.
    int at = 0;
    for (auto& table : tables)
        table = transferTable(values, &at);
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Undoes the premultiplication with rounding: colour 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. The bound covers a colour larger than its alpha, and alpha 0 counts
            // as black.
            const auto straight = [a](int c) {
                return a > 0 ? std::min(255, (c * 255 + a / 2) / a) : 0;
            };
            // The table is indexed with the old alpha, while the colours are multiplied by the new
            // one, which keeps them no larger than it. A transparent pixel can become visible here
            // if the alpha table maps 0 to something higher.
            const int na = tables[3][size_t(a)];
            const auto premultiply = [na](int c) { return (c * na + 127) / 255; };
            line[x] = qRgba(premultiply(tables[0][size_t(straight(qRed(p)))]),
                            premultiply(tables[1][size_t(straight(qGreen(p)))]),
                            premultiply(tables[2][size_t(straight(qBlue(p)))]), na);
        }
    }
}

// The extreme over a rectangle is the extreme over columns of the extremes over rows, so two
// one-dimensional passes suffice, the second working on the first one's result. A radius of 0 or
// less skips its pass.
void COMSvgRead::Internal::morphology(QImage* image, bool dilate, int radiusX, int radiusY)
{
    const int width = image->width();
    const int height = image->height();
    // A window wider than the buffer sees the zeros beyond it everywhere.
    radiusX = std::min(radiusX, width);
    radiusY = std::min(radiusY, height);
    std::vector<uchar> prefix;
    std::vector<uchar> suffix;
    const int stride = int(image->bytesPerLine());
    if (radiusX > 0) {
        for (int y = 0; y < height; ++y)
            extremeLine(image->scanLine(y), width, 4, 4, radiusX, dilate, &prefix, &suffix);
    }
    // Columns in strips of a cache line, each strip one pass down the rows.
    constexpr int Strip = 64;
    // Lanes here are bytes, not pixels, and the last strip is cut to what remains: 20 pixels are
    // 80 bytes, done as 64 and 16. Neighbouring columns share the same row steps, so a strip needs
    // no transposing.
    if (radiusY > 0) {
        uchar* bits = image->bits();
        for (int x = 0; x < 4 * width; x += Strip)
            extremeLine(bits + x, height, stride, std::min(Strip, 4 * width - x), radiusY, dilate,
                        &prefix, &suffix);
    }
}

void COMSvgRead::Internal::convolve(QImage* in, QImage* out, const QVector<double>& values)
{
    const int orderX = int(values[0]);
    const int orderY = int(values[1]);
    const double divisor = values[2];
    const double bias = values[3];
    const int targetX = int(values[4]);
    const int targetY = int(values[5]);
    // 2 leaves pixels outside the image transparent, 1 wraps around to the opposite edge, and
    // other values repeat the nearest edge pixel.
    const int edgeMode = int(values[6]);
    const bool preserveAlpha = values[7] != 0;
    const double* kernel = values.constData() + 8;
    const int width = in->width();
    const int height = in->height();
    // An empty image has no edge pixel to clamp to, and wrapping would take a remainder by 0.
    if (width == 0 || height == 0)
        return;
    // With preserveAlpha the colour is convolved unpremultiplied: the input
    // is turned so in place.
    if (preserveAlpha) {
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(in->scanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb p = line[x];
                const int a = qAlpha(p);
                const auto straight = [a](int c) {
                    return a > 0 ? std::min(255, (c * 255 + a / 2) / a) : 0;
                };
                line[x] = qRgba(straight(qRed(p)), straight(qGreen(p)), straight(qBlue(p)), a);
            }
        }
    }
    // The remainder of a negative number is negative or 0 in C++, hence the second step: -1 with n
    // = 5 gives -1 + 5 = 4.
    const auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    const auto pixel = [in](int x, int y) {
        return reinterpret_cast<const QRgb*>(in->constScanLine(y))[x];
    };
    // The kernel turned by 180 degrees (Filter Effects 1, 9.9), as floats.
    std::vector<float> turned(size_t(orderX) * size_t(orderY));
    for (int i = 0; i < orderY; ++i) {
        for (int j = 0; j < orderX; ++j)
            turned[size_t(i * orderX + j)] =
                float(kernel[(orderY - 1 - i) * orderX + (orderX - 1 - j)]);
    }
    std::vector<const QRgb*> rows(static_cast<size_t>(orderY));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
        // The source rows under the kernel, null where edgeMode none leaves
        // transparent black.
        bool inside = true;
        for (int i = 0; i < orderY; ++i) {
            // Puts the target cell over the current pixel: with order 3 and target 1 the rows are
            // y - 1 to y + 1.
            int sy = y - targetY + i;
            if (sy < 0 || sy >= height) {
                inside = false;
                if (edgeMode == 2) {
                    rows[size_t(i)] = nullptr;
                    continue;
                }
                sy = edgeMode == 1 ? wrap(sy, height) : std::clamp(sy, 0, height - 1);
            }
            rows[size_t(i)] = reinterpret_cast<const QRgb*>(in->constScanLine(sy));
        }
        for (int x = 0; x < width; ++x) {
            std::array<float, 4> sums{};
            // Where the whole kernel lies within the image, the per-column edge test can be
            // skipped. For order 3, target 1 and width 10 that holds for x from 1 to 8, provided
            // the rows are inside too.
            const bool fast = inside && x - targetX >= 0 && x - targetX + orderX <= width;
            for (int i = 0; i < orderY; ++i) {
                const QRgb* row = rows[size_t(i)];
                if (!row)
                    continue;
                const float* k = turned.data() + ptrdiff_t(i) * orderX;
                if (fast) {
                    const QRgb* s = row + (x - targetX);
                    for (int j = 0; j < orderX; ++j) {
                        sums[0] += k[j] * float(qRed(s[j]));
                        sums[1] += k[j] * float(qGreen(s[j]));
                        sums[2] += k[j] * float(qBlue(s[j]));
                        sums[3] += k[j] * float(qAlpha(s[j]));
                    }
                    continue;
                }
                for (int j = 0; j < orderX; ++j) {
                    int sx = x - targetX + j;
                    if (sx < 0 || sx >= width) {
                        if (edgeMode == 2)
                            continue;
                        sx = edgeMode == 1 ? wrap(sx, width) : std::clamp(sx, 0, width - 1);
                    }
                    const QRgb p = row[sx];
                    sums[0] += k[j] * float(qRed(p));
                    sums[1] += k[j] * float(qGreen(p));
                    sums[2] += k[j] * float(qBlue(p));
                    sums[3] += k[j] * float(qAlpha(p));
                }
            }
            // Dividing by 255 along with the divisor brings the sums to the 0 to 1 scale that the
            // bias is given in.
            std::array<double, 4> sum{sums[0], sums[1], sums[2], sums[3]};
            for (double& v : sum)
                v /= 255 * divisor;
            if (preserveAlpha) {
                const int a = qAlpha(pixel(x, y));
                const auto channel = [&](size_t c) {
                    return (byte(sum[c] + bias) * a + 127) / 255;
                };
                line[x] = qRgba(channel(0), channel(1), channel(2), a);
            } else {
                // The bias is added to the unpremultiplied colour: times the
                // alpha here.
                const double a = std::clamp(sum[3] + bias, 0.0, 1.0);
                // Colour is held to at most alpha so that the pixel stays validly premultiplied.
                // With alpha 0.5, bias 0.2 and a sum of 0.45, 0.55 is cut to 0.5.
                const auto channel = [&](size_t c) {
                    return byte(std::clamp(sum[c] + bias * a, 0.0, a));
                };
                line[x] = qRgba(channel(0), channel(1), channel(2), byte(a));
            }
        }
    }
}

void COMSvgRead::Internal::tile(const QImage& in, const QRect& tile, QImage* out)
{
    // Clipping keeps the reads inside `in`, and the clipped size is the period of the repeat. If
    // nothing is left, `out` stays untouched.
    const QRect source = tile & in.rect();
    if (source.isEmpty())
        return;
    const int w = source.width();
    const int h = source.height();
    const auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    for (int y = 0; y < out->height(); ++y) {
        // Wrapping is measured from the tile's own origin, which puts one copy at its original
        // place. For a tile at row 10 with height 4, output row 8 reads row 10 + 2 = 12.
        const auto* from =
            reinterpret_cast<const QRgb*>(in.constScanLine(source.y() + wrap(y - source.y(), h)));
        auto* line = reinterpret_cast<QRgb*>(out->scanLine(y));
        for (int x = 0; x < out->width(); ++x)
            line[x] = from[source.x() + wrap(x - source.x(), w)];
    }
}

void COMSvgRead::Internal::displace(const QImage& in, QImage* map, double scaleX, double scaleY,
                                    int xChannel, int yChannel)
{
    const int width = in.width();
    const int height = in.height();
    const auto channel = [](QRgb p, int which) {
        const int a = qAlpha(p);
        switch (which) {
        case 0:
            return unpremultiplied(qRed(p), a);
        case 1:
            return unpremultiplied(qGreen(p), a);
        case 2:
            return unpremultiplied(qBlue(p), a);
        default:
            return a / 255.0;
        }
    };
    const auto at = [&](int x, int y) {
        return x >= 0 && x < width && y >= 0 && y < height
                   ? reinterpret_cast<const QRgb*>(in.constScanLine(y))[x]
                   : 0u;
    };
    const auto sample = [&](double sx, double sy) {
        // Written as a negated test so that NaN fails it too; the bound also keeps the int
        // conversions below from overflowing.
        if (!(std::abs(sx) < 1e6 && std::abs(sy) < 1e6))
            return 0u;
        // Floor rather than truncation, so that positions left of the image blend properly: -0.25
        // gives x0 = -1 and fx = 0.75, and pixel 0 gets three quarters of the weight.
        const int x0 = int(std::floor(sx));
        const int y0 = int(std::floor(sy));
        const double fx = sx - x0;
        const double fy = sy - y0;
        const QRgb p[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
        const double w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        double r = 0, g = 0, b = 0, a = 0;
        for (int i = 0; i < 4; ++i) {
            r += w[i] * qRed(p[i]);
            g += w[i] * qGreen(p[i]);
            b += w[i] * qBlue(p[i]);
            a += w[i] * qAlpha(p[i]);
        }
        return qRgba(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)),
                     int(std::lround(a)));
    };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(map->scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Taken before the pixel is overwritten; no other pixel needs this map value, so `map`
            // can receive the result. A transparent map pixel has colour 0 and still moves the
            // sample, by -10 pixels at scale 20.
            const QRgb m = line[x];
            // Filter Effects 1, 9.11: P'(x, y) = P(x + scale·(XC(x, y) − .5),
            // y + scale·(YC(x, y) − .5)), interpolated between the four
            // nearest pixels.
            const double sx = x + scaleX * (channel(m, xChannel) - 0.5);
            const double sy = y + scaleY * (channel(m, yChannel) - 0.5);
            line[x] = sample(sx, sy);
        }
    }
}

void COMSvgRead::Internal::tint(QImage* image, const QColor& color)
{
    // Premultiplied once, so that scaling all four channels by a pixel's alpha keeps them
    // consistent. The pixel's own colour is discarded: colour alpha 128 over pixel alpha 128 gives
    // 64.
    const QRgb c = qPremultiply(color.rgba());
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            const int a = qAlpha(line[x]);
            const auto times = [a](int v) { return (v * a + 127) / 255; };
            line[x] = qRgba(times(qRed(c)), times(qGreen(c)), times(qBlue(c)), times(qAlpha(c)));
        }
    }
}

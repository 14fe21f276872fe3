// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgwritepng_p.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// CRC-32 of ISO 3309 (PNG 1.2, 3.4), a byte at a time.
const std::array<std::uint32_t, 256>& crcTable()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void appendBigEndian(QByteArray* out, std::uint32_t v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out->append(bytes, 4);
}

// A chunk: length, type, data, and the CRC over type and data.
void appendChunk(QByteArray* out, const char* type, const char* data, int size)
{
    appendBigEndian(out, std::uint32_t(size));
    const int start = out->size();
    out->append(type, 4);
    out->append(data, size);
    const auto& table = crcTable();
    std::uint32_t c = 0xffffffffu;
    const auto* p = reinterpret_cast<const unsigned char*>(out->constData()) + start;
    for (int i = 0; i < size + 4; ++i)
        c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    appendBigEndian(out, c ^ 0xffffffffu);
}

// The sum of the residuals read as signed bytes, libpng's heuristic for
// the filter that compresses best.
std::uint64_t residualSum(const unsigned char* row, int size)
{
    std::uint64_t sum = 0;
    for (int i = 0; i < size; ++i)
        sum += std::uint64_t(std::abs(int(static_cast<signed char>(row[i]))));
    return sum;
}

} // namespace

QByteArray COMSvgWrite::Internal::encodePng(const QImage& image, int level)
{
    if (image.isNull())
        return QByteArray();
    try {
        const bool alpha = image.hasAlphaChannel();
        // One conversion, which also undoes premultiplication: PNG keeps
        // straight alpha (PNG 1.2, 2.4).
        const QImage pixels =
            image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        if (pixels.isNull())
            return QByteArray();
        const int width = pixels.width();
        const int height = pixels.height();
        const int channels = alpha ? 4 : 3;
        // QByteArray and qCompress() count in int: a larger image is not
        // written (1 GiB of rows, some 16384 x 16384 RGBA pixels).
        if ((qint64(width) * channels + 1) * height > (qint64(1) << 30))
            return QByteArray();
        const int rowSize = width * channels;
        QByteArray filtered;
        filtered.resize((rowSize + 1) * height);
        QByteArray sub(rowSize, Qt::Uninitialized);
        QByteArray up(rowSize, Qt::Uninitialized);
        auto* out = reinterpret_cast<unsigned char*>(filtered.data());
        auto* s = reinterpret_cast<unsigned char*>(sub.data());
        auto* u = reinterpret_cast<unsigned char*>(up.data());
        const unsigned char* previous = nullptr;
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = pixels.constScanLine(y);
            for (int i = 0; i < channels; ++i)
                s[i] = row[i];
            for (int i = channels; i < rowSize; ++i)
                s[i] = static_cast<unsigned char>(row[i] - row[i - channels]);
            std::uint64_t best = residualSum(row, rowSize);
            const unsigned char* chosen = row;
            unsigned char type = 0;
            const std::uint64_t subSum = residualSum(s, rowSize);
            if (subSum < best) {
                best = subSum;
                chosen = s;
                type = 1;
            }
            if (previous) {
                for (int i = 0; i < rowSize; ++i)
                    u[i] = static_cast<unsigned char>(row[i] - previous[i]);
                if (residualSum(u, rowSize) < best) {
                    chosen = u;
                    type = 2;
                }
            }
            *out++ = type;
            std::memcpy(out, chosen, std::size_t(rowSize));
            out += rowSize;
            previous = row;
        }
        // qCompress() gives a zlib stream (RFC 1950), as IDAT holds it,
        // after four bytes of the uncompressed length.
        const QByteArray deflated = qCompress(filtered, qBound(1, level, 9));
        if (deflated.size() <= 4)
            return QByteArray();
        QByteArray png;
        png.reserve(deflated.size() + 64);
        png.append("\x89PNG\r\n\x1a\n", 8);
        QByteArray header;
        appendBigEndian(&header, std::uint32_t(width));
        appendBigEndian(&header, std::uint32_t(height));
        // 8 bits a channel, colour type 6 (RGBA) or 2 (RGB), deflate, the
        // adaptive filters, no interlace.
        const char rest[5] = {8, char(alpha ? 6 : 2), 0, 0, 0};
        header.append(rest, 5);
        appendChunk(&png, "IHDR", header.constData(), header.size());
        appendChunk(&png, "IDAT", deflated.constData() + 4, deflated.size() - 4);
        appendChunk(&png, "IEND", nullptr, 0);
        return png;
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
}

QRect COMSvgWrite::Internal::paintedRect(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.rect();
    const QImage pixels = image.format() == QImage::Format_ARGB32 ||
                                  image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        int x = 0;
        while (x < width && qAlpha(line[x]) == 0)
            ++x;
        if (x == width)
            continue;
        int last = width - 1;
        while (qAlpha(line[last]) == 0)
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        if (top > y)
            top = y;
        bottom = y;
    }
    if (right < 0)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1) & image.rect();
}

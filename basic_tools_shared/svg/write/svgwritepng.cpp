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
#include <limits>
#include <new>
#include <vector>
#include <zlib.h>

namespace {

void appendBigEndian(QByteArray* out, std::uint32_t v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out->append(bytes, 4);
}

// A chunk's CRC-32 of ISO 3309 (PNG 1.2, 3.4) over its type and data, which
// end the array.
void appendCrc(QByteArray* out, int start)
{
    const auto* p = reinterpret_cast<const Bytef*>(out->constData()) + start;
    appendBigEndian(out, std::uint32_t(crc32(crc32(0, nullptr, 0), p, uInt(out->size() - start))));
}

// A chunk: length, type, data, and the CRC over type and data.
void appendChunk(QByteArray* out, const char* type, const char* data, int size)
{
    appendBigEndian(out, std::uint32_t(size));
    const int start = out->size();
    out->append(type, 4);
    out->append(data, size);
    appendCrc(out, start);
}

// A residual read as a signed byte, whose magnitudes libpng sums over a row
// for its heuristic of the filter that compresses best.
inline std::uint32_t residual(std::uint8_t v)
{
    return std::uint32_t(std::abs(int(static_cast<std::int8_t>(v))));
}

// A thread's deflate stream and row buffers, kept from one image to the next:
// a stream holds some 256 KiB of state, and setting it up and touching fresh
// pages for every small image of a drawing cost more than compressing it did.
struct Encoder
{
    z_stream stream{};
    int level = 0;                       // the stream's level; 0 before it is set up
    std::vector<unsigned char> rows;     // two converted rows: this one and the one above
    std::vector<unsigned char> filtered; // the filter type and the filtered row

    Encoder() = default;
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder()
    {
        if (level != 0)
            deflateEnd(&stream);
    }

    bool start(int wanted)
    {
        if (level == wanted)
            return deflateReset(&stream) == Z_OK;
        if (level != 0)
            deflateEnd(&stream);
        level = 0;
        stream = z_stream{};
        if (deflateInit(&stream, wanted) != Z_OK)
            return false;
        level = wanted;
        return true;
    }
};

} // namespace

QByteArray COMSvgWrite::Internal::encodePng(const QImage& image, int level)
{
    if (image.isNull())
        return QByteArray();
    try {
        const bool alpha = image.hasAlphaChannel();
        const QImage::Format format = alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
        const int width = image.width();
        const int height = image.height();
        const int channels = alpha ? 4 : 3;
        // QByteArray counts in int: a larger image is not written (1 GiB of
        // rows, some 16384 x 16384 RGBA pixels).
        if ((qint64(width) * channels + 1) * height > (qint64(1) << 30))
            return QByteArray();
        const int rowSize = width * channels;
        thread_local Encoder encoder;
        if (!encoder.start(qBound(1, level, 9)))
            return QByteArray();
        z_stream& stream = encoder.stream;
        encoder.rows.resize(std::size_t(rowSize) * 2);
        encoder.filtered.resize(std::size_t(rowSize) + 1);

        QByteArray png;
        const uLong bound = deflateBound(&stream, uLong(rowSize + 1) * uLong(height));
        if (bound > uLong(std::numeric_limits<int>::max() - 128))
            return QByteArray();
        png.reserve(int(bound) + 64);
        png.append("\x89PNG\r\n\x1a\n", 8);
        QByteArray header;
        appendBigEndian(&header, std::uint32_t(width));
        appendBigEndian(&header, std::uint32_t(height));
        // 8 bits a channel, colour type 6 (RGBA) or 2 (RGB), deflate, the
        // adaptive filters, no interlace.
        const char rest[5] = {8, char(alpha ? 6 : 2), 0, 0, 0};
        header.append(rest, 5);
        appendChunk(&png, "IHDR", header.constData(), header.size());
        // IDAT holds the zlib stream (RFC 1950), deflated straight into it.
        const int lengthAt = png.size();
        appendBigEndian(&png, 0);
        const int idatAt = png.size();
        png.append("IDAT", 4);
        const int dataAt = png.size();
        png.resize(dataAt + int(bound));
        stream.next_out = reinterpret_cast<Bytef*>(png.data()) + dataAt;
        stream.avail_out = uInt(bound);

        unsigned char* out = encoder.filtered.data();
        // Indexed images are converted at once (their colours are a table);
        // the others a row at a time, into a buffer that is kept.
        QImage whole;
        if (image.format() != format && !image.colorTable().isEmpty()) {
            whole = image.convertToFormat(format);
            if (whole.isNull())
                return QByteArray();
        }
        const unsigned char* previous = nullptr;
        for (int y = 0; y < height; ++y) {
            // Row by row, the conversion also undoes premultiplication: PNG
            // keeps straight alpha (PNG 1.2, 2.4).
            unsigned char* row = encoder.rows.data() + std::size_t(y % 2) * std::size_t(rowSize);
            if (image.format() == format) {
                std::memcpy(row, image.constScanLine(y), std::size_t(rowSize));
            } else if (!whole.isNull()) {
                std::memcpy(row, whole.constScanLine(y), std::size_t(rowSize));
            } else {
                const QImage line(image.constScanLine(y), width, 1, image.bytesPerLine(),
                                  image.format());
                const QImage converted = line.convertToFormat(format);
                if (converted.isNull())
                    return QByteArray();
                std::memcpy(row, converted.constScanLine(0), std::size_t(rowSize));
            }
            // The three sums in one pass, then the chosen filter only.
            std::uint64_t none = 0, sub = 0, up = 0;
            for (int i = 0; i < channels; ++i) {
                none += residual(row[i]);
                sub += residual(row[i]);
                up += residual(std::uint8_t(row[i] - (previous ? previous[i] : 0)));
            }
            for (int i = channels; i < rowSize; ++i) {
                none += residual(row[i]);
                sub += residual(std::uint8_t(row[i] - row[i - channels]));
                up += residual(std::uint8_t(row[i] - (previous ? previous[i] : 0)));
            }
            std::uint64_t best = none;
            unsigned char type = 0;
            if (sub < best) {
                best = sub;
                type = 1;
            }
            if (previous && up < best)
                type = 2;
            out[0] = type;
            if (type == 0) {
                std::memcpy(out + 1, row, std::size_t(rowSize));
            } else if (type == 1) {
                for (int i = 0; i < channels; ++i)
                    out[1 + i] = row[i];
                for (int i = channels; i < rowSize; ++i)
                    out[1 + i] = std::uint8_t(row[i] - row[i - channels]);
            } else {
                for (int i = 0; i < rowSize; ++i)
                    out[1 + i] = std::uint8_t(row[i] - previous[i]);
            }
            stream.next_in = out;
            stream.avail_in = uInt(rowSize + 1);
            const bool last = y + 1 == height;
            if (deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH) != (last ? Z_STREAM_END : Z_OK) ||
                stream.avail_in != 0)
                return QByteArray();
            previous = row;
        }
        png.resize(dataAt + int(stream.total_out));
        const std::uint32_t length = std::uint32_t(stream.total_out);
        const char lengthBytes[4] = {char(length >> 24), char(length >> 16), char(length >> 8),
                                     char(length)};
        std::memcpy(png.data() + lengthAt, lengthBytes, 4);
        appendCrc(&png, idatAt);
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

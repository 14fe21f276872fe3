// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The committed real files (data/icons, data/drawings) as the library's
// painter draws them, recorded once as QPictures, and their playback into the
// library's SVG paint device and into QSvgGenerator: the same QPainter calls
// for both writers. The loaded documents are kept too, for the library's
// painter to draw straight into each writer (cheaper than the playback).
#ifndef BASIC_TOOLS_SHARED_BENCHMARKS_PAINTEDSAMPLES_H
#define BASIC_TOOLS_SHARED_BENCHMARKS_PAINTEDSAMPLES_H

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgpainter.h>
#include <basic_tools_shared/svg/write/svgpaintdevice.h>

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPicture>
#include <QSvgGenerator>

#include <vector>

struct PaintedSample
{
    QString name;
    qint64 originalBytes = 0;
    QSizeF size;
    QPicture picture;
    COMSvgRead::Document document;
};

// How the drawing's QPainter calls reach a writer: the recorded picture
// played back, or the library's painter drawing the document directly.
enum class Drawing { Picture, Painter };

inline void drawSample(const PaintedSample& sample, QPainter* painter, Drawing drawing)
{
    if (drawing == Drawing::Picture)
        painter->drawPicture(0, 0, sample.picture);
    else
        COMSvgRead::paintDocument(sample.document, painter, QRectF(QPointF(0, 0), sample.size));
}

inline std::vector<PaintedSample> paintedSamples(const QString& folder)
{
    std::vector<PaintedSample> samples;
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const COMSvgRead::Document document = COMSvgRead::Document::fromFile(dir.filePath(file));
        if (document.status() != COMSvgRead::Document::Status::Ok)
            continue;
        PaintedSample sample;
        sample.name = file;
        sample.originalBytes = QFileInfo(dir.filePath(file)).size();
        sample.size = document.size();
        // The painter bounds its layers by the device's rectangle, which a
        // QPicture being recorded has only when it is set.
        sample.picture.setBoundingRect(QRectF(QPointF(0, 0), sample.size).toAlignedRect());
        QPainter painter(&sample.picture);
        COMSvgRead::paintDocument(document, &painter, QRectF(QPointF(0, 0), sample.size));
        painter.end();
        sample.document = document;
        samples.push_back(std::move(sample));
    }
    return samples;
}

// The sample played into the library's device (numbers at their shortest
// round trip, or at QSvgGenerator's six significant digits); its bytes.
// Both devices take the picture's resolution, at which QPainter::drawPicture
// plays it unscaled.
inline QByteArray writeWithPaintDevice(const PaintedSample& sample, int significantDigits = 0,
                                       Drawing drawing = Drawing::Picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    COMSvgWrite::SvgPaintDevice device;
    device.setResolution(sample.picture.logicalDpiX());
    if (significantDigits > 0) {
        COMSvgWrite::WriteOptions options;
        options.setSignificantDigits(significantDigits);
        device.setWriteOptions(options);
    }
    device.setOutputDevice(&buffer);
    device.setSize(sample.size);
    device.setViewBox(QRectF(QPointF(0, 0), sample.size));
    QPainter painter(&device);
    drawSample(sample, &painter, drawing);
    painter.end();
    return buffer.data();
}

// The sample played into QSvgGenerator, of the same size and view box.
inline QByteArray writeWithSvgGenerator(const PaintedSample& sample,
                                        Drawing drawing = Drawing::Picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setResolution(sample.picture.logicalDpiX());
    generator.setOutputDevice(&buffer);
    generator.setSize(sample.size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), sample.size));
    QPainter painter(&generator);
    drawSample(sample, &painter, drawing);
    painter.end();
    return buffer.data();
}

#endif // BASIC_TOOLS_SHARED_BENCHMARKS_PAINTEDSAMPLES_H

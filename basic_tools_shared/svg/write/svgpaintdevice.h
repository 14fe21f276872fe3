// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_WRITE_SVGPAINTDEVICE_H
#define BASIC_TOOLS_SHARED_SVG_WRITE_SVGPAINTDEVICE_H

#include <basic_tools_shared/basic_tools_shared_export.h>
#include <basic_tools_shared/svg/write/svgwrite.h>

#include <QPaintDevice>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

/**
 * @file
 * A paint device that writes what a QPainter draws on it as compact SVG.
 * @ingroup svgwrite
 */

namespace COMSvgWrite {

class SvgPaintDevicePrivate;

/**
 * A QPaintDevice whose QPainter drawing becomes one SVG 1.1 document, written
 * with the value writers of this namespace: paths as the shortest path data
 * that reads back to the same coordinates, transforms in their shortest form,
 * colours as `#rgb` or a keyword where exact, and of each element's
 * presentation only what differs from SVG's initial values. A fill and a
 * stroke of the same outline (QPainter::fillPath() then strokePath(), as a
 * document painter draws them) become one element, and consecutive elements
 * of one presentation share a group that carries it.
 *
 * What it writes: paths, rectangles, polygons and polylines, lines, ellipses
 * (as `ellipse` or `circle`), text as `text`
 * elements (or as glyph outlines, by setTextMode()), images and pixmaps as
 * embedded PNG (`data:` URLs), solid pens and dashes (in absolute lengths),
 * solid brushes, linear and radial gradients (logical or object-bounding
 * coordinates, or stretched to the device as QPainter paints them on an
 * image; pad, reflect and repeat spread, with the brush transform),
 * world transforms, clipping (in device coordinates, left out where it clips
 * nothing of the view) and opacity (folded into fill-opacity and
 * stroke-opacity, or an image's opacity). A cosmetic pen is written in
 * device coordinates, whatever the transform.
 *
 * What it cannot write is left out with a warning (warnings(), status()
 * ElementsLeftOut), never written as invalid SVG: an element with a
 * coordinate that is not finite, a transform or gradient with a number that
 * is not finite. Under a perspective transform, which SVG lacks, fills
 * and strokes are written as their outlines mapped into device coordinates;
 * an image, a text written as text, or a gradient there is left out with a
 * warning. A composition mode other than source-over is written as
 * source-over, with a warning. Hatch and texture brushes and conical
 * gradients QPainter paints itself on this device, as an image of the fill,
 * which is written as such.
 *
 * The document is written when the painter ends (QPainter::end()) to the
 * output device or file: `width` and `height` in px from size(), and
 * viewBox(), title() and description() when set. The painter's coordinates
 * are the document's user units. One device is drawn on by one painter at a
 * time; each painter's end writes a whole document.
 *
 * @code
 * QBuffer buffer;
 * buffer.open(QIODevice::WriteOnly);
 * COMSvgWrite::SvgPaintDevice device;
 * device.setOutputDevice(&buffer);
 * device.setSize(QSizeF(16, 16));
 * device.setViewBox(QRectF(0, 0, 16, 16));
 * QPainter painter(&device);
 * painter.fillRect(QRectF(2, 2, 12, 12), Qt::red);
 * painter.end();
 * // buffer.data() holds <svg ... width="16" height="16" viewBox="0 0 16 16">
 * // <path fill="red" d="M2 2H14V14H2z"/></svg>
 * @endcode
 * @since 1.2
 * @ingroup svgwrite
 */
class BASIC_TOOLS_SHARED_EXPORT SvgPaintDevice : public QPaintDevice
{
public:
    /** How the last document went. */
    enum class Status {
        /** Nothing drawn yet. */
        NotStarted,
        /** Written whole. */
        Ok,
        /** Written, with elements left out or drawn otherwise: see warnings(). */
        ElementsLeftOut,
        /** No output device or file was set, or it could not be opened or written. */
        DeviceError,
    };

    /** How QPainter::drawText() is written. */
    enum class TextMode {
        /** As `text` elements with the font's family, size, weight and style. */
        Text,
        /** As the glyph outlines (QPainterPath::addText), filled paths. */
        Outlines,
    };

    /** A device of no size writing nowhere, at 96 dpi. */
    SvgPaintDevice();
    /** Ends nothing: a painter must have ended before. */
    ~SvgPaintDevice() override;
    SvgPaintDevice(const SvgPaintDevice&) = delete;
    SvgPaintDevice& operator=(const SvgPaintDevice&) = delete;

    /** The device the document is written to (not owned); opened for writing when it is not open.
     */
    void setOutputDevice(QIODevice* device);
    /** The output device; null when none is set. */
    QIODevice* outputDevice() const;
    /** A file to write the document to, replacing an output device. */
    void setFileName(const QString& fileName);
    /** The file the document is written to; empty when none is set. */
    QString fileName() const;

    /** The document's `width` and `height` in px; the view box's size where empty. */
    void setSize(const QSizeF& size);
    /** The document's size; empty when none was set. */
    QSizeF size() const;
    /** The document's `viewBox`; none when the rectangle is null. */
    void setViewBox(const QRectF& viewBox);
    /** The view box; a null rectangle when none was set. */
    QRectF viewBox() const;
    /** The document's `title` element; none when empty. */
    void setTitle(const QString& title);
    /** The title. */
    QString title() const;
    /** The document's `desc` element; none when empty. */
    void setDescription(const QString& description);
    /** The description. */
    QString description() const;
    /** Dots per inch that QPainter sizes fonts by (96 by default, at least 1). */
    void setResolution(int dpi);
    /** Dots per inch. */
    int resolution() const;

    /** The precision of numbers and the form of colours (the shortest round trip by default). */
    void setWriteOptions(const WriteOptions& options);
    /** The value writers' options. */
    WriteOptions writeOptions() const;
    /** How text is written (TextMode::Text by default). */
    void setTextMode(TextMode mode);
    /** How text is written. */
    TextMode textMode() const;

    /** How the last document went. */
    Status status() const;
    /** What the last document left out or changed, one line of English each. */
    QStringList warnings() const;

    /** The engine that writes; owned by the device. */
    QPaintEngine* paintEngine() const override;
    /** QInternal::UnknownDevice: no device QPainter treats specially. */
    int devType() const override;

protected:
    /** The size in px (rounded up), the resolution, 32 bits of colour. */
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class SvgPaintDevicePrivate;
    std::unique_ptr<SvgPaintDevicePrivate> const d;
};

} // namespace COMSvgWrite

#endif // BASIC_TOOLS_SHARED_SVG_WRITE_SVGPAINTDEVICE_H

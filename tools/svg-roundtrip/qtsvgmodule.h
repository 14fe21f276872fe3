// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_QTSVGMODULE_H
#define SVG_ROUNDTRIP_QTSVGMODULE_H

class QByteArray;
class QImage;
class QRectF;

// The one function of the module svg-roundtrip-qtsvg, which the program
// loads when a command paints with Qt's SVG renderer (render.cpp): painted
// by QSvgRenderer, antialiased, the document's view box on the target
// rectangle of the image. False when the renderer cannot read the bytes.
// The module and the program are built together, by one compiler, so C++
// types pass between them.
extern "C" typedef bool SvgRoundtripPaintWithQtFunction(const QByteArray* bytes,
                                                        const QRectF* target, QImage* image);

#define SVG_ROUNDTRIP_PAINT_WITH_QT "SvgRoundtripPaintWithQt"

#endif // SVG_ROUNDTRIP_QTSVGMODULE_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The module svg-roundtrip-qtsvg: Qt's SVG renderer for the program, kept out
// of it so that only the commands that paint with it load Qt's SVG module
// (and on Qt 5 its widgets module, which that links).
#include "qtsvgmodule.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Declared by the type the program resolves it as, so that the two cannot drift.
extern "C" Q_DECL_EXPORT SvgRoundtripPaintWithQtFunction SvgRoundtripPaintWithQt;

bool SvgRoundtripPaintWithQt(const QByteArray* bytes, const QRectF* target, QImage* image)
{
    QSvgRenderer renderer(*bytes);
    if (!renderer.isValid())
        return false;
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, *target);
    return true;
}

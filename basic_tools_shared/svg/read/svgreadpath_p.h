// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: path data read with what a
// QPainterPath cannot hold.
#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGREADPATH_P_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGREADPATH_P_H

#include <basic_tools_shared/svg/read/svgread.h>

#include <QPainterPath>
#include <QPointF>
#include <QVector>

namespace COMSvgRead {
namespace Internal {

// readPathData(), with the start of each subpath of zero length that draws
// (a z, or lines and curves that never leave it) appended to *zeroLength:
// round and square caps paint there (SVG 2, stroke-linecap), and QPainterPath
// keeps nothing of them. A lone move draws nothing and is not noted.
QPainterPath readPathData(QStringView text, QVector<QPointF>* zeroLength,
                          ReadStatus* status = nullptr);

// The same, with the index in the path of the last element of each open
// subpath (no z) that ends where it starts appended to *openEnds: a
// QPainterPath holds no z, and QPainterPathStroker joins such a subpath's
// ends where SVG caps them.
QPainterPath readPathData(QStringView text, QVector<QPointF>* zeroLength, QVector<int>* openEnds,
                          ReadStatus* status = nullptr);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGREADPATH_P_H

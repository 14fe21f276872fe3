// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Generated QPainterPaths for the path data tests.
#ifndef BASIC_TOOLS_SHARED_TESTS_SVG_RANDOMPATH_H
#define BASIC_TOOLS_SHARED_TESTS_SVG_RANDOMPATH_H

#include <QPainterPath>
#include <QRandomGenerator>

// A path of moves, lines, quadratics, cubics, closes and rectangles, with the
// points that point() gives.
template <typename PointFunction>
QPainterPath randomPath(QRandomGenerator* random, int segments, PointFunction point)
{
    QPainterPath path;
    for (int i = 0; i < segments; ++i) {
        switch (random->bounded(7)) {
        case 0:
            path.moveTo(point());
            break;
        case 1:
        case 2:
            path.lineTo(point());
            break;
        case 3:
            path.quadTo(point(), point());
            break;
        case 4:
            path.cubicTo(point(), point(), point());
            break;
        case 5:
            path.closeSubpath();
            break;
        default:
            path.addRect(QRectF(point(), QSizeF(random->bounded(100) + 1, 2.5)));
            break;
        }
    }
    return path;
}

#endif // BASIC_TOOLS_SHARED_TESTS_SVG_RANDOMPATH_H

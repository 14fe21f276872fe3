// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Generated QPainterPaths for the path data tests.
#ifndef BASIC_TOOLS_SHARED_TESTS_SVG_RANDOMPATH_H
#define BASIC_TOOLS_SHARED_TESTS_SVG_RANDOMPATH_H

#include <QPainterPath>
#include <QRandomGenerator>

// A path of moves, lines, quadratics, cubics, closes and rectangles, with the
// points that point() gives, taken in order: the order of a call's arguments
// is the compiler's, and a digest of the paths must not depend on it.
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
        case 3: {
            const QPointF control = point();
            path.quadTo(control, point());
            break;
        }
        case 4: {
            const QPointF first = point();
            const QPointF second = point();
            path.cubicTo(first, second, point());
            break;
        }
        case 5:
            path.closeSubpath();
            break;
        default: {
            const QPointF corner = point();
            path.addRect(QRectF(corner, QSizeF(random->bounded(100) + 1, 2.5)));
            break;
        }
        }
    }
    return path;
}

#endif // BASIC_TOOLS_SHARED_TESTS_SVG_RANDOMPATH_H

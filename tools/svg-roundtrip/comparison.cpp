// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comparison.h"

#include <QPainter>

#include <cstdlib>

namespace {

bool Differ(QRgb first, QRgb second, int tolerance)
{
    return std::abs(qAlpha(first) - qAlpha(second)) > tolerance ||
           std::abs(qRed(first) - qRed(second)) > tolerance ||
           std::abs(qGreen(first) - qGreen(second)) > tolerance ||
           std::abs(qBlue(first) - qBlue(second)) > tolerance;
}

// Calls mark(x, y) for every differing pixel of two images of one size.
template <class Mark>
void ForEachDifferingPixel(const QImage& first, const QImage& second, int tolerance, Mark mark)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (Differ(lineA[x], lineB[x], tolerance))
                mark(x, y);
        }
    }
}

} // namespace

SvgRoundtrip::PixelDifference SvgRoundtrip::ComparePixels(const QImage& first, const QImage& second,
                                                          int tolerance)
{
    PixelDifference difference;
    const QSize size = first.size().expandedTo(second.size());
    difference.total = qint64(size.width()) * size.height();
    if (first.size() != second.size()) {
        difference.differing = difference.total;
        return difference;
    }
    ForEachDifferingPixel(first, second, tolerance,
                          [&difference](int, int) { ++difference.differing; });
    return difference;
}

QImage SvgRoundtrip::SideBySide(const QImage& first, const QImage& second, int tolerance)
{
    const QSize size = first.size().expandedTo(second.size());
    QImage panels(size.width() * 3, size.height(), QImage::Format_ARGB32_Premultiplied);
    panels.fill(Qt::white);
    QPainter painter(&panels);
    painter.drawImage(0, 0, first);
    painter.drawImage(size.width(), 0, second);
    const QRect differencePanel(2 * size.width(), 0, size.width(), size.height());
    if (first.size() != second.size()) {
        painter.fillRect(differencePanel, Qt::red);
        painter.end();
        return panels;
    }
    painter.setOpacity(0.25);
    painter.drawImage(differencePanel.topLeft(), first);
    painter.end();
    ForEachDifferingPixel(first, second, tolerance, [&panels, &differencePanel](int x, int y) {
        panels.setPixel(differencePanel.left() + x, y, qRgb(255, 0, 0));
    });
    return panels;
}

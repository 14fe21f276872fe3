// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comparison.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// A channel may be off by exactly the tolerance: at 40, a gap of 40 still matches and 41 differs.
// Channels are judged singly, so small gaps in several of them never add up.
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
    // Premultiplied, fully transparent pixels are equal whatever colour they carried, and the
    // 32-bit format is what the QRgb casts below rely on. The loops take their bounds from the
    // first image alone, so callers must rule out unequal sizes beforehand.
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
    // Widened before multiplying, so the product is not computed in int.
    difference.total = qint64(size.width()) * size.height();
    // Sizes 10x20 and 15x10 give an extent of 15x20, so 300 of 300 pixels differ.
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
    // A new QImage has uninitialised pixels; white also fills what a smaller or transparent image
    // leaves uncovered.
    panels.fill(Qt::white);
    QPainter painter(&panels);
    painter.drawImage(0, 0, first);
    painter.drawImage(size.width(), 0, second);
    const QRect differencePanel(2 * size.width(), 0, size.width(), size.height());
    if (first.size() != second.size()) {
        // All red, to agree with ComparePixels, which counts every pixel here.
        painter.fillRect(differencePanel, Qt::red);
        painter.end();
        return panels;
    }
    painter.setOpacity(0.25);
    painter.drawImage(differencePanel.topLeft(), first);
    // Painting ends before the lambda writes into the same image directly.
    painter.end();
    // The originals are compared, not the panels: opaque white against full transparency turns red
    // although both look white here.
    ForEachDifferingPixel(first, second, tolerance, [&panels, &differencePanel](int x, int y) {
        panels.setPixel(differencePanel.left() + x, y, qRgb(255, 0, 0));
    });
    return panels;
}

QImage SvgRoundtrip::LabelledSideBySide(const QImage& first, const QImage& second, int tolerance,
                                        int scale, const PanelCaptions& captions)
{
    const QImage panels = SideBySide(first, second, tolerance);
    // The division is exact, since SideBySide makes the width three equal panels.
    const int panelWidth = panels.width() / 3 * scale;
    QImage labelled(panels.width() * scale, panels.height() * scale + CaptionHeight,
                    QImage::Format_ARGB32_Premultiplied);
    labelled.fill(Qt::white);
    QPainter painter(&labelled);
    // Nearest neighbour: each pixel stays a square, as the comparison counts it.
    painter.drawImage(QRect(0, CaptionHeight, labelled.width(), labelled.height() - CaptionHeight),
                      panels);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPixelSize(CaptionHeight * 7 / 12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    const QString texts[] = {captions.first, captions.second, captions.difference};
    for (int i = 0; i < 3; ++i) {
        // Four pixels of margin a side; a panel 8 pixels wide or less still gets a box of width 1.
        const QRect box(i * panelWidth + 4, 0, std::max(1, panelWidth - 8), CaptionHeight);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(texts[i], Qt::ElideRight, box.width()));
    }
    // Lines between the panels.
    painter.setPen(QColor(160, 160, 160));
    // The dividers stay within the caption strip, so they cover no compared pixel.
    for (int i = 1; i < 3; ++i)
        painter.drawLine(i * panelWidth, 0, i * panelWidth, CaptionHeight - 1);
    painter.drawLine(0, CaptionHeight - 1, labelled.width(), CaptionHeight - 1);
    return labelled;
}

int SvgRoundtrip::DefaultScale(const QSize& size)
{
    // An empty size must not divide by zero below.
    const int height = std::max(1, size.height());
    // Rounded up: a height of 100 gives 355 / 100 = 3, a panel 300 tall.
    const int wanted = (MinimumPanelHeight + height - 1) / height;
    // The longer side limits the scale: 2000x20 wants 13, but 8192 / 2000 allows 4.
    const int fits = std::max(1, MaximumPanelSide / std::max({1, size.width(), size.height()}));
    return std::max(1, std::min({wanted, MaximumScale, fits}));
}

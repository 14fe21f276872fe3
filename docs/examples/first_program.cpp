// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Reads one element's shape and presentation as an editor writes them and
// paints it into an image.
#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QImage>
#include <QPainter>
#include <QTextStream>

int main()
{
    // <path d="M2 2h12v12H2z" style="fill: #0a0; stroke: navy; stroke-width: 2"/>
    COMSvgRead::ReadStatus status;
    QPainterPath path = COMSvgRead::readPathData(u"M2 2h12v12H2z", &status);

    COMSvgQt::Attributes attributes;
    attributes.append(QStringLiteral("style"),
                      QStringLiteral("fill: #0a0; stroke: navy; stroke-width: 2"));
    const COMSvgRead::ComputedStyle style = COMSvgRead::computeStyle(attributes);
    path.setFillRule(style.fillRule); // QBrush holds no fill rule

    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillPath(path, style.brush());
    painter.strokePath(path, style.pen());
    painter.end();

    const QColor centre = image.pixelColor(8, 8);
    const QColor edge = image.pixelColor(2, 8);
    QTextStream(stdout) << "path read " << (status.ok ? "fully" : "in part") << ", centre "
                        << centre.name() << ", edge " << edge.name() << '\n';
    return status.ok && centre == QColor(0, 0xaa, 0) && edge == QColor(0, 0, 0x80) ? 0 : 1;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Converts a few SVG attribute texts with the library and prints what it read.
#include <QCoreApplication>
#include <QTextStream>

#include <BasicToolsShared/BasicToolsShared>

// Each block converts one kind of attribute text and prints the result to standard output. The
// exit code is 0 whatever the conversions give, so the output has to be read to judge them.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    for (const char* length : {"12pt", "2.5mm", "1in", "5em"})
        out << "length " << length << " = " << COMSvgQt::GetWidth(QString::fromLatin1(length))
            << " user units\n";

    const QList<QPointF> points = COMSvgQt::GetPoints("10,20 30.5,-4");
    out << "points \"10,20 30.5,-4\" =";
    // GetPoint is overloaded: given a QPointF it returns text, given text it returns a point.
    for (const QPointF& point : points)
        out << ' ' << COMSvgQt::GetPoint(point);
    out << '\n';

    // A QSizeF has no room for the viewBox origin, so only width and height reach the text written
    // back.
    const QSizeF size = COMSvgQt::GetSize("0 0 640 480");
    out << "viewBox \"0 0 640 480\" = " << size.width() << " x " << size.height()
        << ", written back as \"" << COMSvgQt::GetSize(size) << "\"\n";

    // The box runs from centre minus radii to centre plus radii: (40, 35) to (60, 45).
    const QRectF ellipse = COMSvgQt::GetEllipse(50, 40, 10, 5);
    out << "ellipse at (50, 40) with radii 10, 5 spans " << COMSvgQt::GetPoint(ellipse.topLeft())
        << " to " << COMSvgQt::GetPoint(ellipse.bottomRight()) << '\n';
    return 0;
}

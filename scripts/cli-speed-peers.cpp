// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// cli-speed-peers: the programs scripts/cli-speed sets beside svg-roundtrip.
//   cli-speed-peers qt IN.svg OUT.png   paints IN.svg with QSvgRenderer at
//                                       its own size and saves the image
//   cli-speed-peers bare                starts the GUI application and exits
//                                       (the bound of Qt's own start-up for a
//                                       document with text, for which
//                                       svg-roundtrip starts the same object)
//   cli-speed-peers core                starts a core application and exits
//                                       (the same bound for a document without
//                                       text, painted under a core application)
// Exit status: 0 done, 2 bad input.
// Built a second time with CLI_SPEED_BOUNDS defined, without the qt command,
// linked with Qt's GUI module only: the bounds then load what a program that
// paints into a QImage loads, not Qt's SVG module (nor on Qt 5 the widgets
// module that links), which svg-roundtrip loads only for Qt's renderer.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#ifndef CLI_SPEED_BOUNDS
#include <QSvgRenderer>
#endif

#include <cstring>

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "core") == 0) {
        QCoreApplication application(argc, argv);
        return 0;
    }
    // Left to the process's end, as svg-roundtrip leaves its own (its
    // destruction loads fontconfig's configuration only to free it).
    new QGuiApplication(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0)
        return 0;
#ifdef CLI_SPEED_BOUNDS
    return 2;
#else
    if (argc != 4 || std::strcmp(argv[1], "qt") != 0)
        return 2;
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[2]));
    if (!renderer.isValid())
        return 2;
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[3])) ? 0 : 2;
#endif
}

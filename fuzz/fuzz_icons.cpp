// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The icon loader with Qt's SVG icon-engine plug-in: iconFromString on the
// text, then the icon painted into a small pixmap. With the plug-in loaded
// every text gives a non-null icon.
#include "fuzz_support.h"

#include <basic_tools_shared/gui/guisvgiconloader.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>

namespace {

// Asks the running Qt for its plug-in directory, through path() in Qt 6 and location() in Qt 5.
// The file name has the Linux form of a shared library.
QString PluginFile()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
#else
    const QString plugins = QLibraryInfo::location(QLibraryInfo::PluginsPath);
#endif
    return plugins + QStringLiteral("/iconengines/libqsvgicon.so");
}

} // namespace

// Runs once before the first input. A setup failure exits with 1 and a message here, so that it is
// not reported as a failing input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::StartGuiApplication(argc, argv);

    const QString plugin = PluginFile();
    if (!QFile::exists(plugin)) {
        std::fprintf(stderr,
                     "fuzz_icons: Qt's SVG icon-engine plug-in %s is missing "
                     "(Debian package %s)\n",
                     qPrintable(plugin), QT_VERSION_MAJOR == 6 ? "libqt6svg6" : "libqt5svg5");
        std::exit(1);
    }
    GUISvgIconLoader::getInstance().loadSvgIconEnginePlugin(plugin);
    // A null text serves as the probe: with the engine loaded even that gives a non-null icon, so
    // a null icon means the file exists but did not load.
    if (GUISvgIconLoader::getInstance().iconFromString(QString()).isNull()) {
        std::fprintf(stderr, "fuzz_icons: %s did not load as an icon engine\n", qPrintable(plugin));
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(data, size);
    const QIcon icon = GUISvgIconLoader::getInstance().iconFromString(text);
    if (icon.isNull())
        Fuzz::Fail("a loaded plug-in gives a non-null icon", text.left(200));

    // Rendering is exercised twice, through the pixmap here and through a painter below.
    const QPixmap pixmap = icon.pixmap(QSize(16, 16));
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is cleared before the icon is blended onto it.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        icon.paint(&painter, QRect(0, 0, 16, 16));
    }
    // A null or smaller pixmap passes, for instance one 12 wide; a width of 17 fails.
    if (!pixmap.isNull() && pixmap.width() > 16)
        Fuzz::Fail("the pixmap is no larger than asked", text.left(200));
    return 0;
}

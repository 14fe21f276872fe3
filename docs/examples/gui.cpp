// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The icon loader's example, as the reference shows it.
#include "examplecheck.h"

#include <basic_tools_shared/gui/guisvgiconloader.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv); // icons want one
    //! [GUISvgIconLoader]
    // Qt's SVG icon-engine plug-in (Debian: libqt5svg5 or libqt6svg6)
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
#else
    const QString plugins = QLibraryInfo::location(QLibraryInfo::PluginsPath);
#endif
    const QString plugin = plugins + QStringLiteral("/iconengines/libqsvgicon.so");
    GUISvgIconLoader& loader = GUISvgIconLoader::getInstance();
    loader.loadSvgIconEnginePlugin(plugin); // once per process
    const QIcon icon = loader.iconFromString(
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
                       "<rect width='16' height='16' fill='red'/></svg>"));
    const QImage image = icon.pixmap(16, 16).toImage(); // all red
    //! [GUISvgIconLoader]
    if (!QFileInfo::exists(plugin)) {
        std::fprintf(stderr, "%s is missing: install libqt%dsvg%d\n", qPrintable(plugin),
                     QT_VERSION_MAJOR, QT_VERSION_MAJOR);
        return 1;
    }
    check(!icon.isNull() && image.pixelColor(8, 8) == QColor(Qt::red), "the icon is red");
    return exampleFailures == 0 ? 0 : 1;
}

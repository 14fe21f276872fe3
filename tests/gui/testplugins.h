// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_TESTS_GUI_TESTPLUGINS_H
#define BASIC_TOOLS_SHARED_TESTS_GUI_TESTPLUGINS_H

#include "recordingiconengine.h"

#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPixmap>
#include <QString>

// The plug-in files the loader tests load, and what they look at in an icon.
namespace TestPlugins {

inline QString qtSvgIconEngine()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
#else
    const QString plugins = QLibraryInfo::location(QLibraryInfo::PluginsPath);
#endif
    return plugins + QStringLiteral("/iconengines/libqsvgicon.so");
}

// Both built beside the tests.
inline QString recording()
{
    return QStringLiteral(RECORDING_PLUGIN);
}
inline QString notAnIconEngine()
{
    return QStringLiteral(NOT_AN_ICON_ENGINE_PLUGIN);
}

// Empty when the file is there, otherwise what to do about it.
inline QString absence(const QString& path)
{
    if (QFile::exists(path))
        return QString();
    if (path == qtSvgIconEngine())
        return QStringLiteral("%1 is missing: install the Debian package %2 (scripts/deps build)")
            .arg(path, QT_VERSION_MAJOR >= 6 ? QStringLiteral("libqt6svg6")
                                             : QStringLiteral("libqt5svg5"));
    return QStringLiteral("%1 is missing: build the test plug-ins beside the tests").arg(path);
}

// Resolves through QLibrary, which shares the loader's handle once the file is loaded.
inline RecordingIconEngineLog* recordingLog()
{
    QLibrary library(recording());
    auto function = reinterpret_cast<RecordingIconEngineLogFunction>(
        library.resolve(RECORDING_ICON_ENGINE_LOG_SYMBOL));
    return function ? function() : nullptr;
}

// "#aarrggbb" of the centre of the 16x16 pixmap; empty when nothing is drawn.
inline QString centreColour(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage();
    if (image.isNull())
        return QString();
    return image.pixelColor(8, 8).name(QColor::HexArgb);
}

inline QString redSquare(const QString& extra = QString())
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                          "viewBox=\"0 0 16 16\"><rect width=\"16\" height=\"16\" fill=\"red\"/>") +
           extra + QStringLiteral("</svg>");
}

const QString red = QStringLiteral("#ffff0000");
const QString blue = QStringLiteral("#ff0000ff");

} // namespace TestPlugins

#endif // BASIC_TOOLS_SHARED_TESTS_GUI_TESTPLUGINS_H

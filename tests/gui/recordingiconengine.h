// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_TESTS_GUI_RECORDINGICONENGINE_H
#define BASIC_TOOLS_SHARED_TESTS_GUI_RECORDINGICONENGINE_H

#include <QByteArray>
#include <QDataStream>

// What the recording icon-engine plug-in has seen since it was loaded. Its
// engines paint solid blue, so that an icon shows which plug-in made it.
struct RecordingIconEngineLog
{
    int enginesCreated = 0;
    int createdWithOtherThanNullName = 0;
    int reads = 0;
    // Of the last read: every byte of the stream, and the stream's settings.
    QByteArray bytes;
    int version = 0;
    QDataStream::ByteOrder byteOrder = QDataStream::BigEndian;
};

// Exported by the plug-in, for tests to resolve through QLibrary.
#define RECORDING_ICON_ENGINE_LOG_SYMBOL "recordingIconEngineLog"
using RecordingIconEngineLogFunction = RecordingIconEngineLog* (*)();

#endif // BASIC_TOOLS_SHARED_TESTS_GUI_RECORDINGICONENGINE_H

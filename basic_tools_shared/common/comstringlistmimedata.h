// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// COMStringListMimeData, a string list carried in QMimeData.
/// @ingroup common
#ifndef BASIC_TOOLS_SHARED_COMMON_COMSTRINGLISTMIMEDATA_H
#define BASIC_TOOLS_SHARED_COMMON_COMSTRINGLISTMIMEDATA_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QString>
#include <QStringList>

class QMimeData;

/// A string list carried in QMimeData under a type the host chooses, as
/// QDataStream (big-endian, default version) writes a QStringList: a 32-bit
/// count, then per string its byte length (0xFFFFFFFF for a null string) and
/// its UTF-16 code units. ["ab", ""] is stored as 00000002 00000004 00610062
/// 00000000.
/// @snippet common.cpp COMStringListMimeData
/// @ingroup common
class BASIC_TOOLS_SHARED_EXPORT COMStringListMimeData
{
public:
    /// Stores the list under the type, replacing what was there; an empty list
    /// leaves mimeData untouched (and may go with a null mimeData).
    static void toMimeData(const QStringList& list, QMimeData* mimeData, const QString& mimeType);
    /// The list stored under the type, empty when the type is absent. A damaged
    /// payload gives the strings present, the one cut short read as empty:
    /// the bare count 00000003 gives [""]. No single allocation is much
    /// larger than the payload, whatever lengths it claims. In total the list
    /// takes its characters plus, per string, QString's block header and the
    /// list's slot (about 40 bytes on Qt 5, 48 on Qt 6; strings of one Latin-1
    /// character and empty strings are shared): up to about 8 times the
    /// payload for strings of one or two characters, about 1.3 times for
    /// strings of 64.
    static QStringList fromMimeData(const QMimeData* mimeData, const QString& mimeType);
};

#endif // BASIC_TOOLS_SHARED_COMMON_COMSTRINGLISTMIMEDATA_H

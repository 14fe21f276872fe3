// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: the string-list payload read with QDataStream's own
// string reading, the reference that the library's reader is compared with in
// tests and fuzzing.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALMIMEREAD_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALMIMEREAD_H

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QStringList>

inline QStringList LiteralMimeRead(const QByteArray& payload)
{
    QStringList list;
    QDataStream stream(payload);
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count; ++i) {
        QString string;
        stream >> string;
        list.append(string);
        if (stream.atEnd())
            break;
    }
    return list;
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALMIMEREAD_H

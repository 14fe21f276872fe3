// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comstringlistmimedata.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QtEndian>

namespace {

// The first length field that is a marker rather than a length: 0xFFFFFFFF
// stands for a null string, and from Qt 6.7 on 0xFFFFFFFE announces a 64-bit
// size field.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
constexpr quint32 FirstMarker = 0xFFFFFFFEu;
#else
constexpr quint32 FirstMarker = 0xFFFFFFFFu;
#endif

// Reads one string as QDataStream does (a 32-bit byte length, then UTF-16
// code units, big-endian), but allocating no more than the string needs:
// QDataStream reserves up to a few megabytes for a claimed length before it
// finds the bytes missing, and grows a string it reads by up to twice its
// size. A claim longer than what is left gives what QDataStream gives then, a
// null string with the stream at its end, without the allocation; an even
// claim within the bytes left is read into a string of exactly that size.
// Strings of one Latin-1 character are shared through `latin1`. Odd lengths
// and markers are left to QDataStream.
QString readString(QDataStream& stream, QString (&latin1)[256])
{
    QIODevice* device = stream.device();
    const QByteArray head = device->peek(sizeof(quint32));
    if (head.size() == int(sizeof(quint32))) {
        const quint32 bytes = qFromBigEndian<quint32>(head.constData());
        if (bytes < FirstMarker && bytes % 2 == 0) {
            const qint64 available = device->bytesAvailable() - qint64(sizeof(quint32));
            device->skip(sizeof(quint32));
            if (bytes > available) {
                device->seek(device->size());
                stream.setStatus(QDataStream::ReadPastEnd);
                return QString();
            }
            if (bytes == 0)
                return QString(QLatin1String(""));
            if (bytes == 2 && device->peek(1) == QByteArray(1, '\0')) {
                char unit[2];
                device->read(unit, 2);
                QString& string = latin1[uchar(unit[1])];
                if (string.isNull())
                    string = QString(QChar(uchar(unit[1])));
                return string;
            }
            QString string(int(bytes / 2), Qt::Uninitialized);
            device->read(reinterpret_cast<char*>(string.data()), bytes);
            qFromBigEndian<quint16>(string.constData(), string.size(), string.data());
            return string;
        }
    }
    QString string;
    stream >> string;
    return string;
}

} // namespace

void COMStringListMimeData::toMimeData(const QStringList& list, QMimeData* mimeData,
                                       const QString& mimeType)
{
    if (list.isEmpty())
        return;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << list;
    mimeData->setData(mimeType, bytes);
}

QStringList COMStringListMimeData::fromMimeData(const QMimeData* mimeData, const QString& mimeType)
{
    QStringList list;
    if (!mimeData->hasFormat(mimeType))
        return list;
    const QByteArray payload = mimeData->data(mimeType);
    QDataStream stream(payload);
    quint32 count = 0;
    stream >> count;
    // Each string takes at least its 4-byte length: no more can follow.
    list.reserve(int(qMin<qint64>(count, payload.size() / 4 + 1)));
    QString latin1[256];
    for (quint32 i = 0; i < count; ++i) {
        list.append(readString(stream, latin1));
        if (stream.atEnd())
            break;
    }
    return list;
}

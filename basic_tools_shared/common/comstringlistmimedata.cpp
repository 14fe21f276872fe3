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

// QDataStream reserves up to a few megabytes for a claimed string length
// before it finds the bytes missing. A claim longer than what is left gives
// what it would give then, a null string with the stream at its end, without
// the allocation. Odd lengths and markers are left to QDataStream.
QString readString(QDataStream& stream)
{
    QIODevice* device = stream.device();
    const QByteArray head = device->peek(sizeof(quint32));
    if (head.size() == int(sizeof(quint32))) {
        const quint32 bytes = qFromBigEndian<quint32>(head.constData());
        if (bytes < FirstMarker && bytes % 2 == 0 &&
            bytes > quint64(device->bytesAvailable()) - sizeof(quint32)) {
            device->seek(device->size());
            stream.setStatus(QDataStream::ReadPastEnd);
            return QString();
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
    QDataStream stream(mimeData->data(mimeType));
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count; ++i) {
        list.append(readString(stream));
        if (stream.atEnd())
            break;
    }
    return list;
}

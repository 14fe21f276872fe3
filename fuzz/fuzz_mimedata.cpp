// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The string-list MIME payload: fromMimeData on arbitrary bytes. It reads what
// QDataStream's own loop over the strings reads, never more strings than the
// payload has room for, and a non-empty result written and read again is the
// same list.
#include "fuzz_support.h"
#include "literalmimeread.h"

#include <basic_tools_shared/common/comstringlistmimedata.h>

#include <QByteArray>
#include <QDataStream>
#include <QMimeData>

namespace {

const QString Type = QStringLiteral("application/x-fuzz-list");

QString Describe(const QStringList& list)
{
    QString text = QString::number(list.size()) + QLatin1String(" strings:");
    for (const QString& s : list)
        text +=
            QLatin1Char(' ') + (s.isNull() ? QStringLiteral("<null>") : QString::number(s.size()));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QMimeData mime;
    mime.setData(Type, bytes);
    const QStringList list = COMStringListMimeData::fromMimeData(&mime, Type);

    const QStringList plain = LiteralMimeRead(bytes);
    if (list != plain || Describe(list) != Describe(plain))
        Fuzz::Fail("the payload reads as QDataStream reads it",
                   Describe(list) + QLatin1String("\nplain: ") + Describe(plain));

    // Every string but the last takes at least its four length bytes.
    if (size >= 4 && quint64(list.size()) > (size - 4) / 4 + 1)
        Fuzz::Fail("no more strings than the payload holds", Describe(list));

    if (!list.isEmpty()) {
        QMimeData again;
        COMStringListMimeData::toMimeData(list, &again, Type);
        const QStringList back = COMStringListMimeData::fromMimeData(&again, Type);
        if (back != list || Describe(back) != Describe(list))
            Fuzz::Fail("a list read from a payload is written and read back unchanged",
                       Describe(list) + QLatin1String("\nback: ") + Describe(back));
    }
    return 0;
}

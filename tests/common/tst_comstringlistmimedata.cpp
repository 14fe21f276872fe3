// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "literalmimeread.h"

#include <basic_tools_shared/common/comstringlistmimedata.h>

#include <QDataStream>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Checks how a string list is stored in and read back from QMimeData under a given format name.
// The payload is what QDataStream writes: a 32-bit count, then for each string a 32-bit length in
// bytes and its UTF-16 units, high byte first. Intact lists go through both directions, while
// damaged and random payloads are set directly and only read. The reading of those is compared
// with LiteralMimeRead() as the reference. Since QString equality ignores the difference between
// null and empty, nullFlags() is compared alongside the lists.
const QString Type = QStringLiteral("application/x-test-string-list");

// Puts raw bytes into a QMimeData, so that payloads toMimeData() would never write can reach the
// reader.
QStringList read(const QByteArray& payload)
{
    QMimeData mimeData;
    mimeData.setData(Type, payload);
    return COMStringListMimeData::fromMimeData(&mimeData, Type);
}

// Null and empty strings compare equal as QString; the payload tells them apart.
QList<bool> nullFlags(const QStringList& list)
{
    QList<bool> flags;
    for (const QString& string : list)
        flags.append(string.isNull());
    return flags;
}

QByteArray randomPayload(QRandomGenerator& random)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    const quint32 counts[] = {0, 1, 2, 3, 5, 0xFFFFFFFFu};
    // The count is drawn independently of the fields that follow, so it may promise more or fewer
    // strings than there are.
    stream << counts[random.bounded(6)];
    const int fields = random.bounded(5);
    for (int f = 0; f < fields; ++f) {
        switch (random.bounded(6)) {
        case 0:
            // A null string is written as the length ffffffff without data, an empty one as length
            // 0.
            stream << QString();
            break;
        case 1:
            stream << QString("");
            break;
        case 2:
            // The text has four UTF-16 units, so left() with 0 to 4 yields anything from an empty
            // string to the whole text.
            stream << QString::fromUtf8("ab\u00e9\u20ac").left(random.bounded(5));
            break;
        case 3: {
            // Any length field, odd and huge ones included.
            const quint32 lengths[] = {1, 2, 3, 6, 0x100, 0xFFFFFFF0u, 0xFFFFFFFEu};
            // No matching data is written, so the reader takes whatever fields come next as the
            // characters.
            stream << lengths[random.bounded(7)];
            break;
        }
        case 4:
            stream << quint16(random.bounded(0x10000));
            break;
        default:
            stream << quint8(random.bounded(0x100));
            break;
        }
    }
    // Cut anywhere, inside a field too.
    if (!payload.isEmpty() && random.bounded(2))
        payload.chop(random.bounded(payload.size()));
    // The count alone makes four bytes and a cut removes at most size - 1, so at least one byte
    // remains; the empty payload has its own row in damagedPayload_data().
    return payload;
}

} // namespace

class TestStringListMimeData : public QObject
{
    Q_OBJECT

private slots:
    void payloadBytes();
    void roundTrip_data();
    void roundTrip();
    void emptyListLeavesMimeDataAlone();
    void replacesData();
    void absentType();
    void damagedPayload_data();
    void damagedPayload();
    void damagedPayloadsReadAsDataStreamDoes();
};

void TestStringListMimeData::payloadBytes()
{
    QMimeData mimeData;
    COMStringListMimeData::toMimeData({"ab", ""}, &mimeData, Type);
    // Count 2, length 4 with the units 0061 and 0062, then length 0 for the empty string.
    QCOMPARE(mimeData.data(Type).toHex(), QByteArray("00000002000000040061006200000000"));

    COMStringListMimeData::toMimeData({QString(), QString::fromUtf8("\u00e9")}, &mimeData, Type);
    // The null string is the bare length ffffffff; the second string has length 2 and the unit
    // 00e9.
    QCOMPARE(mimeData.data(Type).toHex(), QByteArray("00000002ffffffff0000000200e9"));
}

void TestStringListMimeData::roundTrip_data()
{
    QTest::addColumn<QStringList>("list");

    QTest::newRow("[ab]") << QStringList{"ab"};
    QTest::newRow("[ab, ]") << QStringList{"ab", ""};
    QTest::newRow("[null]") << QStringList{QString()};
    QTest::newRow("[, null, ]") << QStringList{"", QString(), ""};
    // The character outside the 16-bit range takes two UTF-16 units, so lengths must count units
    // and not characters.
    QTest::newRow("[\u20ac\U0001F600, \u00e9, \u0416]")
        << QStringList{QString::fromUtf8("\u20ac\U0001F600"), QString::fromUtf8("\u00e9"),
                       QString::fromUtf8("\u0416")};
    QTest::newRow("long string") << QStringList{QString(100000, QChar(0x4e2d)), "x"};
}

void TestStringListMimeData::roundTrip()
{
    QFETCH(QStringList, list);
    QMimeData mimeData;
    COMStringListMimeData::toMimeData(list, &mimeData, Type);
    const QStringList back = COMStringListMimeData::fromMimeData(&mimeData, Type);
    QCOMPARE(back, list);
    QCOMPARE(nullFlags(back), nullFlags(list));
}

void TestStringListMimeData::emptyListLeavesMimeDataAlone()
{
    QMimeData mimeData;
    COMStringListMimeData::toMimeData({}, &mimeData, Type);
    // Nothing is stored for an empty list, not even a payload with count 0.
    QVERIFY(mimeData.formats().isEmpty());

    mimeData.setData(Type, "kept");
    COMStringListMimeData::toMimeData({}, &mimeData, Type);
    QCOMPARE(mimeData.formats(), QStringList{Type});
    QCOMPARE(mimeData.data(Type), QByteArray("kept"));

    // An empty list needs no target at all.
    COMStringListMimeData::toMimeData({}, nullptr, Type);
}

void TestStringListMimeData::replacesData()
{
    QMimeData mimeData;
    mimeData.setData(Type, "old");
    mimeData.setText("other format");
    COMStringListMimeData::toMimeData({"new"}, &mimeData, Type);
    QCOMPARE(COMStringListMimeData::fromMimeData(&mimeData, Type), QStringList{"new"});
    QCOMPARE(mimeData.text(), QStringLiteral("other format"));
}

void TestStringListMimeData::absentType()
{
    QMimeData mimeData;
    COMStringListMimeData::toMimeData({"a"}, &mimeData, Type);
    QVERIFY(COMStringListMimeData::fromMimeData(&mimeData, "text/plain").isEmpty());
    // The format name must match as a whole; a stored name that is only a prefix does not count.
    QVERIFY(COMStringListMimeData::fromMimeData(&mimeData, Type + "x").isEmpty());
}

void TestStringListMimeData::damagedPayload_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<bool>>("null");

    QTest::newRow("") << QByteArray("") << QStringList() << QList<bool>();
    QTest::newRow("00000000") << QByteArray("00000000") << QStringList() << QList<bool>();
    // Three bytes cannot hold the count, so no string is read.
    QTest::newRow("000000") << QByteArray("000000") << QStringList() << QList<bool>();
    // The end test follows the append: a bare count still gives one string.
    QTest::newRow("00000003") << QByteArray("00000003") << QStringList{""} << QList<bool>{false};
    // The end of the data stops the reading after one string, although the count promises three.
    QTest::newRow("00000003 00000002 0061")
        << QByteArray("00000003000000020061") << QStringList{"a"} << QList<bool>{false};
    // The count ends the reading here, and the two bytes left over are ignored.
    QTest::newRow("00000001 00000002 0061 0062")
        << QByteArray("000000010000000200610062") << QStringList{"a"} << QList<bool>{false};
    // Length 4 with only two bytes left fails and gives a null string, unlike a missing length
    // field, which gives an empty one.
    QTest::newRow("00000002 00000004 0061")
        << QByteArray("00000002000000040061") << QStringList{""} << QList<bool>{true};
    // The single byte left after "a" is not at the end yet, so another string is tried; its
    // incomplete length field gives an empty, non-null string.
    QTest::newRow("00000002 00000002 0061 00") << QByteArray("0000000200000002006100")
                                               << QStringList{"a", ""} << QList<bool>{false, false};
    QTest::newRow("00000002 fffffff0 0061 0062")
        << QByteArray("00000002fffffff000610062") << QStringList{""} << QList<bool>{true};
    QTest::newRow("ffffffff 00000002 0061 fffffff0 00")
        << QByteArray("ffffffff000000020061fffffff000") << QStringList{"a", ""}
        << QList<bool>{false, true};
    QTest::newRow("ffffffff 00000000 00000000") << QByteArray("ffffffff0000000000000000")
                                                << QStringList{"", ""} << QList<bool>{false, false};
    // An odd length is refused and reading goes on after the length field.
    QTest::newRow("00000002 00000003 00000002 0061")
        << QByteArray("0000000200000003000000020061") << QStringList{"", "a"}
        << QList<bool>{true, false};
    // This length is even and is not the null mark ffffffff, so it is taken as a real length that
    // the data cannot fill.
    QTest::newRow("00000001 fffffffe 0061")
        << QByteArray("00000001fffffffe0061") << QStringList{""} << QList<bool>{true};
}

void TestStringListMimeData::damagedPayload()
{
    QFETCH(QByteArray, hex);
    QFETCH(QStringList, list);
    QFETCH(QList<bool>, null);
    const QByteArray payload = QByteArray::fromHex(hex);
    const QStringList result = read(payload);
    QCOMPARE(result, list);
    QCOMPARE(nullFlags(result), null);
    // Checking the reference against the same rows ties it to the hand-written results before the
    // random test relies on it.
    QCOMPARE(result, LiteralMimeRead(payload));
}

void TestStringListMimeData::damagedPayloadsReadAsDataStreamDoes()
{
    QRandomGenerator random(4711);
    for (int round = 0; round < 5000; ++round) {
        const QByteArray payload = randomPayload(random);
        const QStringList expected = LiteralMimeRead(payload);
        const QStringList result = read(payload);
        // On failure the payload is printed as hex, the form that the rows of
        // damagedPayload_data() take.
        QVERIFY2(result == expected && nullFlags(result) == nullFlags(expected),
                 payload.toHex().constData());
    }
}

QTEST_GUILESS_MAIN(TestStringListMimeData)
#include "tst_comstringlistmimedata.moc"

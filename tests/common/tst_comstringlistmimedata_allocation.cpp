// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/common/comstringlistmimedata.h>

#include <QDataStream>
#include <QMimeData>
#include <QtTest>

#include <atomic>
#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define BTS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BTS_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef BTS_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace {

std::atomic<bool> recording{false};
std::atomic<size_t> largestRequest{0};
// Bytes taken from the allocator (usable sizes) since recording began, less
// those given back, and the most of it at any moment.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void record(size_t size)
{
    if (!recording.load(std::memory_order_relaxed))
        return;
    size_t largest = largestRequest.load(std::memory_order_relaxed);
    while (size > largest && !largestRequest.compare_exchange_weak(largest, size)) {
    }
}

void recordLive(long long change)
{
    if (!recording.load(std::memory_order_relaxed))
        return;
    const long long live = liveBytes.fetch_add(change, std::memory_order_relaxed) + change;
    long long peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
}

} // namespace

#ifdef BTS_ADDRESS_SANITIZER

// AddressSanitizer owns malloc and reports every allocation to a hook.
namespace {

void onMalloc(const volatile void* pointer, size_t size)
{
    record(size);
    recordLive((long long)__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

void onFree(const volatile void* pointer)
{
    recordLive(-(long long)__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);

} // namespace

#else

// Every allocation of the process goes through these replacements (glibc
// lets a program interpose malloc), so the largest request made while reading
// a payload can be checked.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void __libc_free(void* pointer);

namespace {

long long usable(void* pointer)
{
    return pointer ? (long long)malloc_usable_size(pointer) : 0;
}

} // namespace

extern "C" void* malloc(size_t size)
{
    record(size);
    void* const pointer = __libc_malloc(size);
    recordLive(usable(pointer));
    return pointer;
}

extern "C" void* realloc(void* pointer, size_t size)
{
    record(size);
    const long long before = usable(pointer);
    void* const moved = __libc_realloc(pointer, size);
    // A failed realloc keeps the old block.
    if (moved || size == 0)
        recordLive(usable(moved) - before);
    return moved;
}

extern "C" void* calloc(size_t count, size_t size)
{
    record(count * size);
    void* const pointer = __libc_calloc(count, size);
    recordLive(usable(pointer));
    return pointer;
}

extern "C" void free(void* pointer)
{
    recordLive(-usable(pointer));
    __libc_free(pointer);
}

#endif

namespace {

const QString Type = QStringLiteral("application/x-test-string-list");

template <typename Read>
size_t largestAllocationOf(Read read)
{
    largestRequest = 0;
    recording = true;
    read();
    recording = false;
    return largestRequest;
}

// The most memory held at once while reading, the result included.
template <typename Read>
long long peakMemoryOf(Read read)
{
    liveBytes = 0;
    peakBytes = 0;
    recording = true;
    read();
    recording = false;
    return peakBytes;
}

// The payload of a list of count strings of the given length, all distinct
// as far as the length allows, of the characters first to 0xffff, or to 0xff
// for first 0.
QByteArray payloadOf(int count, int length, int first)
{
    const int span = first == 0 ? 0x100 : 0x10000 - first;
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString string(length, QChar(u'a'));
        for (int k = 0, rest = i; k < length; ++k, rest /= span)
            string[k] = QChar(char16_t(first + rest % span));
        list.append(string);
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << list;
    return bytes;
}

} // namespace

class TestStringListMimeDataAllocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boundedByPayload_data();
    void boundedByPayload();
    void totalMemory_data();
    void totalMemory();
};

void TestStringListMimeDataAllocation::initTestCase()
{
#ifdef BTS_ADDRESS_SANITIZER
    QVERIFY2(hooksInstalled, "AddressSanitizer refused the allocation hooks");
#endif
    // Without a working interposition every figure below would be 0.
    QVERIFY(largestAllocationOf([] { QByteArray bytes(1 << 20, 'x'); }) >= size_t(1 << 20));
}

void TestStringListMimeDataAllocation::boundedByPayload_data()
{
    QTest::addColumn<QByteArray>("hex");
    // Whether QDataStream's own string reading reserves megabytes for this payload.
    QTest::addColumn<bool>("claimReserves");

    QTest::newRow("00000002 fffffff0 00610062") << QByteArray("00000002fffffff000610062") << true;
    QTest::newRow("00000001 7ffffffe") << QByteArray("000000017ffffffe") << true;
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
    QTest::newRow("00000001 fffffffe 0061") << QByteArray("00000001fffffffe0061") << true;
#endif
    QTest::newRow("ffffffff 00200000 0061") << QByteArray("ffffffff002000000061") << true;
    // A huge count with few bytes behind it: nothing is reserved for the count.
    QTest::newRow("ffffffff 00000000") << QByteArray("ffffffff00000000") << false;
    QTest::newRow("ffffffff 00000002 0061 00000002 0062")
        << QByteArray("ffffffff000000020061000000020062") << false;
}

void TestStringListMimeDataAllocation::boundedByPayload()
{
    QFETCH(QByteArray, hex);
    QFETCH(bool, claimReserves);
    const QByteArray payload = QByteArray::fromHex(hex);
    QMimeData mimeData;
    mimeData.setData(Type, payload);

    QStringList list;
    const size_t largest =
        largestAllocationOf([&] { list = COMStringListMimeData::fromMimeData(&mimeData, Type); });
    QVERIFY(!list.isEmpty());
    QVERIFY2(largest < 4096, qPrintable(QString::number(largest)));

    if (!claimReserves)
        return;
    // The control: QDataStream alone reserves megabytes for the same claim,
    // which the check above would catch.
    const size_t plain = largestAllocationOf([&] {
        QDataStream stream(payload);
        quint32 count = 0;
        QString string;
        stream >> count;
        while (!stream.atEnd())
            stream >> string;
    });
    QVERIFY2(plain >= size_t(1 << 20), qPrintable(QString::number(plain)));
}

void TestStringListMimeDataAllocation::totalMemory_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("first");
    QTest::addColumn<double>("bound");

    // Six bytes of payload each, one QString of Latin-1 shared by all equal.
    QTest::newRow("200000 strings of one Latin-1 character")
        << 1 << 0 << (QT_VERSION_MAJOR >= 6 ? 4.5 : 1.5);
    // Each string its own block: QString's header costs several times the 4
    // to 8 bytes of such a string (and Qt 6's list 24 bytes a string).
    QTest::newRow("200000 strings of one character from U+0100") << 1 << 0x100 << 8.5;
    QTest::newRow("200000 empty strings") << 0 << 0 << 8.5;
    QTest::newRow("200000 strings of two characters") << 2 << 0x100 << 8.5;
    // QDataStream alone holds strings of this length in blocks of up to
    // twice their size.
    QTest::newRow("200000 strings of 64 characters") << 64 << 0x100 << 1.5;
}

void TestStringListMimeDataAllocation::totalMemory()
{
    QFETCH(int, length);
    QFETCH(int, first);
    QFETCH(double, bound);
    QMimeData mimeData;
    const QByteArray payload = payloadOf(200000, length, first);
    mimeData.setData(Type, payload);
    QStringList list;
    const long long peak =
        peakMemoryOf([&] { list = COMStringListMimeData::fromMimeData(&mimeData, Type); });
    QCOMPARE(list.size(), 200000);
    const double ratio = double(peak) / payload.size();
    qDebug("peak %lld bytes for a payload of %d: %.2f times", peak, int(payload.size()), ratio);
    QVERIFY2(ratio <= bound, qPrintable(QString::number(ratio)));
}

QTEST_GUILESS_MAIN(TestStringListMimeDataAllocation)
#include "tst_comstringlistmimedata_allocation.moc"

#include <basic_tools_shared/common/comstringlistmimedata.h>

#include <QDataStream>
#include <QMimeData>
#include <QtTest>

#include <atomic>
#include <cstddef>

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

void record(size_t size)
{
    if (!recording.load(std::memory_order_relaxed))
        return;
    size_t largest = largestRequest.load(std::memory_order_relaxed);
    while (size > largest && !largestRequest.compare_exchange_weak(largest, size)) {
    }
}

} // namespace

#ifdef BTS_ADDRESS_SANITIZER

// AddressSanitizer owns malloc and reports every allocation to a hook.
namespace {

void onMalloc(const volatile void*, size_t size)
{
    record(size);
}

void onFree(const volatile void*) {}

const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);

} // namespace

#else

// Every allocation of the process goes through these replacements (glibc
// lets a program interpose malloc), so the largest request made while reading
// a payload can be checked.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);

extern "C" void* malloc(size_t size)
{
    record(size);
    return __libc_malloc(size);
}

extern "C" void* realloc(void* pointer, size_t size)
{
    record(size);
    return __libc_realloc(pointer, size);
}

extern "C" void* calloc(size_t count, size_t size)
{
    record(count * size);
    return __libc_calloc(count, size);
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

} // namespace

class TestStringListMimeDataAllocation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boundedByPayload_data();
    void boundedByPayload();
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

QTEST_GUILESS_MAIN(TestStringListMimeDataAllocation)
#include "tst_comstringlistmimedata_allocation.moc"

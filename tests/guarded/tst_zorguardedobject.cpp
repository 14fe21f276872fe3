// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "consolecapture.h"

#include <basic_tools_shared/guarded/zorguardedobject.h>
#include <basic_tools_shared/guarded/zorguardedobject_p.h>

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

// Tests how a guarded object and its proxy let go of each other, whichever of them goes first. An
// object that dies with a proxy attached calls the proxy's guardedObjectDestroyed(), while a proxy
// that dies detaches itself from its objects. The test proxies count those calls, and some throw,
// delete themselves or race with the object on a second thread. ConsoleCapture shows what was
// written to the error output meanwhile. Many tests use an inner scope, so that the destructor
// under test has run before the checks.
static_assert(std::is_abstract<ZORGenericProxy>::value, "hosts define guardedObjectDestroyed()");
static_assert(std::has_virtual_destructor<ZORGuardedObject>::value, "derived classes");

namespace {

enum class Throws { Nothing, Int, RuntimeError, CString, OwnType };
enum class Order { Creation, Reverse, Shuffled };

// Has no base class, so a handler for std::exception misses it and just its own type or catch
// (...) takes it.
struct OwnException
{};

class Proxy : public ZORGenericProxy
{
public:
    explicit Proxy(Throws throws = Throws::Nothing) : m_throws(throws) {}

    void guardedObjectDestroyed() override
    {
        // Counted before the switch, so a call that ends in an exception is counted too.
        ++calls;
        switch (m_throws) {
        case Throws::Nothing:
            return;
        case Throws::Int:
            throw 42;
        case Throws::RuntimeError:
            throw std::runtime_error("proxy failed");
        case Throws::CString:
            throw "proxy failed";
        case Throws::OwnType:
            throw OwnException();
        }
    }

    int calls = 0;

private:
    Throws m_throws;
};

class Derived : public ZORGuardedObject
{
public:
    // The flag belongs to the test and must outlive the object, since the destructor writes
    // through the pointer.
    explicit Derived(bool* destroyed) : m_destroyed(destroyed) {}
    ~Derived() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the enums in a QVariant. The macro has to stand at global
// scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Throws)
Q_DECLARE_METATYPE(Order)

class TestGuardedObject : public QObject
{
    Q_OBJECT

private slots:
    void noProxyByDefault();
    void copiesCarryNoProxy();
    void assignmentKeepsTargetProxy();
    void secondProxyIsRefused();
    void clearingDetachesSilently();
    void destructionTellsProxy();
    void throwingProxy_data();
    void throwingProxy();
    void proxyDestroyedFirst();
    void proxyDeletesItself();
    void destroyedOnTwoThreads();
    void manyObjectsOfOneProxy_data();
    void manyObjectsOfOneProxy();

private:
    // Not a slot, so QtTest does not run it as a test of its own.
    void detachHalf(int count, Order order, bool destroy, qint64* steps);
};

void TestGuardedObject::noProxyByDefault()
{
    ConsoleCapture console;
    {
        ZORGuardedObject object;
        QVERIFY(!object.getProxy());
    }
    QVERIFY(console.error().isEmpty());
}

void TestGuardedObject::copiesCarryNoProxy()
{
    Proxy proxy;
    {
        ZORGuardedObject object;
        object.setProxy(&proxy);
        const ZORGuardedObject copy(object);
        QVERIFY(!copy.getProxy());
        QCOMPARE(object.getProxy(), &proxy);
    }
    // The copy dies first and calls nothing, then the object makes the one call. Had the copy
    // taken the proxy along, the count would be 2.
    QCOMPARE(proxy.calls, 1);
}

void TestGuardedObject::assignmentKeepsTargetProxy()
{
    Proxy first;
    Proxy second;
    ZORGuardedObject withProxy;
    withProxy.setProxy(&first);
    ZORGuardedObject without;

    without = withProxy;
    QVERIFY(!without.getProxy());

    withProxy = without;
    // Assigning from an object without a proxy does not clear the target's, just as assigning from
    // one with a proxy did not set it above.
    QCOMPARE(withProxy.getProxy(), &first);

    ZORGuardedObject other;
    other.setProxy(&second);
    withProxy = other;
    QCOMPARE(withProxy.getProxy(), &first);
    QCOMPARE(other.getProxy(), &second);
    other.setProxy(nullptr);
    withProxy.setProxy(nullptr);
}

void TestGuardedObject::secondProxyIsRefused()
{
    Proxy proxy;
    Proxy other;
    ZORGuardedObject object;
    object.setProxy(&proxy);

    // The attached proxy itself is refused as well.
    for (Proxy* second : {&proxy, &other}) {
        // A new capture for each round, so that the text and the flush count hold one refusal and
        // not the sum of two.
        ConsoleCapture console;
        const char* thrown = nullptr;
        try {
            object.setProxy(second);
        } catch (const char* message) {
            thrown = message;
        }
        QVERIFY(thrown);
        // QCOMPARE compares C strings by their text, not by address.
        QCOMPARE(thrown, "Object has already a proxy");
        QCOMPARE(console.error(), QByteArray("Object has already a proxy\n"));
        QCOMPARE(console.errorFlushes(), 1);
        QCOMPARE(object.getProxy(), &proxy);
    }
    object.setProxy(nullptr);
    // Neither the refused calls nor the final clearing may count as a destruction.
    QCOMPARE(proxy.calls + other.calls, 0);
}

void TestGuardedObject::clearingDetachesSilently()
{
    Proxy first;
    Proxy second;
    ConsoleCapture console;
    {
        ZORGuardedObject object;
        object.setProxy(&first);
        object.setProxy(nullptr);
        QVERIFY(!object.getProxy());
        // Clearing an object that has no proxy is allowed and prints nothing.
        object.setProxy(nullptr);
        object.setProxy(&second);
        QCOMPARE(object.getProxy(), &second);
        // Without this the end of the scope would call second, and its count below would be 1.
        object.setProxy(nullptr);
    }
    QCOMPARE(first.calls, 0);
    QCOMPARE(second.calls, 0);
    QVERIFY(console.error().isEmpty());
}

void TestGuardedObject::destructionTellsProxy()
{
    Proxy proxy;
    bool derivedDestroyed = false;
    ConsoleCapture console;
    {
        // Held by the base type, so the deletion reaches ~Derived() through the virtual destructor
        // asserted at the top.
        std::unique_ptr<ZORGuardedObject> object = std::make_unique<Derived>(&derivedDestroyed);
        object->setProxy(&proxy);
    }
    QVERIFY(derivedDestroyed);
    QCOMPARE(proxy.calls, 1);
    QVERIFY(console.error().isEmpty());
}

void TestGuardedObject::throwingProxy_data()
{
    QTest::addColumn<Throws>("throws");

    QTest::newRow("int") << Throws::Int;
    QTest::newRow("std::runtime_error") << Throws::RuntimeError;
    QTest::newRow("const char*") << Throws::CString;
    QTest::newRow("a type of the host's own") << Throws::OwnType;
}

void TestGuardedObject::throwingProxy()
{
    QFETCH(Throws, throws);
    Proxy proxy(throws);
    bool derivedDestroyed = false;
    ConsoleCapture console;
    {
        // ~Derived() sets the flag before the base destructor runs, and it is the base destructor
        // that meets the exception. Destructors are noexcept by default, so an exception leaving
        // it would end the whole test program.
        Derived object(&derivedDestroyed);
        object.setProxy(&proxy);
    }
    // Reached only when no exception left the destructor.
    QVERIFY(derivedDestroyed);
    QCOMPARE(proxy.calls, 1);
    QCOMPARE(console.error(), QByteArray("Exception in ZORGuardedObject destructor!\n"));
    QCOMPARE(console.errorFlushes(), 1);
}

void TestGuardedObject::proxyDestroyedFirst()
{
    ConsoleCapture console;
    // Locals die in reverse order of declaration, so this flag outlives second, which writes to
    // it, and kept outlives third, which still calls it at the end.
    bool secondDestroyed = false;
    ZORGuardedObject first;
    Derived second(&secondDestroyed);
    Proxy kept;
    ZORGuardedObject third;
    third.setProxy(&kept);
    {
        Proxy proxy;
        // One proxy may stand in for several objects; it leaves all of them.
        first.setProxy(&proxy);
        second.setProxy(&proxy);
    }
    QVERIFY(!first.getProxy());
    QVERIFY(!second.getProxy());
    QCOMPARE(third.getProxy(), &kept);
    // A detached object takes a new proxy without complaint.
    Proxy next;
    first.setProxy(&next);
    QCOMPARE(first.getProxy(), &next);
    first.setProxy(nullptr);
    QVERIFY(console.error().isEmpty());
    // Destroying first and second now calls nothing: a call on the freed proxy
    // would be reported by the sanitizers of CI, and crash often enough here.
}

void TestGuardedObject::proxyDeletesItself()
{
    struct SelfDeleting : ZORGenericProxy
    {
        explicit SelfDeleting(int* calls) : calls(calls) {}
        void guardedObjectDestroyed() override
        {
            // The counter lives in the test, so it can be read after the proxy is gone. After
            // delete this no member may be used, and the destructor of the guarded object must
            // leave the proxy alone once the call returns.
            ++*calls;
            delete this;
        }
        int* calls;
    };
    int calls = 0;
    auto* object = new ZORGuardedObject;
    object->setProxy(new SelfDeleting(&calls));
    delete object;
    QCOMPARE(calls, 1);
}

void TestGuardedObject::destroyedOnTwoThreads()
{
    // Each pair: a guarded object and its proxy, destroyed at the same time on
    // two threads. A call may come or not, but never after the proxy has
    // detached itself, and never twice.
    struct Record
    {
        // Atomic because the thread deleting the object and the one deleting the proxy both use
        // the record. It is kept outside the proxy so that it can be read after both are gone.
        std::atomic<int> calls{0};
        std::atomic<bool> detached{false};
        std::atomic<bool> lateCall{false};
    };
    struct CountingProxy : ZORGenericProxy
    {
        explicit CountingProxy(Record* record) : record(record) {}
        ~CountingProxy() override
        {
            // Must happen in the most derived destructor. Once that has ended, the object is no
            // longer a CountingProxy, and a call from the other thread could not reach the
            // override below. The flag is set after the detachment returns, so a call that sees it
            // came too late.
            detachGuardedObjects();
            record->detached = true;
        }
        void guardedObjectDestroyed() override
        {
            if (record->detached)
                record->lateCall = true;
            ++record->calls;
        }
        Record* record;
    };

    constexpr int Pairs = 20000;
    // Sized once and never grown: atomics can be neither copied nor moved, and the proxies keep
    // pointers to the elements.
    std::vector<Record> records(Pairs);
    std::vector<ZORGuardedObject*> objects(Pairs);
    std::vector<CountingProxy*> proxies(Pairs);
    for (int i = 0; i < Pairs; ++i) {
        objects[i] = new ZORGuardedObject;
        proxies[i] = new CountingProxy(&records[i]);
        objects[i]->setProxy(proxies[i]);
    }
    // Both threads spin on this flag, so the one started first does not get far ahead.
    std::atomic<bool> go{false};
    std::thread objectKiller([&] {
        while (!go) {
        }
        for (ZORGuardedObject* object : objects)
            delete object;
    });
    std::thread proxyKiller([&] {
        while (!go) {
        }
        // From the other end: the two threads meet on the same pairs midway.
        for (auto proxy = proxies.rbegin(); proxy != proxies.rend(); ++proxy)
            delete *proxy;
    });
    go = true;
    objectKiller.join();
    proxyKiller.join();

    // How many proxies are told depends on timing, so the number is printed and not checked.
    int called = 0;
    for (const Record& record : records) {
        QVERIFY(record.calls <= 1);
        QVERIFY(!record.lateCall);
        called += record.calls;
    }
    qDebug("%d of %d proxies were told", called, Pairs);
}

void TestGuardedObject::manyObjectsOfOneProxy_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<bool>("destroy");

    QTest::newRow("destroyed in creation order") << Order::Creation << true;
    QTest::newRow("destroyed in reverse order") << Order::Reverse << true;
    QTest::newRow("destroyed in shuffled order") << Order::Shuffled << true;
    QTest::newRow("cleared in creation order") << Order::Creation << false;
    QTest::newRow("cleared in shuffled order") << Order::Shuffled << false;
}

// Half of count objects of one proxy leave it one by one (destroyed or
// cleared) in the given order, then the proxy dies and leaves the other half.
// The steps are those the single detachments took.
void TestGuardedObject::detachHalf(int count, Order order, bool destroy, qint64* steps)
{
    // Held by pointer so that it can be destroyed midway, while half of the objects still refer to
    // it.
    auto proxy = std::make_unique<Proxy>();
    Proxy other;
    // Belongs to another proxy and must come through all the detachments unchanged.
    ZORGuardedObject bystander;
    bystander.setProxy(&other);
    std::vector<std::unique_ptr<ZORGuardedObject>> objects;
    for (int i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<ZORGuardedObject>());
        objects.back()->setProxy(proxy.get());
    }
    std::vector<int> indices(static_cast<std::size_t>(count));
    std::iota(indices.begin(), indices.end(), 0);
    if (order == Order::Reverse)
        std::reverse(indices.begin(), indices.end());
    // Seeded with count, so the same build shuffles alike on every run.
    if (order == Order::Shuffled)
        std::shuffle(indices.begin(), indices.end(), std::mt19937(count));
    // With count 2000 in reverse order these are the indices 1999 down to 1000.
    const std::vector<int> leaving(indices.begin(), indices.begin() + count / 2);

    // Read after the attaching, and used as a difference, so steps from the setup or from earlier
    // rows do not count.
    const qint64 before = ZORGuardedInternal::DetachStepsForTest();
    for (int i : leaving) {
        if (destroy)
            objects[std::size_t(i)].reset();
        else
            objects[std::size_t(i)]->setProxy(nullptr);
    }
    *steps = ZORGuardedInternal::DetachStepsForTest() - before;

    // Destroying an object tells the proxy, clearing does not: 1000 calls or 0 for count 2000.
    QCOMPARE(proxy->calls, destroy ? count / 2 : 0);
    proxy.reset();
    // Slots of destroyed objects are null and are skipped. The others have lost the proxy, either
    // by clearing or by its death just now.
    for (const std::unique_ptr<ZORGuardedObject>& object : objects)
        QVERIFY(!object || !object->getProxy());
    QCOMPARE(bystander.getProxy(), &other);
    bystander.setProxy(nullptr);
    QCOMPARE(other.calls, 0);
}

void TestGuardedObject::manyObjectsOfOneProxy()
{
    QFETCH(Order, order);
    QFETCH(bool, destroy);
    // Counted steps, not time: leaving must not walk the proxy's other
    // objects, so ten times the objects take about ten times the steps.
    qint64 small = 0;
    qint64 large = 0;
    detachHalf(2000, order, destroy, &small);
    // A failed check in detachHalf() returns from that function alone, so the test has to stop
    // here itself.
    if (QTest::currentTestFailed())
        return;
    detachHalf(20000, order, destroy, &large);
    if (QTest::currentTestFailed())
        return;
    // At least one step for each of the 1000 detachments. A counter that stood still would
    // otherwise pass the comparison below with 0 <= 0.
    QVERIFY2(small >= 1000, qPrintable(QString::number(small)));
    // Ten times the detachments may take eleven times the steps, which leaves a tenth to spare:
    // 1000 steps allow 11,000. Walking the other objects each time would take about a hundred
    // times as many.
    QVERIFY2(
        large <= 11 * small,
        qPrintable(
            QStringLiteral("%1 steps for 10,000 detachments, %2 for 1,000").arg(large).arg(small)));
}

QTEST_GUILESS_MAIN(TestGuardedObject)
#include "tst_zorguardedobject.moc"

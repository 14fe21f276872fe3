// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/common/comsingleton.h>

#include <QtTest>

#include <stdexcept>

namespace {

// Checks that a COMSingleton subclass is built on first access, reached as one object through both
// accessors, and built again on the next access after its constructor threw.
int countedConstructions = 0;

class Counted : public COMSingleton<Counted>
{
public:
    int value = 0;

private:
    friend class COMSingleton<Counted>;
    Counted() { ++countedConstructions; }
    ~Counted() override = default;
};

int failuresLeft = 1;

class FailsOnce : public COMSingleton<FailsOnce>
{
private:
    friend class COMSingleton<FailsOnce>;
    FailsOnce()
    {
        if (failuresLeft-- > 0)
            throw std::runtime_error("not yet");
    }
    ~FailsOnce() override = default;
};

} // namespace

class TestSingleton : public QObject
{
    Q_OBJECT

private slots:
    void createdOnFirstUseOnly();
    void failedConstructionIsRetried();
};

void TestSingleton::createdOnFirstUseOnly()
{
    // The count is global and never reset, so this holds only while nothing earlier in the process
    // has touched Counted.
    QCOMPARE(countedConstructions, 0);
    Counted* pointer = Counted::getInstancePtr();
    QCOMPARE(countedConstructions, 1);
    QVERIFY(pointer);
    QCOMPARE(&Counted::getInstance(), pointer);
    Counted::getInstance().value = 7;
    QCOMPARE(Counted::getInstancePtr()->value, 7);
    QCOMPARE(countedConstructions, 1);
}

void TestSingleton::failedConstructionIsRetried()
{
    QVERIFY_EXCEPTION_THROWN(FailsOnce::getInstance(), std::runtime_error);
    FailsOnce* pointer = FailsOnce::getInstancePtr();
    QCOMPARE(&FailsOnce::getInstance(), pointer);
    // The first access takes the counter from 1 to 0 and throws, the second from 0 to -1 and
    // succeeds; another construction would leave -2.
    QCOMPARE(failuresLeft, -1);
}

QTEST_GUILESS_MAIN(TestSingleton)
#include "tst_comsingleton.moc"

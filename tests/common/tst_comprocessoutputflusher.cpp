// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "consolecapture.h"
#include "processoutputhelper.h"

#include <basic_tools_shared/common/comprocessoutputflusher.h>

#include <QFileInfo>
#include <QMetaMethod>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <type_traits>

static_assert(!std::is_copy_constructible<COMProcessOutputFlusher>::value, "not copyable");
static_assert(!std::is_copy_assignable<COMProcessOutputFlusher>::value, "not copyable");
// A process pointer never turns into a flusher unasked.
static_assert(!std::is_convertible<QProcess*, COMProcessOutputFlusher>::value, "explicit");
static_assert(std::is_constructible<COMProcessOutputFlusher, QProcess*>::value, "constructible");

namespace {

const QString Helper = QStringLiteral(PROCESS_OUTPUT_HELPER);

QByteArray expected(const QString& mode, ProcessOutputHelper::Channel channel, int part)
{
    const std::string bytes = ProcessOutputHelper::output(mode.toStdString(), channel, part);
    return QByteArray(bytes.data(), int(bytes.size()));
}

QByteArray expectedOutput(const QString& mode, int part = 0)
{
    return expected(mode, ProcessOutputHelper::StandardOutput, part);
}

QByteArray expectedError(const QString& mode, int part = 0)
{
    return expected(mode, ProcessOutputHelper::StandardError, part);
}

// Leaves the process finished with all of its output still buffered.
bool runToEnd(QProcess* process, const QString& mode)
{
    process->start(Helper, {mode});
    return process->waitForFinished(30000) && process->exitCode() == 0;
}

} // namespace

class TestProcessOutputFlusher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void metaObject();
    void relaysEachChannelOnce_data();
    void relaysEachChannelOnce();
    void outputBeforeExecIsRelayedOnce();
    void execOnFinishedProcess();
    void execAfterProcessDestroyed();
    void processDestroyedWhileExecWaits();
    void programThatCannotStart_data();
    void programThatCannotStart();
    void execOnProcessNeverStarted();
    void destroyedWhileExecWaits();
    void execCalledAgainWhileItWaits();
};

void TestProcessOutputFlusher::initTestCase()
{
    QVERIFY2(QFileInfo(Helper).isExecutable(),
             qPrintable(Helper + " is missing: build the target processoutput_helper"));
}

void TestProcessOutputFlusher::metaObject()
{
    const QMetaObject& meta = COMProcessOutputFlusher::staticMetaObject;
    QCOMPARE(meta.className(), "COMProcessOutputFlusher");
    QCOMPARE(meta.superClass(), &QObject::staticMetaObject);

    const QByteArray names[] = {"slotReprintOutput()", "slotReprintError()", "slotEndEventLoop()"};
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 3);
    for (int i = 0; i < 3; ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), names[i]);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
    }
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
}

void TestProcessOutputFlusher::relaysEachChannelOnce_data()
{
    QTest::addColumn<QString>("mode");

    QTest::newRow("short") << "short";
    // More than one pipe buffer: the output arrives in several chunks.
    QTest::newRow("large") << "large";
}

void TestProcessOutputFlusher::relaysEachChannelOnce()
{
    QFETCH(QString, mode);
    ConsoleCapture console;
    QProcess process;
    COMProcessOutputFlusher flusher(&process);
    process.start(Helper, {mode});
    flusher.exec();

    QCOMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(console.output(), expectedOutput(mode));
    QCOMPARE(console.error(), expectedError(mode));
    // Bytes are passed on as they are, with no flush of their own.
    QCOMPARE(console.errorFlushes(), 0);
    QCOMPARE(process.readChannel(), QProcess::StandardError);
}

void TestProcessOutputFlusher::outputBeforeExecIsRelayedOnce()
{
    ConsoleCapture console;
    QProcess process;
    COMProcessOutputFlusher flusher(&process);
    process.start(Helper, {"twoparts"});
    // Relaying starts with construction: processing events is enough.
    QTRY_COMPARE(console.output(), expectedOutput("twoparts", 0));
    QTRY_COMPARE(console.error(), expectedError("twoparts", 0));

    process.write("\n");
    flusher.exec();
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(console.output(), expectedOutput("twoparts", 0) + expectedOutput("twoparts", 1));
    QCOMPARE(console.error(), expectedError("twoparts", 0) + expectedError("twoparts", 1));
}

void TestProcessOutputFlusher::execOnFinishedProcess()
{
    QProcess process;
    QVERIFY(runToEnd(&process, "short"));
    // The host has taken the first bytes itself; only the rest is relayed.
    process.setReadChannel(QProcess::StandardOutput);
    QCOMPARE(process.read(3), QByteArray("out"));

    ConsoleCapture console;
    COMProcessOutputFlusher flusher(&process);
    bool eventsProcessed = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, [&eventsProcessed] { eventsProcessed = true; });
    timer.start(0);

    flusher.exec();
    QVERIFY2(!eventsProcessed, "exec() ran an event loop for a finished process");
    QCOMPARE(console.output(), expectedOutput("short").mid(3));
    QCOMPARE(console.error(), expectedError("short"));

    flusher.exec();
    QCOMPARE(console.output(), expectedOutput("short").mid(3));
    QCOMPARE(console.error(), expectedError("short"));
}

void TestProcessOutputFlusher::execAfterProcessDestroyed()
{
    auto process = std::make_unique<QProcess>();
    QVERIFY(runToEnd(process.get(), "short"));
    QVERIFY(process->bytesAvailable() > 0);

    ConsoleCapture console;
    COMProcessOutputFlusher flusher(process.get());
    process.reset();
    flusher.exec();
    QVERIFY(console.output().isEmpty());
    QVERIFY(console.error().isEmpty());
}

void TestProcessOutputFlusher::processDestroyedWhileExecWaits()
{
    ConsoleCapture console;
    auto* process = new QProcess;
    COMProcessOutputFlusher flusher(process);
    // The helper writes its first part, then waits on its input for good.
    process->start(Helper, {"twoparts"});
    QTRY_COMPARE(console.output(), expectedOutput("twoparts", 0));
    QTRY_COMPARE(console.error(), expectedError("twoparts", 0));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Destroyed while process .* running"));
    QTimer::singleShot(0, process, [process] { delete process; });
    // A wait that outlives the process fails the test by its time limit.
    flusher.exec();
    QCOMPARE(console.output(), expectedOutput("twoparts", 0));
    QCOMPARE(console.error(), expectedError("twoparts", 0));
}

void TestProcessOutputFlusher::programThatCannotStart_data()
{
    QTest::addColumn<bool>("failureKnownBeforeExec");

    QTest::newRow("failure arrives while exec() waits") << false;
    QTest::newRow("failure known before exec()") << true;
}

void TestProcessOutputFlusher::programThatCannotStart()
{
    QFETCH(bool, failureKnownBeforeExec);
    const QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString missing = directory.filePath("no-such-program");

    ConsoleCapture console;
    QProcess process;
    COMProcessOutputFlusher flusher(&process);
    process.start(missing, QStringList());
    if (failureKnownBeforeExec) {
        QTRY_COMPARE(process.state(), QProcess::NotRunning);
    } else {
        // Qt reports the failed start from the event loop, so exec() has to wait
        // for it; a hang here fails the test by its time limit.
        QCOMPARE(process.state(), QProcess::Starting);
    }
    flusher.exec();
    QCOMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(process.error(), QProcess::FailedToStart);
    QVERIFY(console.output().isEmpty());
    QVERIFY(console.error().isEmpty());
}

void TestProcessOutputFlusher::execOnProcessNeverStarted()
{
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            messages.append(message);
        });
    ConsoleCapture console;
    QProcess process;
    COMProcessOutputFlusher flusher(&process);
    QElapsedTimer clock;
    clock.start();
    flusher.exec();
    const qint64 elapsed = clock.elapsed();
    qInstallMessageHandler(previous);

    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
    QVERIFY2(elapsed < 5000, "exec() waited for a process that was never started");
    QCOMPARE(process.readChannel(), QProcess::StandardError);
    QVERIFY(console.output().isEmpty());
    QVERIFY(console.error().isEmpty());
}

void TestProcessOutputFlusher::destroyedWhileExecWaits()
{
    ConsoleCapture console;
    QProcess process;
    auto* flusher = new COMProcessOutputFlusher(&process);
    // The helper writes its first part, then waits on its input for good.
    process.start(Helper, {"twoparts"});
    QVERIFY(process.waitForStarted(30000));
    QTimer::singleShot(0, flusher, [flusher] { delete flusher; });
    // Without the destructor ending the wait, exec() would wait for good: the
    // process's signals no longer reach the deleted flusher. A hang fails the
    // test by its time limit.
    flusher->exec();

    // Relaying ended with the flusher: output written now stays with the process.
    process.write("\n");
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(console.output().size() <= expectedOutput("twoparts", 0).size());
}

void TestProcessOutputFlusher::execCalledAgainWhileItWaits()
{
    ConsoleCapture console;
    QProcess process;
    COMProcessOutputFlusher flusher(&process);
    process.start(Helper, {"twoparts"});
    QVERIFY(process.waitForStarted(30000));
    bool innerReturned = false;
    // A slot that waits as well; the helper finishes once it reads a line.
    QTimer::singleShot(0, &flusher, [&] {
        QTimer::singleShot(0, &process, [&process] {
            process.write("\n");
            process.closeWriteChannel();
        });
        flusher.exec();
        // Returned only once the process has finished, not at once.
        innerReturned = process.state() == QProcess::NotRunning;
    });
    // A wait that is not ended fails the test by its time limit.
    flusher.exec();
    QVERIFY(innerReturned);
    QCOMPARE(process.state(), QProcess::NotRunning);
    QCOMPARE(console.output(), expectedOutput("twoparts", 0) + expectedOutput("twoparts", 1));
    QCOMPARE(console.error(), expectedError("twoparts", 0) + expectedError("twoparts", 1));
}

QTEST_GUILESS_MAIN(TestProcessOutputFlusher)
#include "tst_comprocessoutputflusher.moc"

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comprocessoutputflusher.h"

#include <QByteArray>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QVector>

#include <iostream>
#include <utility>

class COMProcessOutputFlusherPrivate
{
public:
    explicit COMProcessOutputFlusherPrivate(QProcess* process) : process(process) {}

    QPointer<QProcess> process;
    // The waits of exec() in progress, innermost last. Each wait runs its own
    // loop on its stack, so that a flusher destroyed while one runs (from a
    // slot) ends the wait without freeing the loop under it.
    QVector<QEventLoop*> loops;
};

namespace {

void relay(QProcess* process, QProcess::ProcessChannel channel, std::ostream& stream)
{
    if (!process)
        return;
    process->setReadChannel(channel);
    // A process never started (or closed) has no channels: reading would
    // only draw Qt's "device not open" warnings.
    if (!process->isOpen())
        return;
    const QByteArray bytes = process->read(process->bytesAvailable());
    stream.write(bytes.constData(), bytes.size());
}

} // namespace

COMProcessOutputFlusher::COMProcessOutputFlusher(QProcess* process)
    : d(std::make_unique<COMProcessOutputFlusherPrivate>(process))
{
    connect(process, &QProcess::readyReadStandardOutput, this,
            &COMProcessOutputFlusher::slotReprintOutput);
    connect(process, &QProcess::readyReadStandardError, this,
            &COMProcessOutputFlusher::slotReprintError);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &COMProcessOutputFlusher::slotEndEventLoop);
    // A process that fails to start never sends finished; its return to
    // NotRunning ends the wait as well.
    connect(process, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state == QProcess::NotRunning)
            slotEndEventLoop();
    });
}

COMProcessOutputFlusher::~COMProcessOutputFlusher()
{
    slotEndEventLoop();
}

void COMProcessOutputFlusher::exec()
{
    if (!d->process)
        return;
    if (d->process->state() != QProcess::NotRunning) {
        QEventLoop loop;
        d->loops.append(&loop);
        const QPointer<COMProcessOutputFlusher> alive(this);
        loop.exec(QEventLoop::AllEvents);
        // Destroyed while waiting: nothing of this object is left to use.
        if (!alive)
            return;
        d->loops.removeOne(&loop);
    }
    reprintRemainingOutput();
}

void COMProcessOutputFlusher::slotReprintOutput()
{
    relay(d->process, QProcess::StandardOutput, std::cout);
}

void COMProcessOutputFlusher::slotReprintError()
{
    relay(d->process, QProcess::StandardError, std::cerr);
}

void COMProcessOutputFlusher::slotEndEventLoop()
{
    for (QEventLoop* loop : std::as_const(d->loops))
        loop->exit(0);
}

void COMProcessOutputFlusher::reprintRemainingOutput()
{
    slotReprintOutput();
    slotReprintError();
}

#include "comprocessoutputflusher.h"

#include <QByteArray>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>

#include <iostream>

class COMProcessOutputFlusherPrivate
{
public:
    explicit COMProcessOutputFlusherPrivate(QProcess* process) : process(process) {}

    QPointer<QProcess> process;
    QEventLoop loop;
};

namespace {

void relay(QProcess* process, QProcess::ProcessChannel channel, std::ostream& stream)
{
    if (!process)
        return;
    process->setReadChannel(channel);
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

COMProcessOutputFlusher::~COMProcessOutputFlusher() = default;

void COMProcessOutputFlusher::exec()
{
    if (!d->process)
        return;
    if (d->process->state() != QProcess::NotRunning)
        d->loop.exec(QEventLoop::AllEvents);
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
    d->loop.exit(0);
}

void COMProcessOutputFlusher::reprintRemainingOutput()
{
    slotReprintOutput();
    slotReprintError();
}

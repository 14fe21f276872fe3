// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// COMProcessOutputFlusher, the relay of a child process's output to the console.
/// @ingroup common
#ifndef BASIC_TOOLS_SHARED_COMMON_COMPROCESSOUTPUTFLUSHER_H
#define BASIC_TOOLS_SHARED_COMMON_COMPROCESSOUTPUTFLUSHER_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QObject>

#include <memory>

class COMProcessOutputFlusherPrivate;
class QProcess;

/// Copies a child process's standard output to std::cout and its standard
/// error to std::cerr, byte for byte (no text conversion, no flush), whenever
/// the process announces output while the thread processes events, from
/// construction on. The process is never owned; once it is destroyed nothing
/// more is relayed. Used on the thread that owns the process:
/// @snippet common.cpp COMProcessOutputFlusher
/// @ingroup common
class BASIC_TOOLS_SHARED_EXPORT COMProcessOutputFlusher : public QObject
{
    Q_OBJECT

public:
    /// Relays the output of the process, which it does not own, from now on.
    explicit COMProcessOutputFlusher(QProcess* process);
    /// Ends every wait of exec() in progress: a flusher deleted from a slot
    /// while exec() waits lets exec() return (relaying nothing more).
    ~COMProcessOutputFlusher() override;

    /// Waits, with the thread's events processed, while the process is starting
    /// or running, then relays the output still buffered (standard output first).
    /// Returns at once when the process has been destroyed, and, without a wait
    /// and without a message, when it was never started (nothing to relay). The
    /// process's read channel is left at standard error. exec() may be called
    /// again from a slot while it waits; every wait ends when the process does.
    void exec();

private Q_SLOTS:
    void slotReprintOutput();
    void slotReprintError();
    void slotEndEventLoop();

private:
    void reprintRemainingOutput();

    Q_DISABLE_COPY(COMProcessOutputFlusher)
    std::unique_ptr<COMProcessOutputFlusherPrivate> const d;
};

#endif // BASIC_TOOLS_SHARED_COMMON_COMPROCESSOUTPUTFLUSHER_H

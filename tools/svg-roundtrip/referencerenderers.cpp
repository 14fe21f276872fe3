// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "referencerenderers.h"

#include "references.h"
#include "render.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Limits only the wait for the program to finish, not its start; the failure message divides it by
// 1000 and so says 60 seconds.
constexpr int RsvgTimeoutMilliseconds = 60000;

} // namespace

QImage SvgRoundtrip::RenderWithRsvg(const QString& path, const QByteArray& bytes,
                                    const Canvas& canvas)
{
    const QString program = QStandardPaths::findExecutable("rsvg-convert");
    if (program.isEmpty())
        throw Failure{"rsvg-convert is not installed: install Debian's librsvg2-bin, or compare "
                      "with --reference qt"};
    QProcess process;
    // The "--" added below ends the options, so that a path beginning with a dash is still taken
    // as a file name.
    QStringList arguments{"--width",  QString::number(canvas.size.width()),
                          "--height", QString::number(canvas.size.height()),
                          "--format", "png"};
    // Without a file it reads its standard input.
    if (!IsStandardStream(path))
        arguments << "--" << path;
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw Failure{QString("cannot run '%1': %2").arg(program, process.errorString())};
    if (IsStandardStream(path))
        process.write(bytes);
    // Closes the input once the bytes are written. Without this end of file the program would go
    // on waiting for more of the document.
    process.closeWriteChannel();
    // While waiting, QProcess keeps collecting the output, so a large PNG cannot fill the pipe and
    // stall the program.
    if (!process.waitForFinished(RsvgTimeoutMilliseconds)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        throw Failure{QString("rsvg-convert did not finish '%1' within %2 seconds")
                          .arg(path)
                          .arg(RsvgTimeoutMilliseconds / 1000)};
    }
    const QByteArray png = process.readAllStandardOutput();
    QImage image;
    // The exit code means something only after a normal exit, so that is tested first; the image
    // is decoded last, once both are good.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        !image.loadFromData(png, "PNG")) {
        // Only the first line of the error output goes into the message.
        const QString message =
            QString::fromLocal8Bit(process.readAllStandardError()).trimmed().section('\n', 0, 0);
        throw Failure{QString("rsvg-convert cannot render '%1'%2")
                          .arg(path, message.isEmpty() ? QString() : ": " + message)};
    }
    // The same format as the images made in render.cpp.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage SvgRoundtrip::RenderConfinedWithQt(const QString& path, const QByteArray& bytes,
                                          const Canvas& canvas)
{
    return RenderWithQt(ConfineReferences(ParseDocument(bytes, path), bytes, path), canvas, path);
}

QImage SvgRoundtrip::RenderReference(Reference reference, const QString& path,
                                     const QByteArray& bytes, const Canvas& canvas)
{
    switch (reference) {
    case Reference::Qt:
        return RenderConfinedWithQt(path, bytes, canvas);
    case Reference::Rsvg:
        break;
    }
    // Only Rsvg gets here; the return stands after the switch so that every path returns an image.
    return RenderWithRsvg(path, bytes, canvas);
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// reftests-helper: what scripts/reftests needs beside svg-roundtrip, which
// paints with Qt's SVG renderer only at a document's own size and compares
// only with another renderer, never with an image on disk.
//   reftests-helper qt IN.svg OUT.png WIDTH HEIGHT
//       paints IN.svg with QSvgRenderer into a transparent image of that size
//   reftests-helper diff FIRST.png SECOND.png [TOLERANCE]
//       prints "DIFFERING TOTAL", and "sizes-differ" after them when the
//       sizes differ: the pixels at which a channel differs by more than
//       TOLERANCE (default 40) of 255
// Exit status: 0 done, 2 bad input (a one-line message on standard error).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

// The rule of svg-roundtrip compare (tools/svg-roundtrip/comparison.cpp):
// pixels are equal when no channel of their premultiplied forms (alpha
// included) is more than the tolerance apart; images of different sizes
// differ at every pixel of the larger extent.
constexpr int DefaultTolerance = 40;

bool Differ(QRgb first, QRgb second, int tolerance)
{
    return std::abs(qAlpha(first) - qAlpha(second)) > tolerance ||
           std::abs(qRed(first) - qRed(second)) > tolerance ||
           std::abs(qGreen(first) - qGreen(second)) > tolerance ||
           std::abs(qBlue(first) - qBlue(second)) > tolerance;
}

int Fail(const char* message, const QString& detail)
{
    std::fprintf(stderr, "reftests-helper: %s%s\n", message, qPrintable(detail));
    return 2;
}

int Diff(const QString& firstPath, const QString& secondPath, int tolerance)
{
    QImage first(firstPath);
    QImage second(secondPath);
    if (first.isNull())
        return Fail("cannot read ", firstPath);
    if (second.isNull())
        return Fail("cannot read ", secondPath);
    const QSize size = first.size().expandedTo(second.size());
    const qint64 total = qint64(size.width()) * size.height();
    qint64 differing = total;
    if (first.size() == second.size()) {
        first = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        second = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        differing = 0;
        for (int y = 0; y < first.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(first.constScanLine(y));
            const QRgb* b = reinterpret_cast<const QRgb*>(second.constScanLine(y));
            for (int x = 0; x < first.width(); ++x)
                differing += Differ(a[x], b[x], tolerance) ? 1 : 0;
        }
    }
    std::printf("%lld %lld%s\n", static_cast<long long>(differing), static_cast<long long>(total),
                first.size() == second.size() ? "" : " sizes-differ");
    return 0;
}

int RenderWithQt(const QString& in, const QString& out, int width, int height)
{
    // The reference images are at most a few thousand pixels a side.
    constexpr int MaximumSide = 16384;
    if (width < 1 || height < 1 || width > MaximumSide || height > MaximumSide)
        return Fail("the size must be from 1 to 16384 pixels a side", QString());
    QSvgRenderer renderer;
    if (!renderer.load(in))
        return Fail("Qt's SVG renderer cannot read ", in);
    // SVG's default preserveAspectRatio (xMidYMid meet), as far as Qt offers it.
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    if (!image.save(out, "PNG"))
        return Fail("cannot write ", out);
    return 0;
}

int Number(const char* text)
{
    bool ok = false;
    const int value = QString::fromLocal8Bit(text).toInt(&ok);
    return ok ? value : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgumentCount = 1;
    QGuiApplication application(qtArgumentCount, argv);
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == "qt" && argc == 6)
        return RenderWithQt(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            Number(argv[4]), Number(argv[5]));
    if (command == "diff" && (argc == 4 || argc == 5)) {
        const int tolerance = argc == 5 ? Number(argv[4]) : DefaultTolerance;
        if (tolerance < 0 || tolerance > 255)
            return Fail("the tolerance must be from 0 to 255", QString());
        return Diff(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), tolerance);
    }
    std::fputs("usage: reftests-helper qt IN.svg OUT.png WIDTH HEIGHT\n"
               "       reftests-helper diff FIRST.png SECOND.png [TOLERANCE]\n",
               stderr);
    return 2;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Prints, for every SVG file of the folders given, the bytes of the file, of
// the library's SVG paint device and of QSvgGenerator when each is painted
// the same drawing (the file as the library's painter draws it), as a
// Markdown table with the totals. Run by scripts/paint-sizes.
#include "paintedsamples.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::printf("| sample | files | original | SvgPaintDevice | SvgPaintDevice, 6 digits | "
                "QSvgGenerator (6 digits) | QSvgGenerator / SvgPaintDevice | QSvgGenerator / "
                "SvgPaintDevice at 6 digits |\n|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int i = 1; i < argc; ++i) {
        const QString folder = QString::fromLocal8Bit(argv[i]);
        const std::vector<PaintedSample> samples = paintedSamples(folder);
        qint64 original = 0, ours = 0, ours6 = 0, theirs = 0;
        double worst = 1e300;
        QString worstName;
        for (const PaintedSample& sample : samples) {
            original += sample.originalBytes;
            const qint64 a = writeWithPaintDevice(sample).size();
            const qint64 b = writeWithSvgGenerator(sample).size();
            const qint64 a6 = writeWithPaintDevice(sample, 6).size();
            ours6 += a6;
            ours += a;
            theirs += b;
            if (double(b) / double(a6) < worst) {
                worst = double(b) / double(a6);
                worstName = sample.name;
            }
        }
        std::printf("| %s | %d | %lld | %lld | %lld | %lld | %.2fx | %.2fx (least: %.2fx, %s) |\n",
                    qPrintable(QDir(folder).dirName()), int(samples.size()),
                    static_cast<long long>(original), static_cast<long long>(ours),
                    static_cast<long long>(ours6), static_cast<long long>(theirs),
                    ours ? double(theirs) / double(ours) : 0.0,
                    ours6 ? double(theirs) / double(ours6) : 0.0, worst, qPrintable(worstName));
    }
    return 0;
}

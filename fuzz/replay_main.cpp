// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Replays saved inputs through a fuzz target's entry point, without libFuzzer:
// each argument is a file or a folder of files (taken in name order), and
// every file is one call of LLVMFuzzerTestOneInput. A broken property aborts,
// as under the fuzzer. A path that does not exist is passed over (a family
// may have no regressions yet), but a run that finds no input at all fails,
// so that a moved corpus cannot pass unnoticed. The ordinary test run replays
// the seed corpora and the regressions in this way.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

QStringList InputFiles(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return info.isFile() ? QStringList{path} : QStringList{};
    QStringList files;
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        files << dir.filePath(name);
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "replay: %s does not exist, passed over\n", argv[i]);
            continue;
        }
        const QStringList files = InputFiles(path);
        for (const QString& file : files) {
            QFile input(file);
            if (!input.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "replay: cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray data = input.readAll();
            // Named first, so that the last name before a crash is its input.
            std::fprintf(stderr, "replay: %s\n", qPrintable(file));
            std::fflush(stderr);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(data.constData()),
                                   std::size_t(data.size()));
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "replay: no input found; usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 1;
    }
    std::printf("replay: %d inputs, no finding\n", replayed);
    return 0;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Writes known bytes to standard output and standard error (see
// processoutputhelper.h) for the test of the process output relay.
#include "processoutputhelper.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void writeAll(std::FILE* file, const std::string& bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
}

void writePart(const std::string& mode, int part)
{
    writeAll(stdout, ProcessOutputHelper::output(mode, ProcessOutputHelper::StandardOutput, part));
    writeAll(stderr, ProcessOutputHelper::output(mode, ProcessOutputHelper::StandardError, part));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::string mode = argv[1];
    writePart(mode, 0);
    if (mode == "twoparts") {
        if (std::getchar() == EOF)
            return 3;
        writePart(mode, 1);
    }
    return 0;
}

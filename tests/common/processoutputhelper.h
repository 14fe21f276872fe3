// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: what the process output helper writes, shared by
// the helper program and the test that runs it.
#ifndef BASIC_TOOLS_SHARED_TESTS_COMMON_PROCESSOUTPUTHELPER_H
#define BASIC_TOOLS_SHARED_TESTS_COMMON_PROCESSOUTPUTHELPER_H

#include <cstddef>
#include <string>

namespace ProcessOutputHelper {

enum Channel { StandardOutput, StandardError };

// Modes, the helper's one argument:
//   "short"    a few bytes on each channel, 0x00, 0xFF and a CR LF among them;
//   "large"    a few hundred kilobytes on each channel, every byte value;
//   "twoparts" part 0, then waits for one byte on its standard input, then part 1.
inline std::string output(const std::string& mode, Channel channel, int part)
{
    if (mode == "short" || (mode == "twoparts" && part == 0)) {
        return channel == StandardOutput ? std::string("out\0\xff\r\n", 7)
                                         : std::string("err\xff\0", 5);
    }
    if (mode == "twoparts" && part == 1) {
        return channel == StandardOutput ? std::string("second out\xff\0", 12)
                                         : std::string("second err\0\xfe", 12);
    }
    if (mode == "large" && part == 0) {
        std::string bytes(300000, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(channel == StandardOutput ? i * 7 % 256 : 255 - i % 256);
        return bytes;
    }
    return std::string();
}

} // namespace ProcessOutputHelper

#endif // BASIC_TOOLS_SHARED_TESTS_COMMON_PROCESSOUTPUTHELPER_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: swaps the buffers of std::cout and std::cerr for
// string buffers while it lives, counting the flushes each stream asks for.
// std::cerr's own flush after every output is turned off meanwhile, so that
// only flushes the code asks for are counted.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_CONSOLECAPTURE_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_CONSOLECAPTURE_H

#include <QByteArray>

#include <iostream>
#include <sstream>

class ConsoleCapture
{
public:
    ConsoleCapture()
        : m_oldOutput(std::cout.rdbuf(&m_output)), m_oldError(std::cerr.rdbuf(&m_error)),
          m_oldErrorFlags(std::cerr.flags())
    {
        std::cerr.unsetf(std::ios::unitbuf);
    }
    ~ConsoleCapture()
    {
        std::cerr.flags(m_oldErrorFlags);
        std::cout.rdbuf(m_oldOutput);
        std::cerr.rdbuf(m_oldError);
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    QByteArray output() const { return bytes(m_output); }
    QByteArray error() const { return bytes(m_error); }
    int outputFlushes() const { return m_output.flushes; }
    int errorFlushes() const { return m_error.flushes; }

private:
    struct Buffer : std::stringbuf
    {
        int flushes = 0;
        int sync() override
        {
            ++flushes;
            return 0;
        }
    };

    static QByteArray bytes(const Buffer& buffer)
    {
        const std::string text = buffer.str();
        return QByteArray(text.data(), int(text.size()));
    }

    Buffer m_output;
    Buffer m_error;
    std::streambuf* m_oldOutput;
    std::streambuf* m_oldError;
    std::ios::fmtflags m_oldErrorFlags;
};

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_CONSOLECAPTURE_H

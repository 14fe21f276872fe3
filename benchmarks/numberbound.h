// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The bound of every text reader: fast_float reading each number of the text,
// with nothing else done, as the readers' tables show beside the library.
#ifndef BASIC_TOOLS_SHARED_BENCHMARKS_NUMBERBOUND_H
#define BASIC_TOOLS_SHARED_BENCHMARKS_NUMBERBOUND_H

#include <QByteArray>

#include <fast_float/fast_float.h>

// Every number of the text; the count tells that none was missed.
inline int fastFloatNumbers(const QByteArray& data, double* sum)
{
    const char* p = data.constData();
    const char* const end = p + data.size();
    int count = 0;
    double total = 0;
    while (p < end) {
        const char c = *p;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            double value = 0;
            const fast_float::from_chars_result result = fast_float::from_chars(p, end, value);
            if (result.ptr == p) {
                ++p;
                continue;
            }
            total += value;
            ++count;
            p = result.ptr;
        } else {
            ++p;
        }
    }
    *sum = total;
    return count;
}

#endif // BASIC_TOOLS_SHARED_BENCHMARKS_NUMBERBOUND_H

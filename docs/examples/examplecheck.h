// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The reference's examples state what they give; these checks make an
// example's test fail when the library stops giving it.
#ifndef BASIC_TOOLS_SHARED_DOCS_EXAMPLES_EXAMPLECHECK_H
#define BASIC_TOOLS_SHARED_DOCS_EXAMPLES_EXAMPLECHECK_H

#include <cstdio>

inline int exampleFailures = 0;

inline void check(bool holds, const char* claim)
{
    if (!holds) {
        std::fprintf(stderr, "the example's claim does not hold: %s\n", claim);
        ++exampleFailures;
    }
}

#endif // BASIC_TOOLS_SHARED_DOCS_EXAMPLES_EXAMPLECHECK_H

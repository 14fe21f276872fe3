// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The style attribute's declarations: names identifiers in lower case, non-empty
// trimmed values; declarations written back as "name:value" (with
// " !important") read back as the same list when no value holds a quote,
// bracket, backslash or "!".
#include "fuzz_support.h"

#include <basic_tools_shared/svg/read/svgreadstyle.h>

using namespace COMSvgRead;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(data, size);
    const QVector<StyleDeclaration> declarations = readStyleDeclarations(text);
    QString written;
    bool plain = true;
    for (const StyleDeclaration& d : declarations) {
        if (d.name.isEmpty())
            Fuzz::Fail("a declaration has a name", text);
        // Identifiers, in lower case: no upper case, quote, bracket or space.
        for (QChar c : d.name) {
            const ushort u = c.unicode();
            if (u < 0x80 &&
                !((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_'))
                Fuzz::Fail("names are identifiers in ASCII lower case", text);
        }
        if (d.value.isEmpty())
            Fuzz::Fail("values are not empty", text);
        const ushort first = d.value.front().unicode();
        const ushort last = d.value.back().unicode();
        for (ushort c : {first, last}) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')
                Fuzz::Fail("values are trimmed", text);
        }
        for (QChar c : d.value) {
            if (QStringLiteral("'\"\\()[]{}!;").contains(c))
                plain = false;
        }
        // A comment's marks inside a string are text.
        if (plain && d.value.contains(QLatin1String("/*")))
            Fuzz::Fail("values hold no comment", text);
        written += d.name + QLatin1Char(':') + d.value +
                   (d.important ? QLatin1String(" !important;") : QLatin1String(";"));
    }
    if (plain && !(readStyleDeclarations(written) == declarations))
        Fuzz::Fail("declarations written back read the same",
                   text + QLatin1String("\n-> ") + written);
    return 0;
}

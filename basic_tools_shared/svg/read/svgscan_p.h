// Not part of the library's interface: the scanning of SVG numbers, lengths
// and separators that every conformant reader in svg/read/ shares. Never
// installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGSCAN_P_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGSCAN_P_H

#include <basic_tools_shared/svg/read/svgread.h>

#include <QStringView>

namespace COMSvgRead {
namespace Internal {

// A cursor over UTF-16 text: [p, end).
using Char = char16_t;

// SVG 2 / CSS whitespace: space, tab, line feed, form feed, carriage return;
// not U+00A0, not U+000B.
constexpr bool isWsp(Char c)
{
    return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D;
}

constexpr bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

// ASCII lower case of c; other characters as they are.
constexpr Char asciiLower(Char c)
{
    return c >= 'A' && c <= 'Z' ? Char(c + 0x20) : c;
}

inline const Char* skipWsp(const Char* p, const Char* end)
{
    while (p < end && isWsp(*p))
        ++p;
    return p;
}

// comma-wsp: (wsp+ ","? wsp*) | ("," wsp*). Returns p itself when there is
// none; at most one comma is taken.
inline const Char* skipCommaWsp(const Char* p, const Char* end)
{
    p = skipWsp(p, end);
    if (p < end && *p == ',')
        p = skipWsp(p + 1, end);
    return p;
}

// The number that starts at p, by SVG's grammar and as greedy as it: "0.5.5"
// scans 0.5, "1e2.5" scans 100, "1e+" scans 1 and stops at "e". Returns the
// character after it and sets *value, or returns nullptr when no number starts
// at p or its value overflows a double (an error, as browsers take it); a
// value below the smallest subnormal reads as a zero of its sign.
const Char* scanNumber(const Char* p, const Char* end, double* value);

// Whether text, folded to ASCII lower case, is `lower` (already lower case,
// ASCII). CSS keywords, units and function names compare so.
bool equalsAsciiLower(QStringView text, const char* lower);

// The unit that may follow a number of a length ("" px when nothing follows).
// Returns the character after the unit and sets *px to the length in px, or
// returns nullptr when an unknown unit (a letter or "%") follows.
const Char* scanLengthUnit(const Char* p, const Char* end, double number,
                           const LengthContext& context, double* px);

// Fills *status, if any: ok, or an error at the offset of `at` from `begin`.
inline void setOk(ReadStatus* status)
{
    if (status)
        *status = ReadStatus();
}
inline void setError(ReadStatus* status, const Char* begin, const Char* at)
{
    if (status) {
        status->ok = false;
        status->errorOffset = qsizetype(at - begin);
    }
}

inline const Char* begin(QStringView text)
{
    return reinterpret_cast<const Char*>(text.utf16());
}
inline const Char* end(QStringView text)
{
    return begin(text) + text.size();
}

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGSCAN_P_H

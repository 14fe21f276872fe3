// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the number formatting and the text
// buffer that every writer in svg/write/ shares. Never installed, never
// exported.
#ifndef BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITE_P_H
#define BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITE_P_H

#include <basic_tools_shared/svg/write/svgwrite.h>

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace COMSvgWrite {

class WriteOptionsData : public QSharedData
{
public:
    WriteOptions::Precision precisionKind = WriteOptions::Precision::ShortestRoundTrip;
    int precision = 0;
    WriteOptions::AlphaSyntax alphaSyntax = WriteOptions::AlphaSyntax::Hex;
    WriteOptions::StyleSyntax styleSyntax = WriteOptions::StyleSyntax::PresentationAttributes;
};

namespace Internal {

// The precision of WriteOptions, as the number formatter takes it.
struct NumberFormat
{
    WriteOptions::Precision kind = WriteOptions::Precision::ShortestRoundTrip;
    int precision = 0;

    bool shortest() const { return kind == WriteOptions::Precision::ShortestRoundTrip; }
};

NumberFormat numberFormat(const WriteOptions& options);

// The longest number formatNumber writes: a sign, 17 digits, a point, "e-324".
constexpr int MaxNumberLength = 32;

// Writes the finite `value` at out (room for MaxNumberLength) in the fewest
// characters of SVG's number grammar, rounded as `format` says; returns the
// end. The caller refuses values that are not finite.
char* formatNumber(char* out, double value, NumberFormat format);

// The shortest round trip of the finite `value` at out, as formatNumber
// writes it, when it is found without std::to_chars (digits that end a few
// places after the point); returns its length, with *pointOrExponent
// telling whether the text holds a point or an exponent. Otherwise returns
// -1 and sets *minimumLength to a length that formatNumber's text is not
// shorter than.
int formatShortestQuick(char* out, double value, int* minimumLength, bool* pointOrExponent);

// formatNumber at the shortest round trip for a value that
// formatShortestQuick did not write: straight to std::to_chars.
char* formatShortestSlow(char* out, double value);

// The digits of a quick shortest form: the value is -n / 10^places when
// negative, else n / 10^places; count is n's digits, length the text's.
struct QuickDigits
{
    std::uint64_t n = 0;
    int places = 0;
    int count = 0;
    int length = 0;
    bool negative = false;
};

// formatShortestQuick measured without its text: the length of the plain
// form, with *digits to write it (writeQuickDigits); -1 with *minimumLength
// as formatShortestQuick sets it when std::to_chars is needed; -2 for a zero
// or where an exponent form may be shorter (formatShortestQuick writes it).
int measureShortestQuick(double value, QuickDigits* digits, int* minimumLength);

// Writes the plain form measured at out, which has room for
// MaxNumberLength + 16 characters; returns the end.
char* writeQuickDigits(char* out, const QuickDigits& digits);

// A length that formatNumber's text of the finite `value` at the shortest
// round trip is not shorter than, from its magnitude alone (no digits are
// made): for the candidates that are dropped before their text is needed.
//
// The text of a nonzero m = |value| reads back as m, so it lies in m's
// rounding interval, which holds no power of ten p unless m == p (any p up to
// 1e22 is a double, and a text on the far side of p is nearer to p than to m).
// So the text has m's integer digits j (m >= 1). A text of an integer value is
// an integer, and one that reads back as a non-integer m (m < 2^52, where
// every integer is a double) is not one.
// - m an integer below 1000: its plain form is the j digits, an exponent form
//   at least "1e3"'s three; any larger integer: three at least.
// - m >= 1 not an integer: a point and a digit after the j digits (an
//   exponent form has more than j digits, an "e" and an exponent digit).
// - m < 1: a point and a digit, or at least a digit, "e" and a digit.
// A sign adds one.
inline int shortestLengthBound(double value)
{
    static constexpr double Powers[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int sign = int(bits >> 63);
    bits &= ~(std::uint64_t(1) << 63);
    // 2^e <= m < 2^(e + 1); from 2^52 on every double is an integer.
    const int e = int(bits >> 52) - 1023;
    if (e < 0)
        return sign + (bits == 0 ? 1 : 2);
    if (e >= 52)
        return sign + 3;
    double m;
    std::memcpy(&m, &bits, sizeof m);
    // floor(e log10 2) + 1 digits at 2^e, one more from the next power of ten.
    int digits = ((e * 78913) >> 18) + 1;
    digits += m >= Powers[digits] ? 1 : 0;
    // The bits below the binary point.
    const bool integer = (bits & ((std::uint64_t(1) << (52 - e)) - 1)) == 0;
    if (integer)
        return sign + (digits < 3 ? digits : 3);
    return sign + digits + 2;
}

// The decimal digits of an integer at out; returns the end. Not
// std::to_chars: its integer form is a template whose instances libstdc++
// exports from every library that uses it.
char* writeInteger(char* out, int value);

// The double that a correctly rounded reader (scanNumber) reads from the
// text formatNumber wrote.
double parseNumber(const char* begin, const char* end);

// One formatted number with the value it reads back as.
struct Number
{
    char text[MaxNumberLength];
    int length = 0;
    double value = 0;             // as read back
    bool pointOrExponent = false; // whether a point may follow it unseparated
    char first = 0;               // text[0], also while the text is unwritten
    // Measured by resolve(), not yet written: digits hold it (the path writer
    // writes it straight into its buffer).
    bool unwritten = false;
    QuickDigits digits;

    // Set by setLazy when the text is left to resolve(): length is then a
    // lower bound of its length.
    bool pending = false;
    // While pending: whether formatShortestQuick has been tried (and failed),
    // so that only std::to_chars is left.
    bool quickTried = false;

    // The decimal places of the written text, or -1 for a text with an
    // exponent.
    int places() const
    {
        int result = 0;
        for (int i = 0; i < length; ++i) {
            if (text[i] == 'e')
                return -1;
            if (text[i] == '.')
                result = length - i - 1;
        }
        return result;
    }

    void set(double v, NumberFormat format)
    {
        length = int(formatNumber(text, v, format) - text);
        // At the shortest round trip the text reads back to v itself.
        value = format.shortest() ? v : parseNumber(text, text + length);
        pending = false;
        unwritten = false;
        scan();
    }
    // As set, but at the shortest round trip a text that needs
    // std::to_chars is only written by resolve(), for the writers that may
    // not need it.
    void setLazy(double v, NumberFormat format)
    {
        if (!format.shortest()) {
            set(v, format);
            return;
        }
        value = v;
        unwritten = false;
        length = shortestLengthBound(v);
        pointOrExponent = false;
        pending = true;
        quickTried = false;
    }
    // Writes the text, or at least tightens the bound: each call takes a
    // pending number one step further (the quick form, then std::to_chars).
    void resolve()
    {
        if (!pending)
            return;
        if (!quickTried) {
            int minimum = 0;
            const int measured = measureShortestQuick(value, &digits, &minimum);
            if (measured >= 0) {
                length = measured;
                pending = false;
                unwritten = true;
                pointOrExponent = digits.places > 0;
                // Any digit stands for the first: only its kind counts.
                first = digits.negative ? '-' : digits.count > digits.places ? '1' : '.';
                return;
            }
            if (measured == -2) {
                length = formatShortestQuick(text, value, &minimum, &pointOrExponent);
                pending = false;
                first = text[0];
                return;
            }
            quickTried = true;
            length = std::max(length, minimum);
            return;
        }
        length = int(formatShortestSlow(text, value) - text);
        pending = false;
        scan();
    }
    void scan()
    {
        pointOrExponent = false;
        for (int i = 0; i < length; ++i)
            pointOrExponent = pointOrExponent || text[i] == '.' || text[i] == 'e';
        first = text[0];
    }
    bool sameText(const Number& other) const
    {
        return length == other.length && std::memcmp(text, other.text, std::size_t(length)) == 0;
    }
};

// Whether `read`, a value the reader computes, stands for `target`: the same
// bits at the shortest round trip, else the same text at the precision
// (targetText is target's).
bool sameValueAtPrecision(double read, const Number& targetText, NumberFormat format);
inline bool sameValue(double read, double target, const Number& targetText, NumberFormat format)
{
    if (format.shortest())
        return std::memcmp(&read, &target, sizeof(double)) == 0;
    return sameValueAtPrecision(read, targetText, format);
}

// Text written as bytes (SVG's numbers, letters and keywords are ASCII),
// with what the separator rule needs to know about its last number.
class TextBuffer
{
public:
    std::string text;

    // Whether a number starting with `first` needs a separator after a
    // number (`last`): a digit would continue any number, a point one that
    // has none yet ("1e2.5" is 100 and .5); a sign starts a new one.
    static bool needsSeparator(bool lastPointOrExponent, char first)
    {
        return (first >= '0' && first <= '9') || (first == '.' && !lastPointOrExponent);
    }
    bool afterNumber() const { return m_afterNumber; }
    bool lastPointOrExponent() const { return m_lastPoint; }
    bool needsSeparator(char first) const
    {
        return m_afterNumber && needsSeparator(m_lastPoint, first);
    }
    void number(const Number& n)
    {
        if (needsSeparator(n.text[0]))
            text += ' ';
        text.append(n.text, std::size_t(n.length));
        m_afterNumber = true;
        m_lastPoint = n.pointOrExponent;
    }
    void letter(char c)
    {
        text += c;
        m_afterNumber = false;
    }
    void raw(const char* s)
    {
        text += s;
        m_afterNumber = false;
    }
    void raw(const std::string& s)
    {
        text += s;
        m_afterNumber = false;
    }
    QString toString() const { return QString(QLatin1String(text.data(), int(text.size()))); }

private:
    bool m_afterNumber = false;
    bool m_lastPoint = false; // the last number's pointOrExponent
};

} // namespace Internal
} // namespace COMSvgWrite

#endif // BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITE_P_H

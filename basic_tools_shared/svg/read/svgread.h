// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef BASIC_TOOLS_SHARED_SVG_READ_SVGREAD_H
#define BASIC_TOOLS_SHARED_SVG_READ_SVGREAD_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QStringView>
#include <QtGlobal>

#include <optional>

/**
 * @file
 * What every conformant reader shares: how a reading went, what relative
 * lengths refer to, numbers and lengths.
 * @ingroup svgread
 */

/**
 * The conformant readers read SVG attribute and property texts as SVG 2 and
 * CSS define them, for documents that other tools wrote. They stand apart
 * from the library's own dialect (COMSvgQt), which keeps its own rules (90 px
 * per inch, its own number forms) for the files the library writes.
 *
 * Every reader takes the text as QStringView, never throws, never allocates
 * more than a small multiple of the text, and may run on many threads at once.
 * Readers that take a ReadStatus pointer fill it in when it is not null.
 * @ingroup svgread
 */
namespace COMSvgRead {

/**
 * How a reading went. `ok` is false when the text holds an error; then
 * `errorOffset` is the offset, in UTF-16 code units, of the first character
 * not read (the text's length when it ended too early). It is -1 when ok.
 * @ingroup svgread
 */
struct ReadStatus
{
    bool ok = true;             ///< false when the text holds an error
    qsizetype errorOffset = -1; ///< first character not read, -1 when ok
};

/**
 * What relative lengths refer to, in px (user units at 96 px per inch).
 * `em` is fontSize, `ex` is exHeight or, when that is 0 (the font gives no
 * x-height), half of fontSize (CSS Values 3, font-relative lengths); `%` is a
 * share of `reference` (the viewport's width, height or normalised diagonal,
 * or the parent's font size for font-size: the caller knows which).
 * @ingroup svgread
 */
struct LengthContext
{
    double fontSize = 16;   ///< px per em
    double exHeight = 0;    ///< px per ex; 0: half of fontSize
    double reference = 100; ///< px that 100% stands for
};

/**
 * A number as SVG's grammar writes it (`sign? (digits "." digits? | "."
 * digits | digits) exponent?`), with optional whitespace around it; any other
 * text, or a value that overflows a double, is an error and gives nullopt.
 * `readNumber(u" 1e2 ")` gives 100; `readNumber(u"1e")` is an error at 1.
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<double> readNumber(QStringView text,
                                                           ReadStatus* status = nullptr);

/**
 * A `<length>` or `<length-percentage>` in px: a number immediately followed
 * by px, in, cm, mm, Q, pt, pc, em, ex, % or nothing (units ASCII
 * case-insensitive, CSS Values 3, 96 px per inch), with optional whitespace
 * around it. Negative values are read; a caller whose property forbids them
 * checks the sign. `readLength(u"1in")` gives 96, `readLength(u"50%")` 50 with
 * the default context, `readLength(u"2 em")` is an error at 1.
 * @snippet svgread.cpp readLength
 */
BASIC_TOOLS_SHARED_EXPORT std::optional<double>
readLength(QStringView text, const LengthContext& context = {}, ReadStatus* status = nullptr);

} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_READ_SVGREAD_H

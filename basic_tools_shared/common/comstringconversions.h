// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// The number text of the SVG readers and writers, and the tests of search positions.
/// On Qt 6 the functions typed with QRegExp belong to the component Core5Compat
/// (the companion library basic_tools_shared_qt6_core5compat): a host declares
/// and links them through the CMake target basic_tools_shared_qt6::Core5Compat
/// or basic_tools_shared_qt6_core5compat.pc. On Qt 5 they are in the library.
/// @ingroup common
#ifndef BASIC_TOOLS_SHARED_COMMON_COMSTRINGCONVERSIONS_H
#define BASIC_TOOLS_SHARED_COMMON_COMSTRINGCONVERSIONS_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QString>

class QRegExp;
class QRegularExpression;

/// Every SVG writer and reader of the library writes and reads its numbers
/// with these conversions.
/// @snippet common.cpp COMStringConversions
/// @ingroup common
namespace COMStringConversions {

/// Fixed notation with exactly two decimals, '.' whatever the locale, never an
/// exponent: 3 gives "3.00", 1e20 gives "100000000000000000000.00".
BASIC_TOOLS_SHARED_EXPORT QString RealToStr(double value);

/// The number the whole text holds, blanks around it allowed; 0 for text that is
/// no number ("1e3" gives 1000, "abc" and "" give 0).
BASIC_TOOLS_SHARED_EXPORT double StrToReal(const QString& text);

/// The decimal integer the text holds, 0 when it holds none or it is out of
/// range ("-7" gives -7, "4.2" gives 0).
BASIC_TOOLS_SHARED_EXPORT int StrToInt(const QString& text);

/// Base 10, minus sign for negative values: -7 gives "-7".
BASIC_TOOLS_SHARED_EXPORT QString IntToStr(int value);

} // namespace COMStringConversions

/**@{*/
/// Tests of a search position as QRegExp::indexIn returns it: false exactly for -1.
BASIC_TOOLS_SHARED_EXPORT bool isValid(int position);
BASIC_TOOLS_SHARED_EXPORT bool isMatch(int position);
/**@}*/

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
/// True when the expression is found anywhere in the text (a search, not an
/// exact match). The caller's expression keeps its captures.
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT bool isMatch(const QString& text, const QRegExp& expression);
#endif
/// The same search with a QRegularExpression, which keeps no captures of its
/// own; an invalid expression matches nothing.
BASIC_TOOLS_SHARED_EXPORT bool isMatch(const QString& text, const QRegularExpression& expression);

#endif // BASIC_TOOLS_SHARED_COMMON_COMSTRINGCONVERSIONS_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// Small helpers that hosts share: value snapping, a colour fallback, date-time order, UTF-8
/// text streams, shared-library file names, pixmaps, list reversal and list matching.
/// @snippet common.cpp COM helpers
/// On Qt 6 the functions typed with QRegExp belong to the component Core5Compat
/// (the companion library basic_tools_shared_qt6_core5compat): a host declares
/// and links them through the CMake target basic_tools_shared_qt6::Core5Compat
/// or basic_tools_shared_qt6_core5compat.pc. On Qt 5 they are in the library.
/// @ingroup common
#ifndef BASIC_TOOLS_SHARED_COMMON_COMHELPERS_H
#define BASIC_TOOLS_SHARED_COMMON_COMHELPERS_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QString>
#include <QStringList>

class QColor;
class QDateTime;
class QImage;
class QPixmap;
class QRegExp;
class QRegularExpression;
class QTextStream;

/// The namespace COM holds the common helpers that are not free functions of
/// the global namespace: value snapping, pixmaps from images and list reversal.
/// @ingroup common
namespace COM {

/// The value snapped with the remainder std::fmod(value, step): up to the next
/// multiple when the remainder is more than half a step, otherwise down by the
/// remainder; halfway goes down. Negative values go toward zero, a step of 0
/// gives NaN. (7, 5) gives 5, (8, 5) gives 10, (-8, 5) gives -5.
BASIC_TOOLS_SHARED_EXPORT double FindClosestValue(double value, double step);

/// A one-bit image becomes a QBitmap, any other a pixmap as QPixmap::fromImage
/// makes it. Needs a QGuiApplication.
BASIC_TOOLS_SHARED_EXPORT QPixmap ImageToPixmap(const QImage& image);

/// The strings last first: ["x", "y", "z"] gives ["z", "y", "x"].
BASIC_TOOLS_SHARED_EXPORT QStringList ReverseStringList(const QStringList& list);

} // namespace COM

/// A copy of *color, or of fallback when color is null (an invalid *color is
/// still taken).
BASIC_TOOLS_SHARED_EXPORT QColor ColorPtrToColor(const QColor* color, const QColor& fallback);

/// True when first is the later instant; equal instants give false.
BASIC_TOOLS_SHARED_EXPORT bool QDateTimeMoreRecentThan(const QDateTime& first,
                                                       const QDateTime& second);

/// Makes the stream read and write UTF-8; nothing else about it changes.
BASIC_TOOLS_SHARED_EXPORT void SetUnicodeTextStream(QTextStream& stream);

/// The file name of a shared library in the form of the platform built for,
/// with no directory and nothing taken off the name: "tools" gives "tools.dll"
/// on Windows, "libtools.dylib" on macOS and "libtools.so" elsewhere.
BASIC_TOOLS_SHARED_EXPORT QString getSharedLibraryFileName(const QString& baseName);

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
/// True at the first string that the expression matches entirely
/// (QRegExp::exactMatch); false for an empty list. The expression keeps the
/// match state of the last string tried.
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT bool IsExactMatchInList(const QStringList& list,
                                                              const QRegExp& regExp);
/// True at the first string in which the expression is found anywhere
/// (QRegExp::indexIn from 0); false for an empty list. With "b", ["abc"] gives
/// true here and false in IsExactMatchInList. The expression keeps the match
/// state of the last string tried.
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT bool IsMatchInList(const QStringList& list,
                                                         const QRegExp& regExp);
#endif

/**@{*/
/// The same two tests with a QRegularExpression: the exact match takes each
/// string whole (the pattern anchored at both ends, as QRegExp::exactMatch
/// does), the search looks from position 0. What does not carry over: a
/// QRegularExpression holds no match state, so nothing of the strings tried is
/// recorded, and QRegExp's wildcard and minimal modes have no counterpart
/// (QRegularExpression::wildcardToRegularExpression and lazy quantifiers serve
/// instead). An invalid expression matches nothing.
BASIC_TOOLS_SHARED_EXPORT bool IsExactMatchInList(const QStringList& list,
                                                  const QRegularExpression& expression);
BASIC_TOOLS_SHARED_EXPORT bool IsMatchInList(const QStringList& list,
                                             const QRegularExpression& expression);
/**@}*/

#endif // BASIC_TOOLS_SHARED_COMMON_COMHELPERS_H

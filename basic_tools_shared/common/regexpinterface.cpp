// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The helpers typed with QRegExp. On Qt 6 they make the companion library
// (basic_tools_shared_qt6_core5compat) with the dialect's QXmlAttributes
// functions.

#include "comhelpers.h"
#include "comstringconversions.h"

#include <QRegExp>

bool isMatch(const QString& text, const QRegExp& expression)
{
    // Searching a copy leaves the caller's captures as they were.
    return QRegExp(expression).indexIn(text, 0) != -1;
}

bool IsExactMatchInList(const QStringList& list, const QRegExp& regExp)
{
    for (const QString& string : list) {
        if (regExp.exactMatch(string))
            return true;
    }
    return false;
}

bool IsMatchInList(const QStringList& list, const QRegExp& regExp)
{
    for (const QString& string : list) {
        if (regExp.indexIn(string, 0, QRegExp::CaretAtZero) != -1)
            return true;
    }
    return false;
}

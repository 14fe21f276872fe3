// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: the point-list and view-box readers as the
// vocabulary's patterns read them (a split at \s+, an exact match of four
// numbers), the reference that the library's direct scans are compared with.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALLENGTHS_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALLENGTHS_H

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QList>
#include <QPointF>
#include <QRegExp>
#include <QSizeF>
#include <QString>
#include <QStringList>

inline QList<QPointF> literalPoints(const QString& text)
{
    using namespace COMSvgQt::Internal;
    QRegExp& separator = ThreadCopy<WhitespaceRegExp>();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const QStringList tokens = separator.splitString(text, Qt::SkipEmptyParts);
#else
    const QStringList tokens = text.split(separator, Qt::SkipEmptyParts);
#endif
    QList<QPointF> points;
    for (const QString& token : tokens)
        points.append(COMSvgQt::GetPoint(token));
    return points;
}

inline QSizeF literalSize(const QString& text)
{
    using namespace COMSvgQt::Internal;
    QRegExp& regExp = ThreadCopy<FourNumbersRegExp>();
    if (!regExp.exactMatch(text.trimmed()))
        return QSizeF();
    return QSizeF(regExp.cap(3).toDouble() - regExp.cap(1).toDouble(),
                  regExp.cap(4).toDouble() - regExp.cap(2).toDouble());
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALLENGTHS_H

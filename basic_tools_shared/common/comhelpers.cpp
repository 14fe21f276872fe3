// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comhelpers.h"

#include <QBitmap>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

double COM::FindClosestValue(double value, double step)
{
    // std::fmod gives the remainder the sign of value: for -8 and step 5 it is -3, and since -3 >
    // 8 fails, the last return gives -5.
    const double remainder = std::fmod(value, step);
    // Compares the distances to the multiples below and above; at 7.5 with step 5 both are 2.5, so
    // the strict test sends a tie down to 5.
    if (remainder > step - remainder)
        return value - remainder + step;
    return value - remainder;
}

QPixmap COM::ImageToPixmap(const QImage& image)
{
    if (image.depth() == 1)
        return QBitmap::fromImage(image, Qt::AutoColor);
    return QPixmap::fromImage(image, Qt::AutoColor);
}

QStringList COM::ReverseStringList(const QStringList& list)
{
    QStringList reversed;
    // Sized up front so that the appends do not reallocate.
    reversed.reserve(list.size());
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        reversed.append(*it);
    return reversed;
}

QColor ColorPtrToColor(const QColor* color, const QColor& fallback)
{
    return color ? *color : fallback;
}

bool QDateTimeMoreRecentThan(const QDateTime& first, const QDateTime& second)
{
    // QDateTime compares instants, not clock readings: 12:00 at UTC+2 is not later than 11:00 UTC.
    return first > second;
}

void SetUnicodeTextStream(QTextStream& stream)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 removed setCodec() from QTextStream, hence the two branches.
    stream.setEncoding(QStringConverter::Utf8);
#else
    stream.setCodec("UTF-8");
#endif
}

QString getSharedLibraryFileName(const QString& baseName)
{
#if defined(Q_OS_WIN)
    const QString prefix;
    const QString extension = QStringLiteral("dll");
#elif defined(Q_OS_DARWIN)
    const QString prefix = QStringLiteral("lib");
    const QString extension = QStringLiteral("dylib");
#else
    const QString prefix = QStringLiteral("lib");
    const QString extension = QStringLiteral("so");
#endif
    return prefix + baseName + QLatin1Char('.') + extension;
}

bool IsExactMatchInList(const QStringList& list, const QRegularExpression& expression)
{
    // Matching an invalid expression would warn on every string.
    if (!expression.isValid())
        return false;
    // anchoredPattern() groups the pattern before anchoring it, so both sides of "a|b" must match
    // whole. The options are passed separately because the pattern text does not carry them;
    // without them a case-insensitive expression would turn case-sensitive.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(expression.pattern()),
                                   expression.patternOptions());
    for (const QString& string : list) {
        if (whole.match(string).hasMatch())
            return true;
    }
    return false;
}

bool IsMatchInList(const QStringList& list, const QRegularExpression& expression)
{
    if (!expression.isValid())
        return false;
    for (const QString& string : list) {
        // The expression runs as passed, so its own anchors still count: "^b" finds nothing in
        // "abc".
        if (expression.match(string).hasMatch())
            return true;
    }
    return false;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: the colour reader written as plain Qt calls, the
// reference that the library's rgb() scan is compared with in tests and
// benchmarks: the vocabulary's rgb pattern matched on the trimmed text, the
// captures converted with toDouble.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALCOLOR_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALCOLOR_H

#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QColor>
#include <QRegExp>
#include <QString>

// A component truncated toward zero, -1 (out of QColor's range) outside
// (-1, 256), so that huge values are never cast to int.
inline int literalComponent(const QString& capture)
{
    const double value = capture.toDouble();
    return value > -1.0 && value < 256.0 ? int(value) : -1;
}

inline QColor literalColor(const QString& text)
{
    using namespace COMSvgQt::Internal;
    if (text == None)
        return QColor(Qt::transparent);
    QRegExp& rgb = ThreadCopy<RgbRegExp>();
    if (rgb.exactMatch(text.trimmed())) {
        QColor color;
        color.setRgb(literalComponent(rgb.cap(1)), literalComponent(rgb.cap(2)),
                     literalComponent(rgb.cap(3)), 255);
        return color;
    }
    return QColor(text);
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALCOLOR_H

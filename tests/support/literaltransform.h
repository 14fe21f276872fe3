// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: the transform reader written as plain Qt calls, the
// reference that the library's reader is compared with in tests and
// benchmarks: all four item patterns searched again from every position, the
// captures read back from the pattern that matched first.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALTRANSFORM_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALTRANSFORM_H

#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QTransform>

inline QTransform literalTransform(const QString& text)
{
    using namespace COMSvgQt::Internal;
    QRegExp& matrix = ThreadCopy<MatrixRegExp>();
    QRegExp& translate = ThreadCopy<TranslateRegExp>();
    QRegExp& rotate = ThreadCopy<RotateRegExp>();
    QRegExp& scale = ThreadCopy<ScaleRegExp>();
    QTransform result;
    int position = 0;
    for (;;) {
        const int m = matrix.indexIn(text, position, QRegExp::CaretAtZero);
        const int t = translate.indexIn(text, position, QRegExp::CaretAtZero);
        const int r = rotate.indexIn(text, position, QRegExp::CaretAtZero);
        const int s = scale.indexIn(text, position, QRegExp::CaretAtZero);
        int first = -1;
        for (const int candidate : {m, t, r, s}) {
            if (candidate != -1 && (first == -1 || candidate < first))
                first = candidate;
        }
        if (first == -1)
            break;
        if (first == m) {
            const QStringList n = matrix.capturedTexts();
            result = QTransform(n.at(1).toDouble(), n.at(2).toDouble(), n.at(3).toDouble(),
                                n.at(4).toDouble(), n.at(5).toDouble(), n.at(6).toDouble()) *
                     result;
        } else if (first == t) {
            result.translate(translate.cap(1).toDouble(), translate.cap(2).toDouble());
        } else if (first == r) {
            // A rotation without a centre leaves captures 2 and 3 empty: 0.
            const double cx = rotate.cap(2).toDouble();
            const double cy = rotate.cap(3).toDouble();
            result.translate(cx, cy);
            result.rotate(rotate.cap(1).toDouble());
            result.translate(-cx, -cy);
        } else {
            result.scale(scale.cap(1).toDouble(), scale.cap(2).toDouble());
        }
        position = first + 1;
    }
    return result;
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALTRANSFORM_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "vocabulary_p.h"

// Each pattern is an object of its function, built on the first call: the
// texts are objects of vocabulary.cpp, which another file's objects cannot
// count on at load.

namespace {

QRegExp compiled(const QString& pattern)
{
    QRegExp regExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    // QRegExp compiles on first use; doing it now keeps the shared objects
    // read-only afterwards, since a copy would otherwise compile into them.
    regExp.isValid();
    return regExp;
}

} // namespace

const QRegExp& COMSvgQt::Internal::WhitespaceRegExp()
{
    static const QRegExp regExp = compiled(WhitespacePattern);
    return regExp;
}

const QRegExp& COMSvgQt::Internal::RgbRegExp()
{
    static const QRegExp regExp = compiled(RgbPattern);
    return regExp;
}

const QRegExp& COMSvgQt::Internal::LengthRegExp()
{
    static const QRegExp regExp = compiled(LengthPattern);
    return regExp;
}

const QRegExp& COMSvgQt::Internal::FourNumbersRegExp()
{
    static const QRegExp regExp = compiled(FourNumbersPattern);
    return regExp;
}

const QRegExp& COMSvgQt::Internal::TranslateRegExp()
{
    static const QRegExp regExp = compiled(TranslatePattern);
    return regExp;
}

const QRegExp& COMSvgQt::Internal::RotateRegExp()
{
    static const QRegExp regExp = compiled(RotatePattern);
    return regExp;
}

const QRegExp& COMSvgQt::Internal::ScaleRegExp()
{
    static const QRegExp regExp = compiled(ScalePattern);
    return regExp;
}

const QRegExp& COMSvgQt::Internal::MatrixRegExp()
{
    static const QRegExp regExp = compiled(MatrixPattern);
    return regExp;
}

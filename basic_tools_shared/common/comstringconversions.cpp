#include "comstringconversions.h"

#include <QRegExp>

QString COMStringConversions::RealToStr(double value)
{
    return QString::number(value, 'f', 2);
}

double COMStringConversions::StrToReal(const QString& text)
{
    return text.toDouble();
}

int COMStringConversions::StrToInt(const QString& text)
{
    return text.toInt(nullptr, 10);
}

QString COMStringConversions::IntToStr(int value)
{
    return QString::number(value, 10);
}

bool isValid(int position)
{
    return position != -1;
}

bool isMatch(int position)
{
    return position != -1;
}

bool isMatch(const QString& text, const QRegExp& expression)
{
    // Searching a copy leaves the caller's captures as they were.
    return QRegExp(expression).indexIn(text, 0) != -1;
}

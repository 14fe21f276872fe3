/*
 * Converts lengths, points, boxes and ellipses between their text or parameter form and numbers or
 * Qt geometry. Lengths come out in units of which 90 make an inch, and GetWidthPt rescales that
 * result to points. Single points go through the same AppendPoint and ReadPoint that the path code
 * uses, so both share one notation.
 */
#include "comsvgqt.h"
#include "pathtext_p.h"
#include "values_p.h"
#include "vocabulary_p.h"

#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/common/comstringconversions_p.h>

using namespace COMSvgQt::Internal;
using COMStringConversions::Internal::SixSignificantDigits;

namespace {

// The exact factor of the unit; not 90 / 25.4.
constexpr double MillimetreFactor = 3.543307;

} // namespace

// Returns 0 for text that does not match, which a caller cannot tell from a real zero length. A
// number with no unit, or with one not listed here, is returned unscaled; 2 with UnitCm gives 2 *
// 3.543307 * 10 = 70.86614.
double COMSvgQt::GetWidth(const QString& length)
{
    QRegExp& regExp = ThreadCopy<LengthRegExp>();
    if (!isValid(regExp.indexIn(length, 0, QRegExp::CaretAtZero)))
        return 0.0;
    double value = regExp.cap(1).toDouble();
    const QString unit = regExp.cap(2);
    if (unit == UnitPc)
        value *= 15.0;
    else if (unit == UnitPt)
        value *= PixelsPerPoint;
    else if (unit == UnitMm)
        value *= MillimetreFactor;
    else if (unit == UnitCm)
        value = value * MillimetreFactor * 10.0;
    else if (unit == UnitIn)
        value *= 90.0;
    return value;
}

double COMSvgQt::GetWidthPt(const QString& length)
{
    // For a length in UnitPt the factor cancels out, so 12 points give 12 again.
    return GetWidth(length) / PixelsPerPoint;
}

QString COMSvgQt::GetPoint(const QPointF& point)
{
    QString text;
    Internal::AppendPoint(&text, point);
    return text;
}

QPointF COMSvgQt::GetPoint(const QString& point)
{
    return Internal::ReadPoint(point);
}

QList<QPointF> COMSvgQt::GetPoints(const QString& points)
{
    // A token must hold a whole pair: where the separator matches between x and y, the halves are
    // read as two points.
    QRegExp& separator = ThreadCopy<WhitespaceRegExp>();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // In Qt 6 QString::split no longer takes a QRegExp, so the expression does the splitting.
    const QStringList tokens = separator.splitString(points, Qt::SkipEmptyParts);
#else
    const QStringList tokens = points.split(separator, Qt::SkipEmptyParts);
#endif
    QList<QPointF> result;
    result.reserve(tokens.size());
    for (const QString& token : tokens)
        result.append(GetPoint(token));
    return result;
}

QSizeF COMSvgQt::GetSize(const QString& box)
{
    // A default QSizeF is -1 by -1, so a box that does not match yields an invalid size, not an
    // empty one.
    QSizeF size;
    QRegExp& regExp = ThreadCopy<FourNumbersRegExp>();
    if (!regExp.exactMatch(box.trimmed()))
        return size;
    // The last two numbers are taken as edges: 10, 20, 110 and 70 give 100 by 50.
    const double left = regExp.cap(1).toDouble();
    const double top = regExp.cap(2).toDouble();
    const double right = regExp.cap(3).toDouble();
    const double bottom = regExp.cap(4).toDouble();
    size.setWidth(right - left);
    size.setHeight(bottom - top);
    return size;
}

QString COMSvgQt::GetSize(const QSizeF& size)
{
    // With the origin at 0 0, the right and bottom edges equal the width and height, so the other
    // GetSize reads the same size back, to six significant digits.
    return QStringLiteral("0 0 ") + SixSignificantDigits(size.width()) + QLatin1Char(' ') +
           SixSignificantDigits(size.height());
}

QRectF COMSvgQt::GetEllipse(double centerX, double centerY, double radiusX, double radiusY)
{
    // Center (50, 40) with radii 20 and 10 gives the corners (30, 30) and (70, 50).
    QRectF rect;
    rect.setTopLeft(QPointF(centerX - radiusX, centerY - radiusY));
    rect.setBottomRight(QPointF(centerX + radiusX, centerY + radiusY));
    return rect;
}

// The inverse of the overload above. All four results are written unconditionally, so no pointer
// may be null.
void COMSvgQt::GetEllipse(const QRectF& rect, double* centerX, double* centerY, double* radiusX,
                          double* radiusY)
{
    *centerX = rect.center().x();
    *centerY = rect.center().y();
    *radiusX = rect.width() * 0.5;
    *radiusY = rect.height() * 0.5;
}

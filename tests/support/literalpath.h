// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library: the number, point and path readers and writers
// written as plain Qt calls, the reference that the library's direct scans are
// compared with in tests and benchmarks.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALPATH_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALPATH_H

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QPainterPath>
#include <QPointF>
#include <QRegExp>
#include <QString>
#include <QStringList>

// Fixed notation with two decimals and never an exponent: 1.5 gives "1.50" and 1000000 gives
// "1000000.00".
inline QString literalRealToStr(double value)
{
    return QString::number(value, 'f', 2);
}

// Text without a comma gets y = 0, and parts after the second are ignored: "3" gives (3, 0) and
// "3,4,5" gives (3, 4). Empty text still splits into one part, so at(0) is valid and the point is
// (0, 0).
inline QPointF literalPoint(const QString& text)
{
    const QStringList parts = text.split(",", Qt::KeepEmptyParts, Qt::CaseSensitive);
    const double y = parts.size() > 1 ? parts.at(1).toDouble() : 0.0;
    return QPointF(parts.at(0).toDouble(), y);
}

// Empty parts are kept because literalPath() pairs pieces with command letters by index. In Qt 6
// QString::split() no longer takes a QRegExp, so the expression does the splitting.
inline QStringList literalSplitAt(const QString& text, const QRegExp& regExp)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return regExp.splitString(text, Qt::KeepEmptyParts);
#else
    return text.split(regExp, Qt::KeepEmptyParts);
#endif
}

inline QPainterPath literalPath(const QString& text)
{
    QPainterPath path;
    const QRegExp letters("([MmZzLlHhVvCcSsQqTt])", Qt::CaseSensitive, QRegExp::RegExp);
    QStringList pieces = literalSplitAt(text, letters);
    // The piece before the first letter belongs to no command. For "M1,2L3,4" the split gives "",
    // "1,2" and "3,4"; without the first, piece k belongs to letter k of "ML".
    pieces.removeFirst();
    QString commands;
    // indexIn() stores the match in the expression, so the search uses a copy that is not const.
    QRegExp search = letters;
    for (int p = search.indexIn(text, 0); p != -1; p = search.indexIn(text, p + 1))
        commands += text.at(p);
    // Upper and lower case take the same branch. Letters without a branch add nothing to the path,
    // but splitting at them keeps their numbers out of the piece before.
    for (int k = 0; k < commands.size(); ++k) {
        const QString letter = commands.mid(k, 1).toLower();
        const QString& piece = pieces.at(k);
        if (letter == QString("M").toLower()) {
            path.moveTo(literalPoint(piece));
        } else if (letter == QString("L").toLower()) {
            path.lineTo(literalPoint(piece));
        } else if (letter == QString("C").toLower()) {
            // Points are separated by single spaces: "1,1 2,2 3,3" gives three. Fewer than three
            // add no curve, and those after the third are ignored.
            const QStringList parts = piece.split(" ", Qt::KeepEmptyParts, Qt::CaseSensitive);
            if (parts.size() >= 3)
                path.cubicTo(literalPoint(parts.at(0)), literalPoint(parts.at(1)),
                             literalPoint(parts.at(2)));
        } else if (letter == QString("Q").toLower()) {
            const QStringList parts = piece.split(" ", Qt::KeepEmptyParts, Qt::CaseSensitive);
            if (parts.size() >= 2)
                path.quadTo(literalPoint(parts.at(0)), literalPoint(parts.at(1)));
        }
    }
    return path;
}

inline QString literalPointText(const QPointF& point)
{
    return literalRealToStr(point.x()) + "," + literalRealToStr(point.y());
}

inline QString literalPathText(const QPainterPath& path)
{
    QStringList entries;
    // The end of the element before, which GetQuadPoint() needs as the start of a curve.
    QPointF current(0, 0);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            entries.append("M" + literalPointText(e));
            current = e;
        } else if (e.type == QPainterPath::LineToElement) {
            entries.append("L" + literalPointText(e));
            current = e;
        } else if (e.type == QPainterPath::CurveToElement) {
            const QPointF c1 = e;
            // QPainterPath stores a cubic as three elements in a row: the first control point, the
            // second and the end. The index therefore moves on by two more.
            const QPointF c2 = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            i += 2;
            QPointF q;
            QStringList points;
            // When a single control point is found the curve is written as Q with two points,
            // otherwise as C with all three.
            if (COMSvgQt::GetQuadPoint(current, end, c1, c2, &q))
                points << "Q" + literalPointText(q) << literalPointText(end);
            else
                points << "C" + literalPointText(c1) << literalPointText(c2)
                       << literalPointText(end);
            entries.append(points.join(" "));
            current = end;
        }
    }
    // An empty path gives an empty text; a move and a line give "M0.00,0.00 L3.00,4.00".
    return entries.join(" ");
}

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_LITERALPATH_H

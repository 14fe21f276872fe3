// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "comsvgqt.h"
#include "pathtext_p.h"
#include "vocabulary_p.h"

#include <QLineF>
#include <QPainterPath>

#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

using namespace COMSvgQt::Internal;

namespace {

// The eighteen command letters, each ending the piece before it. A and a are
// not among them: an arc stays inside the preceding piece.
bool IsCommandLetter(char16_t c)
{
    switch (c) {
    case 'M':
    case 'm':
    case 'Z':
    case 'z':
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
        return true;
    default:
        return false;
    }
}

qsizetype NextCommandLetter(const QString& text, qsizetype from)
{
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        if (IsCommandLetter(data[i].unicode()))
            return i;
    }
    return size;
}

// The first `count` points of a piece split at the path separator, empty parts
// kept; false when the piece has fewer parts.
bool ReadPoints(QStringView piece, int count, QPointF* points)
{
    const QChar separator = PathSeparator.at(0);
    for (int i = 0; i < count; ++i) {
        const qsizetype blank = piece.indexOf(separator);
        if (blank < 0) {
            if (i + 1 < count)
                return false;
            points[i] = ReadPoint(piece);
        } else {
            points[i] = ReadPoint(piece.left(blank));
            piece = piece.mid(blank + 1);
        }
    }
    return true;
}

int PointCount(char16_t command)
{
    switch (command) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
        return 1;
    case 'Q':
    case 'q':
        return 2;
    case 'C':
    case 'c':
        return 3;
    default:
        return 0;
    }
}

// The Qt call of a command that PointCount gives points for, on those points.
// Lowercase letters read as absolute: the dialect has no relative moves.
void AddCommand(QPainterPath* path, char16_t command, const QPointF* points)
{
    switch (command) {
    case 'M':
    case 'm':
        path->moveTo(points[0]);
        break;
    case 'L':
    case 'l':
        path->lineTo(points[0]);
        break;
    case 'Q':
    case 'q':
        path->quadTo(points[0], points[1]);
        break;
    case 'C':
    case 'c':
        path->cubicTo(points[0], points[1], points[2]);
        break;
    default:
        break;
    }
}

// The capacity to reserve: the elements the command letters can give (a move,
// a line: one; a curve: three), but no more than one per four characters, the
// fewest a written point takes, so that a text of bare letters reserves little.
int ElementBound(const QString& text)
{
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    qsizetype letters = 0;
    // Without branches: the compiler makes it a few instructions a character.
    for (; p < end; ++p) {
        const char16_t lower = p->unicode() | 0x20;
        letters += unsigned(lower == 'm') + unsigned(lower == 'l') +
                   3 * (unsigned(lower == 'c') + unsigned(lower == 'q'));
    }
    return int(qMin(letters, qsizetype(text.size() / 4 + 1)));
}

// The piece after a command letter in the writer's own form: `count` points
// "x,y" of plain numbers joined by the path separator, then at most one
// separator and the next command letter or the end. Reads the points and
// returns where the next command letter is, or nullptr for any other piece.
//
// Where it returns a position, the general reading (NextCommandLetter, then
// ReadPoint or ReadPoints on the piece) gives the same points:
// - Same end: the characters consumed are digits, "-", ".", "," and " ", none
//   a command letter, so the next command letter is where this stops.
// - Same runs: numbers hold no " " and no ",", so splitting the piece at " "
//   gives exactly the runs "x,y" (the last with the one trailing blank, if
//   any), and splitting a run at "," gives exactly "x" and "y".
// - Same numbers: ReadNumber trims the trailing blank and reads a plain
//   decimal with ScanNumber, the very call made here, whose value equals
//   toDouble's (pathtext_p.h).
// - Any other piece (more digits than ScanNumber takes, an exponent, a second
//   blank, a missing point) gives nullptr and goes to the general reading.
const QChar* ReadWrittenPoints(const QChar* p, const QChar* end, int count, QPointF* points,
                               char16_t pointSeparator, char16_t pathSeparator)
{
    for (int i = 0; i < count; ++i) {
        double x = 0;
        double y = 0;
        p = ScanNumber(p, end, &x);
        if (!p || p == end || p->unicode() != pointSeparator)
            return nullptr;
        p = ScanNumber(p + 1, end, &y);
        if (!p)
            return nullptr;
        points[i] = QPointF(x, y);
        if (i + 1 < count) {
            if (p == end || p->unicode() != pathSeparator)
                return nullptr;
            ++p;
        }
    }
    if (p < end && p->unicode() == pathSeparator)
        ++p;
    return p == end || IsCommandLetter(p->unicode()) ? p : nullptr;
}

// At most the characters the writer gives for the path: one letter, two
// numbers, "," and a separator per element, each number a sign, the integer
// digits of the largest coordinate (one more where rounding carries) and three
// characters for the decimals; 0 where a coordinate is 2^53 or more or
// infinite, whose text QString::number writes. A NaN coordinate drops out of
// qMax(largest, NaN), which is largest (qMax(a, b) is a < b ? b : a, and every
// comparison with NaN is false); its text "nan" fits in the six characters the
// bound gives any number. Each coordinate goes to qMax on its own: the NaN of
// one must not hide the other.
qsizetype WrittenSizeBound(const QPainterPath& path)
{
    double largest = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        largest = qMax(largest, qAbs(element.x));
        largest = qMax(largest, qAbs(element.y));
    }
    constexpr double TwoTo53 = 9007199254740992.0;
    if (!(largest < TwoTo53))
        return 0;
    int integerDigits = 2;
    for (double limit = 10; limit <= largest; limit *= 10)
        ++integerDigits;
    return qsizetype(path.elementCount()) * (2 * (1 + integerDigits + 3) + 3);
}

// A text of megabytes lies in memory fresh from the kernel on every call (the
// allocator maps blocks that large directly); faulting it in page by page
// costs a tenth of the writer's time. Huge pages, where the system lets a
// program ask for them, take one fault per 2 MB instead.
void AdviseHugePages(void* data, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HugePage = 2 * 1024 * 1024;
    const std::uintptr_t begin =
        (reinterpret_cast<std::uintptr_t>(data) + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(HugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

bool SamePoint(QPointF a, QPointF b)
{
    constexpr double Tolerance = 1e-12;
    return qAbs(a.x() - b.x()) <= Tolerance && qAbs(a.y() - b.y()) <= Tolerance;
}

// Whether the point lies on the segment from a to b, within SamePoint's
// tolerance of its nearest point there.
bool OnSegment(QPointF point, QPointF a, QPointF b)
{
    const QPointF along = b - a;
    const double squaredLength = QPointF::dotProduct(along, along);
    if (squaredLength == 0)
        return SamePoint(point, a);
    const double t = qBound(0.0, QPointF::dotProduct(point - a, along) / squaredLength, 1.0);
    return SamePoint(point, a + t * along);
}

void AppendSeparatedPoint(QString* text, QPointF point)
{
    *text += PathSeparator;
    AppendPoint(text, point);
}

} // namespace

QPainterPath COMSvgQt::GetPath(const QString& pathData)
{
    QPainterPath path;
    // Reserving gives an empty path its initial move to (0, 0), which a text
    // that yields no element must not get: reserve once the path has one.
    bool reserved = false;
    const char16_t pointSeparator = PointSeparator.at(0).unicode();
    const char16_t pathSeparator = PathSeparator.at(0).unicode();
    const QChar* const data = pathData.constData();
    const qsizetype size = pathData.size();
    qsizetype letter = NextCommandLetter(pathData, 0);
    while (letter < size) {
        if (!reserved && path.elementCount() > 0) {
            path.reserve(ElementBound(pathData));
            reserved = true;
        }
        const char16_t command = data[letter].unicode();
        QPointF points[3];
        // The writer's text is read in one pass; any other piece is split up
        // as the general form says.
        const int count = PointCount(command);
        if (count > 0) {
            if (const QChar* next = ReadWrittenPoints(data + letter + 1, data + size, count, points,
                                                      pointSeparator, pathSeparator)) {
                AddCommand(&path, command, points);
                letter = next - data;
                continue;
            }
        }
        const qsizetype next = NextCommandLetter(pathData, letter + 1);
        const QStringView piece(data + letter + 1, next - letter - 1);
        // A move or a line reads its whole piece as one point; a curve needs
        // all its points.
        if (count == 1) {
            points[0] = ReadPoint(piece);
            AddCommand(&path, command, points);
        } else if (count > 1 && ReadPoints(piece, count, points)) {
            AddCommand(&path, command, points);
        }
        letter = next;
    }
    return path;
}

QString COMSvgQt::GetPath(const QPainterPath& path)
{
    QString text;
    // Growing a text of megabytes copies it again and again; a close bound
    // reserved once, and the rest handed back, keeps the writer linear.
    const qsizetype bound = WrittenSizeBound(path);
    if (bound > 0 && bound <= std::numeric_limits<int>::max()) {
        text.reserve(int(bound));
        AdviseHugePages(text.data(), text.capacity() * sizeof(QChar));
    }
    QPointF current(0, 0);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
        case QPainterPath::LineToElement:
            if (!text.isEmpty())
                text += PathSeparator;
            text += element.type == QPainterPath::MoveToElement ? MoveTo : LineTo;
            current = element;
            AppendPoint(&text, current);
            break;
        case QPainterPath::CurveToElement: {
            // A path read from a QDataStream may end inside a curve: the
            // points it lacks are not read.
            if (i + 2 >= path.elementCount()) {
                text.squeeze();
                return text;
            }
            const QPointF control1 = element;
            const QPointF control2 = path.elementAt(i + 1);
            const QPointF end = path.elementAt(i + 2);
            i += 2;
            if (!text.isEmpty())
                text += PathSeparator;
            QPointF quadPoint;
            if (GetQuadPoint(current, end, control1, control2, &quadPoint)) {
                text += QuadTo;
                AppendPoint(&text, quadPoint);
            } else {
                text += CubicTo;
                AppendPoint(&text, control1);
                AppendSeparatedPoint(&text, control2);
            }
            AppendSeparatedPoint(&text, end);
            current = end;
            break;
        }
        default:
            // Curve data that no curve element took.
            break;
        }
    }
    text.squeeze();
    return text;
}

bool COMSvgQt::GetQuadPoint(const QPointF& start, const QPointF& end, const QPointF& control1,
                            const QPointF& control2, QPointF* quadPoint)
{
    // A control point on its end point: the end point stands for the control
    // point only when the curve is the straight segment, that is when the
    // other control point lies on it too. Any other such cubic is curved and
    // is no raised quadratic; calling it one would write a line for a curve.
    const bool firstAtStart = SamePoint(control1, start);
    if (firstAtStart || SamePoint(control2, end)) {
        if (!OnSegment(firstAtStart ? control2 : control1, start, end))
            return false;
        *quadPoint = end;
        return true;
    }
    const QLineF fromStart(start, control1);
    const QLineF fromEnd(end, control2);
    QPointF crossing(0, 0);
    if (fromStart.intersects(fromEnd, &crossing) == QLineF::NoIntersection) {
        // Parallel tangents still meet when all four points lie on one vertical
        // or horizontal line: then the control point is the midpoint.
        const bool vertical = fromStart.dx() == 0 && fromEnd.dx() == 0 && start.x() == end.x();
        const bool horizontal = fromStart.dy() == 0 && fromEnd.dy() == 0 && start.y() == end.y();
        if (!vertical && !horizontal)
            return false;
        crossing = QPointF((start.x() + end.x()) * 0.5, (start.y() + end.y()) * 0.5);
    }
    const double twoThirds = 2.0 / 3.0;
    const double ratio1 = fromStart.length() / QLineF(start, crossing).length();
    const double ratio2 = fromEnd.length() / QLineF(end, crossing).length();
    if (!qFuzzyCompare(ratio1, twoThirds) || !qFuzzyCompare(ratio2, twoThirds))
        return false;
    // Equal ratios on the far side of an end point would bend the curve the
    // other way: the control points must lie toward the crossing.
    if (QPointF::dotProduct(control1 - start, crossing - start) <= 0 ||
        QPointF::dotProduct(control2 - end, crossing - end) <= 0)
        return false;
    *quadPoint = crossing;
    return true;
}

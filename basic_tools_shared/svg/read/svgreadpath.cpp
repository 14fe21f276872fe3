// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgreadgeometry.h"
#include "svgreadpath_p.h"
#include "svgscan_p.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

using namespace COMSvgRead::Internal;

// QPainterPath ignores, with a warning, a point beyond this (its
// hasValidCoords); such a point ends the reading as an error instead.
constexpr double QtCoordinateLimit = 1e128;

bool holdable(double x, double y)
{
    return std::fabs(x) < QtCoordinateLimit && std::fabs(y) < QtCoordinateLimit;
}

// The elements QPainterPath makes room for with its first one.
constexpr qsizetype QtFirstCapacity = 16;

// Room for this many elements (3 KiB) beyond a path's own is left to it: a
// short path reserves at most a fifth of its characters plus 4 elements, and
// its copy would cost a tenth of its reading.
constexpr qsizetype SmallSlack = 128;

// Texts shorter than this, most of real path data, reserve what a count of
// their text estimates (estimatedElements) before their first element.
constexpr qsizetype ShortText = 512;

// An estimate of the elements a short text makes, from one pass that reads
// no number: each number counts as the elements per number of the command it
// follows (a line's two numbers make one, a cubic's six three, a quadratic's
// four three, an arc's seven about three and a half) and each close as two,
// itself and the move a command after it makes. It is only a first
// reservation: a text that makes more grows as any other (Builder::room).
qsizetype estimatedElements(const Char* p, const Char* end)
{
    qsizetype quarters = 0;
    qsizetype weight = 2;
    bool inNumber = false;
    for (; p != end; ++p) {
        const Char c = *p;
        if ((c >= u'0' && c <= u'9') || c == u'.') {
            if (!inNumber)
                quarters += weight;
            inNumber = true;
            continue;
        }
        inNumber = false;
        switch (c | 0x20) {
        case u'm':
        case u'l':
        case u'c':
        case u'a':
            weight = 2;
            break;
        case u'h':
        case u'v':
            weight = 4;
            break;
        case u's':
        case u'q':
            weight = 3;
            break;
        case u't':
            weight = 6;
            break;
        case u'z':
            quarters += 8;
            break;
        default:
            break;
        }
    }
    return quarters / 4;
}

// A path begun with QPainterPath's point constructor holds an array of that
// one move (a moveTo on an empty path takes an array of QtFirstCapacity
// first); reserving after it takes the path's array at once. The reservation
// detaches the path, which marks its bounds for computing as moveTo does; a
// test compares such paths, their bounds and what is appended to them with
// paths made element by element.
void beginReserved(QPainterPath* path, double x, double y, qsizetype wanted)
{
    *path = QPainterPath(QPointF(x, y));
    path->reserve(int(qMax<qsizetype>(wanted, QtFirstCapacity + 1)));
}

// Builds the path. QPainterPath grows its array by doubling, which can leave
// it twice the size it needs; the builder reserves instead what the text read
// so far says the rest will take: the elements per character so far times
// the characters left, plus 8% (a second pass to count them would take half
// the reading's time). Real path data is uniform enough that the array ends
// below 8% above its size after two allocations, the first a small one;
// where it ends more than a fifth and more than SmallSlack elements above, the
// path is copied into an array of its size.
struct Builder
{
    QPainterPath* path;
    const Char* begin;
    const Char* end;
    const Char* at;
    qsizetype reserved = 0;

    void reading(const Char* p) { at = p; }
    qsizetype appended = 0; // at least the path's element count

    void room(qsizetype more)
    {
        appended += more;
        if (appended <= reserved)
            return;
        const qsizetype count = path->elementCount();
        appended = count + more;
        qsizetype wanted = 0;
        const qsizetype read = at - begin;
        if (read < 512) {
            // Too little read to tell: room for the next 4096 characters at
            // one element per five, as compact curves take.
            wanted = count + more + qMin<qsizetype>(end - at, 4096) / 5 + 4;
        } else {
            const double perCharacter = double(count + more) / double(read);
            wanted = count + more + qsizetype(perCharacter * double(end - at) * 1.08) + 16;
        }
        wanted = qMin<qsizetype>(wanted, std::numeric_limits<int>::max());
        // QPainterPath's first element comes with room for 16 (its
        // ensureData): a path that fits there takes no second allocation, and
        // a short text fills them before it guesses, from more of itself.
        if (count == 0 && (wanted <= QtFirstCapacity || end - begin < ShortText)) {
            reserved = QtFirstCapacity;
            return;
        }
        path->reserve(int(wanted));
        reserved = wanted;
    }
    void moveTo(double x, double y)
    {
        if (appended == 0 && path->elementCount() == 0) {
            // The first element: a short text counts what it will take, a
            // longer one takes room for its next 4096 characters as room()
            // does; a path that fits in Qt's first array takes only that.
            const qsizetype wanted = end - begin < ShortText
                                         ? estimatedElements(at, end) * 9 / 8 + 2
                                         : qMin<qsizetype>(end - at, 4096) / 5 + 5;
            appended = 1;
            if (wanted <= QtFirstCapacity) {
                reserved = QtFirstCapacity;
                path->moveTo(x, y);
                return;
            }
            beginReserved(path, x, y, wanted);
            reserved = qMax<qsizetype>(wanted, QtFirstCapacity + 1);
            return;
        }
        room(1);
        path->moveTo(x, y);
    }
    void lineTo(double x, double y)
    {
        room(1);
        path->lineTo(x, y);
    }
    void cubicTo(double x1, double y1, double x2, double y2, double x, double y)
    {
        room(3);
        path->cubicTo(x1, y1, x2, y2, x, y);
    }
    void close()
    {
        room(1);
        path->closeSubpath();
    }
};

// A drawing command after z starts a subpath at the closed one's start: the
// move is made when the command draws its first element, so that a command
// that fails (or draws nothing) leaves no move behind.
template <typename Sink>
struct AfterClose
{
    Sink* sink;
    bool pending = false;
    double x = 0, y = 0;

    void flush()
    {
        if (pending)
            sink->moveTo(x, y);
        pending = false;
    }
    void reading(const Char* p) { sink->reading(p); }
    void moveTo(double nx, double ny)
    {
        pending = false;
        sink->moveTo(nx, ny);
    }
    void lineTo(double nx, double ny)
    {
        flush();
        sink->lineTo(nx, ny);
    }
    void cubicTo(double x1, double y1, double x2, double y2, double nx, double ny)
    {
        flush();
        sink->cubicTo(x1, y1, x2, y2, nx, ny);
    }
    void close()
    {
        pending = false;
        sink->close();
    }
};

// How many numbers one argument group of a command takes (arcs: seven,
// the flags among them).
constexpr int groupSize(Char lower)
{
    switch (lower) {
    case 'h':
    case 'v':
        return 1;
    case 'm':
    case 'l':
    case 't':
        return 2;
    case 's':
    case 'q':
        return 4;
    case 'c':
        return 6;
    case 'a':
        return 7;
    default:
        return 0;
    }
}

constexpr bool isCommand(Char c)
{
    return asciiLower(c) == 'z' || groupSize(asciiLower(c)) > 0;
}

// SVG 1.1 implementation notes F.6.5 (endpoint to centre parameterisation)
// with the corrections of F.6.6, then one cubic per at most 90 degrees whose
// control points lie at 4/3 tan(delta / 4) along the tangents, which keeps
// the radial error below 0.03% of the radius. The last cubic ends exactly at
// (x2, y2). Returns false when the numbers overflow on the way (radii near
// the largest doubles), and then draws nothing.
template <typename Sink>
bool arcTo(Sink& sink, double x1, double y1, double rx, double ry, double angle, bool largeArc,
           bool sweep, double x2, double y2)
{
    // F.6.2: an arc to its own start point is left out; a zero radius is a line.
    if (x1 == x2 && y1 == y2)
        return true;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        sink.lineTo(x2, y2);
        return true;
    }
    const double phi = std::fmod(angle, 360.0) * (M_PI / 180.0);
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx2 = (x1 - x2) / 2;
    const double dy2 = (y1 - y2) / 2;
    const double x1p = cosPhi * dx2 + sinPhi * dy2;
    const double y1p = -sinPhi * dx2 + cosPhi * dy2;
    // F.6.6 step 3: radii too small to reach are scaled up uniformly.
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    const bool scaled = lambda > 1;
    if (scaled) {
        const double root = std::sqrt(lambda);
        rx *= root;
        ry *= root;
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double denominator = rx2 * y1p * y1p + ry2 * x1p * x1p;
    double numerator = rx2 * ry2 - denominator;
    if (numerator < 0)
        numerator = 0;
    // Scaled radii reach exactly: the centre is halfway, where the square
    // root of the rounding noise would move it by 1e-8 of the radius.
    double coefficient = !scaled && denominator > 0 ? std::sqrt(numerator / denominator) : 0;
    if (largeArc == sweep)
        coefficient = -coefficient;
    const double cxp = coefficient * rx * y1p / ry;
    const double cyp = -coefficient * ry * x1p / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (x1 + x2) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (y1 + y2) / 2;
    const double theta1 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
    const double theta2 = std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx);
    double delta = theta2 - theta1;
    if (sweep && delta < 0)
        delta += 2 * M_PI;
    else if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(delta) || !std::isfinite(rx2) ||
        !std::isfinite(ry2))
        return false;

    // A sweep a rounding error above a multiple of 90 degrees takes no extra cubic.
    int segments = int(std::ceil(std::fabs(delta) / (M_PI / 2) - 1e-9));
    if (segments < 1)
        segments = 1;
    if (segments > 4)
        segments = 4;
    const double step = delta / segments;
    // One sine and cosine of half a step give the control length,
    // 4/3 tan(step / 4) = 4/3 sin(step / 2) / (1 + cos(step / 2)), and the
    // step's own (double-angle formulas); each next end turns the last by it.
    const double sinHalf = std::sin(step / 2);
    const double cosHalf = std::cos(step / 2);
    const double t = 4.0 / 3.0 * sinHalf / (1 + cosHalf);
    const double sinStep = 2 * sinHalf * cosHalf;
    const double cosStep = cosHalf * cosHalf - sinHalf * sinHalf;
    const auto mapX = [&](double ux, double uy) {
        return cx + rx * cosPhi * ux - ry * sinPhi * uy;
    };
    const auto mapY = [&](double ux, double uy) {
        return cy + rx * sinPhi * ux + ry * cosPhi * uy;
    };
    double cosA = std::cos(theta1);
    double sinA = std::sin(theta1);
    for (int i = 0; i < segments; ++i) {
        const double cosB = cosA * cosStep - sinA * sinStep;
        const double sinB = sinA * cosStep + cosA * sinStep;
        const double c1x = cosA - t * sinA;
        const double c1y = sinA + t * cosA;
        const double c2x = cosB + t * sinB;
        const double c2y = sinB - t * cosB;
        const bool last = i + 1 == segments;
        sink.cubicTo(mapX(c1x, c1y), mapY(c1x, c1y), mapX(c2x, c2y), mapY(c2x, c2y),
                     last ? x2 : mapX(cosB, sinB), last ? y2 : mapY(cosB, sinB));
        cosA = cosB;
        sinA = sinB;
    }
    return true;
}

// The Count numbers of one argument group, comma-wsp between them; an arc's
// flags, its fourth and fifth, are one character each ("00" is two flags).
// Returns the character after them, or nullptr with *stop at the first
// character not read. Count is a constant, so that the loop unrolls.
template <int Count, bool Arc>
Q_ALWAYS_INLINE const Char* readGroup(const Char* p, const Char* end, double* v, const Char** stop)
{
    for (int i = 0; i < Count; ++i) {
        if (i > 0)
            p = skipCommaWsp(p, end);
        if (Arc && (i == 3 || i == 4)) {
            if (p < end && (*p == '0' || *p == '1')) {
                v[i] = *p - '0';
                ++p;
                continue;
            }
            *stop = p;
            return nullptr;
        }
        const Char* const after = p < end ? scanShortNumber(p, end, &v[i]) : nullptr;
        if (!after) {
            *stop = p;
            return nullptr;
        }
        p = after;
    }
    return p;
}

// readGroup for the command `lower` (not z), of groupSize(lower) numbers.
// Both are inlined into each reading: GCC stops inlining them on its own
// once two sinks call them, and the reading takes longer.
Q_ALWAYS_INLINE const Char* readGroup(Char lower, const Char* p, const Char* end, double* v,
                                      const Char** stop)
{
    switch (lower) {
    case 'h':
    case 'v':
        return readGroup<1, false>(p, end, v, stop);
    case 'm':
    case 'l':
    case 't':
        return readGroup<2, false>(p, end, v, stop);
    case 's':
    case 'q':
        return readGroup<4, false>(p, end, v, stop);
    case 'c':
        return readGroup<6, false>(p, end, v, stop);
    default:
        return readGroup<7, true>(p, end, v, stop);
    }
}

// One reading of the text into a sink; the same calls for the counter and the
// builder, so that both see the same elements.
template <typename Sink>
const Char* parsePath(const Char* const begin, const Char* const end, Sink& target, bool* ok)
{
    AfterClose<Sink> sink{&target};
    *ok = true;
    const Char* p = skipWsp(begin, end);
    if (p == end)
        return p;
    if (*p != 'M' && *p != 'm') {
        *ok = false;
        return p;
    }
    double x = 0, y = 0;           // the current point
    double startX = 0, startY = 0; // the current subpath's start
    // The second control point of the last cubic, or the control point of the
    // last quadratic, for the reflection of S and T; kind 'c', 'q' or 0.
    double controlX = 0, controlY = 0;
    Char controlKind = 0;
    bool closed = false; // a z was the last command

    while (true) {
        const Char letter = *p;
        const Char lower = asciiLower(letter);
        const bool relative = letter == lower;
        const Char* const commandStart = p;
        ++p;
        if (lower == 'z') {
            if (!closed)
                sink.close();
            x = startX;
            y = startY;
            controlKind = 0;
            closed = true;
            p = skipWsp(p, end);
        } else {
            p = skipWsp(p, end);
            bool firstGroup = true;
            while (true) {
                const Char* const groupStart = p;
                sink.reading(p);
                double v[7];
                const Char* stop = nullptr;
                p = readGroup(lower, p, end, v, &stop);
                if (!p) {
                    *ok = false;
                    return stop;
                }
                if (closed && lower != 'm') {
                    sink.pending = true;
                    sink.x = x;
                    sink.y = y;
                }
                const double ox = relative ? x : 0;
                const double oy = relative ? y : 0;
                double nx = x, ny = y;
                Char kind = 0;
                switch (lower) {
                case 'm':
                    nx = ox + v[0];
                    ny = oy + v[1];
                    break;
                case 'l':
                case 't':
                    nx = ox + v[0];
                    ny = oy + v[1];
                    break;
                case 'h':
                    nx = relative ? x + v[0] : v[0];
                    break;
                case 'v':
                    ny = relative ? y + v[0] : v[0];
                    break;
                case 's':
                case 'q':
                    nx = ox + v[2];
                    ny = oy + v[3];
                    break;
                case 'c':
                    nx = ox + v[4];
                    ny = oy + v[5];
                    break;
                case 'a':
                    nx = ox + v[5];
                    ny = oy + v[6];
                    break;
                default:
                    break;
                }
                if (!holdable(nx, ny)) {
                    *ok = false;
                    return firstGroup ? commandStart : groupStart;
                }
                switch (lower) {
                case 'm':
                    if (firstGroup) {
                        sink.moveTo(nx, ny);
                        startX = nx;
                        startY = ny;
                    } else {
                        sink.lineTo(nx, ny);
                    }
                    break;
                case 'l':
                case 'h':
                case 'v':
                    sink.lineTo(nx, ny);
                    break;
                case 'c':
                case 's': {
                    // S reflects the last cubic's second control point.
                    const bool full = lower == 'c';
                    const bool reflect = controlKind == 'c';
                    const double c1x = full ? ox + v[0] : reflect ? 2 * x - controlX : x;
                    const double c1y = full ? oy + v[1] : reflect ? 2 * y - controlY : y;
                    const double c2x = ox + v[full ? 2 : 0], c2y = oy + v[full ? 3 : 1];
                    if (!holdable(c1x, c1y) || !holdable(c2x, c2y)) {
                        *ok = false;
                        return firstGroup ? commandStart : groupStart;
                    }
                    sink.cubicTo(c1x, c1y, c2x, c2y, nx, ny);
                    controlX = c2x;
                    controlY = c2y;
                    kind = 'c';
                    break;
                }
                case 'q':
                case 't': {
                    double qx, qy;
                    if (lower == 'q') {
                        qx = ox + v[0];
                        qy = oy + v[1];
                    } else {
                        qx = controlKind == 'q' ? 2 * x - controlX : x;
                        qy = controlKind == 'q' ? 2 * y - controlY : y;
                    }
                    if (!holdable(qx, qy)) {
                        *ok = false;
                        return firstGroup ? commandStart : groupStart;
                    }
                    // The cubic that draws the quadratic: controls at 2/3 of
                    // the way from each end to the quadratic's control point.
                    sink.cubicTo(x + 2 * (qx - x) / 3, y + 2 * (qy - y) / 3, nx + 2 * (qx - nx) / 3,
                                 ny + 2 * (qy - ny) / 3, nx, ny);
                    controlX = qx;
                    controlY = qy;
                    kind = 'q';
                    break;
                }
                case 'a':
                    if (!arcTo(sink, x, y, v[0], v[1], v[2], v[3] != 0, v[4] != 0, nx, ny)) {
                        *ok = false;
                        return firstGroup ? commandStart : groupStart;
                    }
                    break;
                default:
                    break;
                }
                x = nx;
                y = ny;
                controlKind = kind;
                closed = false;
                firstGroup = false;

                // Another group repeats the command (after a moveto, as a lineto).
                const Char* blank = skipWsp(p, end);
                const Char* next = blank < end && *blank == ',' ? skipWsp(blank + 1, end) : blank;
                if (next < end && startsNumber(*next)) {
                    p = next;
                    continue;
                }
                if (next != blank) {
                    // A comma with no group after it.
                    *ok = false;
                    return next;
                }
                p = next;
                break;
            }
        }
        if (p == end)
            return p;
        if (!isCommand(*p)) {
            *ok = false;
            return p;
        }
    }
}

} // namespace

namespace {

// Passes the elements on and notes each subpath that draws without leaving
// its start (a z, a line or a curve to where it is), which QPainterPath
// drops.
struct ZeroLengthTracker
{
    Builder* builder;
    QVector<QPointF>* points;
    QVector<int>* openEnds = nullptr;
    double startX = 0, startY = 0;
    double lastX = 0, lastY = 0;
    bool draws = false;
    bool away = false;
    bool closed = false;

    void endSubpath()
    {
        if (draws && !away)
            points->append(QPointF(startX, startY));
        else if (openEnds && away && !closed && lastX == startX && lastY == startY)
            openEnds->append(int(builder->path->elementCount() - 1));
        draws = away = closed = false;
    }
    void reach(double x, double y)
    {
        draws = true;
        away = away || x != startX || y != startY;
        lastX = x;
        lastY = y;
        closed = false;
    }
    void reading(const Char* p) { builder->reading(p); }
    void moveTo(double x, double y)
    {
        endSubpath();
        startX = x;
        startY = y;
        builder->moveTo(x, y);
    }
    void lineTo(double x, double y)
    {
        reach(x, y);
        builder->lineTo(x, y);
    }
    void cubicTo(double x1, double y1, double x2, double y2, double x, double y)
    {
        reach(x1, y1);
        reach(x2, y2);
        reach(x, y);
        builder->cubicTo(x1, y1, x2, y2, x, y);
    }
    void close()
    {
        draws = true;
        closed = true;
        lastX = startX;
        lastY = startY;
        builder->close();
    }
};

template <typename Track>
QPainterPath readPath(QStringView text, COMSvgRead::ReadStatus* status,
                      QVector<QPointF>* zeroLength, QVector<int>* openEnds = nullptr)
{
    const Char* const b = begin(text);
    const Char* const e = end(text);
    bool ok = true;
    QPainterPath path;
    Builder builder{&path, b, e, b};
    const Char* stop = nullptr;
    if constexpr (Track::value) {
        ZeroLengthTracker tracker{&builder, zeroLength, openEnds};
        stop = parsePath(b, e, tracker, &ok);
        tracker.endSubpath();
    } else {
        Q_UNUSED(zeroLength)
        Q_UNUSED(openEnds)
        stop = parsePath(b, e, builder, &ok);
    }
    setStatus(status, ok, b, stop);
    const qsizetype count = path.elementCount();
    if (builder.reserved <= count + qMax<qsizetype>(count / 5 + 16, SmallSlack))
        return path;
    // A path that is one move: QPainterPath::addPath takes nothing from it
    // (QPainterPath::isEmpty), a new path holds the move alone.
    QPainterPath exact;
    if (path.isEmpty()) {
        exact.moveTo(path.elementAt(0).x, path.elementAt(0).y);
        return exact;
    }
    // QPainterPath::addPath replaces the begun path's move and appends to
    // an array of exactly its size.
    if (count > QtFirstCapacity)
        beginReserved(&exact, path.elementAt(0).x, path.elementAt(0).y, count);
    exact.addPath(path);
    return exact;
}

} // namespace

QPainterPath COMSvgRead::readPathData(QStringView text, ReadStatus* status)
{
    return readPath<std::false_type>(text, status, nullptr);
}

QPainterPath COMSvgRead::Internal::readPathData(QStringView text, QVector<QPointF>* zeroLength,
                                                ReadStatus* status)
{
    return readPath<std::true_type>(text, status, zeroLength);
}

QPainterPath COMSvgRead::Internal::readPathData(QStringView text, QVector<QPointF>* zeroLength,
                                                QVector<int>* openEnds, ReadStatus* status)
{
    return readPath<std::true_type>(text, status, zeroLength, openEnds);
}

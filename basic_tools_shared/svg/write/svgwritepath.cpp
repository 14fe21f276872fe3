// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgwrite.h"
#include "svgwrite_p.h"
#include "svgwritepath_p.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace COMSvgWrite::Internal;

namespace {

// readPathData refuses a point QPainterPath cannot hold.
constexpr double QtCoordinateLimit = 1e128;

// One coordinate of a point in both forms, with what the reader makes of
// each: the absolute number, and the number relative to the reader's current
// coordinate, which the reader adds back (ox + v, in svgreadpath.cpp).
struct Axis
{
    bool shortRelatives = false; // see relativeToPlaces
    double target = 0;
    Number absolute;
    Number relative;
    double relativeRead = 0;
    bool relativeOk = false;

    void set(double value, double current, NumberFormat format)
    {
        // The reader adds even an absolute number to 0 (0 + v), which makes
        // -0 a 0: written as that, it costs no sign.
        if (value == 0)
            value = 0;
        target = value;
        absolute.setLazy(value, format);
        if (!format.shortest()) {
            relative.set(value - current, format);
            relativeRead = current + relative.value;
            relativeOk = sameValue(relativeRead, value, absolute, format);
            if (shortRelatives)
                relativeToPlaces(value, current, format);
            return;
        }
        // At the shortest round trip a text reads back as its double, so
        // whether the relative form reads back is known before its text,
        // which no candidate needs when it does not.
        relative.value = value - current;
        relativeRead = current + relative.value;
        relativeOk = sameValue(relativeRead, value, absolute, format);
        if (relativeOk)
            relative.setLazy(relative.value, format);
    }
    // At significant digits, the difference needs no more places than the
    // absolute number has (the reader adds it to a current point that holds
    // its own rounded places): a small difference then takes fewer digits
    // than the precision. Taken where it is shorter.
    void relativeToPlaces(double value, double current, NumberFormat format)
    {
        const int places = absolute.places();
        if (places < 0)
            return;
        // The difference to the absolute number as read (the middle of what
        // reads as its text) rounds to the one number of those places that
        // the sum reads as; a place or two more where that sum lands on the
        // edge.
        for (int extra = 0; extra < 3; ++extra) {
            Number shorter;
            shorter.set(absolute.value - current,
                        {COMSvgWrite::WriteOptions::Precision::DecimalPlaces, places + extra});
            if (relativeOk && shorter.length >= relative.length)
                return;
            const double read = current + shorter.value;
            if (sameValue(read, value, absolute, format)) {
                relative = shorter;
                relativeRead = read;
                relativeOk = true;
                return;
            }
        }
    }
    Number& number(bool relativeForm) { return relativeForm ? relative : absolute; }
    double read(bool relativeForm) const { return relativeForm ? relativeRead : absolute.value; }
};

// A command the writer may write, with the reader's state after it.
struct Candidate
{
    char letter = 0;
    int count = 0;
    Number* numbers[6] = {};
    double x = 0, y = 0;   // the current point after it
    char controlKind = 0;  // 'c' after C and S, 'q' after Q and T
    double cx = 0, cy = 0; // the control point S or T reflects
    bool closes = false;   // z
};

// The control point of a quadratic that the reader turns into the cubic
// (start, c1, c2, end) along one axis: as the reader computes the cubic
// (x + 2 * (q - x) / 3 in svgreadpath.cpp) from the number written.
struct QuadraticAxis
{
    Number number;
    double read = 0;
};

// The caller's buffer, written through a pointer: one command at a time
// into room made beforehand, its size set once at the end (finish()). The
// separator rule as TextBuffer's.
class PathText
{
public:
    // The longest command: a letter and six numbers, each with a separator;
    // 16 more for writeQuickDigits.
    static constexpr std::size_t CommandRoom = 1 + 6 * (1 + MaxNumberLength) + 16;

    std::string text;

    // Starts at the end of what the buffer holds, with room for about
    // `expected` characters.
    void start(std::size_t expected)
    {
        m_used = text.size();
        text.resize(m_used + expected + CommandRoom);
    }
    void finish() { text.resize(m_used); }
    // Room for one command, and a whole MaxNumberLength copied per number.
    void reserveCommand()
    {
        if (text.size() - m_used < CommandRoom)
            text.resize(std::max(2 * text.size(), m_used + 16 * CommandRoom));
    }
    bool afterNumber() const { return m_afterNumber; }
    bool lastPointOrExponent() const { return m_lastPoint; }
    void letter(char c)
    {
        text[m_used++] = c;
        m_afterNumber = false;
    }
    void number(const Number& n)
    {
        char* p = &text[m_used];
        if (m_afterNumber && TextBuffer::needsSeparator(m_lastPoint, n.first))
            *p++ = ' ';
        if (n.unwritten) {
            p = writeQuickDigits(p, n.digits);
        } else {
            std::memcpy(p, n.text, MaxNumberLength);
            p += n.length;
        }
        m_used = std::size_t(p - text.data());
        m_afterNumber = true;
        m_lastPoint = n.pointOrExponent;
    }

private:
    std::size_t m_used = 0;
    bool m_afterNumber = false;
    bool m_lastPoint = false;
};

class PathWriter
{
public:
    PathWriter(NumberFormat format, bool shortRelatives)
        : m_format(format), m_shortRelatives(shortRelatives)
    {}

    bool write(const QPainterPath& path);
    std::string& buffer() { return m_out.text; }
    void start(const QPainterPath& path) { m_out.start(std::size_t(path.elementCount()) * 12); }
    void finish() { m_out.finish(); }

private:
    void moveTo(double px, double py, bool drawingFollows);
    void lineTo(double px, double py, bool last);
    void curveTo(const QPainterPath::Element& c1, const QPainterPath::Element& c2,
                 const QPainterPath::Element& p, bool last);
    void endSubpath();

    void addLine(Axis& ax, Axis& ay, bool last);
    void addQuadratics(Axis (&axes)[6]);
    void consider(const Candidate& candidate);
    int cost(const Candidate& candidate, bool* exact) const;
    const Candidate& best();
    void commit(const Candidate& candidate);

    bool same(double read, const Axis& axis) const
    {
        return sameValue(read, axis.target, axis.absolute, m_format);
    }
    // Whether Qt's closeSubpath adds a line back to the start (rather than
    // moving a last point that qFuzzyCompare takes for the start onto it).
    bool closeDrawsLine() const
    {
        return (m_x != m_startX || m_y != m_startY) &&
               !(qFuzzyCompare(m_x, m_startX) && qFuzzyCompare(m_y, m_startY));
    }

    NumberFormat m_format;
    bool m_shortRelatives;
    PathText m_out;
    // The reader's state: current point, subpath start, the control point
    // that S and T reflect, whether z was the last command.
    double m_x = 0, m_y = 0;
    double m_startX = 0, m_startY = 0;
    double m_controlX = 0, m_controlY = 0;
    char m_controlKind = 0;
    bool m_closed = false;
    bool m_drawn = false;   // the subpath has drawn since its move
    bool m_written = false; // a command has been written
    // The letter the next group repeats without being written: L after M, l
    // after m, none after z.
    char m_implicit = 0;

    QuadraticAxis m_quadratic[2][2]; // [relative][axis], for the Q candidates
    // The candidates of one command, in the order that breaks ties, with a
    // lower bound of each one's cost (exact once its numbers are).
    Candidate m_candidates[16];
    int m_bounds[16] = {};
    bool m_exact[16] = {}; // whether the bound is the cost
    int m_candidateCount = 0;
};

// The candidate's length in characters; a lower bound of it, with *exact
// false, while some of its numbers are pending (their separators then count
// as none).
int PathWriter::cost(const Candidate& candidate, bool* exact) const
{
    const bool implicit = candidate.letter == m_implicit;
    int length = implicit ? 0 : 1;
    bool afterNumber = implicit && m_out.afterNumber();
    bool point = m_out.lastPointOrExponent();
    *exact = true;
    for (int i = 0; i < candidate.count; ++i) {
        const Number& n = *candidate.numbers[i];
        if (n.pending) {
            *exact = false;
            afterNumber = false;
        } else {
            if (afterNumber && TextBuffer::needsSeparator(point, n.first))
                ++length;
            afterNumber = true;
            point = n.pointOrExponent;
        }
        length += n.length;
    }
    return length;
}

void PathWriter::consider(const Candidate& candidate)
{
    bool exact = false;
    m_bounds[m_candidateCount] = cost(candidate, &exact);
    m_exact[m_candidateCount] = exact;
    m_candidates[m_candidateCount++] = candidate;
}

// The first of the shortest candidates. The one of least (bound, order) is it
// once its cost is exact: every other costs at least its bound, which is more,
// or as much and later. Until then its pending numbers are written, which only
// raises bounds (a bound kept from before stays a bound). A bound exact when
// it was taken stays the cost: its candidate had no pending number, and
// resolving another candidate's numbers changes only pending ones.
const Candidate& PathWriter::best()
{
    for (;;) {
        int chosen = 0;
        for (int i = 1; i < m_candidateCount; ++i)
            if (m_bounds[i] < m_bounds[chosen])
                chosen = i;
        const Candidate& candidate = m_candidates[chosen];
        if (m_exact[chosen])
            return candidate;
        bool exact = false;
        for (int i = 0; i < candidate.count; ++i)
            candidate.numbers[i]->resolve();
        m_bounds[chosen] = cost(candidate, &exact);
        m_exact[chosen] = exact;
    }
}

void PathWriter::commit(const Candidate& candidate)
{
    m_out.reserveCommand();
    if (candidate.letter != m_implicit)
        m_out.letter(candidate.letter);
    for (int i = 0; i < candidate.count; ++i)
        m_out.number(*candidate.numbers[i]);
    m_x = candidate.x;
    m_y = candidate.y;
    m_controlKind = candidate.controlKind;
    m_controlX = candidate.cx;
    m_controlY = candidate.cy;
    m_closed = candidate.closes;
    m_written = true;
    switch (candidate.letter) {
    case 'M':
        m_implicit = 'L';
        break;
    case 'm':
        m_implicit = 'l';
        break;
    case 'z':
        m_implicit = 0;
        break;
    default:
        m_implicit = candidate.letter;
        break;
    }
    m_candidateCount = 0;
}

void PathWriter::moveTo(double px, double py, bool drawingFollows)
{
    Axis ax, ay;
    ax.shortRelatives = ay.shortRelatives = m_shortRelatives;
    ax.set(px, m_x, m_format);
    ay.set(py, m_y, m_format);
    m_drawn = false;
    // SVG 2: after z a drawing command starts its subpath at the closed
    // one's start (the reader's pending move), so a move there goes without.
    if (m_closed && drawingFollows && same(m_x, ax) && same(m_y, ay)) {
        m_startX = m_x;
        m_startY = m_y;
        return;
    }
    Candidate c;
    c.letter = 'M';
    c.count = 2;
    c.numbers[0] = &ax.absolute;
    c.numbers[1] = &ay.absolute;
    c.x = ax.absolute.value;
    c.y = ay.absolute.value;
    consider(c);
    // The first m of a path is absolute anyway.
    if (m_written && ax.relativeOk && ay.relativeOk) {
        c.letter = 'm';
        c.numbers[0] = &ax.relative;
        c.numbers[1] = &ay.relative;
        c.x = ax.relativeRead;
        c.y = ay.relativeRead;
        consider(c);
    }
    commit(best());
    m_startX = m_x;
    m_startY = m_y;
}

// The candidates of a line to (ax, ay): z, H/h, V/v, L/l.
void PathWriter::addLine(Axis& ax, Axis& ay, bool last)
{
    Candidate c;
    if (last && !m_closed && same(m_startX, ax) && same(m_startY, ay) && closeDrawsLine()) {
        c.letter = 'z';
        c.x = m_startX;
        c.y = m_startY;
        c.closes = true;
        consider(c);
        return;
    }
    for (const bool relative : {false, true}) {
        const char offset = relative ? 'a' - 'A' : 0;
        c = Candidate();
        c.count = 1;
        if (same(m_y, ay) && (!relative || ax.relativeOk)) {
            c.letter = char('H' + offset);
            c.numbers[0] = &ax.number(relative);
            c.x = ax.read(relative);
            c.y = m_y;
            consider(c);
        }
        if (same(m_x, ax) && (!relative || ay.relativeOk)) {
            c.letter = char('V' + offset);
            c.numbers[0] = &ay.number(relative);
            c.x = m_x;
            c.y = ay.read(relative);
            consider(c);
        }
        if (relative && !(ax.relativeOk && ay.relativeOk))
            continue;
        c.letter = char('L' + offset);
        c.count = 2;
        c.numbers[0] = &ax.number(relative);
        c.numbers[1] = &ay.number(relative);
        c.x = ax.read(relative);
        c.y = ay.read(relative);
        consider(c);
    }
}

void PathWriter::lineTo(double px, double py, bool last)
{
    Axis ax, ay;
    ax.shortRelatives = ay.shortRelatives = m_shortRelatives;
    ax.set(px, m_x, m_format);
    ay.set(py, m_y, m_format);
    // A line of no length (QPainterPath::addRect leaves them) would read as
    // nothing: QPainterPath::lineTo drops it.
    if (same(m_x, ax) && same(m_y, ay))
        return;
    addLine(ax, ay, last);
    commit(best());
    m_drawn = true;
}

// As Axis::relativeToPlaces for the control point q of a quadratic: the
// difference at the places of q's own text, where shorter and where the cubic
// it gives still fits.
template <typename Fits>
void shortRelativeQuadratic(double start, double q, NumberFormat format, const Fits& fits,
                            QuadraticAxis* result)
{
    Number absolute;
    absolute.set(q, format);
    const int places = absolute.places();
    if (places < 0)
        return;
    for (int extra = 0; extra < 3; ++extra) {
        Number shorter;
        shorter.set(absolute.value - start,
                    {COMSvgWrite::WriteOptions::Precision::DecimalPlaces, places + extra});
        if (shorter.length >= result->number.length)
            return;
        const double read = start + shorter.value;
        if (fits(read)) {
            result->number = shorter;
            result->read = read;
            return;
        }
    }
}

bool quadraticAxis(double start, double end, const Axis& c1, const Axis& c2, bool relative,
                   NumberFormat format, QuadraticAxis* result)
{
    const auto fits = [&](double q) {
        return sameValue(start + 2 * (q - start) / 3, c1.target, c1.absolute, format) &&
               sameValue(end + 2 * (q - end) / 3, c2.target, c2.absolute, format);
    };
    const double fromFirst = start + 1.5 * (c1.target - start);
    // QPainterPath::quadTo's own cubic, (start + 2q) / 3, solved for q.
    for (int i = 0; i < 5; ++i) {
        double q = fromFirst;
        switch (i) {
        case 1:
            q = end + 1.5 * (c2.target - end);
            break;
        case 2:
            q = (3 * c1.target - start) / 2;
            break;
        case 3:
            q = std::nextafter(fromFirst, -HUGE_VAL);
            break;
        case 4:
            q = std::nextafter(fromFirst, HUGE_VAL);
            break;
        }
        if (!std::isfinite(q) || std::fabs(q) >= QtCoordinateLimit)
            continue;
        if (format.shortest()) {
            // The text reads back as the double: only the one that fits is
            // written.
            const double value = relative ? q - start : q;
            result->read = relative ? start + value : value;
            if (fits(result->read)) {
                result->number.setLazy(value, format);
                return true;
            }
            continue;
        }
        result->number.set(relative ? q - start : q, format);
        result->read = relative ? start + result->number.value : result->number.value;
        if (fits(result->read)) {
            if (relative && c1.shortRelatives)
                shortRelativeQuadratic(start, q, format, fits, result);
            return true;
        }
    }
    return false;
}

void PathWriter::addQuadratics(Axis (&axes)[6])
{
    Axis& end0 = axes[4];
    Axis& end1 = axes[5];
    // Only a cubic near a quadratic is worth the search: the control point
    // from each end agrees.
    const double tolerance = m_format.shortest() ? 1e-9 : 1e-3;
    for (int a = 0; a < 2; ++a) {
        const double start = a == 0 ? m_x : m_y;
        const double fromFirst = start + 1.5 * (axes[a].target - start);
        const double fromSecond =
            axes[4 + a].target + 1.5 * (axes[2 + a].target - axes[4 + a].target);
        if (std::fabs(fromFirst - fromSecond) >
            tolerance * (1 + std::fabs(fromFirst) + std::fabs(fromSecond)))
            return;
    }
    QuadraticAxis(&q)[2][2] = m_quadratic;
    for (const bool relative : {false, true}) {
        if (relative && !(end0.relativeOk && end1.relativeOk))
            continue;
        const double ex = end0.read(relative);
        const double ey = end1.read(relative);
        const char offset = relative ? 'a' - 'A' : 0;
        Candidate c;
        c.x = ex;
        c.y = ey;
        c.controlKind = 'q';
        // T: the reflection of the last quadratic's control point.
        if (m_controlKind == 'q') {
            const double rx = 2 * m_x - m_controlX;
            const double ry = 2 * m_y - m_controlY;
            if (sameValue(m_x + 2 * (rx - m_x) / 3, axes[0].target, axes[0].absolute, m_format) &&
                sameValue(ex + 2 * (rx - ex) / 3, axes[2].target, axes[2].absolute, m_format) &&
                sameValue(m_y + 2 * (ry - m_y) / 3, axes[1].target, axes[1].absolute, m_format) &&
                sameValue(ey + 2 * (ry - ey) / 3, axes[3].target, axes[3].absolute, m_format)) {
                c.letter = char('T' + offset);
                c.count = 2;
                c.numbers[0] = &end0.number(relative);
                c.numbers[1] = &end1.number(relative);
                c.cx = rx;
                c.cy = ry;
                consider(c);
            }
        }
        QuadraticAxis& qx = q[relative][0];
        QuadraticAxis& qy = q[relative][1];
        if (quadraticAxis(m_x, ex, axes[0], axes[2], relative, m_format, &qx) &&
            quadraticAxis(m_y, ey, axes[1], axes[3], relative, m_format, &qy)) {
            c.letter = char('Q' + offset);
            c.count = 4;
            c.numbers[0] = &qx.number;
            c.numbers[1] = &qy.number;
            c.numbers[2] = &end0.number(relative);
            c.numbers[3] = &end1.number(relative);
            c.cx = qx.read;
            c.cy = qy.read;
            consider(c);
        }
    }
}

void PathWriter::curveTo(const QPainterPath::Element& c1, const QPainterPath::Element& c2,
                         const QPainterPath::Element& p, bool last)
{
    Axis axes[6];
    for (Axis& axis : axes)
        axis.shortRelatives = m_shortRelatives;
    const double targets[6] = {c1.x, c1.y, c2.x, c2.y, p.x, p.y};
    for (int i = 0; i < 6; ++i)
        axes[i].set(targets[i], i % 2 == 0 ? m_x : m_y, m_format);

    for (const bool relative : {false, true}) {
        bool ok = true;
        for (int i = 0; i < 6 && relative; ++i)
            ok = ok && axes[i].relativeOk;
        const char offset = relative ? 'a' - 'A' : 0;
        Candidate c;
        c.x = axes[4].read(relative);
        c.y = axes[5].read(relative);
        c.controlKind = 'c';
        c.cx = axes[2].read(relative);
        c.cy = axes[3].read(relative);
        if (ok) {
            c.letter = char('C' + offset);
            c.count = 6;
            for (int i = 0; i < 6; ++i)
                c.numbers[i] = &axes[i].number(relative);
            consider(c);
        }
        // S: the first control point is the last cubic's second, reflected.
        bool smoothOk = !relative || (axes[2].relativeOk && axes[3].relativeOk &&
                                      axes[4].relativeOk && axes[5].relativeOk);
        if (smoothOk && m_controlKind == 'c' && same(2 * m_x - m_controlX, axes[0]) &&
            same(2 * m_y - m_controlY, axes[1])) {
            c.letter = char('S' + offset);
            c.count = 4;
            for (int i = 0; i < 4; ++i)
                c.numbers[i] = &axes[2 + i].number(relative);
            consider(c);
        }
    }
    addQuadratics(axes);
    // A cubic whose control points lie on its ends is the straight line, as
    // Qt draws and strokes it.
    const auto onEnd = [&](const Axis& x, const Axis& y) {
        return (same(m_x, x) && same(m_y, y)) || (same(p.x, x) && same(p.y, y));
    };
    if (onEnd(axes[0], axes[1]) && onEnd(axes[2], axes[3]))
        addLine(axes[4], axes[5], last);
    commit(best());
    m_drawn = true;
}

void PathWriter::endSubpath()
{
    if (m_closed || !m_drawn)
        return;
    // A subpath that ends at its start is closed for Qt's stroker; z says so
    // to every other renderer and, with the last point on the start, makes
    // Qt's closeSubpath add nothing.
    const bool atStart =
        (m_x == m_startX && m_y == m_startY) ||
        (!m_format.shortest() && qFuzzyCompare(m_x, m_startX) && qFuzzyCompare(m_y, m_startY));
    if (!atStart)
        return;
    Candidate c;
    c.letter = 'z';
    c.x = m_startX;
    c.y = m_startY;
    c.closes = true;
    commit(c);
}

bool PathWriter::write(const QPainterPath& path)
{
    const int count = path.elementCount();
    if (count == 0)
        return true;
    const auto elements = [&path](int i) { return path.elementAt(i); };
    const auto holdable = [](const QPainterPath::Element& e) {
        return std::fabs(e.x) < QtCoordinateLimit && std::fabs(e.y) < QtCoordinateLimit;
    };
    const auto subpathEndsAt = [&](int i) { return i >= count || elements(i).isMoveTo(); };
    // A refusal comes before a command that could use the refused point;
    // what was written before it the caller drops.
    int i = 0;
    while (i < count) {
        const QPainterPath::Element e = elements(i);
        if (!holdable(e))
            return false;
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A move that a move follows (closeSubpath and a drawing call
            // after a move leave two) would read as one: QPainterPath::moveTo
            // replaces a last move.
            if (i + 1 >= count || !elements(i + 1).isMoveTo())
                moveTo(e.x, e.y, !subpathEndsAt(i + 1));
            ++i;
            continue;
        case QPainterPath::LineToElement:
            if (i == 0)
                return false;
            lineTo(e.x, e.y, subpathEndsAt(i + 1));
            ++i;
            break;
        case QPainterPath::CurveToElement: {
            if (i == 0 || i + 2 >= count)
                return false;
            const QPainterPath::Element c2 = elements(i + 1);
            const QPainterPath::Element end = elements(i + 2);
            if (c2.type != QPainterPath::CurveToDataElement ||
                end.type != QPainterPath::CurveToDataElement || !holdable(c2) || !holdable(end))
                return false;
            curveTo(e, c2, end, subpathEndsAt(i + 3));
        }
            i += 3;
            break;
        default:
            return false;
        }
        if (subpathEndsAt(i))
            endSubpath();
    }
    return true;
}

} // namespace

bool COMSvgWrite::Internal::appendPathData(std::string* out, const QPainterPath& path,
                                           NumberFormat format)
{
    const std::size_t before = out->size();
    const auto write = [&](bool shortRelatives) {
        PathWriter writer(format, shortRelatives);
        // The writer appends to the caller's buffer in place; its separator
        // rule starts afresh, as at the start of an attribute.
        std::swap(writer.buffer(), *out);
        writer.start(path);
        const bool ok = writer.write(path);
        writer.finish();
        std::swap(writer.buffer(), *out);
        return ok;
    };
    if (!write(false)) {
        out->resize(before);
        return false;
    }
    // At significant digits, relative numbers rounded to the places of the
    // absolute ones are mostly shorter; each choice is made command by
    // command, so the text is kept only where it is shorter as a whole.
    if (format.kind == WriteOptions::Precision::SignificantDigits) {
        std::string plain = out->substr(before);
        out->resize(before);
        write(true);
        if (out->size() - before > plain.size()) {
            out->resize(before);
            *out += plain;
        }
    }
    return true;
}

QString COMSvgWrite::writePathData(const QPainterPath& path, const WriteOptions& options)
{
    std::string text;
    if (!appendPathData(&text, path, numberFormat(options)))
        return QString();
    return QString(QLatin1String(text.data(), int(text.size())));
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Path data: GetPath from text, the writer on what it made and the reader on
// the writer's text. That text reads back to the same segment kinds and end
// points to two decimals (but for what QPainterPath drops), and so does the
// text written again from what that text read.
#include "fuzz_support.h"

#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/svg/comsvgqt.h>

#include <QPainterPath>

#include <vector>

using namespace COMSvgQt;
using COMStringConversions::RealToStr;
using COMStringConversions::StrToReal;

namespace {

struct Segment
{
    QPainterPath::ElementType kind;
    QPointF end;
    QPointF control1 = QPointF();
    QPointF control2 = QPointF();
};

std::vector<Segment> Segments(const QPainterPath& path)
{
    std::vector<Segment> segments;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        if (element.type == QPainterPath::CurveToElement) {
            segments.push_back(
                {element.type, path.elementAt(i + 2), element, path.elementAt(i + 1)});
            i += 2;
        } else {
            segments.push_back({element.type, element});
        }
    }
    return segments;
}

QPointF Rounded(const QPointF& point)
{
    return QPointF(StrToReal(RealToStr(point.x())), StrToReal(RealToStr(point.y())));
}

QString Describe(const std::vector<Segment>& segments)
{
    QString text;
    for (const Segment& segment : segments) {
        text += QString::number(int(segment.kind)) + QLatin1Char(':') +
                QString::number(segment.end.x(), 'g', 17) + QLatin1Char(',') +
                QString::number(segment.end.y(), 'g', 17) + QLatin1Char(' ');
    }
    return text;
}

[[noreturn]] void Fail(const char* property, const std::vector<Segment>& read,
                       const QString& written, const std::vector<Segment>& back)
{
    Fuzz::Fail(property, QStringLiteral("read:    %1\nwritten: %2\nback:    %3")
                             .arg(Describe(read), written, Describe(back)));
}

// The path the writer's text stands for, built with QPainterPath's own calls
// from the rounded points: "Q" with the control point the quadratic test
// gives, "C" otherwise. QPainterPath drops here what it drops when the
// reader builds the path from the text (segments that do not move, moves
// that a later move replaces), so both give the same segments.
std::vector<Segment> Expected(const std::vector<Segment>& read)
{
    QPainterPath path;
    QPointF current(0, 0);
    for (const Segment& segment : read) {
        QPointF quad;
        switch (segment.kind) {
        case QPainterPath::MoveToElement:
            path.moveTo(Rounded(segment.end));
            break;
        case QPainterPath::LineToElement:
            path.lineTo(Rounded(segment.end));
            break;
        default:
            if (GetQuadPoint(current, segment.end, segment.control1, segment.control2, &quad))
                path.quadTo(Rounded(quad), Rounded(segment.end));
            else
                path.cubicTo(Rounded(segment.control1), Rounded(segment.control2),
                             Rounded(segment.end));
            break;
        }
        current = segment.end;
    }
    return Segments(path);
}

void CheckReadBack(const std::vector<Segment>& read, const QString& written,
                   const std::vector<Segment>& back)
{
    const std::vector<Segment> expected = Expected(read);
    bool same = expected.size() == back.size();
    for (size_t i = 0; same && i < back.size(); ++i) {
        same = expected[i].kind == back[i].kind && expected[i].end.x() == back[i].end.x() &&
               expected[i].end.y() == back[i].end.y();
    }
    if (!same)
        Fail("the written path reads back to its segments", read, written, back);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QPainterPath path = GetPath(Fuzz::Text(data, size));
    const QString written = GetPath(path);
    const QPainterPath back = GetPath(written);
    CheckReadBack(Segments(path), written, Segments(back));

    // From then on writing and reading only drop what the rules above drop:
    // the path was read from the writer's text once already.
    const QString rewritten = GetPath(back);
    CheckReadBack(Segments(back), rewritten, Segments(GetPath(rewritten)));
    return 0;
}

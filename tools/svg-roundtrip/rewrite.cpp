// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "rewrite.h"

#include "orderedxml.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QMap>

#include <algorithm>
#include <cmath>

namespace {

// Both readings of one text: the same numbers but for the last bits.
bool Near(double a, double b)
{
    // The tolerance is absolute up to 1 and relative above: 1e-9 for 0.5, but 1e-6 for 1000. A NaN
    // on either side compares false, so such a value counts as different and is kept.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Compares element by element, types included. A cubic curve takes three elements in a
// QPainterPath, so a line and a curve that end at the same point still differ.
bool SamePath(const QPainterPath& a, const QPainterPath& b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element& x = a.elementAt(i);
        const QPainterPath::Element& y = b.elementAt(i);
        if (x.type != y.type || !Near(x.x, y.x) || !Near(x.y, y.y))
            return false;
    }
    return true;
}

// The counts are compared first: a reader that stops early or drops a point gives a different
// list, even if the points they share agree.
bool SamePoints(const QList<QPointF>& a, const QPolygonF& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!Near(a[i].x(), b[i].x()) || !Near(a[i].y(), b[i].y()))
            return false;
    }
    return true;
}

// Compares the six numbers of an affine matrix; SVG's transform has no others.
bool SameTransform(const QTransform& a, const QTransform& b)
{
    return Near(a.m11(), b.m11()) && Near(a.m12(), b.m12()) && Near(a.m21(), b.m21()) &&
           Near(a.m22(), b.m22()) && Near(a.dx(), b.dx()) && Near(a.dy(), b.dy());
}

// The values kept as they are, per attribute name: how many, and the first's line.
struct Kept
{
    int count = 0;
    int firstLine = 0;
};

bool SetsAny(const QXmlAttributes& own, const QStringList& names)
{
    return std::any_of(names.cbegin(), names.cend(),
                       [&own](const QString& name) { return own.index(name) >= 0; });
}

// All the names are removed first, so an attribute that the new set leaves out does not survive
// with its old value beside the new ones.
void Replace(QDomElement* element, const QStringList& names, const COMSvgQt::Attributes& written)
{
    for (const QString& name : names)
        element->removeAttribute(name);
    for (const QString& name : written.keys())
        element->setAttribute(name, written.value(name));
}

} // namespace

QByteArray SvgRoundtrip::RewriteDocument(QDomDocument& document, const QByteArray& source)
{
    // A value that the dialect reads otherwise than SVG does would be written
    // back changed (path data it does not read would lose its geometry): it is
    // kept as it is, and each such attribute named once with its count.
    QMap<QString, Kept> kept;
    // Looking up a new name creates an entry with a count of 0, so only the first call for a name
    // stores its line; later calls just count.
    const auto keep = [&kept](const QString& name, const QDomElement& element) {
        Kept& entry = kept[name];
        if (entry.count++ == 0)
            entry.firstLine = element.lineNumber();
    };
    // In place: a copy would lose the lines that warnings name.
    Walk(document, Canvas(), [&keep](const ElementVisit& visit) {
        // A QDomElement is a handle to the shared node, so changing this copy changes the document
        // itself.
        QDomElement element = visit.element;
        // These attributes are held apart from the DOM element, so the tests below see the values
        // as read, even after the element was given new ones.
        const QXmlAttributes& own = visit.own;
        if (own.index("transform") >= 0) {
            QTransform transform;
            COMSvgQt::GetTransform(&transform, own);
            // The dialect's reading is compared with the SVG reader's, and the value is written
            // back only when they agree. The path data and points below follow the same pattern.
            if (SameTransform(transform, COMSvgRead::readTransformList(own.value("transform"))))
                element.setAttribute("transform", COMSvgQt::GetTransform(transform));
            else
                keep("transform", element);
        }
        // One stroke attribute is enough to have the whole group replaced from the visit's pen. An
        // element with none gets none added, so what it takes from its parent is not pinned down
        // on it. The fill group works alike.
        if (SetsAny(own, StrokeAttributeNames()))
            Replace(&element, StrokeAttributeNames(), COMSvgQt::GetPen(visit.pen));
        if (SetsAny(own, FillAttributeNames()))
            Replace(&element, FillAttributeNames(), COMSvgQt::GetBrush(visit.brush));
        if (own.index("font-size") >= 0)
            element.setAttribute("font-size", COMSvgQt::GetFontSize(visit.font));
        if (visit.kind == ElementKind::Path && own.index("d") >= 0) {
            // GetPath has two overloads: this one turns text into a path, and the one below turns
            // the path back into text.
            const QPainterPath path = COMSvgQt::GetPath(own.value("d"));
            if (SamePath(path, COMSvgRead::readPathData(own.value("d"))))
                element.setAttribute("d", COMSvgQt::GetPath(path));
            else
                keep("d", element);
        }
        if ((visit.kind == ElementKind::Polyline || visit.kind == ElementKind::Polygon) &&
            own.index("points") >= 0) {
            const QList<QPointF> read = COMSvgQt::GetPoints(own.value("points"));
            if (SamePoints(read, COMSvgRead::readPoints(own.value("points")))) {
                QStringList points;
                for (const QPointF& point : read)
                    points << COMSvgQt::GetPoint(point);
                // Each point is written by the dialect's own formatter; a single space separates
                // the points.
                element.setAttribute("points", points.join(' '));
            } else {
                keep("points", element);
            }
        }
    });
    // QMap iterates in key order, so the warnings come sorted by attribute name and not by place
    // in the document.
    for (auto entry = kept.cbegin(); entry != kept.cend(); ++entry) {
        Warn(QString("kept %1 as %2: the dialect reads %3 otherwise than SVG does "
                     "(the first at line %4)")
                 .arg(entry->count == 1
                          ? QString("one '%1' value").arg(entry.key())
                          : QString("%1 '%2' values").arg(entry->count).arg(entry.key()),
                      entry->count == 1 ? "it was" : "they were", entry->count == 1 ? "it" : "them")
                 .arg(entry->firstLine));
    }
    // The list names the attributes that the walk above may set or remove. A new attribute
    // rewritten there belongs in this list too.
    return WriteInSourceOrder(document, source,
                              StrokeAttributeNames() + FillAttributeNames() +
                                  QStringList{"transform", "font-size", "d", "points"});
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "rewrite.h"

#include "orderedxml.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <algorithm>

namespace {

bool SetsAny(const QXmlAttributes& own, const QStringList& names)
{
    return std::any_of(names.cbegin(), names.cend(),
                       [&own](const QString& name) { return own.index(name) >= 0; });
}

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
    // In place: a copy would lose the lines that warnings name.
    Walk(document, Canvas(), [](const ElementVisit& visit) {
        QDomElement element = visit.element;
        const QXmlAttributes& own = visit.own;
        if (own.index("transform") >= 0) {
            QTransform transform;
            COMSvgQt::GetTransform(&transform, own);
            element.setAttribute("transform", COMSvgQt::GetTransform(transform));
        }
        if (SetsAny(own, StrokeAttributeNames()))
            Replace(&element, StrokeAttributeNames(), COMSvgQt::GetPen(visit.pen));
        if (SetsAny(own, FillAttributeNames()))
            Replace(&element, FillAttributeNames(), COMSvgQt::GetBrush(visit.brush));
        if (own.index("font-size") >= 0)
            element.setAttribute("font-size", COMSvgQt::GetFontSize(visit.font));
        if (visit.kind == ElementKind::Path && own.index("d") >= 0)
            element.setAttribute("d", COMSvgQt::GetPath(COMSvgQt::GetPath(own.value("d"))));
        if ((visit.kind == ElementKind::Polyline || visit.kind == ElementKind::Polygon) &&
            own.index("points") >= 0) {
            QStringList points;
            for (const QPointF& point : COMSvgQt::GetPoints(own.value("points")))
                points << COMSvgQt::GetPoint(point);
            element.setAttribute("points", points.join(' '));
        }
    });
    return WriteInSourceOrder(document, source,
                              StrokeAttributeNames() + FillAttributeNames() +
                                  QStringList{"transform", "font-size", "d", "points"});
}

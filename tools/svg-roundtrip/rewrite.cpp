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

QByteArray SvgRoundtrip::RewriteDocument(const QDomDocument& document, const QByteArray& source)
{
    const QDomDocument copy = document.cloneNode(true).toDocument();
    Walk(copy, Canvas(), [](const ElementVisit& visit) {
        QDomElement element = visit.element;
        const QXmlAttributes& own = visit.own;
        if (own.index("transform") >= 0) {
            QTransform transform;
            COMSvgQt::GetTransform(&transform, own);
            element.setAttribute("transform", COMSvgQt::GetTransform(transform));
        }
        if (SetsAny(own, StrokeAttributeNames()))
            Replace(&element, StrokeAttributeNames(), COMSvgQt::GetPen(PenOf(visit.inherited)));
        if (SetsAny(own, FillAttributeNames()))
            Replace(&element, FillAttributeNames(), COMSvgQt::GetBrush(BrushOf(visit.inherited)));
        if (own.index("font-size") >= 0)
            element.setAttribute("font-size", COMSvgQt::GetFontSize(FontOf(visit.inherited)));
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
    return WriteInSourceOrder(copy, source,
                              StrokeAttributeNames() + FillAttributeNames() +
                                  QStringList{"transform", "font-size", "d", "points"});
}

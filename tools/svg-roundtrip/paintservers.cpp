// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "paintservers.h"

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QDomDocument>
#include <QDomNodeList>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using SvgRoundtrip::ElementsById;

// Gradients that refer to gradients: a longer chain is cut there (and a
// cycle is one).
constexpr int MaximumChain = 32;
// QGradient sorts each stop into place as it is added; real gradients have a
// handful, and more than this are left out.
constexpr int MaximumStops = 1024;

bool IsGradient(const QDomElement& element)
{
    return element.tagName() == "linearGradient" || element.tagName() == "radialGradient";
}

// The gradient and those it refers to, nearest first, without repeats.
std::vector<QDomElement> Chain(const QDomElement& gradient, const ElementsById& ids)
{
    std::vector<QDomElement> chain{gradient};
    while (int(chain.size()) < MaximumChain) {
        const QDomElement next = SvgRoundtrip::Referenced(chain.back(), ids);
        if (next.isNull() || !IsGradient(next) ||
            std::find(chain.cbegin(), chain.cend(), next) != chain.cend())
            break;
        chain.push_back(next);
    }
    return chain;
}

// The attribute from the first gradient of the chain that sets it.
QString Inherited(const std::vector<QDomElement>& chain, const QString& name,
                  const QString& fallback = QString())
{
    for (const QDomElement& element : chain) {
        if (element.hasAttribute(name))
            return element.attribute(name);
    }
    return fallback;
}

// A coordinate of a gradient: in bounding-box units a number or a
// percentage of 1, else a length whose percentage is of the viewport.
double Coordinate(const QString& text, bool boundingBoxUnits, double reference, double fallback)
{
    if (text.isEmpty())
        return fallback;
    if (boundingBoxUnits) {
        const QString trimmed = text.trimmed();
        if (trimmed.endsWith('%')) {
            const auto number = COMSvgRead::readNumber(QStringView(trimmed).chopped(1));
            return number ? *number / 100 : fallback;
        }
        return COMSvgRead::readNumber(trimmed).value_or(fallback);
    }
    COMSvgRead::LengthContext context;
    context.reference = reference;
    return COMSvgRead::readLength(text, context).value_or(fallback);
}

QGradientStops Stops(const std::vector<QDomElement>& chain, const SvgRoundtrip::StyleSheet& sheet,
                     double opacity)
{
    // SVG 1.1, gradients: the stops of the first gradient in the chain that
    // has any.
    for (const QDomElement& element : chain) {
        std::vector<std::pair<double, QColor>> stops;
        for (QDomElement stop = element.firstChildElement("stop");
             !stop.isNull() && int(stops.size()) < MaximumStops;
             stop = stop.nextSiblingElement("stop")) {
            const SvgRoundtrip::Style style = SvgRoundtrip::ComputeStyle(
                SvgRoundtrip::Style(), stop, sheet.declarationsFor(stop), SvgRoundtrip::Viewport());
            double offset = Coordinate(stop.attribute("offset"), true, 1, 0);
            // Offsets are clamped to [0, 1] and never go back.
            offset = std::clamp(offset, stops.empty() ? 0.0 : stops.back().first, 1.0);
            QColor color = style.stopColor;
            color.setAlphaF(color.alphaF() * style.stopOpacity * opacity);
            stops.emplace_back(offset, color);
        }
        if (stops.empty())
            continue;
        // QGradient puts a stop at the offset of an earlier one before it;
        // equal offsets (a sharp edge) are drawn apart by a hair so that the
        // later colour stays after the earlier.
        constexpr double Hair = 1e-6;
        for (size_t i = 1; i < stops.size(); ++i) {
            if (stops[i].first <= stops[i - 1].first)
                stops[i].first = stops[i - 1].first + Hair;
        }
        for (size_t i = stops.size(); i-- > 0;) {
            const double limit = i + 1 < stops.size() ? stops[i + 1].first - Hair : 1.0;
            stops[i].first = std::min(stops[i].first, limit);
        }
        QGradientStops result;
        for (const auto& stop : stops)
            result.append({std::clamp(stop.first, 0.0, 1.0), stop.second});
        return result;
    }
    return QGradientStops();
}

} // namespace

ElementsById SvgRoundtrip::IndexIds(const QDomDocument& document)
{
    ElementsById ids;
    std::vector<QDomElement> pending{document.documentElement()};
    while (!pending.empty()) {
        const QDomElement element = pending.back();
        pending.pop_back();
        const QString id = element.attribute("id");
        if (!id.isEmpty() && !ids.contains(id))
            ids.insert(id, element);
        for (QDomElement child = element.lastChildElement(); !child.isNull();
             child = child.previousSiblingElement())
            pending.push_back(child);
    }
    return ids;
}

QDomElement SvgRoundtrip::Referenced(const QDomElement& element, const ElementsById& ids)
{
    // SVG 2: "href" beats "xlink:href".
    QString reference = element.attribute("href");
    if (reference.isEmpty())
        reference = element.attribute("xlink:href");
    reference = reference.trimmed();
    if (!reference.startsWith('#'))
        return QDomElement();
    return ids.value(reference.mid(1));
}

SvgRoundtrip::PaintServers::PaintServers(const ElementsById& ids, const StyleSheet& sheet)
    : m_ids(ids), m_sheet(sheet)
{}

std::optional<QBrush> SvgRoundtrip::PaintServers::brush(const QString& id, double opacity,
                                                        const QRectF& boundingBox,
                                                        const Viewport& viewport) const
{
    const QDomElement server = m_ids.value(id);
    if (!IsGradient(server))
        return std::nullopt;
    // The gradient is made once for each opacity and viewport it is used
    // with; a shape's bounding box only moves it.
    const QString key = QString("%1 %2 %3 %4")
                            .arg(id)
                            .arg(opacity, 0, 'g', 17)
                            .arg(viewport.width, 0, 'g', 17)
                            .arg(viewport.height, 0, 'g', 17);
    auto cached = m_made.find(key);
    if (cached == m_made.end())
        cached = m_made.insert(key, gradient(server, opacity, viewport));
    const Gradient& made = cached.value();
    if (!made.brush)
        return QBrush(Qt::NoBrush);
    // SVG 1.1, gradients: a box without area shows no gradient in its units.
    if (made.boundingBoxUnits && !(boundingBox.width() > 0 && boundingBox.height() > 0))
        return QBrush(Qt::NoBrush);
    QBrush brush = *made.brush;
    brush.setTransform(made.boundingBoxUnits
                           ? made.transform * QTransform(boundingBox.width(), 0, 0,
                                                         boundingBox.height(), boundingBox.x(),
                                                         boundingBox.y())
                           : made.transform);
    return brush;
}

SvgRoundtrip::PaintServers::Gradient
SvgRoundtrip::PaintServers::gradient(const QDomElement& element, double opacity,
                                     const Viewport& viewport) const
{
    Gradient made;
    const std::vector<QDomElement> chain = Chain(element, m_ids);
    const QGradientStops stops = Stops(chain, m_sheet, opacity);
    if (stops.isEmpty())
        return made;
    made.boundingBoxUnits =
        Inherited(chain, "gradientUnits", "objectBoundingBox").trimmed() != "userSpaceOnUse";
    made.transform = COMSvgRead::readTransformList(Inherited(chain, "gradientTransform"));
    made.brush = QBrush(stops.first().second);
    if (stops.size() == 1)
        return made;
    const bool boundingBoxUnits = made.boundingBoxUnits;
    const auto coordinate = [&](const char* name, double reference, double fallback) {
        return Coordinate(Inherited(chain, name), boundingBoxUnits, reference, fallback);
    };
    std::unique_ptr<QGradient> gradient;
    if (element.tagName() == "linearGradient") {
        const double x1 = coordinate("x1", viewport.width, 0);
        const double y1 = coordinate("y1", viewport.height, 0);
        const double x2 = coordinate("x2", viewport.width, boundingBoxUnits ? 1 : viewport.width);
        const double y2 = coordinate("y2", viewport.height, 0);
        gradient = std::make_unique<QLinearGradient>(x1, y1, x2, y2);
    } else {
        // 50% by default, of the box or of the viewport.
        const double cx =
            coordinate("cx", viewport.width, boundingBoxUnits ? 0.5 : viewport.width / 2);
        const double cy =
            coordinate("cy", viewport.height, boundingBoxUnits ? 0.5 : viewport.height / 2);
        const double r =
            coordinate("r", viewport.diagonal(), boundingBoxUnits ? 0.5 : viewport.diagonal() / 2);
        if (!(r > 0)) {
            made.brush = QBrush(stops.last().second);
            return made;
        }
        const double fx = coordinate("fx", viewport.width, cx);
        const double fy = coordinate("fy", viewport.height, cy);
        const double fr = std::max(coordinate("fr", viewport.diagonal(), 0), 0.0);
        QPointF focal(fx, fy);
        // SVG 1.1: a focal point outside the circle moves onto its edge.
        const QPointF centre(cx, cy);
        const QPointF offset = focal - centre;
        const double distance = std::hypot(offset.x(), offset.y());
        if (distance > r * 0.999)
            focal = centre + offset * (r * 0.999 / distance);
        gradient = std::make_unique<QRadialGradient>(centre, r, focal, std::min(fr, r));
    }
    gradient->setStops(stops);
    // Each channel on its own, as rsvg-convert and browsers blend the stops:
    // a transparent stop keeps its colour (QGradient's default blends
    // premultiplied).
    gradient->setInterpolationMode(QGradient::ComponentInterpolation);
    const QString spread = Inherited(chain, "spreadMethod").trimmed();
    gradient->setSpread(spread == "reflect"  ? QGradient::ReflectSpread
                        : spread == "repeat" ? QGradient::RepeatSpread
                                             : QGradient::PadSpread);
    gradient->setCoordinateMode(QGradient::LogicalMode);
    made.brush = QBrush(*gradient);
    return made;
}

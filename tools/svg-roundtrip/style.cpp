// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "style.h"

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <QXmlStreamAttributes>

namespace {

using SvgRoundtrip::Style;

// The presentation attributes the library's cascade reads.
const QStringList& CascadeAttributeNames()
{
    // Built on the first call and shared afterwards. When style sheet rules match an element,
    // ComputeStyle hands the cascade only the attributes named here, so a property missing from
    // the list would be lost for those elements alone.
    static const QStringList names{
        "color",
        "fill",
        "fill-opacity",
        "fill-rule",
        "stroke",
        "stroke-width",
        "stroke-linecap",
        "stroke-linejoin",
        "stroke-miterlimit",
        "stroke-dasharray",
        "stroke-dashoffset",
        "stroke-opacity",
        "opacity",
        "font-family",
        "font-size",
        "font-weight",
        "font-style",
        "transform",
    };
    return names;
}

// The value of a property from the declarations (an important one beats a
// normal one, then the later one), else from the attribute.
QString Declared(const QVector<COMSvgRead::StyleDeclaration>& declarations,
                 const QDomElement& element, const QString& name)
{
    // One pass keeps the best so far: "fill:red !important; fill:blue" stays at red, since a
    // normal declaration cannot replace an important one, while "fill:red; fill:blue" ends at
    // blue.
    const COMSvgRead::StyleDeclaration* found = nullptr;
    for (const COMSvgRead::StyleDeclaration& declaration : declarations) {
        if (declaration.name == name &&
            (found == nullptr || declaration.important || !found->important))
            found = &declaration;
    }
    // An absent property gives an empty string, which matches none of the keywords ComputeStyle
    // tests for.
    return found ? found->value : element.attribute(name).trimmed();
}

} // namespace

Style SvgRoundtrip::ComputeStyle(const Style& parent, const QDomElement& element,
                                 const QString& rules, const Viewport& viewport)
{
    Style style;
    // Copied before anything is read, so that "inherit" or an unknown keyword leaves the parent's
    // value standing. The fields that are not inherited start from the defaults of Style instead.
    style.visible = parent.visible;
    style.anchor = parent.anchor;

    const QString ownStyle = element.attribute("style");
    if (rules.isEmpty()) {
        style.computed = COMSvgRead::computeStyle(element, parent.computed, viewport.diagonal());
    } else {
        // The rules go before the element's own declarations, which the
        // cascade weighs later and so above them.
        QXmlStreamAttributes attributes;
        for (const QString& name : CascadeAttributeNames()) {
            if (element.hasAttribute(name))
                attributes.append(name, element.attribute(name));
        }
        // The added semicolon keeps the two texts apart: rules "fill:red;" and an own "fill:blue"
        // become "fill:red;;fill:blue", where blue wins as the later one.
        attributes.append("style", rules + ';' + ownStyle);
        style.computed = COMSvgRead::computeStyle(attributes, parent.computed, viewport.diagonal());
    }

    // Joined in the same order as for the cascade, so the properties read here obey the same
    // precedence as the computed ones.
    const QVector<COMSvgRead::StyleDeclaration> declarations =
        COMSvgRead::readStyleDeclarations(rules.isEmpty() ? ownStyle : rules + ';' + ownStyle);
    const auto value = [&](const char* name) {
        return Declared(declarations, element, QLatin1String(name));
    };
    const QString visibility = value("visibility");
    // "collapse" counts as hidden. A child that says "visible" is shown even under a hidden
    // parent.
    if (visibility == "visible" || visibility == "hidden" || visibility == "collapse")
        style.visible = visibility == "visible";
    const QString anchor = value("text-anchor");
    if (anchor == "start" || anchor == "middle" || anchor == "end")
        style.anchor = anchor == "start"    ? TextAnchor::Start
                       : anchor == "middle" ? TextAnchor::Middle
                                            : TextAnchor::End;
    // Not passed down: a child of an element with display "none" gets true here, so whoever walks
    // the tree has to leave out the whole subtree.
    style.displayed = value("display") != "none";
    style.nonScalingStroke = value("vector-effect") == "non-scaling-stroke";
    const QString overflow = value("overflow");
    style.overflowVisible = overflow == "visible" || overflow == "auto";
    // Needs style.computed to be filled already, as the element's own colour is passed along. An
    // unreadable value keeps the default black.
    if (const auto color = COMSvgRead::readColor(value("stop-color"), style.computed.color))
        style.stopColor = *color;
    if (const auto opacity = COMSvgRead::readOpacity(value("stop-opacity")))
        style.stopOpacity = *opacity;
    return style;
}

double SvgRoundtrip::LengthText(const QString& text, Axis axis, const Viewport& viewport,
                                const Style& style, double fallback)
{
    if (text.isEmpty())
        return fallback;
    COMSvgRead::LengthContext context;
    context.fontSize = style.computed.fontSize;
    // What 100% stands for. In a viewport of 200 x 100, "50%" is 100 horizontally, 50 vertically
    // and about 79.06 otherwise, half of sqrt((200² + 100²) / 2) = 158.11.
    context.reference = axis == Axis::Horizontal ? viewport.width
                        : axis == Axis::Vertical ? viewport.height
                                                 : viewport.diagonal();
    return COMSvgRead::readLength(text, context).value_or(fallback);
}

double SvgRoundtrip::LengthAttribute(const QDomElement& element, const QString& name, Axis axis,
                                     const Viewport& viewport, const Style& style, double fallback)
{
    // QDomElement gives an empty string for an absent attribute, which LengthText turns into the
    // fallback.
    return LengthText(element.attribute(name), axis, viewport, style, fallback);
}

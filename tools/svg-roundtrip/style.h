// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_STYLE_H
#define SVG_ROUNDTRIP_STYLE_H

#include "stylesheet.h"

#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QColor>
#include <QDomElement>

#include <cmath>

namespace SvgRoundtrip {

// What percentages of lengths refer to: the nearest viewport's size in user
// units.
struct Viewport
{
    double width = 100;
    double height = 100;

    // SVG 2, units: a length that is neither horizontal nor vertical takes
    // its percentage of sqrt((w² + h²) / 2).
    double diagonal() const { return std::sqrt((width * width + height * height) / 2); }
};

enum class TextAnchor { Start, Middle, End };

// An element's computed style: the library's cascade, and the few
// properties of document structure and gradients the program reads itself.
struct Style
{
    COMSvgRead::ComputedStyle computed;
    bool visible = true;
    TextAnchor anchor = TextAnchor::Start;

    // Not inherited.
    bool displayed = true;
    bool nonScalingStroke = false;
    bool overflowVisible = false;
    QColor stopColor = Qt::black;
    double stopOpacity = 1;
};

// The element's computed style from its parent's, its presentation
// attributes, the style sheet's rules that match it and its "style"
// attribute (which the library's cascade weighs); "inherit" and an invalid
// value of the structure properties keep the parent's value for an inherited
// property and the initial value for another.
// `rules` is what StyleSheet::declarationsFor gives for the element.
Style ComputeStyle(const Style& parent, const QDomElement& element, const QString& rules,
                   const Viewport& viewport);

// A length of a geometry property ("x", "r", "width") in user units, its
// percentage of the viewport's width, height or diagonal as the property is
// horizontal, vertical or neither; `fallback` for an absent or invalid value.
enum class Axis { Horizontal, Vertical, Other };
double LengthText(const QString& text, Axis axis, const Viewport& viewport, const Style& style,
                  double fallback);
double LengthAttribute(const QDomElement& element, const QString& name, Axis axis,
                       const Viewport& viewport, const Style& style, double fallback = 0);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_STYLE_H

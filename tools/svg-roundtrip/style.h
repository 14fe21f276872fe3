#ifndef SVG_ROUNDTRIP_STYLE_H
#define SVG_ROUNDTRIP_STYLE_H

#include "stylesheet.h"

#include <QColor>
#include <QDomElement>
#include <QFont>
#include <QVector>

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

// A fill or stroke as the element paints it: nothing, a colour or a paint
// server named by url(#id), with what to paint when the server is missing.
struct Paint
{
    enum class Kind { None, Color, Server };
    Kind kind = Kind::None;
    QColor color;
    QString server;
    Kind fallback = Kind::None; // None or Color (then `color`)
};

enum class TextAnchor { Start, Middle, End };

// The computed values of the properties the program draws with.
struct Style
{
    Paint fill{Paint::Kind::Color, QColor(Qt::black), QString(), Paint::Kind::None};
    Paint stroke;
    double fillOpacity = 1;
    double strokeOpacity = 1;
    Qt::FillRule fillRule = Qt::WindingFill;
    double strokeWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::SvgMiterJoin;
    double miterLimit = 4;
    QVector<double> dashes; // in user units, even in number; empty: solid
    double dashOffset = 0;
    QColor color = Qt::black;
    bool visible = true;
    QFont font;
    double fontSize = 16;
    TextAnchor anchor = TextAnchor::Start;

    // Not inherited.
    double opacity = 1;
    bool displayed = true;
    bool nonScalingStroke = false;
    QColor stopColor = Qt::black;
    double stopOpacity = 1;
};

// The style of the document element's parent: every property at its initial
// value.
Style InitialStyle();

// The element's computed style from its parent's: the declared values (its
// style sheet rules and "style" attribute) beat its presentation attributes;
// "inherit" and an invalid value take the parent's value for an inherited
// property and the initial value for another.
Style ComputeStyle(const Style& parent, const QDomElement& element, const DeclaredValues& declared,
                   const Viewport& viewport);

// A length attribute of a geometry property ("x", "r", "width"), in user
// units, percentages of the viewport's width, height or diagonal as the
// property is horizontal, vertical or neither. `fallback` for an absent or
// invalid value.
enum class Axis { Horizontal, Vertical, Other };
double LengthText(const QString& text, Axis axis, const Viewport& viewport, const Style& style,
                  double fallback);
double LengthAttribute(const QDomElement& element, const QString& name, Axis axis,
                       const Viewport& viewport, const Style& style, double fallback = 0);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_STYLE_H

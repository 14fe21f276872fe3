// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgblend_p.h"
#include "svgdocument_p.h"
#include "svgfilter_p.h"
#include "svgfilterlighting_p.h"
#include "svgfilterprimitives_p.h"
#include "svgfilterturbulence_p.h"

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>
#include <optional>
#include <vector>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;
using Kind = DocumentNode::Kind;
using Primitive = DocumentNode::FilterPrimitive;
using Operator = DocumentNode::CompositeOperator;

namespace {

// Turns SVG filter markup and CSS filter functions into document nodes, and later runs those nodes
// on pixel buffers. When reading, makeFilter() resolves a filter element and makeFunctionFilter()
// one entry of the list that readFilterList() splits; both build a Filter node whose children are
// primitives, with numbers in filterValues and inputs that are indices of earlier primitives or
// negative source constants. When painting, filterLayerBounds() sizes the layer and runFilter()
// lets a FilterRun work through the children in order, keeping results by index. The order of the
// numbers in filterValues binds both sides, so a writer and its reader must change together.
const std::pair<const char*, Primitive> Primitives[] = {
    {"feGaussianBlur", Primitive::GaussianBlur},
    {"feOffset", Primitive::Offset},
    {"feFlood", Primitive::Flood},
    {"feColorMatrix", Primitive::ColorMatrix},
    {"feComposite", Primitive::Composite},
    {"feMerge", Primitive::Merge},
    {"feBlend", Primitive::Blend},
    {"feTurbulence", Primitive::Turbulence},
    {"feDiffuseLighting", Primitive::DiffuseLighting},
    {"feSpecularLighting", Primitive::SpecularLighting},
    {"feComponentTransfer", Primitive::ComponentTransfer},
    {"feMorphology", Primitive::Morphology},
    {"feConvolveMatrix", Primitive::ConvolveMatrix},
    {"feTile", Primitive::Tile},
    {"feImage", Primitive::Image},
    {"feDropShadow", Primitive::DropShadow},
    {"feDisplacementMap", Primitive::DisplacementMap},
};

// The light sources of Filter Effects 1, read as part of a lighting
// primitive.
const char* const Lights[] = {"feDistantLight", "fePointLight", "feSpotLight"};

// The match is exact and case-sensitive. makeFilter() skips a child for which this gives nothing,
// and inherited() uses the same test to decide whether a filter has primitives of its own.
std::optional<Primitive> primitiveOf(const QString& name)
{
    for (const auto& entry : Primitives) {
        if (name == QLatin1String(entry.first))
            return entry.second;
    }
    return std::nullopt;
}

// Ignores case and surrounding spaces, so " SRGB " matches "sRGB". It serves CSS values; the XML
// attributes in this code are compared case-sensitively instead.
bool isKeyword(QStringView value, const char* keyword)
{
    return value.trimmed().compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

QTransform boxTransform(const QRectF& box)
{
    return QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
}

// Filter Effects 1, 9.6: the matrices that the short types stand for.
QVector<double> saturateMatrix(double s)
{
    // Four rows of five, for red, green, blue and alpha; each row holds the factors of the four
    // input channels and then a constant. With s = 1 the first row is 1, 0, 0 and the matrix is
    // the identity. With s = 0 the three colour rows are equal and give a grey. An s above 1 makes
    // negative factors, whose results applyColorMatrix() clamps.
    return {0.213 + 0.787 * s,
            0.715 - 0.715 * s,
            0.072 - 0.072 * s,
            0,
            0,
            0.213 - 0.213 * s,
            0.715 + 0.285 * s,
            0.072 - 0.072 * s,
            0,
            0,
            0.213 - 0.213 * s,
            0.715 - 0.715 * s,
            0.072 + 0.928 * s,
            0,
            0,
            0,
            0,
            0,
            1,
            0};
}

// Uses the same layout of four rows of five as saturateMatrix(). At 0 degrees the cosine is 1 and
// the sine 0, which leaves the identity. In each colour row the three factors add up to 1 at any
// angle, so greys keep their value.
QVector<double> hueRotateMatrix(double degrees)
{
    const double angle = degrees * M_PI / 180;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {0.213 + c * 0.787 - s * 0.213,
            0.715 - c * 0.715 - s * 0.715,
            0.072 - c * 0.072 + s * 0.928,
            0,
            0,
            0.213 - c * 0.213 + s * 0.143,
            0.715 + c * 0.285 + s * 0.140,
            0.072 - c * 0.072 - s * 0.283,
            0,
            0,
            0.213 - c * 0.213 - s * 0.787,
            0.715 - c * 0.715 + s * 0.715,
            0.072 + c * 0.928 + s * 0.072,
            0,
            0,
            0,
            0,
            0,
            1,
            0};
}

// Gives 20 numbers on each path, which applyColorMatrix() relies on: it indexes the list without
// looking at its size. Values that cannot be used, and an unknown type, end in the identity, so
// the input comes through unchanged.
QVector<double> colorMatrix(const XmlElement& element)
{
    QVector<double> identity(20, 0);
    // The diagonal of a matrix of four rows of five: entry 5 * row + row is 0, 6, 12 and 18.
    identity[0] = identity[6] = identity[12] = identity[18] = 1;
    const QString type = element.attribute(QLatin1String("type")).trimmed();
    const QString text = element.attribute(QLatin1String("values"));
    const bool given = element.hasAttribute(QLatin1String("values"));
    if (type.isEmpty() || type == QLatin1String("matrix")) {
        const QVector<double> values = readNumberList(text);
        // A list of any length but 20 is dropped as a whole; missing numbers are not filled in.
        return values.size() == 20 ? values : identity;
    }
    if (type == QLatin1String("saturate")) {
        // A missing amount counts as 1, which saturateMatrix() turns into the identity. One that
        // is present but does not read, or is negative, gets the identity through the next test.
        const std::optional<double> number = given ? readNumber(text) : 1.0;
        if (!number || *number < 0)
            return identity;
        return saturateMatrix(*number);
    }
    // An angle that is missing or does not read is 0 degrees, which again gives the identity.
    if (type == QLatin1String("hueRotate"))
        return hueRotateMatrix(given ? readNumber(text).value_or(0) : 0);
    if (type == QLatin1String("luminanceToAlpha")) {
        QVector<double> matrix(20, 0);
        // Only the alpha row is filled, so the colour becomes black and the luminance becomes the
        // alpha. The three weights add up to 1, so white gives full alpha. The input's alpha has
        // no factor here: half-transparent white still gives 1, because the matrix works on
        // unpremultiplied colour.
        matrix[15] = 0.2125;
        matrix[16] = 0.7154;
        matrix[17] = 0.0721;
        return matrix;
    }
    return identity;
}

std::optional<DocumentNode::BlendMode> blendModeOf(QStringView text)
{
    // The position in this list is cast to BlendMode below, so the names must stay in the order of
    // that enum's values. A name put in the middle would shift the ones after it.
    static const char* const Names[] = {"normal",     "multiply",   "screen",      "overlay",
                                        "darken",     "lighten",    "color-dodge", "color-burn",
                                        "hard-light", "soft-light", "difference",  "exclusion",
                                        "hue",        "saturation", "color",       "luminosity"};
    for (size_t i = 0; i < std::size(Names); ++i) {
        if (text.trimmed() == QLatin1String(Names[i]))
            return DocumentNode::BlendMode(i);
    }
    return std::nullopt;
}

// color-interpolation-filters, inherited from the filter's ancestors.
bool linearRgb(const FilterReading& reading, int index)
{
    // Starts at the element itself and climbs to the root, whose parent index is negative. The
    // first keyword that is recognised wins, and anything else, such as an empty value, passes the
    // question to the parent. For a primitive that inherited() took from a linked filter, the
    // climb goes through that linked filter, where the primitive stands in the tree.
    for (int at = index; at >= 0; at = reading.tree->elements[at].parent) {
        const QString value = reading.declared(at, "color-interpolation-filters");
        if (isKeyword(value, "sRGB"))
            return false;
        if (isKeyword(value, "linearRGB") || isKeyword(value, "auto"))
            return true;
    }
    // With no declaration on the way up, linear RGB is the property's initial value.
    return true;
}

// Filter Effects 1, feTurbulence: values that are not allowed (a negative
// frequency, a numOctaves that is no integer) are taken as not given.
QVector<double> turbulenceValues(const XmlElement& source, const QRectF& box, bool boxUnits)
{
    const QVector<double> frequency =
        readNumberList(source.attribute(QLatin1String("baseFrequency")));
    // One number serves both axes; "0.05 0.1" gives x = 0.05 and y = 0.1.
    double x = frequency.value(0, 0);
    double y = frequency.size() == 2 ? frequency[1] : x;
    // The comparison is negated as a whole so that NaN fails it too. One bad number sets both axes
    // to 0.
    if (frequency.isEmpty() || frequency.size() > 2 || !(x >= 0 && y >= 0) || !std::isfinite(x) ||
        !std::isfinite(y))
        x = y = 0;
    double octaves = readNumber(source.attribute(QLatin1String("numOctaves"))).value_or(1);
    // 2.5 becomes 1, and so does NaN, which is not equal to its own floor. The clamp afterwards
    // turns -3 into 0 and limits large or infinite counts, which also keeps the later conversion
    // to int in turbulence() within range.
    if (octaves != std::floor(octaves))
        octaves = 1;
    octaves = std::clamp(octaves, 0.0, double(MaxTurbulenceOctaves));
    const double seed = readNumber(source.attribute(QLatin1String("seed"))).value_or(0);
    const bool fractal =
        source.attribute(QLatin1String("type")).trimmed() == QLatin1String("fractalNoise");
    const bool stitch =
        source.attribute(QLatin1String("stitchTiles")).trimmed() == QLatin1String("stitch");
    // Indices 0 to 5 are the two frequencies, the octaves, the seed and the two flags. The box
    // follows at 6 to 9 only for box units, and turbulence() recognises that case by the length of
    // the list.
    QVector<double> values{
        x, y, octaves, std::isfinite(seed) ? seed : 0, fractal ? 1.0 : 0.0, stitch ? 1.0 : 0.0};
    if (boxUnits)
        values << box.x() << box.y() << box.width() << box.height();
    return values;
}

// Filter Effects 1, feDiffuseLighting and feSpecularLighting, and the
// light sources: positions in `box` units (the unit box for user space),
// a z by the box's normalised diagonal.
QVector<double> lightingValues(const XmlTree& tree, const XmlElement& source, bool specular,
                               const QRectF& box, double scaleX, double scaleY)
{
    // Besides text that does not read, an infinite or NaN value also takes the fallback, so what
    // goes into the list from here is finite.
    const auto number = [](const XmlElement& of, const char* name, double fallback) {
        const double value = readNumber(of.attribute(QLatin1String(name))).value_or(fallback);
        return std::isfinite(value) ? value : fallback;
    };
    double constant = number(source, specular ? "specularConstant" : "diffuseConstant", 1);
    if (constant < 0)
        constant = 1;
    // Diffuse lighting has no exponent; a 1 fills the place so that the indices after it are the
    // same for both kinds.
    const double exponent = specular ? number(source, "specularExponent", 1) : 1;
    const QVector<double> kernel =
        readNumberList(source.attribute(QLatin1String("kernelUnitLength")));
    // One number stands for both axes. A missing, surplus or non-positive unit is stored as 0, 0,
    // which lighting() takes as no step given.
    double kx = kernel.value(0, 0);
    double ky = kernel.size() == 2 ? kernel[1] : kx;
    if (kernel.isEmpty() || kernel.size() > 2 || !(kx > 0 && ky > 0))
        kx = ky = 0;
    // Indices 0 to 4: surface scale, constant, exponent and the kernel step in x and y. Index 5
    // then holds the kind of light, and the light's own numbers start at 6.
    QVector<double> values{number(source, "surfaceScale", 1), constant, exponent, kx * scaleX,
                           ky * scaleY};
    const XmlElement* light = nullptr;
    int kind = 0;
    // The first light source among the children is used and later ones are ignored, since the loop
    // stops as soon as one is found.
    for (const XmlChild& child : source.children) {
        if (child.element < 0)
            continue;
        const XmlElement& element = tree.elements[child.element];
        for (size_t i = 0; i < std::size(Lights); ++i) {
            if (element.name == QLatin1String(Lights[i])) {
                light = &element;
                // 1 is a distant, 2 a point and 3 a spot light, as the switch in lighting()
                // expects. 0 is left for a primitive without a light, whose list ends right after
                // the kind.
                kind = int(i) + 1;
            }
        }
        if (light)
            break;
    }
    values << kind;
    if (!light)
        return values;
    // A distant light has no position, only two angles in degrees at indices 6 and 7. Angles are
    // not scaled by the box.
    if (kind == 1) {
        values << number(*light, "azimuth", 0) << number(*light, "elevation", 0);
        return values;
    }
    // The unit box gives sqrt((1 + 1) / 2) = 1, so a z in user space is unchanged. A box of 30 by
    // 40 gives sqrt(2500 / 2), about 35.4, for a z of 1.
    const double diagonal =
        std::sqrt((box.width() * box.width() + box.height() * box.height()) / 2);
    const auto point = [&](const char* x, const char* y, const char* z) {
        // A fraction of the box becomes a position in user space: x = 0.5 in a box at 10 of width
        // 200 gives 110. With the unit box at the origin the same formula returns x itself.
        values << box.x() + box.width() * number(*light, x, 0)
               << box.y() + box.height() * number(*light, y, 0) << diagonal * number(*light, z, 0);
    };
    point("x", "y", "z");
    // A spot light adds the point it aims at (indices 9 to 11), its exponent (12) and its cone
    // angle (13). lighting() reads these for kind 3 only.
    if (kind == 3) {
        point("pointsAtX", "pointsAtY", "pointsAtZ");
        values << number(*light, "specularExponent", 1)
               << (light->hasAttribute(QLatin1String("limitingConeAngle"))
                       ? number(*light, "limitingConeAngle", 180)
                       : 180.0);
    }
    return values;
}

// Which channel a transfer function element is for, -1 for another element.
int transferChannel(const QString& name)
{
    // The position is the channel number and also the order in which transferFunctions() writes
    // the functions: red, green, blue, alpha.
    static const char* const Names[] = {"feFuncR", "feFuncG", "feFuncB", "feFuncA"};
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(Names[i]))
            return i;
    }
    return -1;
}

// Filter Effects 1, 9.7: the four transfer functions, the last element of
// each channel winning; an unknown type or an empty table is the identity.
QVector<double> transferFunctions(const XmlTree& tree, const XmlElement& element)
{
    // One slot for each channel, filled by channel number, so the order of elements for different
    // channels does not matter. Within one channel a later element overwrites the slot.
    std::array<QVector<double>, 4> functions;
    for (const XmlChild& child : element.children) {
        if (child.element < 0)
            continue;
        const XmlElement& function = tree.elements[child.element];
        const int channel = transferChannel(function.name);
        if (channel < 0)
            continue;
        const QString type = function.attribute(QLatin1String("type")).trimmed();
        const auto number = [&](const char* name, double fallback) {
            return readNumber(function.attribute(QLatin1String(name))).value_or(fallback);
        };
        QVector<double> values;
        if (type == QLatin1String("table") || type == QLatin1String("discrete")) {
            const QVector<double> table =
                readNumberList(function.attribute(QLatin1String("tableValues")));
            // A function is written as its type code, the count of its numbers and the numbers:
            // the table "0 1 0" becomes 1, 3, 0, 1, 0. The count shows where the next channel
            // begins. An empty table writes nothing here and becomes the identity below.
            if (!table.isEmpty())
                values << (type == QLatin1String("table") ? 1 : 2) << table.size() << table;
        } else if (type == QLatin1String("linear")) {
            // Code 3 with two numbers, slope and intercept; gamma is code 4 with three. The
            // defaults leave a channel as it is, as a slope of 1 and an intercept of 0 do.
            values << 3 << 2 << number("slope", 1) << number("intercept", 0);
        } else if (type == QLatin1String("gamma")) {
            values << 4 << 3 << number("amplitude", 1) << number("exponent", 1)
                   << number("offset", 0);
        }
        // An element of unknown type still replaces an earlier one for its channel, with type 0
        // and no numbers.
        functions[size_t(channel)] = values.isEmpty() ? QVector<double>{0, 0} : values;
    }
    QVector<double> all;
    // A channel without an element gets 0, 0 as well, so the joined list holds exactly four
    // functions.
    for (const QVector<double>& function : functions)
        all << (function.isEmpty() ? QVector<double>{0, 0} : function);
    return all;
}

// Filter Effects 1, 9.9: the matrix's numbers, or an order of 0 (the input
// passes through) when they do not make a matrix.
QVector<double> convolveMatrix(const XmlElement& element, double scaleX, double scaleY)
{
    // The order of 0 in the first place is the mark that FilterRun::apply() and
    // filterLayerBounds() test for. This list stops after eight numbers and has no kernel unit at
    // its end, so the mark must be checked before the units are indexed.
    const QVector<double> passThrough{0, 0, 1, 0, 0, 0, 0, 0};
    const auto integer = [](double v) { return v == std::floor(v); };
    QVector<double> order{3, 3};
    if (element.hasAttribute(QLatin1String("order"))) {
        order = readNumberList(element.attribute(QLatin1String("order")));
        // A single number means a square matrix: "5" is 5 by 5.
        if (order.size() == 1)
            order << order[0];
        if (order.size() != 2)
            return passThrough;
    }
    for (double side : qAsConst(order)) {
        // Each side must be a whole number from 1 to MaxConvolveOrder. The negated test rejects
        // NaN as well, and the limit keeps the product of the sides and the conversion to int
        // within bounds.
        if (!(side >= 1 && side <= MaxConvolveOrder && integer(side)))
            return passThrough;
    }
    const int orderX = int(order[0]);
    const int orderY = int(order[1]);
    const QVector<double> kernel = readNumberList(element.attribute(QLatin1String("kernelMatrix")));
    // The count has to match exactly: an order of "3 2" needs six numbers, and with five or seven
    // the input passes through.
    if (kernel.size() != orderX * orderY)
        return passThrough;
    // Without a divisor the result is normalised by the sum of the kernel, which keeps the
    // brightness of a flat area. An edge kernel of eight times -1 around an 8 sums to 0, and 1 is
    // used instead to avoid dividing by zero.
    double divisor = std::accumulate(kernel.begin(), kernel.end(), 0.0);
    if (divisor == 0)
        divisor = 1;
    const std::optional<double> given = readNumber(element.attribute(QLatin1String("divisor")));
    // A given divisor of 0 counts as not given, so the value from the kernel's sum stays.
    if (given && *given != 0)
        divisor = *given;
    const double bias = readNumber(element.attribute(QLatin1String("bias"))).value_or(0);
    // The default target is the middle cell: 1 for a side of 3 and 2 for a side of 4. A given
    // target that does not read, is not whole or lies outside the matrix makes the whole primitive
    // pass its input through.
    const auto target = [&](const char* name, int size) -> std::optional<int> {
        if (!element.hasAttribute(QLatin1String(name)))
            return size / 2;
        const std::optional<double> v = readNumber(element.attribute(QLatin1String(name)));
        if (!v || !integer(*v) || *v < 0 || *v >= size)
            return std::nullopt;
        return int(*v);
    };
    const std::optional<int> targetX = target("targetX", orderX);
    const std::optional<int> targetY = target("targetY", orderY);
    if (!targetX || !targetY)
        return passThrough;
    const QString edge = element.attribute(QLatin1String("edgeMode")).trimmed();
    // 0 stands for "duplicate" and also for a missing or unknown mode.
    const int edgeMode = edge == QLatin1String("wrap") ? 1 : edge == QLatin1String("none") ? 2 : 0;
    const bool preserveAlpha =
        element.attribute(QLatin1String("preserveAlpha")).trimmed() == QLatin1String("true");
    // A kernel unit not above 0 is the default, a device pixel.
    QVector<double> unit = readNumberList(element.attribute(QLatin1String("kernelUnitLength")));
    if (unit.size() == 1)
        unit << unit[0];
    if (unit.size() != 2 || !(unit[0] > 0 && unit[1] > 0))
        unit = {0, 0};
    // Eight fixed numbers come first: the order, divisor, bias, target, edge mode and alpha flag.
    // The kernel starts at index 8 and the two kernel units follow it, so they sit at 8 and 9 plus
    // the kernel's size: at 17 and 18 for a 3 by 3 matrix. convolveIn() and filterLayerBounds()
    // compute these positions.
    return QVector<double>{
               double(orderX),   double(orderY),   divisor,          bias,
               double(*targetX), double(*targetY), double(edgeMode), preserveAlpha ? 1.0 : 0.0} +
           kernel + QVector<double>{unit[0] * scaleX, unit[1] * scaleY};
}

// Gives 0 to 3 for red, green, blue and alpha. Alpha is also the answer for a missing or unknown
// selector, and for a lower-case letter, as the match is case-sensitive.
int channelSelector(const XmlElement& element, const char* name)
{
    const QString text = element.attribute(QLatin1String(name)).trimmed();
    static const char* const Names[] = {"R", "G", "B", "A"};
    for (int i = 0; i < 4; ++i) {
        if (text == QLatin1String(Names[i]))
            return i;
    }
    return 3;
}

// SVG 1.1, 15.7.2: the filter with what its href chain gives it, each
// region attribute it lacks and, when it has no primitive, the primitives
// of the first filter in the chain that has some. The chain stops at a
// cycle and after as many links as a gradient's may have.
XmlElement inherited(const FilterReading& reading, int index)
{
    const XmlTree& tree = *reading.tree;
    // A copy that is completed below, so the tree keeps the element as written. The id and line
    // stay those of the filter that was asked for, whatever its links add.
    XmlElement element = tree.elements[index];
    if (!reading.filterById)
        return element;
    // Looks only at element children with the name of a primitive. A filter that holds nothing but
    // text or a description therefore counts as having none, and may take a link's children.
    const auto hasPrimitive = [&tree](const XmlElement& of) {
        return std::any_of(of.children.cbegin(), of.children.cend(), [&tree](const XmlChild& c) {
            return c.element >= 0 && primitiveOf(tree.elements[c.element].name).has_value();
        });
    };
    bool ownPrimitives = hasPrimitive(element);
    // The start is in the list from the beginning, so a filter that refers to itself stops at
    // once. The list also counts the links: it holds one entry more than the links followed, and
    // the loop ends after 16 of them.
    std::vector<int> seen{index};
    constexpr int MaxLinks = 16;
    for (int at = index; int(seen.size()) <= MaxLinks;) {
        const XmlElement& from = tree.elements[at];
        // The plain href goes before the xlink form, which is read only when the plain one is
        // missing or empty. Only a reference within the document, "#id", is followed.
        QString reference = from.attribute(QLatin1String("href"));
        if (reference.isEmpty())
            reference = from.attribute(QLatin1String("xlink:href"));
        reference = reference.trimmed();
        if (!reference.startsWith(QLatin1Char('#')))
            break;
        at = reading.filterById(reference.mid(1));
        if (at < 0 || std::find(seen.cbegin(), seen.cend(), at) != seen.cend())
            break;
        seen.push_back(at);
        const XmlElement& link = tree.elements[at];
        // The nearest link wins. Once an attribute is appended, the element has it and links
        // further away no longer fill it: if the next filter gives a width of 100 and the one
        // after it 200, the width is 100.
        for (const char* name : {"x", "y", "width", "height", "filterUnits", "primitiveUnits"}) {
            if (!element.hasAttribute(QLatin1String(name)) &&
                link.hasAttribute(QLatin1String(name)))
                element.attributes.append(
                    {QString::fromLatin1(name), link.attributeView(QLatin1String(name))});
        }
        // Children are taken as a whole from one link and never mixed. They are indices into the
        // tree, so they stay valid in the copy, and the primitives keep their own parents for
        // inherited properties.
        if (!ownPrimitives && hasPrimitive(link)) {
            element.children = link.children;
            ownPrimitives = true;
        }
    }
    return element;
}

// A flood's colour for flood-color and flood-opacity.
QColor floodColor(const FilterReading& reading, int index)
{
    // A colour that does not read is black and an opacity that does not read is 1. The opacity
    // multiplies the alpha the colour already has: 0.5 with a flood-opacity of 0.4 gives 0.2.
    QColor color = readColor(reading.declared(index, "flood-color"), reading.currentColor(index))
                       .value_or(QColor(Qt::black));
    const double opacity = readOpacity(reading.declared(index, "flood-opacity")).value_or(1);
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

// True for the names that makeFilter() and its helpers look at: primitives, merge nodes, light
// sources and transfer functions. A new kind of child that one of them reads has to be added here
// too.
bool COMSvgRead::Internal::isReadByFilter(const QString& name)
{
    return primitiveOf(name).has_value() || name == QLatin1String("feMergeNode") ||
           std::any_of(std::begin(Lights), std::end(Lights),
                       [&name](const char* light) { return name == QLatin1String(light); }) ||
           transferChannel(name) >= 0;
}

// For callers that need not tell "none" from text that does not read; both give an empty list
// here.
QVector<FilterItem> COMSvgRead::Internal::readFilterList(const QString& value)
{
    bool valid = true;
    return readFilterList(value, &valid);
}

// Splits a text such as "blur(2px) url(#a)" into one item for each entry. An empty list with
// *valid true means no filter, and an empty list with *valid false means the text does not read. A
// single bad entry discards the whole list. Arguments are only separated here;
// makeFunctionFilter() checks their values.
QVector<FilterItem> COMSvgRead::Internal::readFilterList(const QString& value, bool* valid)
{
    *valid = true;
    QVector<FilterItem> items;
    const QString text = value.trimmed();
    if (text.isEmpty() || isKeyword(text, "none"))
        return items;
    // Any return of no entries below is for text that does not read.
    *valid = false;
    int at = 0;
    const int size = int(text.size());
    while (at < size) {
        if (text[at].isSpace()) {
            ++at;
            continue;
        }
        // What stands before the parenthesis is the name, spaces included. "foo blur(2px)"
        // therefore gives the name "foo blur", which is no known function, and the text is
        // refused.
        const int open = int(text.indexOf(QLatin1Char('('), at));
        if (open < 0)
            return {};
        // The closing parenthesis of the entry, past nested ones (colours).
        int close = open + 1;
        // In "drop-shadow(rgb(0,0,0) 1px 1px)" the depth rises to 2 inside rgb and falls back to 1
        // after it, so only the last parenthesis ends the entry. If the text ends first, close
        // reaches size and the list is refused.
        for (int depth = 1; close < size; ++close) {
            if (text[close] == QLatin1Char('('))
                ++depth;
            else if (text[close] == QLatin1Char(')') && --depth == 0)
                break;
        }
        if (close >= size)
            return {};
        const QString name = text.mid(at, open - at).trimmed().toLower();
        FilterItem item;
        if (name == QLatin1String("url")) {
            // The original text is passed on, not the lower-cased name, since the case of an id
            // matters. The parentheses are part of what readPaint() gets.
            const std::optional<Paint> paint = readPaint(text.mid(at, close + 1 - at));
            if (!paint || paint->kind != Paint::Kind::Url)
                return {};
            item.url = paint->url;
        } else {
            static const char* const Functions[] = {
                "blur",       "brightness", "contrast", "drop-shadow", "grayscale",
                "hue-rotate", "invert",     "opacity",  "saturate",    "sepia"};
            // Refusing unknown names here lets makeFunctionFilter() treat the last name it does
            // not test for as opacity. A function added to this list needs a branch there.
            if (std::none_of(std::begin(Functions), std::end(Functions),
                             [&name](const char* f) { return name == QLatin1String(f); }))
                return {};
            item.function = name;
            // Arguments are separated by spaces; a colour function keeps its
            // own parentheses.
            const QString inside = text.mid(open + 1, close - open - 1);
            QString current;
            int depth = 0;
            for (const QChar c : inside) {
                if (c == QLatin1Char('('))
                    ++depth;
                else if (c == QLatin1Char(')'))
                    --depth;
                // A space or comma separates only outside nested parentheses: "rgb(0, 0, 0) 2px
                // 3px" gives three arguments, the first with its inner spaces and commas. Repeated
                // separators make no empty arguments.
                if (depth == 0 && (c.isSpace() || c == QLatin1Char(','))) {
                    if (!current.isEmpty())
                        item.arguments << current;
                    current.clear();
                    continue;
                }
                current += c;
            }
            // The last argument has no separator after it and is still waiting here.
            if (!current.isEmpty())
                item.arguments << current;
        }
        items << item;
        // The next entry starts right behind the parenthesis, so entries need no space between
        // them.
        at = close + 1;
    }
    *valid = !items.isEmpty();
    return items;
}

// Works in three stages: the region from the filter and its links, one node for each primitive
// child in document order, and then the Filter node around them. *out is written only together
// with Applied. Ignored is the answer for box units on a box without area, and NotRendered for an
// empty region, a filter without primitives or a refusal by admit().
FilterUse COMSvgRead::Internal::makeFilter(const FilterReading& reading, int index,
                                           const QRectF& box, const QSizeF& viewport, int line,
                                           DocumentNode* out)
{
    const XmlTree& tree = *reading.tree;
    const XmlElement element = inherited(reading, index);
    // The two units have opposite defaults. filterUnits means the bounding box unless it says
    // userSpaceOnUse, while primitiveUnits means user space unless it says objectBoundingBox; an
    // unknown value takes the default on both.
    const bool boxUnits = element.attribute(QLatin1String("filterUnits")).trimmed() !=
                          QLatin1String("userSpaceOnUse");
    const bool boxPrimitives = element.attribute(QLatin1String("primitiveUnits")).trimmed() ==
                               QLatin1String("objectBoundingBox");
    // SVG 2, 8.11: an effect in bounding-box units on geometry without width
    // or height is ignored.
    if ((boxUnits || boxPrimitives) && !(box.width() > 0 && box.height() > 0))
        return FilterUse::Ignored;
    // Lengths in em take the font-size of the element that holds them.
    int holder = index;
    // holder is captured by reference. It is the filter while the region is read and is set to the
    // primitive before that one's subregion is read, so the same lambda uses the right font size
    // for each. Without a font size callback, 1em is 16.
    const auto at = [&](const XmlElement& of, const char* name, bool units, double reference,
                        double fallback) {
        return regionCoordinate(of.attribute(QLatin1String(name)), units, reference, fallback,
                                reading.fontSize ? reading.fontSize(holder) : 16.0);
    };
    const double width = viewport.width();
    const double height = viewport.height();
    // Filter Effects 1, 8: -10%, -10%, 120%, 120% of the box by default.
    QRectF region(at(element, "x", boxUnits, width, boxUnits ? -0.1 : -0.1 * width),
                  at(element, "y", boxUnits, height, boxUnits ? -0.1 : -0.1 * height),
                  at(element, "width", boxUnits, width, boxUnits ? 1.2 : 1.2 * width),
                  at(element, "height", boxUnits, height, boxUnits ? 1.2 : 1.2 * height));
    // Filter Effects 1, 8: a width or height that is not positive disables
    // the element's rendering.
    if (!(region.width() > 0 && region.height() > 0))
        return FilterUse::NotRendered;
    // Up to here the region is in fractions of the box. With the defaults, a box at (10, 20) of
    // 200 by 100 gives a region at (-10, 10) of 240 by 120. From here on it is in user space,
    // whichever units were used.
    if (boxUnits)
        region = boxTransform(box).mapRect(region);
    // Lengths on primitives are multiplied by these: the box's sides for box units and 1 for user
    // space. That way the cases below need only one formula each.
    const double scaleX = boxPrimitives ? box.width() : 1;
    const double scaleY = boxPrimitives ? box.height() : 1;

    // The position in this vector is the number by which later primitives refer to a result. The
    // hash maps result names to those positions and holds only primitives that have already been
    // read.
    QVector<DocumentNode> primitives;
    QHash<QString, int> results;
    for (const XmlChild& child : element.children) {
        if (child.element < 0)
            continue;
        const XmlElement& source = tree.elements[child.element];
        const std::optional<Primitive> kind = primitiveOf(source.name);
        // Every primitive of Filter Effects 1 is read; anything else in a
        // filter (light sources, transfer functions, unknown elements) is
        // read by its primitive or ignored.
        if (!kind)
            continue;
        // A refusal at any primitive gives up the whole filter rather than building it from the
        // primitives read so far.
        if (!reading.admit(source.line))
            return FilterUse::NotRendered;
        // The raw pointer goes on filling the node after it is wrapped. The region, children and
        // result name are still written through it further down, before the node is appended.
        auto* data = new DocumentNodeData;
        const DocumentNode node = DocumentNodeData::wrap(data);
        data->kind = Kind::FilterPrimitive;
        data->id = source.attribute(QLatin1String("id"));
        data->line = source.line;
        data->filterPrimitive = *kind;
        data->linearRgb = linearRgb(reading, child.element);
        // Filter Effects 1, 9.2: no `in`, or a name no earlier primitive
        // gives, takes the previous result (the source for the first).
        const int previous =
            primitives.isEmpty() ? DocumentNode::SourceGraphic : int(primitives.size()) - 1;
        // Source names are tested before result names, so a result called "SourceGraphic" cannot
        // hide the source. The hash knows only earlier primitives, so a reference cannot point
        // forward or form a cycle. A missing `in` looks up an empty name, which is not stored, and
        // gets the previous result.
        const auto input = [&](const XmlElement& of, const char* name) {
            const QString text = of.attribute(QLatin1String(name)).trimmed();
            if (text == QLatin1String("SourceGraphic"))
                return int(DocumentNode::SourceGraphic);
            if (text == QLatin1String("SourceAlpha"))
                return int(DocumentNode::SourceAlpha);
            if (text == QLatin1String("BackgroundImage"))
                return int(DocumentNode::BackgroundImage);
            if (text == QLatin1String("BackgroundAlpha"))
                return int(DocumentNode::BackgroundAlpha);
            if (text == QLatin1String("FillPaint"))
                return int(DocumentNode::FillPaint);
            if (text == QLatin1String("StrokePaint"))
                return int(DocumentNode::StrokePaint);
            return results.value(text, previous);
        };
        // Each case writes filterValues in the order in which FilterRun::apply() and
        // filterLayerBounds() index them. They do not check lengths, so each number is written
        // even when the attribute is missing.
        switch (*kind) {
        case Primitive::GaussianBlur: {
            const QVector<double> deviation =
                readNumberList(source.attribute(QLatin1String("stdDeviation")));
            double x = deviation.value(0, 0);
            double y = deviation.size() == 2 ? deviation[1] : x;
            // Filter Effects 1, 9.15: a negative deviation, or none, disables
            // the effect (the input passes through).
            if (deviation.isEmpty() || deviation.size() > 2 || x < 0 || y < 0)
                x = y = 0;
            // The deviations are stored in user space. A stdDeviation of 0.1 in box units on a box
            // of 200 by 100 becomes 20 and 10.
            data->filterValues = {x * scaleX, y * scaleY};
            data->filterInputs = {input(source, "in")};
            break;
        }
        case Primitive::Offset:
            data->filterValues = {
                readNumber(source.attribute(QLatin1String("dx"))).value_or(0) * scaleX,
                readNumber(source.attribute(QLatin1String("dy"))).value_or(0) * scaleY};
            data->filterInputs = {input(source, "in")};
            break;
        // A flood has no inputs, so its subregion defaults to the filter's region. The colour is
        // kept in sRGB in the brush and converted when it is painted.
        case Primitive::Flood:
            data->brush = QBrush(floodColor(reading, child.element));
            break;
        case Primitive::ColorMatrix:
            data->filterValues = colorMatrix(source);
            data->filterInputs = {input(source, "in")};
            break;
        case Primitive::Composite: {
            static const std::pair<const char*, Operator> Operators[] = {
                {"over", Operator::Over}, {"in", Operator::In},
                {"out", Operator::Out},   {"atop", Operator::Atop},
                {"xor", Operator::Xor},   {"arithmetic", Operator::Arithmetic},
            };
            const QString name = source.attribute(QLatin1String("operator")).trimmed();
            // A name that matches no entry leaves the operator that the node started with.
            for (const auto& entry : Operators) {
                if (name == QLatin1String(entry.first))
                    data->compositeOperator = entry.second;
            }
            // The four factors are stored for arithmetic only, with 0 for a missing one. The other
            // operators work without numbers.
            if (data->compositeOperator == Operator::Arithmetic) {
                for (const char* k : {"k1", "k2", "k3", "k4"})
                    data->filterValues
                        << readNumber(source.attribute(QLatin1String(k))).value_or(0);
            }
            data->filterInputs = {input(source, "in"), input(source, "in2")};
            break;
        }
        // The inputs keep the order of the merge nodes, and apply() paints them in that order, so
        // the last lies on top. A merge node without `in` takes the result before the whole merge,
        // not the merge node before it.
        case Primitive::Merge:
            for (const XmlChild& mergeChild : source.children) {
                if (mergeChild.element >= 0 &&
                    tree.elements[mergeChild.element].name == QLatin1String("feMergeNode"))
                    data->filterInputs << input(tree.elements[mergeChild.element], "in");
            }
            break;
        case Primitive::Blend:
            data->blendMode = blendModeOf(source.attribute(QLatin1String("mode")))
                                  .value_or(DocumentNode::BlendMode::Normal);
            data->filterInputs = {input(source, "in"), input(source, "in2")};
            break;
        // The box itself is passed, not a scale, because the noise is evaluated in the box's unit
        // square. There is no input.
        case Primitive::Turbulence:
            data->filterValues = turbulenceValues(source, box, boxPrimitives);
            break;
        case Primitive::DiffuseLighting:
        case Primitive::SpecularLighting: {
            // For user space the unit box at the origin stands in for the bounding box, which
            // makes lightingValues() return positions unchanged.
            data->filterValues =
                lightingValues(tree, source, *kind == Primitive::SpecularLighting,
                               boxPrimitives ? box : QRectF(0, 0, 1, 1), scaleX, scaleY);
            data->brush = QBrush(readColor(reading.declared(child.element, "lighting-color"),
                                           reading.currentColor(child.element))
                                     .value_or(QColor(Qt::white)));
            data->filterInputs = {input(source, "in")};
            break;
        }
        case Primitive::ComponentTransfer:
            data->filterValues = transferFunctions(tree, source);
            data->filterInputs = {input(source, "in")};
            break;
        case Primitive::Morphology: {
            // Filter Effects 1, 9.17: a radius not above 0 passes the input
            // through; none is 0.
            QVector<double> radius = readNumberList(source.attribute(QLatin1String("radius")));
            // One radius counts for both axes; a missing list, or one of another length, becomes
            // 0, 0. The test for radii that are not positive is left to apply().
            if (radius.size() == 1)
                radius << radius[0];
            if (radius.size() != 2)
                radius = {0, 0};
            const bool dilate =
                source.attribute(QLatin1String("operator")).trimmed() == QLatin1String("dilate");
            // Index 0 tells dilate (1) from erode (0), which also stands for an unknown operator.
            // The radii follow at 1 and 2.
            data->filterValues = {dilate ? 1.0 : 0.0, radius[0] * scaleX, radius[1] * scaleY};
            data->filterInputs = {input(source, "in")};
            break;
        }
        case Primitive::ConvolveMatrix:
            data->filterValues = convolveMatrix(source, scaleX, scaleY);
            data->filterInputs = {input(source, "in")};
            break;
        case Primitive::Tile:
            data->filterInputs = {input(source, "in")};
            break;
        // Nothing to store yet: the content is asked for further down, once the subregion it is
        // placed in is known.
        case Primitive::Image:
            break;
        case Primitive::DropShadow: {
            // Filter Effects 1, 9.12: dx, dy and the deviation default to 2.
            const QVector<double> deviation =
                source.hasAttribute(QLatin1String("stdDeviation"))
                    ? readNumberList(source.attribute(QLatin1String("stdDeviation")))
                    : QVector<double>{2};
            // A missing stdDeviation has become a list of one 2 above, so an empty list here means
            // text that does not read. That gives a deviation of 0 and a sharp shadow.
            double x = deviation.value(0, 0);
            double y = deviation.size() == 2 ? deviation[1] : x;
            if (deviation.isEmpty() || deviation.size() > 2 || x < 0 || y < 0)
                x = y = 0;
            // Offsets come first, at 0 and 1, and the deviations after them, at 2 and 3.
            data->filterValues = {
                readNumber(source.attribute(QLatin1String("dx"))).value_or(2) * scaleX,
                readNumber(source.attribute(QLatin1String("dy"))).value_or(2) * scaleY, x * scaleX,
                y * scaleY};
            data->brush = QBrush(floodColor(reading, child.element));
            data->filterInputs = {input(source, "in")};
            break;
        }
        case Primitive::DisplacementMap:
            // Filter Effects 1, 9.11: the scale is a length along each axis.
            data->filterValues = {
                readNumber(source.attribute(QLatin1String("scale"))).value_or(0) * scaleX,
                readNumber(source.attribute(QLatin1String("scale"))).value_or(0) * scaleY,
                double(channelSelector(source, "xChannelSelector")),
                double(channelSelector(source, "yChannelSelector"))};
            // The first input is the image that is moved and the second is the map that says how
            // far.
            data->filterInputs = {input(source, "in"), input(source, "in2")};
            break;
        }
        // Filter Effects 1, 9.4: the subregion defaults to the union of the
        // inputs' subregions, or to the filter's region when an input is no
        // primitive (or there is none) and for feTile, which spreads its
        // input; each given value replaces its part.
        QRectF subregion;
        // A primitive without inputs has nothing to form a union from, so it takes the filter's
        // region, as feTile does in spite of its input.
        bool own = data->filterInputs.isEmpty() || *kind == Primitive::Tile;
        for (int in : qAsConst(data->filterInputs)) {
            if (in < 0) {
                own = true;
                break;
            }
            // Inputs refer only to earlier primitives, so this entry exists and its region is
            // final.
            const QRectF other = primitives[in].filterRegion();
            subregion = subregion.isNull() ? other : subregion.united(other);
        }
        if (own || subregion.isNull())
            subregion = region;
        // A value that does not read (a length with a unit in box units)
        // is as if not given.
        holder = child.element;
        // NaN is used as the fallback because any ordinary number could be a given value. A
        // position gets the box's origin and a size does not: in box units, x = 0.25 in a box at
        // 10 of width 200 gives 60, while width = 0.25 gives 50.
        const auto part = [&](const char* name, double reference, double origin, double scale,
                              double fallback) {
            const double given = at(source, name, boxPrimitives, reference,
                                    std::numeric_limits<double>::quiet_NaN());
            return std::isnan(given) ? fallback : origin + scale * given;
        };
        const QRectF given(part("x", width, boxPrimitives ? box.x() : 0, scaleX, subregion.x()),
                           part("y", height, boxPrimitives ? box.y() : 0, scaleY, subregion.y()),
                           part("width", width, 0, scaleX, subregion.width()),
                           part("height", height, 0, scaleY, subregion.height()));
        // A given subregion may reach past the filter's region but is cut to it. A width or height
        // that is not positive leaves a rectangle without size at the region's corner.
        data->filterRegion = given.width() > 0 && given.height() > 0
                                 ? given.intersected(region)
                                 : QRectF(region.topLeft(), QSizeF(0, 0));
        // An image is placed in its whole subregion, then cut to the region.
        if (*kind == Primitive::Image && reading.image)
            data->children = reading.image(
                child.element, given.width() > 0 && given.height() > 0 ? given : data->filterRegion,
                boxPrimitives ? boxTransform(box) : QTransform());
        // The name is stored after the primitive's own inputs were read, so a primitive that reads
        // a name it also gives gets the earlier holder. A repeated name then points to the newer
        // result for those that follow. The size before the append is this primitive's own index.
        data->filterResult = source.attribute(QLatin1String("result")).trimmed();
        if (!data->filterResult.isEmpty())
            results.insert(data->filterResult, int(primitives.size()));
        primitives.append(node);
    }
    // Filter Effects 1, 9.3: without a primitive the element is not painted.
    if (primitives.isEmpty())
        return FilterUse::NotRendered;
    // The Filter node is asked for separately from its primitives, with the line that the caller
    // passed.
    if (!reading.admit(line))
        return FilterUse::NotRendered;
    auto* filter = new DocumentNodeData;
    *out = DocumentNodeData::wrap(filter);
    // The brush, pen and patterns of this node are not set here, though FilterRun::elementPaint()
    // reads them for FillPaint and StrokePaint.
    filter->kind = Kind::Filter;
    filter->id = element.attribute(QLatin1String("id"));
    filter->line = element.line;
    filter->filterRegion = region;
    filter->children = primitives;
    return FilterUse::Applied;
}

// The reverse of primitiveOf(), through the same table. A value that is not in the table gives a
// null string.
QString COMSvgRead::Internal::filterPrimitiveName(DocumentNode::FilterPrimitive primitive)
{
    for (const auto& entry : Primitives) {
        if (entry.second == primitive)
            return QLatin1String(entry.first);
    }
    return QString();
}

// Arithmetic leaves the switch and is returned after it, which gives the function a result on each
// path. Having no default case lets the compiler point out an operator that was added but not
// handled.
QString COMSvgRead::Internal::compositeOperatorName(DocumentNode::CompositeOperator op)
{
    switch (op) {
    case Operator::Over:
        return QStringLiteral("over");
    case Operator::In:
        return QStringLiteral("in");
    case Operator::Out:
        return QStringLiteral("out");
    case Operator::Atop:
        return QStringLiteral("atop");
    case Operator::Xor:
        return QStringLiteral("xor");
    case Operator::Arithmetic:
        break;
    }
    return QStringLiteral("arithmetic");
}

namespace {

// A <number> or <percentage> of a filter function, not negative.
std::optional<double> amountOf(const QStringList& arguments, double fallback)
{
    // No argument means the fallback, and more than one makes the function invalid. Values above 1
    // are passed on, since the caller decides by function whether to clamp.
    if (arguments.isEmpty())
        return fallback;
    if (arguments.size() > 1)
        return std::nullopt;
    QString text = arguments[0];
    double scale = 1;
    // "50%" loses its sign and becomes 50 * 0.01 = 0.5; a plain 0.5 gives the same.
    if (text.endsWith(QLatin1Char('%'))) {
        text.chop(1);
        scale = 0.01;
    }
    const std::optional<double> number = readNumber(text);
    if (!number || *number < 0)
        return std::nullopt;
    return *number * scale;
}

// An <angle> in degrees (a bare 0 allowed).
std::optional<double> angleOf(const QStringList& arguments)
{
    // hue-rotate() without an argument turns by 0 degrees.
    if (arguments.isEmpty())
        return 0.0;
    if (arguments.size() > 1)
        return std::nullopt;
    const QString text = arguments[0].toLower();
    // "grad" has to come before "rad", because it ends in it: tested the other way round,
    // "100grad" would leave "100g", which is no number. In this order it gives 100 * 0.9 = 90
    // degrees.
    static const std::pair<const char*, double> Units[] = {
        {"deg", 1}, {"grad", 0.9}, {"rad", 180 / M_PI}, {"turn", 360}};
    for (const auto& unit : Units) {
        if (text.endsWith(QLatin1String(unit.first))) {
            const std::optional<double> number = readNumber(text.chopped(int(strlen(unit.first))));
            return number ? std::optional<double>(*number * unit.second) : std::nullopt;
        }
    }
    const std::optional<double> number = readNumber(text);
    // Without a unit only zero is an angle, so "90" makes the function invalid.
    return number && *number == 0 ? number : std::nullopt;
}

// A length in px (no percentage).
std::optional<double> lengthOf(const QString& text)
{
    // A percentage is refused before readLength() sees it.
    if (text.endsWith(QLatin1Char('%')))
        return std::nullopt;
    return readLength(text);
}

// Writes one transfer function in the same form as transferFunctions(): type, count, numbers.
// transfer(3, {0.5, 0.25}) gives 3, 2, 0.5, 0.25.
QVector<double> transfer(int type, const QVector<double>& numbers)
{
    return QVector<double>{double(type), double(numbers.size())} + numbers;
}

} // namespace

// Turns one CSS function into a filter with a single primitive that reads SourceGraphic. *spread
// adds up over the functions of a list, so they have to be handled in list order with the same
// variable. It grows only when a function is applied. Arguments that do not fit the function give
// Ignored, and a refusal by admit() gives NotRendered; neither touches *out.
FilterUse COMSvgRead::Internal::makeFunctionFilter(const FilterReading& reading, int index,
                                                   const FilterItem& item, const QRectF& box,
                                                   double* spread, int line, DocumentNode* out)
{
    const QString& name = item.function;
    const QStringList& arguments = item.arguments;
    auto* data = new DocumentNodeData;
    const DocumentNode node = DocumentNodeData::wrap(data);
    data->kind = Kind::FilterPrimitive;
    data->line = line;
    data->linearRgb = linearRgb(reading, index);
    data->filterInputs = {DocumentNode::SourceGraphic};
    // How far the result reaches past the content.
    double reach = 0;
    // Filter Effects 1, 12: each function as its equivalent primitives;
    // amounts above 1 are clamped where the function says so.
    const QVector<double> identity{0, 0};
    // blur() without an argument has a deviation of 0; a second argument makes it invalid.
    if (name == QLatin1String("blur")) {
        const std::optional<double> deviation = arguments.isEmpty()     ? 0.0
                                                : arguments.size() == 1 ? lengthOf(arguments[0])
                                                                        : std::nullopt;
        if (!deviation || *deviation < 0)
            return FilterUse::Ignored;
        data->filterPrimitive = Primitive::GaussianBlur;
        data->filterValues = {*deviation, *deviation};
        // Three deviations, the distance that the blur is taken to reach: blur(4px) adds 12.
        reach = 3 * *deviation;
    } else if (name == QLatin1String("drop-shadow")) {
        // A colour before or after two or three lengths.
        QVector<double> lengths;
        std::optional<QColor> color;
        bool lengthsDone = false;
        for (const QString& argument : arguments) {
            const std::optional<double> length = lengthOf(argument);
            // The lengths must stand together. In "2px red 3px" the colour ends the run of
            // lengths, so 3px is no longer taken as one, meets a colour that is already set, and
            // the function is ignored. "red 2px 3px" and "2px 3px red" both pass.
            if (length && lengths.size() < 3 && !lengthsDone) {
                lengths << *length;
                continue;
            }
            if (color)
                return FilterUse::Ignored;
            color = readColor(argument, reading.currentColor(index));
            if (!color)
                return FilterUse::Ignored;
            lengthsDone = !lengths.isEmpty();
        }
        // The two offsets are required and may be negative. The third length is the deviation,
        // which may not be.
        if (lengths.size() < 2 || (lengths.size() == 3 && lengths[2] < 0))
            return FilterUse::Ignored;
        data->filterPrimitive = Primitive::DropShadow;
        const double deviation = lengths.value(2, 0);
        data->filterValues = {lengths[0], lengths[1], deviation, deviation};
        // Without a colour of its own the shadow takes the element's current colour.
        data->brush = QBrush(color.value_or(reading.currentColor(index)));
        // The larger offset plus three deviations, used on all four sides: drop-shadow(4px -6px
        // 2px) reaches 6 + 6 = 12.
        reach = std::max(std::abs(lengths[0]), std::abs(lengths[1])) + 3 * deviation;
    } else if (name == QLatin1String("hue-rotate")) {
        const std::optional<double> angle = angleOf(arguments);
        if (!angle)
            return FilterUse::Ignored;
        data->filterPrimitive = Primitive::ColorMatrix;
        data->filterValues = hueRotateMatrix(*angle);
    } else {
        // These three may go beyond 1 to strengthen the effect; the others stop there, so
        // grayscale(150%) is the same as grayscale(100%).
        const bool clamped = name != QLatin1String("brightness") &&
                             name != QLatin1String("contrast") && name != QLatin1String("saturate");
        std::optional<double> amount = amountOf(arguments, 1);
        if (!amount)
            return FilterUse::Ignored;
        const double a = clamped ? std::min(*amount, 1.0) : *amount;
        // What is left of the original: the matrices below go from the full effect at b = 0 to the
        // identity at b = 1.
        const double b = 1 - a;
        if (name == QLatin1String("grayscale")) {
            data->filterPrimitive = Primitive::ColorMatrix;
            // At b = 1 the first row is 1, 0, 0. At b = 0 the three colour rows are the same
            // luminance weights and the result is grey.
            data->filterValues = {0.2126 + 0.7874 * b,
                                  0.7152 - 0.7152 * b,
                                  0.0722 - 0.0722 * b,
                                  0,
                                  0,
                                  0.2126 - 0.2126 * b,
                                  0.7152 + 0.2848 * b,
                                  0.0722 - 0.0722 * b,
                                  0,
                                  0,
                                  0.2126 - 0.2126 * b,
                                  0.7152 - 0.7152 * b,
                                  0.0722 + 0.9278 * b,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  1,
                                  0};
        } else if (name == QLatin1String("sepia")) {
            data->filterPrimitive = Primitive::ColorMatrix;
            // At b = 1 the diagonal is 0.393 + 0.607, 0.686 + 0.314 and 0.131 + 0.869, 1 each, and
            // the other colour factors are 0. At b = 0 the plain sepia weights remain.
            data->filterValues = {0.393 + 0.607 * b,
                                  0.769 - 0.769 * b,
                                  0.189 - 0.189 * b,
                                  0,
                                  0,
                                  0.349 - 0.349 * b,
                                  0.686 + 0.314 * b,
                                  0.168 - 0.168 * b,
                                  0,
                                  0,
                                  0.272 - 0.272 * b,
                                  0.534 - 0.534 * b,
                                  0.131 + 0.869 * b,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  1,
                                  0};
        } else if (name == QLatin1String("saturate")) {
            data->filterPrimitive = Primitive::ColorMatrix;
            data->filterValues = saturateMatrix(a);
        } else {
            QVector<double> colour;
            QVector<double> alpha = identity;
            // Brightness and contrast are linear functions, and the intercept of contrast keeps
            // the middle in place: with a = 2, 0.5 becomes 2 * 0.5 - 0.5 = 0.5. Invert is a table
            // from a to 1 - a: with a = 1 black and white change places, and with a = 0.5 each
            // value becomes 0.5.
            if (name == QLatin1String("brightness"))
                colour = transfer(3, {a, 0});
            else if (name == QLatin1String("contrast"))
                colour = transfer(3, {a, -0.5 * a + 0.5});
            else if (name == QLatin1String("invert"))
                colour = transfer(1, {a, b});
            else {
                // This is opacity, the one name that is left of those readFilterList() accepts.
                // The colours stay, and the alpha runs from 0 to a instead of from 0 to 1.
                colour = identity;
                alpha = transfer(1, {0, a});
            }
            data->filterPrimitive = Primitive::ComponentTransfer;
            // Red, green and blue share one function and alpha comes last, in the channel order of
            // transferFunctions().
            data->filterValues = colour + colour + colour + alpha;
        }
    }
    if (!reading.admit(line))
        return FilterUse::NotRendered;
    // The region is the content's box grown by how far this function and
    // the ones before it carry a pixel, as the default region would cut a
    // wide blur.
    *spread += reach;
    // For "blur(2px) drop-shadow(4px 0 0)" the first region is the box grown by 6 and the second
    // the box grown by 6 + 4 = 10, as the shadow moves pixels that the blur has already spread.
    const QRectF region = box.adjusted(-*spread, -*spread, *spread, *spread);
    data->filterRegion = region;
    auto* filter = new DocumentNodeData;
    *out = DocumentNodeData::wrap(filter);
    filter->kind = Kind::Filter;
    filter->line = line;
    filter->filterRegion = region;
    filter->children = {node};
    return FilterUse::Applied;
}

// The painter's side.

namespace {

// The lengths that the user space's unit vectors take on the device, for
// deviations and offsets given along the user axes: exact for scales,
// translations and quarter turns, the nearest axis-aligned blur otherwise.
QPointF deviceDeviation(const QTransform& world, double x, double y)
{
    // In Qt a device x is m11 * x + m21 * y, so each axis combines its two shares as a length. A
    // scale of 2 turns (3, 1) into (6, 2), and a quarter turn swaps the two. The result is not
    // negative: a caller that needs a direction has to bring back the sign itself.
    return QPointF(std::hypot(x * world.m11(), y * world.m21()),
                   std::hypot(x * world.m12(), y * world.m22()));
}

// The device pixels that a region touches, relative to `bounds`; an edge a
// hair beside a whole pixel (from the bounding box's arithmetic) is taken
// as on it.
QRect deviceRect(const QRectF& rect, const QTransform& world, const QRect& bounds)
{
    // A left edge computed as 9.9999999 starts at pixel 10, not 9, and a right edge of 20.0000001
    // does not touch pixel 20. Without this tolerance, rounding noise would add a row or column of
    // pixels.
    constexpr double Hair = 1e-6;
    const QRectF mapped = world.mapRect(rect).translated(-bounds.x(), -bounds.y());
    // Converting a double outside the range of int is undefined in C++, so huge regions are
    // limited first.
    const auto clampInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    // QRect takes its bottom right corner as inclusive, hence the - 1: a right edge at 20 makes 19
    // the last column.
    return QRect(QPoint(clampInt(std::floor(mapped.left() + Hair)),
                        clampInt(std::floor(mapped.top() + Hair))),
                 QPoint(clampInt(std::ceil(mapped.right() - Hair)) - 1,
                        clampInt(std::ceil(mapped.bottom() - Hair)) - 1));
}

// How many times finer than a pixel a kernel unit samples at most.
constexpr double MaxKernelUpscale = 8;

// The format matters to the code here, which casts scan lines to QRgb and expects premultiplied
// values. QImage leaves new pixels undefined, so they are cleared. A null image means that memory
// ran out or that the size was empty, and both throw, so callers should not ask for an empty size.
QImage newBuffer(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw std::bad_alloc();
    image.fill(Qt::transparent);
    return image;
}

// Lookup tables for the sRGB curve and its inverse, with one entry for each 8-bit value, so
// converting a buffer needs no powers per pixel. sRGB 128 becomes linear 55 and goes back to 128.
// Dark tones are coarser: sRGB 7 becomes linear 1, which returns as 13, so needless round trips
// lose detail.
struct Tables
{
    std::array<uchar, 256> toLinear{};
    std::array<uchar, 256> toSrgb{};
    Tables()
    {
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            const double srgb = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
            toLinear[size_t(i)] = uchar(std::lround(linear * 255));
            toSrgb[size_t(i)] = uchar(std::lround(srgb * 255));
        }
    }
};

// The tables are built at the first call and shared after that; C++ guarantees that this happens
// once even with several threads.
const Tables& tables()
{
    static const Tables t;
    return t;
}

// Converts premultiplied pixels between sRGB and linear RGB: the colour is
// unpremultiplied, mapped and premultiplied again.
void convert(QImage* image, bool toLinear)
{
    const std::array<uchar, 256>& table = toLinear ? tables().toLinear : tables().toSrgb;
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // A fully transparent pixel has no colour to recover, and its alpha could not be
            // divided by.
            if (a == 0)
                continue;
            const auto map = [&](int c) {
                // With alpha 128, a premultiplied 64 is a straight (64 * 255 + 64) / 128 = 128.
                // The table gives 55 in linear RGB, and premultiplied again that is 28. The limit
                // of 255 keeps the index inside the table if a colour exceeds its alpha.
                const int straight = std::min(255, (c * 255 + a / 2) / a);
                return (table[size_t(straight)] * a + 127) / 255;
            };
            line[x] = qRgba(map(qRed(p)), map(qGreen(p)), map(qBlue(p)), a);
        }
    }
}

// Clears what lies outside the rectangle.
void clipTo(QImage* image, const QRect& keep)
{
    // The rectangle may reach past the image, so it is cut first; after that its left and right
    // can be used as offsets into a row.
    const QRect inside = keep & image->rect();
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        // An empty rectangle clears each row completely. It has to be caught here, since its left
        // and right would not give usable offsets below.
        if (y < inside.top() || y > inside.bottom() || inside.isEmpty()) {
            std::fill(line, line + image->width(), 0u);
            continue;
        }
        std::fill(line, line + inside.left(), 0u);
        // right() is the last column that is kept, so clearing starts one after it.
        std::fill(line + inside.right() + 1, line + image->width(), 0u);
    }
}

// One pass of a box blur of `size` over `count` pixels of four channels:
// out[i] is the mean of in[i - left] to in[i - left + size - 1], pixels
// outside taken as transparent (edgeMode none).
void boxPass(const uchar* in, uchar* out, int count, int size, int left)
{
    // A running sum for each channel: each step adds the pixel that enters the window and takes
    // off the one that leaves, so the cost does not grow with the size. The input must be another
    // buffer than the output, because a pixel is read again when it leaves the window, after
    // output at or before its place was written.
    std::array<int, 4> sum{};
    const auto add = [&](int i, int sign) {
        // Pixels outside add nothing but still count in the divisor, so the result fades towards
        // the ends of the line.
        if (i < 0 || i >= count)
            return;
        for (int c = 0; c < 4; ++c)
            sum[size_t(c)] += sign * in[4 * i + c];
    };
    // Only the pixels inside count: the first window is summed over them,
    // whatever its size.
    for (int i = std::max(-left, 0); i < std::min(size - left - 1, count); ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
        // With a size of 3 and left = 1, the sum holds pixel 0 before the first step. Adding pixel
        // 1 makes the window from -1 to 1 complete, and after the mean is written the pixel at i -
        // 1 leaves. Half the size is added to the sum to round the mean.
        add(i - left + size - 1, 1);
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] = uchar((sum[size_t(c)] + size / 2) / size);
        add(i - left, -1);
    }
}

// A Gaussian of deviation `sigma` along one line, in place. Filter Effects
// 1, 9.15: from a deviation of 2 on, three box blurs of size d =
// floor(s·3·sqrt(2π)/4 + 0.5) (for an even d, two of d centred on the pixel
// edges left and right of the output and one of d + 1 centred on it); below
// it, the Gaussian kernel itself out to three deviations.
void blurLine(std::vector<uchar>* line, std::vector<uchar>* scratch, int count, double sigma)
{
    uchar* a = line->data();
    uchar* b = scratch->data();
    if (sigma >= 2) {
        // A box wider than 510 times the line rounds every mean to 0, as the
        // sum of its pixels is below half its size: wider ones are cut there.
        const int d = int(std::min(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5),
                                   std::min(510.0 * count + 1, 1e9)));
        // An odd box has a middle pixel, so all three passes are centred. A deviation of 2.5 gives
        // d = 5 and left = 2.
        if (d % 2 == 1) {
            boxPass(a, b, count, d, d / 2);
            boxPass(b, a, count, d, d / 2);
            boxPass(a, b, count, d, d / 2);
        } else {
            // An even box cannot be centred. A deviation of 2 gives d = 4: the first pass covers
            // -2 to 1 and the second -1 to 2, so their half-pixel shifts cancel, and the third
            // uses 5 pixels around the middle.
            boxPass(a, b, count, d, d / 2);
            boxPass(b, a, count, d, d / 2 - 1);
            boxPass(a, b, count, d + 1, d / 2);
        }
        // Three passes back and forth end in the scratch buffer on both paths, so the result is
        // copied to where the caller expects it.
        std::copy(b, b + 4 * count, a);
        return;
    }
    // A deviation of 1.5 gives a radius of 5 and 11 weights. The deviation has to be above 0,
    // because the exponent divides by it; blur() calls this only in that case.
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> kernel(size_t(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
        total += kernel[size_t(i + radius)];
    }
    for (int i = 0; i < count; ++i) {
        std::array<double, 4> sum{};
        for (int k = -radius; k <= radius; ++k) {
            // Neighbours outside the line are skipped, yet the division below is by the full
            // weight. They count as transparent, just as in boxPass().
            const int at = i + k;
            if (at < 0 || at >= count)
                continue;
            for (int c = 0; c < 4; ++c)
                sum[size_t(c)] += kernel[size_t(k + radius)] * a[4 * at + c];
        }
        // Adding 0.0 turns the long from lround() into a double, so that both arguments of
        // std::min have the same type.
        for (int c = 0; c < 4; ++c)
            b[4 * i + c] = uchar(std::min(255.0, std::lround(sum[size_t(c)] / total) + 0.0));
    }
    std::copy(b, b + 4 * count, a);
}

// A Gaussian can be split by axis, so rows are blurred first and columns after them. It runs on
// premultiplied pixels, which keeps the colour of transparent ones from bleeding in, and treats
// the four bytes alike, so their order does not matter.
void blur(QImage* image, double sigmaX, double sigmaY)
{
    const int width = image->width();
    const int height = image->height();
    // Long enough for a row or a column, so both loops share the same two buffers.
    std::vector<uchar> line(size_t(4 * std::max(width, height)));
    std::vector<uchar> scratch(line.size());
    // A deviation of 0 leaves its axis alone, so blurring along one direction only is possible.
    if (sigmaX > 0) {
        for (int y = 0; y < height; ++y) {
            uchar* row = image->scanLine(y);
            std::copy(row, row + 4 * width, line.data());
            blurLine(&line, &scratch, width, sigmaX);
            std::copy(line.data(), line.data() + 4 * width, row);
        }
    }
    if (sigmaY > 0) {
        for (int x = 0; x < width; ++x) {
            // blurLine() needs its pixels next to each other, so each column is gathered into the
            // line and spread out again afterwards.
            for (int y = 0; y < height; ++y)
                std::copy_n(image->constScanLine(y) + 4 * x, 4, line.data() + 4 * y);
            blurLine(&line, &scratch, height, sigmaY);
            for (int y = 0; y < height; ++y)
                std::copy_n(line.data() + 4 * y, 4, image->scanLine(y) + 4 * x);
        }
    }
}

void applyColorMatrix(QImage* image, const QVector<double>& m)
{
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            const QRgb p = line[x];
            const double a = qAlpha(p) / 255.0;
            // The matrix is meant for straight colour, so the premultiplied value is divided by
            // the alpha. A transparent pixel counts as black instead of dividing by zero; the
            // constant column can still make it visible.
            const double r = a > 0 ? qRed(p) / 255.0 / a : 0;
            const double g = a > 0 ? qGreen(p) / 255.0 / a : 0;
            const double b = a > 0 ? qBlue(p) / 255.0 / a : 0;
            std::array<double, 4> out{};
            // All four rows use the original channels and are clamped to [0, 1] before
            // premultiplying.
            for (size_t row = 0; row < 4; ++row)
                out[row] = std::clamp(m[int(5 * row)] * r + m[int(5 * row + 1)] * g +
                                          m[int(5 * row + 2)] * b + m[int(5 * row + 3)] * a +
                                          m[int(5 * row + 4)],
                                      0.0, 1.0);
            // Colours are premultiplied with the new alpha, so this runs only after the alpha row
            // has been computed.
            const auto channel = [&](double v) { return int(std::lround(v * out[3] * 255)); };
            line[x] = qRgba(channel(out[0]), channel(out[1]), channel(out[2]),
                            int(std::lround(out[3] * 255)));
        }
    }
}

// Filter Effects 1, 9.8: k1·i1·i2 + k2·i1 + k3·i2 + k4 on premultiplied
// values, each clamped to [0, 1] and the colour to the alpha.
void arithmetic(QImage* result, const QImage& first, const QVector<double>& k)
{
    for (int y = 0; y < result->height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result->scanLine(y));
        const auto* in = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        for (int x = 0; x < result->width(); ++x) {
            // The result comes in holding the second input, which is read before the pixel is
            // overwritten. The first input must be at least as large, as it is indexed by the
            // result's size.
            const QRgb i1 = in[x];
            const QRgb i2 = out[x];
            const auto mix = [&](int a, int b) {
                const double v1 = a / 255.0;
                const double v2 = b / 255.0;
                return std::clamp(k[0] * v1 * v2 + k[1] * v1 + k[2] * v2 + k[3], 0.0, 1.0);
            };
            const double alpha = mix(qAlpha(i1), qAlpha(i2));
            const auto channel = [&](int a, int b) {
                // A premultiplied colour may not exceed its alpha. With factors that leave an
                // alpha of 0.4 and a red of 0.6, red is stored as 0.4.
                return int(std::lround(std::min(alpha, mix(a, b)) * 255));
            };
            out[x] = qRgba(channel(qRed(i1), qRed(i2)), channel(qGreen(i1), qGreen(i2)),
                           channel(qBlue(i1), qBlue(i2)), int(std::lround(alpha * 255)));
        }
    }
}

// A QColor is not premultiplied, so its channels go straight through the table and the alpha
// stays: a grey of 128 becomes 55. It is used for flood, shadow and light colours, which have to
// be in the same space as the buffer they are painted into.
QColor inSpace(QColor color, bool linear)
{
    if (!linear)
        return color;
    const auto map = [](int c) { return tables().toLinear[size_t(c)]; };
    return QColor(map(color.red()), map(color.green()), map(color.blue()), color.alpha());
}

// Filter Effects 1, feTurbulence: each device pixel is mapped back to the
// user space (and to the bounding box's unit square for primitiveUnits
// objectBoundingBox), where the noise is evaluated.
void turbulence(QImage* result, const DocumentNode& primitive, const QTransform& world,
                const QRect& bounds)
{
    const QVector<double> values = primitive.filterValues();
    TurbulenceParameters parameters;
    // The indices are those of turbulenceValues(). The seed at index 3 is not among the parameters
    // and goes to paintTurbulence() on its own.
    parameters.baseFrequencyX = values[0];
    parameters.baseFrequencyY = values[1];
    parameters.octaves = int(values[2]);
    parameters.fractalNoise = values[4] != 0;
    parameters.stitchTiles = values[5] != 0;
    parameters.tile = primitive.filterRegion();
    QTransform toNoise = world.inverted();
    // The length tells whether the box was stored, and the sides are tested because the next line
    // divides by them.
    if (values.size() >= 10 && values[8] > 0 && values[9] > 0) {
        // Moves the box's origin to 0 and its sides to 1: for a box at 10 of width 200, x = 110
        // becomes 110 / 200 - 10 / 200 = 0.5.
        const QTransform toBox(1 / values[8], 0, 0, 1 / values[9], -values[6] / values[8],
                               -values[7] / values[9]);
        // In Qt the right-hand transform is applied last, so a pixel goes from the device to user
        // space and then to the box. The tile has to follow into the same space, since stitching
        // compares it with the noise coordinates.
        toNoise *= toBox;
        parameters.tile = toBox.mapRect(parameters.tile);
    }
    paintTurbulence(result, deviceRect(primitive.filterRegion(), world, bounds), bounds.topLeft(),
                    toNoise, values[3], parameters);
}

// The lighting's numbers on the device: light positions through `world`
// into the buffer's pixels, heights by the map's mean scale, a distant
// light's azimuth turned with the plane.
Lighting lighting(const DocumentNode& primitive, const QTransform& world, const QRect& bounds)
{
    const QVector<double> values = primitive.filterValues();
    Lighting lighting;
    lighting.specular = primitive.filterPrimitive() == Primitive::SpecularLighting;
    lighting.surfaceScale = values[0];
    lighting.constant = values[1];
    lighting.specularExponent = values[2];
    // 0, 0 means that no kernel unit was given, and the step keeps its initial value. A given one
    // is limited, so that extreme scales lead neither to a zero nor to an enormous step.
    if (values[3] > 0 && values[4] > 0) {
        const QPointF step = deviceDeviation(world, values[3], values[4]);
        lighting.step = QPointF(std::clamp(step.x(), 1e-3, 1e6), std::clamp(step.y(), 1e-3, 1e6));
    }
    // The light's colour is stored in sRGB and converted when the primitive works in linear RGB.
    lighting.color = inSpace(primitive.brush().color(), primitive.filtersInLinearRgb());
    // The root of the area scale: 2 for a scale of 2 in both directions, and also for 1 by 4.
    // Heights have no direction on the plane, so one mean factor serves them.
    const double scale = std::sqrt(std::abs(world.determinant()));
    const auto place = [&](int at) {
        // The position is mapped to the device and then made relative to the buffer's top left
        // pixel; z is only scaled.
        const QPointF p =
            world.map(QPointF(values[at], values[at + 1])) - QPointF(bounds.topLeft());
        return std::array<double, 3>{p.x(), p.y(), values[at + 2] * scale};
    };
    Light& light = lighting.light;
    // The kinds are those that lightingValues() stores at index 5. With 0, no light source, the
    // light stays as it was constructed.
    switch (int(values[5])) {
    case 1: {
        light.kind = Light::Kind::Distant;
        const double azimuth = values[6] * M_PI / 180;
        // Taking off the mapped origin removes the translation, so only the turn and the scale act
        // on the direction. Under a quarter turn an azimuth of 0 becomes 90. The elevation is
        // measured from the plane and is not changed.
        const QPointF direction =
            world.map(QPointF(std::cos(azimuth), std::sin(azimuth))) - world.map(QPointF());
        light.azimuth = std::atan2(direction.y(), direction.x()) * 180 / M_PI;
        light.elevation = values[7];
        break;
    }
    case 2:
        light.kind = Light::Kind::Point;
        light.position = place(6);
        break;
    case 3:
        light.kind = Light::Kind::Spot;
        light.position = place(6);
        // The target follows the position's three numbers, so it starts at 9; the exponent and the
        // cone angle are at 12 and 13.
        light.pointsAt = place(9);
        light.spotExponent = values[12];
        light.limitingConeAngle = values[13];
        break;
    default:
        break;
    }
    return lighting;
}

// A device offset in whole pixels; one past any buffer's side moves
// everything out, however far.
QPoint shift(const QPointF& offset)
{
    // The limit is applied before the conversion to int, which would otherwise be undefined for
    // huge offsets. Rounding to whole pixels means that the image is moved without being
    // resampled.
    const auto whole = [](double v) { return int(std::lround(std::clamp(v, -1e8, 1e8))); };
    return QPoint(whole(offset.x()), whole(offset.y()));
}

// In these modes the painter's destination is the second input and its source the first: In keeps
// the first input where the second is opaque. Arithmetic has no painter mode and is computed by
// arithmetic() before this is asked, so its case only completes the switch.
QPainter::CompositionMode compositeComposition(Operator op)
{
    switch (op) {
    case Operator::In:
        return QPainter::CompositionMode_SourceIn;
    case Operator::Out:
        return QPainter::CompositionMode_SourceOut;
    case Operator::Atop:
        return QPainter::CompositionMode_SourceAtop;
    case Operator::Xor:
        return QPainter::CompositionMode_Xor;
    case Operator::Over:
    case Operator::Arithmetic:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

// The buffers of one run of a filter: the sources and each primitive's
// result, made on first use and given back when no later primitive reads
// them.
class FilterRun
{
public:
    // The source, both callbacks and the painting are kept by reference and must outlive the run.
    // All buffers have the source's size, and room is reserved in units of its pixels, computed in
    // 64 bits so that large sides do not overflow.
    FilterRun(const QImage& source, const std::function<bool(qint64)>& reserve,
              const std::function<void(qint64)>& release, const FilterPainting& painting)
        : m_source(source), m_reserve(reserve), m_release(release), m_painting(painting),
          m_pixels(qint64(source.width()) * source.height())
    {}
    // Gives back what is still reserved, also when run() ended early because a buffer did not fit.
    ~FilterRun() { m_release(m_buffers * m_pixels); }
    FilterRun(const FilterRun&) = delete;
    FilterRun& operator=(const FilterRun&) = delete;

    // Applies the primitives in order and hands out the last result in sRGB. It returns false when
    // room for a buffer is refused, and *out is then left alone. The filter needs at least one
    // primitive, which runFilter() checks before it comes here.
    bool run(const DocumentNode& filter, const QTransform& world, const QRect& bounds, QImage* out)
    {
        const QVector<DocumentNode> primitives = filter.children();
        m_filterRegion = filter.filterRegion();
        m_filter = filter;
        m_world = world;
        m_bounds = bounds;
        // The last primitive that reads each result.
        std::vector<int> lastUse(size_t(primitives.size()), -1);
        // The loop goes upwards, so the last primitive that reads a result is what stays in its
        // entry. A result read by primitives 1 and 3 gets 3 and can go once 3 is done. -1 marks a
        // result that none reads; it stays until the run ends.
        for (int i = 0; i < primitives.size(); ++i) {
            const auto filterInputsList = primitives[i].filterInputs();
            for (int in : filterInputsList) {
                if (in >= 0)
                    lastUse[size_t(in)] = i;
            }
        }
        // Sized once in advance, so that inputs can be looked up by index. Pointers into the
        // vector that input() holds stay valid for the same reason.
        m_results.resize(size_t(primitives.size()));
        // Room for the copy of a second input, beside each result.
        if (!reserveBuffer())
            return false;
        for (int i = 0; i < primitives.size(); ++i) {
            const DocumentNode& primitive = primitives[i];
            QImage result;
            // Reserved before the primitive allocates its result. drop() gives this room back once
            // the result has had its last reader.
            if (!reserveBuffer())
                return false;
            // Set before apply(), which may change it for a displacement map. The value stored
            // with the result is the one after the call.
            m_resultLinear = primitive.filtersInLinearRgb();
            if (!apply(primitives, i, world, bounds, &result))
                return false;
            m_results[size_t(i)] = {result, m_resultLinear};
            // Only after the primitive has finished are the inputs released for which it was the
            // last reader. An input named twice is harmless, since drop() ignores a buffer that is
            // already gone.
            const auto filterInputsList = primitive.filterInputs();
            for (int in : filterInputsList) {
                if (in >= 0 && lastUse[size_t(in)] == i)
                    drop(in);
            }
        }
        // drop() refuses to release the last result, so its image is still here. The caller gets
        // it in sRGB, whatever space the primitive worked in.
        Result& last = m_results.back();
        if (last.linear)
            convert(&last.image, false);
        *out = last.image;
        return true;
    }

private:
    struct Result
    {
        QImage image;
        bool linear = false;
    };

    // The count rises only after the room was granted, so the destructor releases exactly what was
    // reserved and not yet given back.
    bool reserveBuffer()
    {
        if (!m_reserve(m_pixels))
            return false;
        ++m_buffers;
        return true;
    }

    void drop(int index)
    {
        Result& result = m_results[size_t(index)];
        // A null image was dropped before, and releasing it twice would upset the count. The last
        // result is the filter's output and has to stay.
        if (result.image.isNull() || index + 1 == int(m_results.size()))
            return;
        result.image = QImage();
        m_release(m_pixels);
        --m_buffers;
    }

    // The input in the colour space asked for: a copy (that the caller may
    // change), or null when its buffer does not fit.
    std::optional<QImage> input(int in, bool linear)
    {
        // Finds the slot that holds the input, fills it if it is a source asked for the first
        // time, brings it into the wanted space and returns a copy. A filled source slot stays for
        // the whole run, so each source is made and reserved once.
        Result* result = nullptr;
        if (in >= 0) {
            result = &m_results[size_t(in)];
        } else if (in == DocumentNode::SourceGraphic) {
            if (m_graphic.image.isNull()) {
                if (!reserveBuffer())
                    return std::nullopt;
                m_graphic = {m_source.copy(), false};
            }
            result = &m_graphic;
        } else if (in == DocumentNode::SourceAlpha) {
            if (m_alpha.image.isNull()) {
                if (!reserveBuffer())
                    return std::nullopt;
                QImage alpha = m_source.copy();
                // SourceAlpha is black with the alpha of the source, and so is already
                // premultiplied.
                for (int y = 0; y < alpha.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(alpha.scanLine(y));
                    for (int x = 0; x < alpha.width(); ++x)
                        line[x] = qRgba(0, 0, 0, qAlpha(line[x]));
                }
                // Black is the same in both spaces.
                m_alpha = {alpha, linear};
            }
            result = &m_alpha;
        } else if (in == DocumentNode::BackgroundImage || in == DocumentNode::BackgroundAlpha) {
            // The full backdrop and its alpha have separate slots, as one filter may read both.
            // They are made in sRGB, hence the false.
            Result& made = in == DocumentNode::BackgroundImage ? m_background : m_backgroundAlpha;
            if (made.image.isNull()) {
                if (!reserveBuffer())
                    return std::nullopt;
                made = {background(in == DocumentNode::BackgroundAlpha), false};
            }
            result = &made;
        } else if (in == DocumentNode::FillPaint || in == DocumentNode::StrokePaint) {
            Result& made = in == DocumentNode::FillPaint ? m_fillPaint : m_strokePaint;
            if (made.image.isNull()) {
                if (!reserveBuffer())
                    return std::nullopt;
                made = {elementPaint(in == DocumentNode::FillPaint), false};
            }
            result = &made;
        } else {
            // A constant that none of the branches knows reads as transparent.
            return newBuffer(m_source.size());
        }
        // A slot without an image gives a transparent buffer, so callers can count on one of the
        // right size.
        if (result->image.isNull())
            return newBuffer(m_source.size());
        if (result->linear != linear) {
            // The buffer is kept in the space its readers use last.
            convert(&result->image, linear);
            result->linear = linear;
        }
        // A real copy: primitives change it in place or move it into their result, while the slot
        // stays intact for later readers.
        return result->image.copy();
    }

    // Filter Effects 1, 15.7.3: the backdrop of the group's layer under the
    // region, or its alpha in black; transparent black where the device
    // cannot be read.
    QImage background(bool alphaOnly)
    {
        // Without a callback the image is null. Its size then differs from the source's, and the
        // test below turns it into a transparent buffer. The pixel loops of the primitives rely on
        // equal sizes, so any other size is refused as well.
        QImage image = m_painting.backdrop ? m_painting.backdrop(m_bounds) : QImage();
        if (image.size() != m_source.size())
            return newBuffer(m_source.size());
        if (alphaOnly) {
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] = qRgba(0, 0, 0, qAlpha(line[x]));
            }
        }
        return image;
    }

    // Filter Effects 1, 15.7.3: FillPaint and StrokePaint are the element's
    // fill or stroke over the whole region, a paint server in the
    // element's user space.
    QImage elementPaint(bool fill)
    {
        // The paint comes from the Filter node itself, whose fill and stroke fields stand for
        // those of the element.
        const auto* filter = DocumentNodeData::of(m_filter);
        auto* area = new DocumentNodeData;
        const DocumentNode node = DocumentNodeData::wrap(area);
        area->kind = DocumentNode::Kind::Path;
        // The rectangle is in user space and is painted through m_world, so a gradient or pattern
        // lands where it would on the element.
        area->path.addRect(m_filterRegion);
        area->brush = fill ? filter->brush : filter->pen.brush();
        area->fillPattern = fill ? filter->fillPattern : filter->strokePattern;
        area->fillOpacity = fill ? filter->fillOpacity : filter->strokeOpacity;
        // With neither a brush nor a pattern there is nothing to paint, and the input is
        // transparent.
        if (!m_painting.paint || (area->brush.style() == Qt::NoBrush && area->fillPattern.isNull()))
            return newBuffer(m_source.size());
        return m_painting.paint({node}, m_world, m_bounds);
    }

    // Filter Effects 1, 9.9: the convolution within the primitive's
    // subregion, whose edges the edge mode extends, on a grid of
    // kernelUnitLength where that is not the device's pixels. At most two
    // buffers of the region live at once (the input is let go), and two of
    // the grid's for another unit.
    void convolveIn(const DocumentNode& primitive, const QVector<double>& values,
                    const QTransform& world, const QRect& bounds, QImage* first, QImage* result)
    {
        // Cut to the buffer, because the subregion may reach past it and is used below to crop.
        const QRect area = deviceRect(primitive.filterRegion(), world, bounds) & first->rect();
        const QSize size = first->size();
        if (area.isEmpty()) {
            *first = QImage();
            *result = newBuffer(size);
            return;
        }
        // Cropping makes the borders of the subregion the borders of the image, which is where the
        // edge mode has to work. The full input is let go right after it to keep memory low.
        QImage crop = first->copy(area);
        *first = QImage();
        // The units stand behind the kernel in the list, so its size is needed to find them.
        const int kernel = int(values[0] * values[1]);
        QPointF unit = deviceDeviation(world, values[8 + kernel], values[9 + kernel]);
        // A unit finer than a pixel samples the kernel between pixels: the
        // crop is enlarged for it (up to MaxKernelUpscale times a side) and
        // the result made small again, as rsvg-convert does.
        const auto cells = [](int pixels, double unit) {
            // 100 pixels with a unit of 2.5 make 40 cells and with 0.5 make 200. A unit of 0.01 is
            // raised to 1/8, which gives 800. At least one cell remains however coarse the unit
            // is.
            return std::max(1, int(std::ceil(pixels / std::max(unit, 1.0 / MaxKernelUpscale))));
        };
        // A unit that was not given is stored as 0 and means one device pixel.
        if (unit.x() <= 0 || unit.y() <= 0)
            unit = QPointF(1, 1);
        // A unit within a hundredth of a pixel counts as one pixel, so that rounding in the
        // transform does not cause two needless resamplings.
        const bool regridded = std::abs(unit.x() - 1) > 0.01 || std::abs(unit.y() - 1) > 0.01;
        const QSize grid(cells(area.width(), unit.x()), cells(area.height(), unit.y()));
        // The input and the output of the convolution both live on the grid, hence two buffers.
        // This room is reserved apart from the run's own count and released below in the same
        // function.
        const qint64 extra = regridded ? 2 * qint64(grid.width()) * grid.height() : 0;
        // When the grid does not fit, the primitive gives a transparent result and the run goes
        // on, unlike a refused buffer elsewhere, which ends it.
        if (extra > 0 && !m_reserve(extra)) {
            *result = newBuffer(size);
            return;
        }
        const auto scaled = [](const QImage& image, const QSize& to) {
            // Smooth scaling may return another pixel format, while the convolution's input is
            // expected in the format that newBuffer() uses.
            return image.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        if (regridded)
            crop = scaled(crop, grid);
        QImage convolved = newBuffer(crop.size());
        convolve(&crop, &convolved, values);
        crop = QImage();
        if (regridded)
            convolved = scaled(convolved, area.size());
        if (extra > 0)
            m_release(extra);
        *result = newBuffer(size);
        QPainter painter(result);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // The convolved piece is put back at its place in a buffer of full size; what lies around
        // it stays transparent.
        painter.drawImage(area.topLeft(), convolved);
    }

    // The colour space a primitive's result or a source is kept in now.
    bool spaceOf(int in) const
    {
        if (in >= 0)
            return m_results[size_t(in)].linear;
        // A source that is not made yet counts as sRGB, because input() will make it in that
        // space.
        if (in == DocumentNode::SourceGraphic)
            return !m_graphic.image.isNull() && m_graphic.linear;
        return false;
    }

    // The common path: fetch the first input in the primitive's colour space, compute the result
    // in that same space, and clear what lies outside the subregion. Inputs are copies, so many
    // cases move one into *result and work in place. False means that room for a buffer was
    // refused, which ends the run.
    bool apply(const QVector<DocumentNode>& primitives, int index, const QTransform& world,
               const QRect& bounds, QImage* result)
    {
        const DocumentNode& primitive = primitives[index];
        const bool linear = primitive.filtersInLinearRgb();
        const QVector<int> inputs = primitive.filterInputs();
        const QVector<double> values = primitive.filterValues();
        std::optional<QImage> first;
        // Filter Effects 1, 9.11: a displacement's first input stays in the
        // space it is in; only the map takes color-interpolation-filters.
        const bool displaced = primitive.filterPrimitive() == Primitive::DisplacementMap;
        // Asking input() for the space the buffer already has means it is not converted, and the
        // result is recorded in that space too.
        if (displaced)
            m_resultLinear = spaceOf(inputs[0]);
        // Merge is left out because it fetches its inputs one at a time, so that only one copy of
        // a layer is alive at once.
        if (!inputs.isEmpty() && primitive.filterPrimitive() != Primitive::Merge) {
            first = input(inputs[0], displaced ? m_resultLinear : linear);
            if (!first)
                return false;
        }
        switch (primitive.filterPrimitive()) {
        case Primitive::GaussianBlur: {
            const QPointF sigma = deviceDeviation(world, values[0], values[1]);
            *result = std::move(*first);
            blur(result, sigma.x(), sigma.y());
            break;
        }
        case Primitive::Offset: {
            // The offset is a direction, not a point: taking off the mapped origin removes the
            // translation and leaves only the scale and the turn.
            const QPointF offset = world.map(QPointF(values[0], values[1])) - world.map(QPointF());
            *result = newBuffer(first->size());
            QPainter painter(result);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(shift(offset), *first);
            break;
        }
        case Primitive::Flood:
            *result = newBuffer(m_source.size());
            result->fill(inSpace(primitive.brush().color(), linear));
            break;
        case Primitive::Turbulence:
            *result = newBuffer(m_source.size());
            turbulence(result, primitive, world, bounds);
            break;
        case Primitive::DiffuseLighting:
        case Primitive::SpecularLighting:
            *result = newBuffer(m_source.size());
            paintLighting(result, *first, deviceRect(primitive.filterRegion(), world, bounds),
                          lighting(primitive, world, bounds));
            break;
        case Primitive::ColorMatrix:
            *result = std::move(*first);
            applyColorMatrix(result, values);
            break;
        case Primitive::Composite:
        case Primitive::Blend: {
            // The second input becomes the result buffer and the first is combined onto it, so the
            // order of the two inputs matters for the painter's modes and in arithmetic().
            std::optional<QImage> second = input(inputs[1], linear);
            if (!second)
                return false;
            *result = std::move(*second);
            if (primitive.filterPrimitive() == Primitive::Composite &&
                primitive.compositeOperator() == Operator::Arithmetic) {
                // These two special cases are handled before the painter is created, as they work
                // directly on the pixels.
                arithmetic(result, *first, values);
                break;
            }
            if (primitive.filterPrimitive() == Primitive::Blend &&
                isNonSeparable(primitive.blendMode())) {
                blendNonSeparable(result, *first, primitive.blendMode());
                break;
            }
            QPainter painter(result);
            painter.setCompositionMode(primitive.filterPrimitive() == Primitive::Blend
                                           ? Internal::blendComposition(primitive.blendMode())
                                           : compositeComposition(primitive.compositeOperator()));
            painter.drawImage(QPoint(0, 0), *first);
            break;
        }
        case Primitive::Merge: {
            *result = newBuffer(m_source.size());
            QPainter painter(result);
            // Layers are painted over each other in input order, the first at the bottom. With no
            // merge nodes the result stays transparent.
            for (int in : inputs) {
                const std::optional<QImage> layer = input(in, linear);
                if (!layer)
                    return false;
                painter.drawImage(QPoint(0, 0), *layer);
            }
            break;
        }
        case Primitive::ComponentTransfer:
            *result = std::move(*first);
            componentTransfer(result, values);
            break;
        case Primitive::Morphology: {
            *result = std::move(*first);
            // If either radius is not above 0 the input is passed on as it is, even when the other
            // one is positive.
            if (!(values[1] > 0 && values[2] > 0))
                break;
            // A radius of a fraction of a pixel still takes its neighbours.
            const QPointF radius = deviceDeviation(world, values[1], values[2]);
            // A radius of 0.3 becomes 1 pixel. The small term taken off keeps 2.0000001 at 2
            // instead of rounding it up to 3, and the limit keeps the conversion to int in range.
            const auto pixels = [](double r) { return int(std::ceil(std::min(r, 1e6) - 1e-6)); };
            morphology(result, values[0] != 0, pixels(radius.x()), pixels(radius.y()));
            break;
        }
        case Primitive::ConvolveMatrix:
            // An order of 0 is the mark convolveMatrix() sets for a matrix that cannot be used. It
            // is tested first because such a list has no kernel units to read.
            if (values[0] == 0) {
                *result = std::move(*first);
                break;
            }
            // The input goes by pointer so that convolveIn() can free it as soon as it has its
            // crop.
            convolveIn(primitive, values, world, bounds, &*first, result);
            break;
        case Primitive::Tile: {
            *result = newBuffer(first->size());
            const int in = inputs[0];
            // The piece that is repeated is the input's subregion, or the filter's whole region
            // when the input is a source.
            const QRect tileRect =
                deviceRect(in >= 0 ? primitives[in].filterRegion() : m_filterRegion, world, bounds);
            tile(*first, tileRect, result);
            break;
        }
        case Primitive::Image:
            *result = m_painting.paint ? m_painting.paint(primitive.children(), world, bounds)
                                       : newBuffer(m_source.size());
            // The painted content is taken to be in sRGB and is converted once to match what the
            // result is recorded as.
            if (linear)
                convert(result, true);
            break;
        case Primitive::DropShadow: {
            // Filter Effects 1, 9.12: the input's alpha blurred, offset and
            // flooded with the colour, under the input.
            QImage shadow = newBuffer(first->size());
            {
                // The inner block ends this painter before the blur works on the pixels directly.
                QPainter painter(&shadow);
                const QPointF offset =
                    world.map(QPointF(values[0], values[1])) - world.map(QPointF());
                painter.drawImage(shift(offset), *first);
            }
            const QPointF sigma = deviceDeviation(world, values[2], values[3]);
            // The shadow is moved first and blurred after that, while it still has the input's
            // colours; tint() then brings in the shadow's colour.
            blur(&shadow, sigma.x(), sigma.y());
            tint(&shadow, inSpace(primitive.brush().color(), linear));
            {
                QPainter painter(&shadow);
                // The input goes on top of its own shadow, in the primitive's colour space.
                painter.drawImage(QPoint(0, 0), *first);
            }
            *result = std::move(shadow);
            break;
        }
        case Primitive::DisplacementMap: {
            // The map is read unpremultiplied in the primitive's own space.
            std::optional<QImage> map = input(inputs[1], linear);
            if (!map)
                return false;
            const QPointF scale = deviceDeviation(world, values[0], values[1]);
            // deviceDeviation() returns lengths without a sign, so the sign of the scale is put
            // back here; a negative scale moves pixels the other way.
            const auto sign = [](double v) { return v < 0 ? -1.0 : 1.0; };
            // The map's buffer also carries the displaced image out and becomes the result. The
            // channel numbers were stored as doubles by makeFilter().
            displace(*first, &*map, scale.x() * sign(values[0]), scale.y() * sign(values[1]),
                     int(values[2]), int(values[3]));
            *result = std::move(*map);
            break;
        }
        }
        // Done for each kind in one place, so the cases above may write outside their subregion.
        clipTo(result, deviceRect(primitive.filterRegion(), world, bounds));
        return true;
    }

    // These four refer to objects of the caller and are not copied.
    const QImage& m_source;
    const std::function<bool(qint64)>& m_reserve;
    const std::function<void(qint64)>& m_release;
    const FilterPainting& m_painting;
    // The colour space of the result being made: run() sets it from the primitive and apply()
    // changes it for a displacement map.
    bool m_resultLinear = false;
    QRectF m_filterRegion;
    // The pixels of one buffer, the unit in which room is reserved and released.
    const qint64 m_pixels;
    // Buffers reserved and not yet given back. Each successful reserveBuffer() adds one and drop()
    // takes one off; the destructor releases the rest.
    qint64 m_buffers = 0;
    std::vector<Result> m_results;
    // From here to m_strokePaint: sources that stay null until a primitive first asks for them,
    // each with the space it is kept in now.
    Result m_graphic;
    Result m_alpha;
    Result m_background;
    Result m_backgroundAlpha;
    Result m_fillPaint;
    Result m_strokePaint;
    // The filter, transform and bounds of the current run, kept for background() and
    // elementPaint(), which input() calls without passing them on.
    DocumentNode m_filter;
    QTransform m_world;
    QRect m_bounds;
};

} // namespace

// Gives the device pixels that the filter needs in its layer: its region, cut to the visible part
// grown by a margin. Content outside the visible part can still be carried into it, for example by
// a blur. The margin adds up over all primitives, as they may form a chain, so it can be larger
// than needed.
QRect COMSvgRead::Internal::filterLayerBounds(const DocumentNode& filter, const QTransform& world,
                                              const QRect& visible)
{
    // How far a pixel can move or spread: three deviations of each blur
    // (the three boxes reach 2.9), and each offset.
    double reach = 2;
    const auto childrenList = filter.children();
    for (const DocumentNode& primitive : childrenList) {
        const QVector<double> values = primitive.filterValues();
        if (primitive.filterPrimitive() == Primitive::GaussianBlur) {
            const QPointF sigma = deviceDeviation(world, values[0], values[1]);
            // A deviation of 4 device pixels adds 12 + 2 = 14. The larger axis counts, because the
            // same margin is used on all sides.
            reach += 3 * std::max(sigma.x(), sigma.y()) + 2;
        } else if (primitive.filterPrimitive() == Primitive::Offset) {
            const QPointF offset = world.map(QPointF(values[0], values[1])) - world.map(QPointF());
            reach += std::max(std::abs(offset.x()), std::abs(offset.y())) + 1;
        } else if (primitive.filterPrimitive() == Primitive::DiffuseLighting ||
                   primitive.filterPrimitive() == Primitive::SpecularLighting) {
            // The normal reads the neighbours one kernel unit away.
            const QPointF step = deviceDeviation(world, values[3], values[4]);
            reach += std::max({1.0, step.x(), step.y()}) + 1;
        } else if (primitive.filterPrimitive() == Primitive::DropShadow) {
            const QPointF offset = world.map(QPointF(values[0], values[1])) - world.map(QPointF());
            const QPointF sigma = deviceDeviation(world, values[2], values[3]);
            reach += std::max(std::abs(offset.x()), std::abs(offset.y())) +
                     3 * std::max(sigma.x(), sigma.y()) + 3;
        } else if (primitive.filterPrimitive() == Primitive::Morphology) {
            const QPointF radius = deviceDeviation(world, values[1], values[2]);
            reach += std::max(radius.x(), radius.y()) + 1;
        } else if (primitive.filterPrimitive() == Primitive::ConvolveMatrix) {
            // An order of device pixels, or of kernel units when coarser.
            const int kernel = int(values[0] * values[1]);
            // The list that convolveMatrix() gives for a matrix it cannot use has no units, so
            // they are read only for an order above 0.
            const QPointF unit =
                values[0] > 0 ? deviceDeviation(world, values[8 + kernel], values[9 + kernel])
                              : QPointF();
            // An order of 5 with a unit of 2 pixels reaches 10. A unit below one pixel, or one
            // that was not given, counts as 1.
            reach +=
                std::max(values[0] * std::max(unit.x(), 1.0), values[1] * std::max(unit.y(), 1.0));
        } else if (primitive.filterPrimitive() == Primitive::DisplacementMap) {
            const QPointF scale = deviceDeviation(world, values[0], values[1]);
            // The map's channel runs from 0 to 1 and its middle means no movement, so a pixel
            // moves by at most half the scale: 20 gives 10 + 1.
            reach += std::max(scale.x(), scale.y()) / 2 + 1;
        } else if (primitive.filterPrimitive() == Primitive::Tile) {
            // A tile repeats what lies anywhere in the region.
            reach = 1e6;
        }
    }
    // Limited again, since primitives after a tile add to the sum and large scales can exceed the
    // range of int.
    const int margin = int(std::min(reach, 1e6));
    // A null rectangle has its origin at 0, 0, so the region comes out in absolute device
    // coordinates, the same as `visible`.
    const QRect region = deviceRect(filter.filterRegion(), world, QRect());
    return region & visible.adjusted(-margin, -margin, margin, margin);
}

// Replaces the layer with the filtered image. On false, for a filter without primitives or when
// room for a buffer is refused, the layer keeps its content. Room is counted in pixels through the
// two callbacks.
bool COMSvgRead::Internal::runFilter(const DocumentNode& filter, const QTransform& world,
                                     const QRect& bounds, QImage* layer,
                                     const std::function<bool(qint64)>& reserve,
                                     const std::function<void(qint64)>& release,
                                     const FilterPainting& painting)
{
    if (filter.children().isEmpty())
        return false;
    QImage result;
    {
        // The inner block ends the run before the layer is assigned: the run refers to the layer
        // as its source, and its destructor gives back the reserved room.
        FilterRun run(*layer, reserve, release, painting);
        if (!run.run(filter, world, bounds, &result))
            return false;
    }
    *layer = result;
    return true;
}

// Normal and the four modes on hue, saturation, colour and luminosity share SourceOver. For those
// four this is not the blend itself: FilterRun::apply() tests isNonSeparable() first and does not
// ask here for them, and another caller has to make the same distinction.
QPainter::CompositionMode COMSvgRead::Internal::blendComposition(DocumentNode::BlendMode mode)
{
    using Mode = DocumentNode::BlendMode;
    switch (mode) {
    case Mode::Multiply:
        return QPainter::CompositionMode_Multiply;
    case Mode::Screen:
        return QPainter::CompositionMode_Screen;
    case Mode::Overlay:
        return QPainter::CompositionMode_Overlay;
    case Mode::Darken:
        return QPainter::CompositionMode_Darken;
    case Mode::Lighten:
        return QPainter::CompositionMode_Lighten;
    case Mode::ColorDodge:
        return QPainter::CompositionMode_ColorDodge;
    case Mode::ColorBurn:
        return QPainter::CompositionMode_ColorBurn;
    case Mode::HardLight:
        return QPainter::CompositionMode_HardLight;
    case Mode::SoftLight:
        return QPainter::CompositionMode_SoftLight;
    case Mode::Difference:
        return QPainter::CompositionMode_Difference;
    case Mode::Exclusion:
        return QPainter::CompositionMode_Exclusion;
    // QPainter has no non-separable modes: blendNonSeparable() computes them.
    case Mode::Normal:
    case Mode::Hue:
    case Mode::Saturation:
    case Mode::Color:
    case Mode::Luminosity:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

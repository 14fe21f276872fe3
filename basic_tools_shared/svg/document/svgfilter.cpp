// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgblend_p.h"
#include "svgdocument_p.h"
#include "svgfilter_p.h"
#include "svgfilterlighting_p.h"
#include "svgfilterturbulence_p.h"

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;
using Kind = DocumentNode::Kind;
using Primitive = DocumentNode::FilterPrimitive;
using Operator = DocumentNode::CompositeOperator;

namespace {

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
};

// The light sources of Filter Effects 1, read as part of a lighting
// primitive.
const char* const Lights[] = {"feDistantLight", "fePointLight", "feSpotLight"};

std::optional<Primitive> primitiveOf(const QString& name)
{
    for (const auto& entry : Primitives) {
        if (name == QLatin1String(entry.first))
            return entry.second;
    }
    return std::nullopt;
}

// The other primitives of Filter Effects 1, 4, which are not painted here.
bool isOtherPrimitive(const QString& name)
{
    static const char* const Names[] = {"feComponentTransfer",
                                        "feConvolveMatrix",
                                        "feDisplacementMap",
                                        "feDropShadow",
                                        "feImage",
                                        "feMorphology",
                                        "feTile"};
    return std::any_of(std::begin(Names), std::end(Names),
                       [&name](const char* other) { return name == QLatin1String(other); });
}

bool isKeyword(QStringView value, const char* keyword)
{
    return value.trimmed().compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

QTransform boxTransform(const QRectF& box)
{
    return QTransform(box.width(), 0, 0, box.height(), box.x(), box.y());
}

// Filter Effects 1, 9.6: the matrices that the short types stand for.
QVector<double> colorMatrix(const XmlElement& element)
{
    QVector<double> identity(20, 0);
    identity[0] = identity[6] = identity[12] = identity[18] = 1;
    const QString type = element.attribute(QLatin1String("type")).trimmed();
    const QString text = element.attribute(QLatin1String("values"));
    const bool given = element.hasAttribute(QLatin1String("values"));
    if (type.isEmpty() || type == QLatin1String("matrix")) {
        const QVector<double> values = readNumberList(text);
        return values.size() == 20 ? values : identity;
    }
    if (type == QLatin1String("saturate")) {
        const std::optional<double> number = given ? readNumber(text) : 1.0;
        if (!number || *number < 0)
            return identity;
        const double s = *number;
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
    if (type == QLatin1String("hueRotate")) {
        const double angle = (given ? readNumber(text).value_or(0) : 0) * M_PI / 180;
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
    if (type == QLatin1String("luminanceToAlpha")) {
        QVector<double> matrix(20, 0);
        matrix[15] = 0.2125;
        matrix[16] = 0.7154;
        matrix[17] = 0.0721;
        return matrix;
    }
    return identity;
}

std::optional<DocumentNode::BlendMode> blendModeOf(QStringView text)
{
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
    for (int at = index; at >= 0; at = reading.tree->elements[at].parent) {
        const QString value = reading.declared(at, "color-interpolation-filters");
        if (isKeyword(value, "sRGB"))
            return false;
        if (isKeyword(value, "linearRGB") || isKeyword(value, "auto"))
            return true;
    }
    return true;
}

// Filter Effects 1, feTurbulence: values that are not allowed (a negative
// frequency, a numOctaves that is no integer) are taken as not given.
QVector<double> turbulenceValues(const XmlElement& source, const QRectF& box, bool boxUnits)
{
    const QVector<double> frequency =
        readNumberList(source.attribute(QLatin1String("baseFrequency")));
    double x = frequency.value(0, 0);
    double y = frequency.size() == 2 ? frequency[1] : x;
    if (frequency.isEmpty() || frequency.size() > 2 || !(x >= 0 && y >= 0) || !std::isfinite(x) ||
        !std::isfinite(y))
        x = y = 0;
    double octaves = readNumber(source.attribute(QLatin1String("numOctaves"))).value_or(1);
    if (octaves != std::floor(octaves))
        octaves = 1;
    octaves = std::clamp(octaves, 0.0, double(MaxTurbulenceOctaves));
    const double seed = readNumber(source.attribute(QLatin1String("seed"))).value_or(0);
    const bool fractal =
        source.attribute(QLatin1String("type")).trimmed() == QLatin1String("fractalNoise");
    const bool stitch =
        source.attribute(QLatin1String("stitchTiles")).trimmed() == QLatin1String("stitch");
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
    const auto number = [](const XmlElement& of, const char* name, double fallback) {
        const double value = readNumber(of.attribute(QLatin1String(name))).value_or(fallback);
        return std::isfinite(value) ? value : fallback;
    };
    double constant = number(source, specular ? "specularConstant" : "diffuseConstant", 1);
    if (constant < 0)
        constant = 1;
    const double exponent = specular ? number(source, "specularExponent", 1) : 1;
    const QVector<double> kernel =
        readNumberList(source.attribute(QLatin1String("kernelUnitLength")));
    double kx = kernel.value(0, 0);
    double ky = kernel.size() == 2 ? kernel[1] : kx;
    if (kernel.isEmpty() || kernel.size() > 2 || !(kx > 0 && ky > 0))
        kx = ky = 0;
    QVector<double> values{number(source, "surfaceScale", 1), constant, exponent, kx * scaleX,
                           ky * scaleY};
    const XmlElement* light = nullptr;
    int kind = 0;
    for (const XmlChild& child : source.children) {
        if (child.element < 0)
            continue;
        const XmlElement& element = tree.elements[child.element];
        for (size_t i = 0; i < std::size(Lights); ++i) {
            if (element.name == QLatin1String(Lights[i])) {
                light = &element;
                kind = int(i) + 1;
            }
        }
        if (light)
            break;
    }
    values << kind;
    if (!light)
        return values;
    if (kind == 1) {
        values << number(*light, "azimuth", 0) << number(*light, "elevation", 0);
        return values;
    }
    const double diagonal =
        std::sqrt((box.width() * box.width() + box.height() * box.height()) / 2);
    const auto point = [&](const char* x, const char* y, const char* z) {
        values << box.x() + box.width() * number(*light, x, 0)
               << box.y() + box.height() * number(*light, y, 0) << diagonal * number(*light, z, 0);
    };
    point("x", "y", "z");
    if (kind == 3) {
        point("pointsAtX", "pointsAtY", "pointsAtZ");
        values << number(*light, "specularExponent", 1)
               << (light->hasAttribute(QLatin1String("limitingConeAngle"))
                       ? number(*light, "limitingConeAngle", 180)
                       : 180.0);
    }
    return values;
}

} // namespace

bool COMSvgRead::Internal::isReadByFilter(const QString& name)
{
    return primitiveOf(name).has_value() || name == QLatin1String("feMergeNode") ||
           std::any_of(std::begin(Lights), std::end(Lights),
                       [&name](const char* light) { return name == QLatin1String(light); });
}

QString COMSvgRead::Internal::filterReference(const QString& value)
{
    const std::optional<Paint> paint = readPaint(value);
    return paint && paint->kind == Paint::Kind::Url ? paint->url : QString();
}

FilterUse COMSvgRead::Internal::makeFilter(const FilterReading& reading, int index,
                                           const QRectF& box, const QSizeF& viewport, int line,
                                           DocumentNode* out)
{
    const XmlTree& tree = *reading.tree;
    const XmlElement& element = tree.elements[index];
    const bool boxUnits = element.attribute(QLatin1String("filterUnits")).trimmed() !=
                          QLatin1String("userSpaceOnUse");
    const bool boxPrimitives = element.attribute(QLatin1String("primitiveUnits")).trimmed() ==
                               QLatin1String("objectBoundingBox");
    // SVG 2, 8.11: an effect in bounding-box units on geometry without width
    // or height is ignored.
    if ((boxUnits || boxPrimitives) && !(box.width() > 0 && box.height() > 0))
        return FilterUse::Ignored;
    const auto at = [&](const XmlElement& of, const char* name, bool units, double reference,
                        double fallback) {
        return regionCoordinate(of.attribute(QLatin1String(name)), units, reference, fallback);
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
    if (boxUnits)
        region = boxTransform(box).mapRect(region);
    const double scaleX = boxPrimitives ? box.width() : 1;
    const double scaleY = boxPrimitives ? box.height() : 1;

    QVector<DocumentNode> primitives;
    QHash<QString, int> results;
    for (const XmlChild& child : element.children) {
        if (child.element < 0)
            continue;
        const XmlElement& source = tree.elements[child.element];
        const std::optional<Primitive> kind = primitiveOf(source.name);
        if (!kind) {
            // A primitive that is not painted here would leave a different
            // image: the element is not painted at all (the loader warns of
            // the unsupported element).
            if (isOtherPrimitive(source.name))
                return FilterUse::NotRendered;
            continue;
        }
        if (!reading.admit(source.line))
            return FilterUse::NotRendered;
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
        const auto input = [&](const XmlElement& of, const char* name) {
            const QString text = of.attribute(QLatin1String(name)).trimmed();
            if (text == QLatin1String("SourceGraphic"))
                return int(DocumentNode::SourceGraphic);
            if (text == QLatin1String("SourceAlpha"))
                return int(DocumentNode::SourceAlpha);
            if (text == QLatin1String("BackgroundImage") ||
                text == QLatin1String("BackgroundAlpha") || text == QLatin1String("FillPaint") ||
                text == QLatin1String("StrokePaint"))
                return int(DocumentNode::NoSource);
            return results.value(text, previous);
        };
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
        case Primitive::Flood: {
            QColor color = readColor(reading.declared(child.element, "flood-color"),
                                     reading.currentColor(child.element))
                               .value_or(QColor(Qt::black));
            const double opacity =
                readOpacity(reading.declared(child.element, "flood-opacity")).value_or(1);
            color.setAlphaF(color.alphaF() * opacity);
            data->brush = QBrush(color);
            break;
        }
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
            for (const auto& entry : Operators) {
                if (name == QLatin1String(entry.first))
                    data->compositeOperator = entry.second;
            }
            if (data->compositeOperator == Operator::Arithmetic) {
                for (const char* k : {"k1", "k2", "k3", "k4"})
                    data->filterValues
                        << readNumber(source.attribute(QLatin1String(k))).value_or(0);
            }
            data->filterInputs = {input(source, "in"), input(source, "in2")};
            break;
        }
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
        case Primitive::Turbulence:
            data->filterValues = turbulenceValues(source, box, boxPrimitives);
            break;
        case Primitive::DiffuseLighting:
        case Primitive::SpecularLighting: {
            data->filterValues =
                lightingValues(tree, source, *kind == Primitive::SpecularLighting,
                               boxPrimitives ? box : QRectF(0, 0, 1, 1), scaleX, scaleY);
            data->brush = QBrush(readColor(reading.declared(child.element, "lighting-color"),
                                           reading.currentColor(child.element))
                                     .value_or(QColor(Qt::white)));
            data->filterInputs = {input(source, "in")};
            break;
        }
        }
        // Filter Effects 1, 9.4: the subregion defaults to the union of the
        // inputs' subregions, or to the filter's region when an input is no
        // primitive (or there is none); each given value replaces its part.
        QRectF subregion;
        bool own = data->filterInputs.isEmpty();
        for (int in : qAsConst(data->filterInputs)) {
            if (in < 0) {
                own = true;
                break;
            }
            const QRectF other = primitives[in].filterRegion();
            subregion = subregion.isNull() ? other : subregion.united(other);
        }
        if (own || subregion.isNull())
            subregion = region;
        const auto part = [&](const char* name, double reference, double origin, double scale,
                              double fallback) {
            if (!source.hasAttribute(QLatin1String(name)))
                return fallback;
            return origin + scale * at(source, name, boxPrimitives, reference, 0);
        };
        const QRectF given(part("x", width, boxPrimitives ? box.x() : 0, scaleX, subregion.x()),
                           part("y", height, boxPrimitives ? box.y() : 0, scaleY, subregion.y()),
                           part("width", width, 0, scaleX, subregion.width()),
                           part("height", height, 0, scaleY, subregion.height()));
        data->filterRegion = given.width() > 0 && given.height() > 0
                                 ? given.intersected(region)
                                 : QRectF(region.topLeft(), QSizeF(0, 0));
        data->filterResult = source.attribute(QLatin1String("result")).trimmed();
        if (!data->filterResult.isEmpty())
            results.insert(data->filterResult, int(primitives.size()));
        primitives.append(node);
    }
    // Filter Effects 1, 9.3: without a primitive the element is not painted.
    if (primitives.isEmpty())
        return FilterUse::NotRendered;
    if (!reading.admit(line))
        return FilterUse::NotRendered;
    auto* filter = new DocumentNodeData;
    *out = DocumentNodeData::wrap(filter);
    filter->kind = Kind::Filter;
    filter->id = element.attribute(QLatin1String("id"));
    filter->line = element.line;
    filter->filterRegion = region;
    filter->children = primitives;
    return FilterUse::Applied;
}

QString COMSvgRead::Internal::filterPrimitiveName(DocumentNode::FilterPrimitive primitive)
{
    for (const auto& entry : Primitives) {
        if (entry.second == primitive)
            return QLatin1String(entry.first);
    }
    return QString();
}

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

// The painter's side.

namespace {

// The lengths that the user space's unit vectors take on the device, for
// deviations and offsets given along the user axes: exact for scales,
// translations and quarter turns, the nearest axis-aligned blur otherwise.
QPointF deviceDeviation(const QTransform& world, double x, double y)
{
    return QPointF(std::hypot(x * world.m11(), y * world.m21()),
                   std::hypot(x * world.m12(), y * world.m22()));
}

// The device pixels that a region touches, relative to `bounds`; an edge a
// hair beside a whole pixel (from the bounding box's arithmetic) is taken
// as on it.
QRect deviceRect(const QRectF& rect, const QTransform& world, const QRect& bounds)
{
    constexpr double Hair = 1e-6;
    const QRectF mapped = world.mapRect(rect).translated(-bounds.x(), -bounds.y());
    const auto clampInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
    return QRect(QPoint(clampInt(std::floor(mapped.left() + Hair)),
                        clampInt(std::floor(mapped.top() + Hair))),
                 QPoint(clampInt(std::ceil(mapped.right() - Hair)) - 1,
                        clampInt(std::ceil(mapped.bottom() - Hair)) - 1));
}

QImage newBuffer(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw std::bad_alloc();
    image.fill(Qt::transparent);
    return image;
}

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
            if (a == 0)
                continue;
            const auto map = [&](int c) {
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
    const QRect inside = keep & image->rect();
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        if (y < inside.top() || y > inside.bottom() || inside.isEmpty()) {
            std::fill(line, line + image->width(), 0u);
            continue;
        }
        std::fill(line, line + inside.left(), 0u);
        std::fill(line + inside.right() + 1, line + image->width(), 0u);
    }
}

// One pass of a box blur of `size` over `count` pixels of four channels:
// out[i] is the mean of in[i - left] to in[i - left + size - 1], pixels
// outside taken as transparent (edgeMode none).
void boxPass(const uchar* in, uchar* out, int count, int size, int left)
{
    std::array<int, 4> sum{};
    const auto add = [&](int i, int sign) {
        if (i < 0 || i >= count)
            return;
        for (int c = 0; c < 4; ++c)
            sum[size_t(c)] += sign * in[4 * i + c];
    };
    for (int i = -left; i < size - left - 1; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i) {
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
        const int d = int(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
        if (d % 2 == 1) {
            boxPass(a, b, count, d, d / 2);
            boxPass(b, a, count, d, d / 2);
            boxPass(a, b, count, d, d / 2);
        } else {
            boxPass(a, b, count, d, d / 2);
            boxPass(b, a, count, d, d / 2 - 1);
            boxPass(a, b, count, d + 1, d / 2);
        }
        std::copy(b, b + 4 * count, a);
        return;
    }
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
            const int at = i + k;
            if (at < 0 || at >= count)
                continue;
            for (int c = 0; c < 4; ++c)
                sum[size_t(c)] += kernel[size_t(k + radius)] * a[4 * at + c];
        }
        for (int c = 0; c < 4; ++c)
            b[4 * i + c] = uchar(std::min(255.0, std::lround(sum[size_t(c)] / total) + 0.0));
    }
    std::copy(b, b + 4 * count, a);
}

void blur(QImage* image, double sigmaX, double sigmaY)
{
    const int width = image->width();
    const int height = image->height();
    std::vector<uchar> line(size_t(4 * std::max(width, height)));
    std::vector<uchar> scratch(line.size());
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
            const double r = a > 0 ? qRed(p) / 255.0 / a : 0;
            const double g = a > 0 ? qGreen(p) / 255.0 / a : 0;
            const double b = a > 0 ? qBlue(p) / 255.0 / a : 0;
            std::array<double, 4> out{};
            for (size_t row = 0; row < 4; ++row)
                out[row] = std::clamp(m[int(5 * row)] * r + m[int(5 * row + 1)] * g +
                                          m[int(5 * row + 2)] * b + m[int(5 * row + 3)] * a +
                                          m[int(5 * row + 4)],
                                      0.0, 1.0);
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
            const QRgb i1 = in[x];
            const QRgb i2 = out[x];
            const auto mix = [&](int a, int b) {
                const double v1 = a / 255.0;
                const double v2 = b / 255.0;
                return std::clamp(k[0] * v1 * v2 + k[1] * v1 + k[2] * v2 + k[3], 0.0, 1.0);
            };
            const double alpha = mix(qAlpha(i1), qAlpha(i2));
            const auto channel = [&](int a, int b) {
                return int(std::lround(std::min(alpha, mix(a, b)) * 255));
            };
            out[x] = qRgba(channel(qRed(i1), qRed(i2)), channel(qGreen(i1), qGreen(i2)),
                           channel(qBlue(i1), qBlue(i2)), int(std::lround(alpha * 255)));
        }
    }
}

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
    parameters.baseFrequencyX = values[0];
    parameters.baseFrequencyY = values[1];
    parameters.octaves = int(values[2]);
    parameters.fractalNoise = values[4] != 0;
    parameters.stitchTiles = values[5] != 0;
    parameters.tile = primitive.filterRegion();
    QTransform toNoise = world.inverted();
    if (values.size() >= 10 && values[8] > 0 && values[9] > 0) {
        const QTransform toBox(1 / values[8], 0, 0, 1 / values[9], -values[6] / values[8],
                               -values[7] / values[9]);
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
    if (values[3] > 0 && values[4] > 0) {
        const QPointF step = deviceDeviation(world, values[3], values[4]);
        lighting.step = QPointF(std::clamp(step.x(), 1e-3, 1e6), std::clamp(step.y(), 1e-3, 1e6));
    }
    lighting.color = inSpace(primitive.brush().color(), primitive.filtersInLinearRgb());
    const double scale = std::sqrt(std::abs(world.determinant()));
    const auto place = [&](int at) {
        const QPointF p =
            world.map(QPointF(values[at], values[at + 1])) - QPointF(bounds.topLeft());
        return std::array<double, 3>{p.x(), p.y(), values[at + 2] * scale};
    };
    Light& light = lighting.light;
    switch (int(values[5])) {
    case 1: {
        light.kind = Light::Kind::Distant;
        const double azimuth = values[6] * M_PI / 180;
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
        light.pointsAt = place(9);
        light.spotExponent = values[12];
        light.limitingConeAngle = values[13];
        break;
    default:
        break;
    }
    return lighting;
}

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
    FilterRun(const QImage& source, const std::function<bool(qint64)>& reserve,
              const std::function<void(qint64)>& release)
        : m_source(source), m_reserve(reserve), m_release(release),
          m_pixels(qint64(source.width()) * source.height())
    {}
    ~FilterRun() { m_release(m_buffers * m_pixels); }
    FilterRun(const FilterRun&) = delete;
    FilterRun& operator=(const FilterRun&) = delete;

    bool run(const QVector<DocumentNode>& primitives, const QTransform& world, const QRect& bounds,
             QImage* out)
    {
        // The last primitive that reads each result.
        std::vector<int> lastUse(size_t(primitives.size()), -1);
        for (int i = 0; i < primitives.size(); ++i) {
            const auto filterInputsList = primitives[i].filterInputs();
            for (int in : filterInputsList) {
                if (in >= 0)
                    lastUse[size_t(in)] = i;
            }
        }
        m_results.resize(size_t(primitives.size()));
        // Room for the copy of a second input, beside each result.
        if (!reserveBuffer())
            return false;
        for (int i = 0; i < primitives.size(); ++i) {
            const DocumentNode& primitive = primitives[i];
            QImage result;
            if (!reserveBuffer())
                return false;
            if (!apply(primitive, world, bounds, &result))
                return false;
            m_results[size_t(i)] = {result, primitive.filtersInLinearRgb()};
            const auto filterInputsList = primitive.filterInputs();
            for (int in : filterInputsList) {
                if (in >= 0 && lastUse[size_t(in)] == i)
                    drop(in);
            }
        }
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
                for (int y = 0; y < alpha.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(alpha.scanLine(y));
                    for (int x = 0; x < alpha.width(); ++x)
                        line[x] = qRgba(0, 0, 0, qAlpha(line[x]));
                }
                // Black is the same in both spaces.
                m_alpha = {alpha, linear};
            }
            result = &m_alpha;
        } else {
            return newBuffer(m_source.size());
        }
        if (result->image.isNull())
            return newBuffer(m_source.size());
        if (result->linear != linear) {
            // The buffer is kept in the space its readers use last.
            convert(&result->image, linear);
            result->linear = linear;
        }
        return result->image.copy();
    }

    bool apply(const DocumentNode& primitive, const QTransform& world, const QRect& bounds,
               QImage* result)
    {
        const bool linear = primitive.filtersInLinearRgb();
        const QVector<int> inputs = primitive.filterInputs();
        const QVector<double> values = primitive.filterValues();
        std::optional<QImage> first;
        if (!inputs.isEmpty() && primitive.filterPrimitive() != Primitive::Merge) {
            first = input(inputs[0], linear);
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
            const QPointF offset = world.map(QPointF(values[0], values[1])) - world.map(QPointF());
            *result = newBuffer(first->size());
            QPainter painter(result);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(qRound(offset.x()), qRound(offset.y())), *first);
            break;
        }
        case Primitive::Flood: {
            *result = newBuffer(m_source.size());
            result->fill(inSpace(primitive.brush().color(), linear));
            break;
        }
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
            std::optional<QImage> second = input(inputs[1], linear);
            if (!second)
                return false;
            *result = std::move(*second);
            if (primitive.filterPrimitive() == Primitive::Composite &&
                primitive.compositeOperator() == Operator::Arithmetic) {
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
            for (int in : inputs) {
                const std::optional<QImage> layer = input(in, linear);
                if (!layer)
                    return false;
                painter.drawImage(QPoint(0, 0), *layer);
            }
            break;
        }
        }
        clipTo(result, deviceRect(primitive.filterRegion(), world, bounds));
        return true;
    }

    const QImage& m_source;
    const std::function<bool(qint64)>& m_reserve;
    const std::function<void(qint64)>& m_release;
    const qint64 m_pixels;
    qint64 m_buffers = 0;
    std::vector<Result> m_results;
    Result m_graphic;
    Result m_alpha;
};

} // namespace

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
            reach += 3 * std::max(sigma.x(), sigma.y()) + 2;
        } else if (primitive.filterPrimitive() == Primitive::Offset) {
            const QPointF offset = world.map(QPointF(values[0], values[1])) - world.map(QPointF());
            reach += std::max(std::abs(offset.x()), std::abs(offset.y())) + 1;
        } else if (primitive.filterPrimitive() == Primitive::DiffuseLighting ||
                   primitive.filterPrimitive() == Primitive::SpecularLighting) {
            // The normal reads the neighbours one kernel unit away.
            const QPointF step = deviceDeviation(world, values[3], values[4]);
            reach += std::max({1.0, step.x(), step.y()}) + 1;
        }
    }
    const int margin = int(std::min(reach, 1e6));
    const QRect region = deviceRect(filter.filterRegion(), world, QRect());
    return region & visible.adjusted(-margin, -margin, margin, margin);
}

bool COMSvgRead::Internal::runFilter(const DocumentNode& filter, const QTransform& world,
                                     const QRect& bounds, QImage* layer,
                                     const std::function<bool(qint64)>& reserve,
                                     const std::function<void(qint64)>& release)
{
    const QVector<DocumentNode> primitives = filter.children();
    if (primitives.isEmpty())
        return false;
    QImage result;
    {
        FilterRun run(*layer, reserve, release);
        if (!run.run(primitives, world, bounds, &result))
            return false;
    }
    *layer = result;
    return true;
}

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

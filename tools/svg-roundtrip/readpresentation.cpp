// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The presentation kinds of `svg-roundtrip read`: color, paint, opacity,
// dasharray, style and presentation.
#include "readkinds.h"

#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QXmlStreamAttributes>

using namespace COMSvgRead;

namespace {

// The 16-bit components over 65535 in double, as Qt 5's getRgbF gives them
// (Qt 6's is float): the same text on both.
QByteArray rgba(const QColor& color)
{
    // The components are not premultiplied by alpha. An 8-bit 128 is held as 128 * 257 = 32896 in
    // 16 bits, which gives about 0.50196, the same as 128 / 255.
    const QRgba64 c = color.rgba64();
    return '[' + jsonNumber(c.red() / 65535.0) + ',' + jsonNumber(c.green() / 65535.0) + ',' +
           jsonNumber(c.blue() / 65535.0) + ',' + jsonNumber(c.alpha() / 65535.0) + ']';
}

// The words are fixed and need no JSON escaping, so paintFields puts them between quotes as they
// are.
const char* kindName(Paint::Kind kind)
{
    // There is no default case, so a compiler that checks enum switches can report a kind added to
    // Paint::Kind but not named here.
    switch (kind) {
    case Paint::Kind::None:
        return "none";
    case Paint::Kind::Color:
        return "color";
    case Paint::Kind::CurrentColor:
        return "current-color";
    case Paint::Kind::Url:
        return "url";
    case Paint::Kind::ContextFill:
        return "context-fill";
    case Paint::Kind::ContextStroke:
        return "context-stroke";
    }
    // Reached only by a value that is none of the kinds above; the function still has to return a
    // word.
    return "none";
}

// "kind", "rgba", "url" and "fallback" of a paint, without braces.
QByteArray paintFields(Paint::Kind kind, const QColor& color, const QString* url,
                       const QByteArray& fallback)
{
    // Only these two kinds print a colour. For the others "rgba" is null, whatever the color field
    // holds, so a leftover value cannot be taken for a reading.
    const bool colored = kind == Paint::Kind::Color || kind == Paint::Kind::CurrentColor;
    // The first literal is wrapped in a QByteArray because two plain character pointers cannot be
    // added. A null url pointer prints null, while an empty string behind a valid pointer still
    // prints as a string.
    return QByteArray("\"kind\":\"") + kindName(kind) +
           "\",\"rgba\":" + (colored ? rgba(color) : QByteArray("null")) +
           ",\"url\":" + (url ? jsonString(*url) : QByteArray("null")) +
           ",\"fallback\":" + fallback;
}

// Builds the whole object with its braces. A fallback is nested one level deep at most: it is
// printed through paintFields with no url and a null fallback of its own, so there is no
// recursion.
QByteArray paintObject(const Paint& paint)
{
    // This is the JSON word null, not an empty value; it stays for every paint that is not a url
    // or that has no fallback.
    QByteArray fallback = "null";
    if (paint.kind == Paint::Kind::Url && paint.hasFallback)
        fallback =
            '{' + paintFields(paint.fallbackKind, paint.fallbackColor, nullptr, "null") + '}';
    // The url is passed on only for the Url kind, by address, so paint must outlive the call,
    // which it does as the caller's reference.
    return '{' +
           paintFields(paint.kind, paint.color,
                       paint.kind == Paint::Kind::Url ? &paint.url : nullptr, fallback) +
           '}';
}

// Returned without braces, because dashArray places these fields after the status in one object,
// while presentation wraps them in an object of their own.
QByteArray dashFields(const DashArray& dashes)
{
    QByteArray json = "\"none\":" + jsonBool(dashes.none) + ",\"lengths\":[";
    for (int i = 0; i < dashes.lengths.size(); ++i)
        json += (i > 0 ? "," : "") + jsonNumber(dashes.lengths[i]);
    return json + ']';
}

LengthContext lengthContext(const ReadOptions& options)
{
    // Only the font size and the reference come from the options; anything else in the context
    // keeps its default.
    LengthContext context;
    context.fontSize = options.fontSize;
    context.reference = options.reference;
    return context;
}

// A fragment without braces; each reader opens the object before it and adds its own fields after
// a comma.
QByteArray status(const ReadStatus& read)
{
    return jsonStatus(read.ok, read.errorOffset);
}

// An invalid value is no reading: its fields are null (not what the property
// then takes, such as the parent's colour).
QByteArray color(const QString& text, const ReadOptions& options)
{
    ReadStatus read;
    // The local variable hides the function of the same name from here on. Both the optional and
    // read.ok are tested below, since a value may be returned although the text was invalid.
    const std::optional<QColor> color = readColor(text, options.currentColor, &read);
    return '{' + status(read) +
           ",\"rgba\":" + (color && read.ok ? rgba(*color) : QByteArray("null")) + '}';
}

QByteArray paint(const QString& text, const ReadOptions& options)
{
    ReadStatus read;
    const std::optional<Paint> paint = readPaint(text, options.currentColor, &read);
    if (!paint || !read.ok)
        return '{' + status(read) + ",\"kind\":null,\"rgba\":null,\"url\":null,\"fallback\":null}";
    // paintObject returns its text with braces. mid(1) drops the opening one, so that its fields
    // continue the object opened here by the status, and its closing brace ends that object.
    return '{' + status(read) + ',' + paintObject(*paint).mid(1);
}

// The options are not used, but the parameter stays so that the function fits the table in
// presentationReadKinds.
QByteArray opacity(const QString& text, const ReadOptions&)
{
    ReadStatus read;
    const std::optional<double> value = readOpacity(text, &read);
    return '{' + status(read) +
           ",\"value\":" + (value && read.ok ? jsonNumber(*value) : QByteArray("null")) + '}';
}

QByteArray dashArray(const QString& text, const ReadOptions& options)
{
    ReadStatus read;
    const std::optional<DashArray> dashes = readDashArray(text, lengthContext(options), &read);
    // Both fields turn null together, which keeps an unreadable list apart from a valid "none" or
    // an empty list of lengths.
    if (!dashes || !read.ok)
        return '{' + status(read) + ",\"none\":null,\"lengths\":null}";
    return '{' + status(read) + ',' + dashFields(*dashes) + '}';
}

// The style attribute's declarations; a text that does not parse is passed
// over declaration by declaration, as CSS does, so every text reads.
QByteArray style(const QString& text, const ReadOptions&)
{
    QByteArray json = '{' + jsonStatus(true, -1) + ",\"declarations\":[";
    const QVector<StyleDeclaration> declarations = readStyleDeclarations(text);
    for (int i = 0; i < declarations.size(); ++i) {
        const StyleDeclaration& d = declarations[i];
        // Each declaration is an array of three, in the order they were read: name fill, value red
        // with the important flag set becomes ["fill","red",true].
        json += (i > 0 ? ",[" : "[") + jsonString(d.name) + ',' + jsonString(d.value) + ',' +
                jsonBool(d.important) + ']';
    }
    return json + "]}";
}

const char* capName(Qt::PenCapStyle cap)
{
    switch (cap) {
    case Qt::RoundCap:
        return "round";
    case Qt::SquareCap:
        return "square";
    // Qt::FlatCap comes here; "butt" is SVG's word for it and its initial value.
    default:
        return "butt";
    }
}

const char* joinName(Qt::PenJoinStyle join)
{
    switch (join) {
    case Qt::RoundJoin:
        return "round";
    case Qt::BevelJoin:
        return "bevel";
    // Qt has two miter joins, MiterJoin and SvgMiterJoin; both come here and print the same word.
    default:
        return "miter";
    }
}

const char* fontStyleName(QFont::Style style)
{
    switch (style) {
    case QFont::StyleItalic:
        return "italic";
    case QFont::StyleOblique:
        return "oblique";
    default:
        return "normal";
    }
}

// The computed presentation's properties in order, for the null fields of a
// TEXT that does not read.
const char* const PresentationKeys[] = {"fill",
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
                                        "transform"};

// TEXT is a JSON object of the element's attributes; its parent has the
// initial values with the options' font size and colour. A TEXT that is no
// such object is an error at the JSON parser's offset (0 for valid JSON of
// another form), and every property is null.
QByteArray presentation(const QString& text, const ReadOptions& options)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    QXmlStreamAttributes attributes;
    // False for a parse error as well as for an array. The object taken from such a document is
    // empty, so the loop below then has nothing to visit.
    bool strings = document.isObject();
    const QJsonObject object = document.object();
    for (auto i = object.begin(); strings && i != object.end(); ++i)
        strings = i.value().isString();
    // {"stroke-width": 2} is valid JSON, but its value is a number and not a string, so it fails
    // here with offset 0. An empty object passes and yields the style of an element without
    // attributes.
    if (!strings) {
        QByteArray json =
            '{' + jsonStatus(false, error.error == QJsonParseError::NoError ? 0 : error.offset);
        // The keys have to match those written at the end of this function, in the same order, or
        // the two forms of the result would differ in their fields.
        for (const char* key : PresentationKeys)
            json += QByteArray(",\"") + key + "\":null";
        return json + '}';
    }
    // QJsonObject iterates in the order of its sorted keys, so the attributes are appended in that
    // order and not in the order of the text.
    for (auto i = object.begin(); i != object.end(); ++i)
        attributes.append(i.key(), i.value().toString());
    QByteArray json = '{' + jsonStatus(true, -1) + ',';
    // Only these two fields are set; the rest of the parent stays as ComputedStyle initialises it,
    // and inherited properties start from there.
    ComputedStyle parent;
    parent.fontSize = options.fontSize;
    parent.color = options.currentColor;
    const ComputedStyle s = computeStyle(attributes, parent, options.reference);

    QByteArray families = "[";
    for (int i = 0; i < s.fontFamilies.size(); ++i)
        families += (i > 0 ? "," : "") + jsonString(s.fontFamilies[i]);
    families += ']';
    const QTransform& t = s.transform;
    // These keys repeat PresentationKeys in order; change both together. The transform is listed
    // as SVG's matrix(a b c d e f), so a translation by 10 and 20 prints 1, 0, 0, 1, 10, 20.
    json += "\"fill\":" + paintObject(s.fill) + ",\"fill-opacity\":" + jsonNumber(s.fillOpacity) +
            ",\"fill-rule\":" + (s.fillRule == Qt::OddEvenFill ? "\"evenodd\"" : "\"nonzero\"") +
            ",\"stroke\":" + paintObject(s.stroke) +
            ",\"stroke-width\":" + jsonNumber(s.strokeWidth) + ",\"stroke-linecap\":\"" +
            capName(s.lineCap) + "\",\"stroke-linejoin\":\"" + joinName(s.lineJoin) +
            "\",\"stroke-miterlimit\":" + jsonNumber(s.miterLimit) + ",\"stroke-dasharray\":{" +
            dashFields(s.dashArray) + "},\"stroke-dashoffset\":" + jsonNumber(s.dashOffset) +
            ",\"stroke-opacity\":" + jsonNumber(s.strokeOpacity) +
            ",\"opacity\":" + jsonNumber(s.opacity) + ",\"font-family\":" + families +
            ",\"font-size\":" + jsonNumber(s.fontSize) +
            ",\"font-weight\":" + QByteArray::number(s.fontWeight) + ",\"font-style\":\"" +
            fontStyleName(s.fontStyle) + "\",\"transform\":[" + jsonNumber(t.m11()) + ',' +
            jsonNumber(t.m12()) + ',' + jsonNumber(t.m21()) + ',' + jsonNumber(t.m22()) + ',' +
            jsonNumber(t.dx()) + ',' + jsonNumber(t.dy()) + "]}";
    return json;
}

} // namespace

// Pairs the word for each kind with its reader. All readers take the text and the options and
// return one complete JSON object, also when the text is invalid.
std::vector<ReadKind> presentationReadKinds()
{
    return {{"color", color},         {"paint", paint}, {"opacity", opacity},
            {"dasharray", dashArray}, {"style", style}, {"presentation", presentation}};
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "document.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/xmlbounds_p.h>

#include <QHash>
#include <QImage>
#include <QMap>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using SvgRoundtrip::ElementKind;

// One point is 1.25 user units, as the library counts font sizes.
constexpr double UserUnitsPerPoint = 1.25;
// Larger canvases are refused rather than allocated.
constexpr double MaximumCanvasSide = 8192;
// Qt's DOM and SVG renderer parse, copy and save nested elements recursively,
// so a document nested some thousands deep overflows the stack; drawings
// nest a few dozen at most.
constexpr int MaximumNesting = 1000;

// Keeps the deprecated constructor call in one place, so the warning is silenced here and nowhere
// else.
QXmlAttributes EmptyXmlAttributes()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return QXmlAttributes();
    QT_WARNING_POP
}

// The attributes that Walk looks up on each element. The order does not matter, because
// Presentation::read stores each property in its own field. A name added here also needs a branch
// there, or its value is dropped.
const QStringList& PresentationAttributeNames()
{
    static const QStringList names =
        SvgRoundtrip::StrokeAttributeNames() + SvgRoundtrip::FillAttributeNames() +
        QStringList{"fill-rule", "font-family", "font-size", "font-weight", "font-style"};
    return names;
}

// SVG's "none" dash list is a solid line, its values may be separated by
// blanks as well as commas, and an odd list is repeated to make it even; the
// library takes none of these rules, so the text is put in its comma-separated
// form before it reads it.
QString DashArrayForLibrary(const QString& dashArray)
{
    // Commas become blanks and runs of blanks collapse before the split, so "5, 3 2" gives the
    // three values 5, 3 and 2.
    QStringList values = QString(dashArray).replace(',', ' ').simplified().split(' ');
    // Splitting an empty text still gives one empty value, so blank input is recognised by that
    // single entry. Both cases return an empty string, which read() takes as a solid line.
    if (dashArray.trimmed() == "none" || values == QStringList{QString()})
        return QString();
    // Three values 5,3,2 become 5,3,2,5,3,2, so that dashes and gaps alternate over the whole
    // pattern.
    if (values.size() % 2 != 0)
        values += values;
    return values.join(',');
}

// Wraps a few name and value pairs in the form the library's readers take. Only the qualified name
// is filled in, so the entries can be looked up by that name but not by namespace.
QXmlAttributes Attributes(std::initializer_list<std::pair<QString, QString>> entries)
{
    QXmlAttributes attributes = EmptyXmlAttributes();
    for (const auto& entry : entries)
        attributes.append(entry.first, QString(), QString(), entry.second);
    return attributes;
}

// The presentation in force at an element. Each attribute is read once, where
// it is set: a child takes over its parent's readings, never the text, so a
// long dash list on a group is not read again for each of its children.
// Every property is read on its own, onto a default pen, brush or font, and
// put together as GetPen, GetBrush and GetFont would put them together from
// all the texts in force; only a colour and its opacity are read apart and
// joined at each element.
struct Presentation
{
    // The stroke colour as read, before any opacity; pen() joins the two. Keeping them apart lets
    // a child change one and inherit the other.
    QColor stroke;
    bool strokeNone = false;
    // False while the opacity text is empty; the colour then keeps its own alpha.
    bool hasStrokeAlpha = false;
    qreal strokeAlpha = 1;
    // Tells whether dashPattern is in use. A child with "none" clears it and so cancels the dashes
    // of its ancestors.
    bool dashed = false;
    QVector<qreal> dashPattern;
    qreal dashOffset = 0;
    qreal strokeWidth = 1;
    Qt::PenCapStyle cap = Qt::SquareCap;
    Qt::PenJoinStyle join = Qt::BevelJoin;
    qreal miterLimit = 2;

    // False for an empty "fill" text, which makes brush() paint nothing.
    bool filled = false;
    QColor fill;
    bool fillNone = false;
    bool hasFillAlpha = false;
    qreal fillAlpha = 1;
    Qt::FillRule fillRule = Qt::WindingFill;

    QFont font;

    void read(const QString& name, const QString& text);
    QPen pen() const;
    QBrush brush() const;
};

// Overwrites the fields of one property and leaves the rest as inherited. The general "stroke"
// prefix test must stay after the branches for "stroke", "stroke-opacity" and "stroke-dasharray",
// or it would catch them first and none of its inner branches would store their values.
void Presentation::read(const QString& name, const QString& text)
{
    if (name == "stroke") {
        stroke = COMSvgQt::GetColor(text);
        strokeNone = text == "none";
    } else if (name == "stroke-opacity") {
        hasStrokeAlpha = !text.isEmpty();
        QPen pen;
        // The opacity needs a colour to act on. Black is opaque, so the alpha that comes back is
        // the opacity alone, whatever the real stroke colour is.
        COMSvgQt::GetPen(&pen, Attributes({{"stroke", "black"}, {name, text}}));
        strokeAlpha = pen.color().alphaF();
    } else if (name == "stroke-dasharray") {
        const QString dashes = DashArrayForLibrary(text);
        QPen pen;
        dashed = !dashes.isEmpty();
        if (dashed)
            COMSvgQt::GetDashArray(&pen, dashes);
        dashPattern = pen.dashPattern();
    } else if (name.startsWith("stroke")) {
        QPen pen;
        COMSvgQt::GetPen(&pen, Attributes({{name, text}}));
        // The pen was a default one before this single attribute was read, so just the named
        // property is copied; copying more would reset inherited values to Qt's defaults.
        if (name == "stroke-dashoffset")
            dashOffset = pen.dashOffset();
        else if (name == "stroke-width")
            strokeWidth = pen.widthF();
        else if (name == "stroke-linecap")
            cap = pen.capStyle();
        else if (name == "stroke-linejoin")
            join = pen.joinStyle();
        else if (name == "stroke-miterlimit")
            miterLimit = pen.miterLimit();
    } else if (name == "fill") {
        filled = !text.isEmpty();
        fill = COMSvgQt::GetColor(text);
        fillNone = text == "none";
    } else if (name == "fill-opacity") {
        hasFillAlpha = !text.isEmpty();
        // An opaque brush serves as the base here too, so its resulting alpha is the opacity by
        // itself.
        QBrush brush(Qt::black);
        COMSvgQt::GetBrush(&brush, Attributes({{name, text}}));
        fillAlpha = brush.color().alphaF();
    } else if (name == "fill-rule") {
        fillRule = text == "evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
    } else {
        // The remaining names are taken as font properties. They are read onto a fresh font and
        // copied one at a time, so "font-weight" on a child leaves the inherited family and size
        // alone. A size is taken only if it is positive in points; a font sized in pixels reports
        // -1 there.
        QFont read;
        COMSvgQt::GetFont(&read, Attributes({{name, text}}));
        if (name == "font-family")
            font.setFamily(read.family());
        else if (name == "font-size" && read.pointSizeF() > 0)
            font.setPointSizeF(read.pointSizeF());
        else if (name == "font-weight")
            font.setWeight(read.weight());
        else if (name == "font-style")
            font.setStyle(read.style());
    }
}

// Builds the pen afresh from the separate readings. Even when nothing is to be stroked, the result
// keeps its width, cap and join and only its colour is transparent.
QPen Presentation::pen() const
{
    QColor color = stroke;
    if (hasStrokeAlpha)
        color.setAlphaF(strokeAlpha);
    // The library reads "none" as transparent and then applies "stroke-opacity"
    // to it; in SVG "none" paints nothing whatever the opacity.
    if (strokeNone || !color.isValid())
        color = Qt::transparent;
    QPen pen(color);
    // Setting a pattern turns the pen into a custom dash line, so a solid stroke must not pass
    // through here.
    if (dashed)
        pen.setDashPattern(dashPattern);
    pen.setDashOffset(dashOffset);
    pen.setWidthF(strokeWidth);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    pen.setMiterLimit(miterLimit);
    return pen;
}

// Returns a brush without a style whenever the fill would be invisible, including at zero opacity,
// so a caller can test for "no fill" by the style alone.
QBrush Presentation::brush() const
{
    if (!filled || fillNone || !fill.isValid())
        return QBrush();
    QColor color = fill;
    if (hasFillAlpha)
        color.setAlphaF(fillAlpha);
    return color.alpha() == 0 ? QBrush() : QBrush(color);
}

// SVG's initial values of the presentation attributes the library reads.
// Without them an absent "stroke" would read as an invalid colour and the
// caps and joins would be Qt's, not SVG's.
const Presentation& InitialPresentation()
{
    static const Presentation initial = [] {
        Presentation presentation;
        // "stroke-dasharray" and the font properties have no entry: they start from the member
        // defaults, a solid line and Qt's default font. The map iterates in key order, which is
        // harmless because the readings do not depend on each other.
        const QMap<QString, QString> texts{
            {"fill", "black"},          {"fill-opacity", "1"},        {"fill-rule", "nonzero"},
            {"stroke", "none"},         {"stroke-opacity", "1"},      {"stroke-width", "1"},
            {"stroke-linecap", "butt"}, {"stroke-linejoin", "miter"}, {"stroke-miterlimit", "4"},
            {"stroke-dashoffset", "0"},
        };
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            presentation.read(it.key(), it.value());
        return presentation;
    }();
    return initial;
}

// The elements that Walk accepts below the root. "svg" is absent because Walk treats the document
// element as a group without looking it up, so a nested "svg" counts as unsupported.
const QHash<QString, ElementKind>& ElementKinds()
{
    static const QHash<QString, ElementKind> kinds{
        {"g", ElementKind::Group},           {"path", ElementKind::Path},
        {"rect", ElementKind::Rect},         {"circle", ElementKind::Circle},
        {"ellipse", ElementKind::Ellipse},   {"line", ElementKind::Line},
        {"polyline", ElementKind::Polyline}, {"polygon", ElementKind::Polygon},
        {"text", ElementKind::Text},
    };
    return kinds;
}

// Walk drops these with their whole subtree, so shapes inside "defs" are neither drawn nor
// reported.
bool DrawsNothing(const QString& tagName)
{
    return tagName == "title" || tagName == "desc" || tagName == "defs" || tagName == "metadata";
}

double Length(const QXmlAttributes& attributes, const QString& name)
{
    return COMSvgQt::GetWidth(attributes.value(name));
}

// "width" or "height" of the document element; percentages are relative to a
// viewport that a standalone document does not have.
double DocumentLength(const QDomElement& root, const QString& name, double fallback)
{
    // A missing attribute reads as empty text and takes the fallback, separately for width and
    // height.
    const QString text = root.attribute(name).trimmed();
    if (text.isEmpty() || text.endsWith('%'))
        return fallback;
    return COMSvgQt::GetWidth(text);
}

// Returns an invalid rectangle when there is no usable view box; CanvasOf tests for that with
// isValid().
QRectF ViewBox(const QDomElement& root)
{
    const QString text = root.attribute("viewBox");
    if (text.isEmpty())
        return QRectF();
    // The library reads the four numbers as left top right bottom; SVG writes
    // them as min-x min-y width height.
    const QSizeF span = COMSvgQt::GetSize(text);
    const QStringList numbers = text.simplified().split(' ');
    if (!span.isValid() || numbers.size() != 4) {
        SvgRoundtrip::Warn(
            QString("ignoring the viewBox \"%1\": it is not four numbers").arg(text));
        return QRectF();
    }
    const double left = COMSvgQt::GetWidth(numbers[0]);
    const double top = COMSvgQt::GetWidth(numbers[1]);
    // The library's span is right minus left, so adding left back gives the number as written. For
    // "10 20 110 70" the span is 100 x 50, and the box starts at (10, 20) and measures 110 x 70.
    const QRectF box(left, top, span.width() + left, span.height() + top);
    if (box.width() <= 0 || box.height() <= 0) {
        SvgRoundtrip::Warn(QString("ignoring the viewBox \"%1\": it is empty").arg(text));
        return QRectF();
    }
    return box;
}

// Joins the points with straight lines. No points give an empty path, and a closed one gets its
// last edge from closeSubpath, so that corner is joined rather than capped.
QPainterPath Polyline(const QString& points, bool closed)
{
    const QList<QPointF> vertices = COMSvgQt::GetPoints(points);
    QPainterPath path;
    if (vertices.isEmpty())
        return path;
    path.moveTo(vertices.first());
    for (int i = 1; i < vertices.size(); ++i)
        path.lineTo(vertices[i]);
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath RectOutline(const QXmlAttributes& own)
{
    const QRectF rect(Length(own, "x"), Length(own, "y"), Length(own, "width"),
                      Length(own, "height"));
    QPainterPath path;
    // A rectangle without area gives an empty path, so not even its stroke is drawn.
    if (rect.width() <= 0 || rect.height() <= 0)
        return path;
    const bool hasRx = !own.value("rx").isEmpty();
    const bool hasRy = !own.value("ry").isEmpty();
    // A radius that is not given takes the value of the other one, so rx="4" alone rounds the
    // corners by 4 both ways.
    double rx = Length(own, hasRx ? "rx" : "ry");
    double ry = Length(own, hasRy ? "ry" : "rx");
    // A radius stops at half its side: with a width of 20, an rx of 15 becomes 10.
    rx = std::min(rx, rect.width() / 2);
    ry = std::min(ry, rect.height() / 2);
    if (rx > 0 && ry > 0)
        path.addRoundedRect(rect, rx, ry);
    else
        path.addRect(rect);
    return path;
}

QPainterPath EllipseOutline(double centerX, double centerY, double radiusX, double radiusY)
{
    QPainterPath path;
    // Both radii must be positive, or the path stays empty.
    if (radiusX > 0 && radiusY > 0)
        path.addEllipse(COMSvgQt::GetEllipse(centerX, centerY, radiusX, radiusY));
    return path;
}

QPainterPath TextOutline(const QDomElement& element, const QXmlAttributes& own, const QFont& font)
{
    // Collects the text of nested elements as well, because Walk does not descend into a text
    // element, and collapses each run of white space to one blank.
    const QString text = element.text().simplified();
    QPainterPath path;
    if (text.isEmpty())
        return path;
    // A font of 12 points is 15 user units high. A font sized in pixels has no point size, and its
    // pixel size is then used as it stands.
    const double size =
        font.pointSizeF() > 0 ? font.pointSizeF() * UserUnitsPerPoint : font.pixelSize();
    // Outlines taken at a large pixel size and scaled: a size in user units
    // need not be a whole number of pixels.
    constexpr int OutlineSize = 100;
    QFont large(font);
    large.setPixelSize(OutlineSize);
    QPainterPath glyphs;
    glyphs.addText(0, 0, large, text);
    // The scale applies first, so "x" and "y" are not scaled. At 15 units the outlines shrink by
    // 0.15 and then move to the position, which is the left end of the baseline.
    const QTransform place = QTransform::fromScale(size / OutlineSize, size / OutlineSize) *
                             QTransform::fromTranslate(Length(own, "x"), Length(own, "y"));
    return place.map(glyphs);
}

// The text as Qt's readers see it, for the bounds of xmlbounds_p.h: UTF-16
// with a byte-order mark decoded, an ASCII-compatible encoding byte by byte
// (the markup is ASCII, and a longer multi-byte text only errs upward).
QString TextForBounds(const QByteArray& bytes, const QString& path)
{
    const auto byte = [&bytes](int i) { return static_cast<unsigned char>(bytes[i]); };
    const bool little = bytes.size() >= 2 && byte(0) == 0xff && byte(1) == 0xfe;
    const bool big = bytes.size() >= 2 && byte(0) == 0xfe && byte(1) == 0xff;
    if (little || big) {
        QString text(int((bytes.size() - 2) / 2), Qt::Uninitialized);
        for (int i = 0; i < text.size(); ++i) {
            const int at = 2 + 2 * i;
            text[i] = QChar(
                ushort(little ? byte(at) | (byte(at + 1) << 8) : byte(at + 1) | (byte(at) << 8)));
        }
        return text;
    }
    if (bytes.left(4).contains('\0'))
        throw SvgRoundtrip::Failure{
            QString("'%1' is refused: its encoding is not read (only ASCII-compatible ones and "
                    "UTF-16 with a byte-order mark)")
                .arg(path)};
    return QString::fromLatin1(bytes);
}

// The library's bounds on what a document may cost Qt's readers, which
// count neither the text that entities and attribute defaults add in all
// nor an element's attributes.
void CheckBounds(const QByteArray& bytes, const QString& path)
{
    using namespace COMSvgQt::Internal;
    const QString text = TextForBounds(bytes, path);
    const qint64 budget = ExpansionBudget(text.size());
    if (!EntityExpansionWithinBound(text))
        throw SvgRoundtrip::Failure{QString("'%1' is refused: its entities expand to more than %2 "
                                            "characters, the most for a document of its size")
                                        .arg(path)
                                        .arg(budget)};
    if (!AttributeCountWithinBound(text))
        throw SvgRoundtrip::Failure{QString("'%1' is refused: an element has more than %2 "
                                            "attributes")
                                        .arg(path)
                                        .arg(MaxAttributesPerElement)};
    if (!XmlWithinBounds(text))
        throw SvgRoundtrip::Failure{
            QString("'%1' is refused: its entities and attribute defaults expand to more than %2 "
                    "characters, the most for a document of its size")
                .arg(path)
                .arg(budget)};
}

} // namespace

QDomDocument SvgRoundtrip::ParseDocument(const QByteArray& bytes, const QString& path)
{
    CheckBounds(bytes, path);
    // The nesting is measured by a streaming reader before the DOM is built.
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > MaximumNesting)
            throw Failure{
                QString("'%1' nests elements more than %2 deep").arg(path).arg(MaximumNesting)};
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (reader.hasError()) {
        QString error = reader.errorString();
        if (error.endsWith('.'))
            error.chop(1);
        throw Failure{QString("'%1' is not XML: %2 at line %3, column %4")
                          .arg(path, error)
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber())};
    }
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(bytes, &error, &line, &column))
        throw Failure{QString("'%1' is not XML: %2 at line %3, column %4")
                          .arg(path, error)
                          .arg(line)
                          .arg(column)};
    const QString root = document.documentElement().tagName();
    if (root != "svg")
        throw Failure{
            QString("'%1' is not an SVG document: its root element is <%2>").arg(path, root)};
    return document;
}

QDomDocument SvgRoundtrip::LoadDocument(const QString& path)
{
    return ParseDocument(ReadFile(path), path);
}

QSize SvgRoundtrip::CanvasPixels(double width, double height)
{
    // Half a pixel is the least that qRound takes up to 1, so 0.5 passes and 0.4 does not. NaN
    // fails both comparisons and is refused as well.
    const auto fits = [](double side) { return side >= 0.5 && side <= MaximumCanvasSide; };
    if (!fits(width) || !fits(height))
        throw Failure{QString("the canvas of %1 x %2 pixels is out of range (1 to %3 a side)")
                          .arg(width)
                          .arg(height)
                          .arg(MaximumCanvasSide)};
    return QSize(qRound(width), qRound(height));
}

// Sizes the image first and then fits the view box to the rounded pixel size, so that the
// transform matches the image really allocated.
SvgRoundtrip::Canvas SvgRoundtrip::CanvasOf(const QDomElement& root)
{
    const QRectF view = ViewBox(root);
    const double width = DocumentLength(root, "width", view.isValid() ? view.width() : 300);
    const double height = DocumentLength(root, "height", view.isValid() ? view.height() : 150);
    Canvas canvas;
    canvas.size = CanvasPixels(width, height);
    canvas.viewTarget = QRectF(QPointF(0, 0), QSizeF(canvas.size));
    if (view.isValid()) {
        // The smaller ratio lets the whole box fit. A 50 x 50 box on a 200 x 100 canvas has ratios
        // 4 and 2, so it is scaled by 2 to 100 x 100 and moved right by 50.
        const double scale =
            std::min(canvas.size.width() / view.width(), canvas.size.height() / view.height());
        const QSizeF fitted = view.size() * scale;
        const QPointF offset((canvas.size.width() - fitted.width()) / 2,
                             (canvas.size.height() - fitted.height()) / 2);
        // Applied from left to right: the box's corner goes to the origin, is scaled there, and
        // then moves by the margin. Another order would scale the margin too.
        canvas.viewTransform = QTransform::fromTranslate(-view.left(), -view.top()) *
                               QTransform::fromScale(scale, scale) *
                               QTransform::fromTranslate(offset.x(), offset.y());
        canvas.viewTarget = QRectF(offset, fitted);
    }
    return canvas;
}

// Goes depth first, and visits an element before its children are queued. An exception from the
// callback ends the walk, and the collected warnings are then not printed.
void SvgRoundtrip::Walk(const QDomDocument& document, const Canvas& canvas,
                        const std::function<void(const ElementVisit&)>& visit)
{
    // An element still to be visited, with the presentation and transform of its parent; its own
    // attributes are applied once it is taken off the stack.
    struct Pending
    {
        QDomElement element;
        Presentation presentation;
        QTransform world;
    };
    struct Skipped
    {
        QString tagName;
        int count;
        int firstLine;
    };
    std::vector<Skipped> skipped;
    // Maps a tag name to its place in the vector, which keeps the warnings in the order in which
    // the kinds first appear.
    QHash<QString, size_t> skippedIndex;
    // An explicit stack: a deeply nested document must not exhaust the call stack.
    std::vector<Pending> pending{
        {document.documentElement(), InitialPresentation(), canvas.viewTransform}};
    while (!pending.empty()) {
        // Moved into a local before the pop, because pushing the children later may reallocate the
        // vector.
        Pending current = std::move(pending.back());
        pending.pop_back();
        const QString tagName = current.element.tagName();
        ElementKind kind = ElementKind::Group;
        if (current.element != document.documentElement()) {
            if (DrawsNothing(tagName))
                continue;
            const auto known = ElementKinds().constFind(tagName);
            if (known == ElementKinds().constEnd()) {
                const auto seen = skippedIndex.constFind(tagName);
                if (seen != skippedIndex.constEnd()) {
                    ++skipped[seen.value()].count;
                } else {
                    skippedIndex.insert(tagName, skipped.size());
                    skipped.push_back({tagName, 1, current.element.lineNumber()});
                }
                continue;
            }
            kind = known.value();
        }

        const QXmlAttributes own = COMSvgQt::GetXmlAttributes(current.element.attributes());
        for (const QString& name : PresentationAttributeNames()) {
            const int index = own.index(name);
            // An attribute that is present but empty is still read and replaces the inherited
            // value; only an absent one inherits.
            if (index >= 0)
                current.presentation.read(name, own.value(index));
        }
        const Presentation& presentation = current.presentation;
        QTransform local;
        COMSvgQt::GetTransform(&local, own);
        // The members follow the order of ElementVisit's declaration. In the last one, the
        // element's own transform applies first and its parent's after it.
        const ElementVisit element{current.element,
                                   kind,
                                   own,
                                   presentation.pen(),
                                   presentation.brush(),
                                   presentation.font,
                                   presentation.fillRule,
                                   local * current.world};
        visit(element);

        // Shapes and text are leaves, so elements nested in them are neither visited nor warned
        // about.
        if (kind != ElementKind::Group)
            continue;
        const QDomNodeList children = current.element.childNodes();
        // Pushed last to first, so the first child is popped first and document order, which is
        // also painting order, is kept.
        for (int i = children.size() - 1; i >= 0; --i) {
            const QDomElement child = children.at(i).toElement();
            // Text and comment nodes convert to a null element and are left out.
            if (!child.isNull())
                pending.push_back({child, presentation, element.world});
        }
    }
    for (const Skipped& kind : skipped) {
        if (kind.count == 1)
            Warn(QString("skipping unsupported element <%1> at line %2")
                     .arg(kind.tagName)
                     .arg(kind.firstLine));
        else
            Warn(QString("skipping %1 unsupported elements <%2>, the first at line %3")
                     .arg(kind.count)
                     .arg(kind.tagName)
                     .arg(kind.firstLine));
    }
}

// Asks the library's writer which names it uses, so a name it gains reaches Walk by itself.
// Presentation::read still needs a branch before its value has any effect.
const QStringList& SvgRoundtrip::StrokeAttributeNames()
{
    static const QStringList names = COMSvgQt::GetPen(QPen()).keys();
    return names;
}

const QStringList& SvgRoundtrip::FillAttributeNames()
{
    static const QStringList names = COMSvgQt::GetBrush(QBrush(Qt::black)).keys();
    return names;
}

// Gives the geometry only: the caller applies the pen, the brush and the world transform.
QPainterPath SvgRoundtrip::OutlineOf(const ElementVisit& visit)
{
    const QXmlAttributes& own = visit.own;
    QPainterPath path;
    switch (visit.kind) {
    case ElementKind::Group:
        return path;
    case ElementKind::Path:
        path = COMSvgQt::GetPath(own.value("d"));
        break;
    case ElementKind::Rect:
        path = RectOutline(own);
        break;
    case ElementKind::Circle:
        path = EllipseOutline(Length(own, "cx"), Length(own, "cy"), Length(own, "r"),
                              Length(own, "r"));
        break;
    case ElementKind::Ellipse:
        path = EllipseOutline(Length(own, "cx"), Length(own, "cy"), Length(own, "rx"),
                              Length(own, "ry"));
        break;
    case ElementKind::Line:
        path.moveTo(Length(own, "x1"), Length(own, "y1"));
        path.lineTo(Length(own, "x2"), Length(own, "y2"));
        // A single segment encloses no area, so it needs no fill rule.
        return path;
    case ElementKind::Polyline:
        path = Polyline(own.value("points"), false);
        break;
    case ElementKind::Polygon:
        path = Polyline(own.value("points"), true);
        break;
    case ElementKind::Text:
        // Glyph outlines keep their own fill rule.
        return TextOutline(visit.element, own, visit.font);
    }
    // Set last, because each assignment to path above replaces the fill rule along with the
    // geometry.
    path.setFillRule(visit.fillRule);
    return path;
}

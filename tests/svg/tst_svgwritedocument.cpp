// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "../../basic_tools_shared/svg/document/svgdocument_p.h"
#include "document/documentfixtures.h"

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgpainter.h>
#include <basic_tools_shared/svg/write/svgwritedocument.h>

#include <QCryptographicHash>
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

using namespace COMSvgRead;
using namespace COMSvgWrite;
using Kind = DocumentNode::Kind;

// Checks a writer that turns a loaded SVG document back into bytes, by loading what was written
// and comparing it with the source. The helpers at the top print a tree as indented lines that
// leave out what the writer may change, render it with the library or with QSvgRenderer, and
// measure how many pixels differ. checkRoundTrip() joins these steps for the round-trip tests,
// while other tests compare exact bytes, count shared definitions or expect a refusal with a
// status. The printing helpers share the global matrixDigits, which flattenPattern() lowers and
// restores around a pattern's content. Failing checks return from the function they stand in, so a
// caller of checkRoundTrip() has to ask QtTest whether it failed before going on.
Q_DECLARE_METATYPE(COMSvgWrite::DocumentWriteResult::Status)
Q_DECLARE_METATYPE(COMSvgWrite::DocumentWriteOptions::Profile)

namespace {

// Sources and written copies go through the same fixed language list, so a choice by language
// cannot fall out differently between the two. No resource folder is set here; the tests that read
// files from disk build their own options for the original and come back to this function for the
// written bytes.
Document load(const QByteArray& data)
{
    DocumentOptions options;
    options.setLanguages({"en"});
    return Document::fromData(data, {}, options);
}

// The digits of the matrices that flatten() writes: fewer inside a pattern
// (see flattenPattern()).
int matrixDigits = 17;

// Prints the six affine numbers of a transform. The third column (m13, m23, m33) is left out, so a
// perspective part would not show in the text. At 17 significant digits two different doubles give
// different text, which makes comparing strings as strict as comparing bits, apart from NaNs.
QString matrix(const QTransform& t)
{
    // The star in each format item takes an int from the arguments before the number it belongs
    // to, so the list has to alternate digits and value in step with the format.
    const int d = matrixDigits;
    return QString::asprintf("[%.*g %.*g %.*g %.*g %.*g %.*g]", d, t.m11(), d, t.m12(), d, t.m21(),
                             d, t.m22(), d, t.dx(), d, t.dy());
}

// Writes the fill rule and then each element as its type number and point. A nonzero line from 0,0
// to 4,0 becomes "nonzero 0:0,0 1:4,0". Comparing this text therefore demands the same segments in
// the same order, not merely an outline that covers the same area.
QString pathText(const QPainterPath& path)
{
    QString text = path.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
    // A cubic curve takes three elements, one that starts the curve and two that carry its
    // remaining points, so control points are compared as well as end points.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        text += QString::asprintf(" %d:%.17g,%.17g", int(e.type), e.x, e.y);
    }
    return text;
}

// Starts with the number of the brush style and adds what that style needs: an opaque red brush
// gives "1 ffff0000". Colours are printed through rgba(), at 8 bits a channel, so two colours that
// differ in QColor's finer bits count as equal here.
QString brushText(const QBrush& brush)
{
    QString text = QString::number(int(brush.style()));
    if (brush.style() == Qt::SolidPattern)
        text += ' ' + QString::number(brush.color().rgba(), 16);
    if (const QGradient* g = brush.gradient()) {
        // The gradient's own transform goes through matrix() and so follows matrixDigits: inside a
        // pattern it is compared at 12 digits, while the gradient's points below keep 17.
        text += ' ' + matrix(brush.transform()) + QString::number(int(g->spread()));
        if (g->type() == QGradient::LinearGradient) {
            const auto* l = static_cast<const QLinearGradient*>(g);
            text += QString::asprintf(" %.17g,%.17g %.17g,%.17g", l->start().x(), l->start().y(),
                                      l->finalStop().x(), l->finalStop().y());
        } else {
            // SVG has two kinds of gradient, so one that is not linear is taken for radial. The
            // static_cast checks nothing: a conical gradient must not reach this branch.
            const auto* r = static_cast<const QRadialGradient*>(g);
            text += QString::asprintf(" %.17g,%.17g r%.17g %.17g,%.17g fr%.17g", r->center().x(),
                                      r->center().y(), r->centerRadius(), r->focalPoint().x(),
                                      r->focalPoint().y(), r->focalRadius());
        }
        // Stops are printed in their stored order with position and ARGB value. Order matters
        // where two stops share a position, since that makes a hard edge whose sides would swap.
        for (const QGradientStop& stop : g->stops())
            text +=
                QString::asprintf(" %.17g:", stop.first) + QString::number(stop.second.rgba(), 16);
    }
    return text;
}

// Describes a stroke, with a pen that draws nothing reduced to "none". Its width, caps and colour
// may then differ between the source and the copy without failing a test, since none of them can
// be seen.
QString penText(const QPen& pen)
{
    if (pen.style() == Qt::NoPen)
        return "none";
    QString text = brushText(pen.brush()) + QString::asprintf(" w%.17g", pen.widthF()) +
                   QString(" c%1 j%2 m%3 cosmetic%4")
                       .arg(int(pen.capStyle()))
                       .arg(int(pen.joinStyle()))
                       .arg(pen.miterLimit())
                       .arg(pen.isCosmetic());
    // A solid pen has no dashes to compare. For the other styles QPen holds the dash lengths and
    // the offset in multiples of the pen width, not in user units: a dash 3 long on a stroke 2
    // wide is 1.5 here. A width that changed would therefore show in the dashes too.
    if (pen.style() != Qt::SolidLine) {
        for (const qreal dash : pen.dashPattern())
            text += QString::asprintf(" %.17g", dash);
        text += QString::asprintf(" @%.17g", pen.dashOffset());
    }
    return text;
}

// A viewport's clip: its edges come back from a nested svg's x + width,
// which may differ from the original edge in the last bit.
QString clipText(const QPainterPath& clip)
{
    // The bounding box and the number of elements stand for the clip; its single points are not
    // compared. The count follows the height without a space, so a clip of 10 by 10 at the origin
    // with 5 elements reads "0,0 10x105".
    const QRectF box = clip.boundingRect();
    return QString::asprintf("%.14g,%.14g %.14gx%.14g", box.x(), box.y(), box.width(),
                             box.height()) +
           QString::number(clip.elementCount());
}

// The opacity of a paint that paints: none paints nothing at any opacity.
QString opacityText(const QBrush& paint, double opacity)
{
    return paint.style() == Qt::NoBrush ? QString() : QString::asprintf(" %.17g", opacity);
}

// Declared ahead because patterns and filters hold drawings of their own, so their helpers call
// back into this function, which calls them. The world transform passed in belongs to what holds
// the node; the function itself adds the node's own. Lines are appended to the list, indented by
// two spaces for each level of depth.
void flatten(const DocumentNode& node, const QTransform& world, int depth, QStringList* lines);

// A pattern's tile and placement, its content in the tile's space. The
// writer gives the content's placement as a group less the tile's origin,
// which the reader adds back: 12 digits there.
void flattenPattern(const char* what, const DocumentNode& pattern, int depth, QStringList* lines)
{
    // Callers pass a node's pattern without asking whether it has one. A pattern lost in writing
    // then shows as missing lines, which the comparison of line counts catches.
    if (pattern.isNull())
        return;
    // The tile and the pattern's transform are printed before the precision is lowered, so outside
    // another pattern they are held to all 17 digits.
    const QRectF tile = pattern.patternTile();
    *lines << QString(depth * 2, ' ') +
                  QString::asprintf("%s pattern tile %.17g,%.17g %.17gx%.17g ", what, tile.x(),
                                    tile.y(), tile.width(), tile.height()) +
                  matrix(pattern.transform());
    // The old value is kept and put back, not reset to 17: a pattern inside a pattern starts with
    // 12 and has to leave its parent's remaining lines at 12. A return between the two assignments
    // would leave every later matrix at the lower precision.
    const int digits = matrixDigits;
    matrixDigits = 12;
    // The content starts from the pattern's content transform, not from the world transform of the
    // shape it fills. A pattern is thus compared in the space of its tile, wherever the shape
    // stands.
    for (const DocumentNode& child : pattern.children())
        flatten(child, pattern.contentTransform(), depth + 1, lines);
    matrixDigits = digits;
}

// A filter's region and each primitive as the tree holds it.
void flattenFilter(const DocumentNode& filter, int depth, QStringList* lines)
{
    const auto rect = [](const QRectF& r) {
        return QString::asprintf("%.17g,%.17g %.17gx%.17g", r.x(), r.y(), r.width(), r.height());
    };
    *lines << QString(depth * 2, ' ') + "filter " + rect(filter.filterRegion());
    // Each primitive becomes one line, in the order of the chain. That order is part of the
    // comparison, because the inputs printed below are numbers.
    for (const DocumentNode& p : filter.children()) {
        QString text =
            QString(depth * 2 + 2, ' ') + QString("primitive %1 in").arg(int(p.filterPrimitive()));
        // The inputs are the numbers the tree holds, not the result names of the file. The writer
        // is free to rename results, as a golden row shows where "b" comes back as "r0", without a
        // difference here.
        for (const int in : p.filterInputs())
            text += ' ' + QString::number(in);
        text += " values";
        for (const double v : p.filterValues())
            text += QString::asprintf(" %.17g", v);
        // The flags and the brush are printed for each primitive, whether or not its kind makes
        // use of them. A value that changed on a primitive that ignores it would fail the
        // comparison too.
        text += " region " + rect(p.filterRegion()) +
                QString(" linear %1 operator %2 blend %3 flood ")
                    .arg(p.filtersInLinearRgb())
                    .arg(int(p.compositeOperator()))
                    .arg(int(p.blendMode())) +
                brushText(p.brush());
        *lines << text;
        // What an feImage paints, in the user space of the filtered content.
        for (const DocumentNode& child : p.children())
            flatten(child, QTransform(), depth + 2, lines);
    }
}

// The writer puts the transforms of a clip path's groups on the shapes below
// them, multiplied in another order: 12 digits.
QString clipMatrix(const QTransform& t)
{
    return QString::asprintf("[%.12g %.12g %.12g %.12g %.12g %.12g]", t.m11(), t.m12(), t.m21(),
                             t.m22(), t.dx(), t.dy());
}

// A clip path's outlines in the user space of what it clips, each with its
// clip-rule and the clip path it is cut by; paint does not count.
void flattenClip(const DocumentNode& node, const QTransform& world, int depth, QStringList* lines)
{
    const QString indent(depth * 2, ' ');
    switch (node.kind()) {
    case Kind::ClipPath:
        *lines << indent + "clip-path";
        // The clip that cuts this clip path is placed by world alone, while the outlines below
        // also get this clip path's own transform. Giving both the same transform would move the
        // outer clip along with the shapes.
        if (!node.clipPathNode().isNull())
            flattenClip(node.clipPathNode(), world, depth + 1, lines);
        // QTransform applies the left factor first, so a child's points go through the clip path's
        // transform and then through what surrounds it. Swapping the factors would change the
        // result as soon as a rotation or scale meets a translation.
        for (const DocumentNode& child : node.children())
            flattenClip(child, node.transform() * world, depth + 1, lines);
        break;
    // A group inside a clip path adds no line and no indent of its own; its transform is passed
    // down to the outlines. A writer that dissolves such groups and moves the transforms onto the
    // shapes therefore yields the same text.
    case Kind::Group:
        // A clip on the group is placed in the group's inner space, with its transform applied.
        // This differs from the clip on a clip path above, which stays outside that transform.
        if (!node.clipPathNode().isNull())
            flattenClip(node.clipPathNode(), node.transform() * world, depth, lines);
        for (const DocumentNode& child : node.children())
            flattenClip(child, node.transform() * world, depth, lines);
        break;
    case Kind::Path:
        *lines << indent + "outline " + clipMatrix(world) + ' ' + pathText(node.path());
        break;
    // Text in a clip path counts as the outlines of its glyphs, one line for each run. The string,
    // font and colour are not printed, since the covered area is all that a clip uses.
    case Kind::Text:
        for (const DocumentNode& run : node.children())
            *lines << indent + "glyphs " + clipMatrix(world) + ' ' + pathText(run.outline());
        break;
    // A kind that is not handled still takes a line, so a node of that sort that went missing from
    // the written copy would change the number of lines.
    default:
        *lines << indent + "unknown";
        break;
    }
}

// The drawing a tree stands for, without what the writer may change: groups
// that only move their children (their transforms go into the world
// transform of each node below), the node ids, the root's own placement.
void flatten(const DocumentNode& node, const QTransform& world, int depth, QStringList* lines)
{
    const QString indent(depth * 2, ' ');
    switch (node.kind()) {
    case Kind::Group: {
        // The group's transform applies first and its surroundings after it. For a group moved by
        // 1,2 inside one scaled by 2, the child's origin goes to 1,2 and then to 2,4, so the
        // printed matrix ends in 2 4.
        const QTransform inner = node.transform() * world;
        QVector<DocumentNode> children = node.children();
        // The clip, the flag and the children are local copies because the next step may replace
        // them with those of an inner group.
        QPainterPath clip = node.clipPath();
        bool clipped = node.hasClip();
        // A group and the one group in it that only clips are one layer.
        if (!clipped && children.size() == 1 && children.first().kind() == Kind::Group) {
            // The merge makes one line of two shapes of tree: an outer group with an opacity round
            // an inner group with a clip, and a single group with both. The outer group takes over
            // the inner one's clip and children, and the inner group vanishes from the text.
            const DocumentNode only = children.first();
            // A transform on the inner group would shift the clip relative to the outer one, and
            // an opacity, blend mode or isolation would be an effect of its own. With one of these
            // present the two groups stay apart.
            if (only.hasClip() && only.transform().isIdentity() && only.opacity() == 1 &&
                only.blendMode() == DocumentNode::BlendMode::Normal && !only.isolated()) {
                clipped = true;
                clip = only.clipPath();
                children = only.children();
            }
        }
        const DocumentNode clipNode = node.clipPathNode();
        const DocumentNode mask = node.maskNode();
        // A group is a layer when its content has to be painted together before it meets the
        // background. A group with none of these effects leaves no line, so a path inside two
        // plain groups prints just as it would without them.
        const bool layer = node.opacity() < 1 || clipped ||
                           node.blendMode() != DocumentNode::BlendMode::Normal || node.isolated() ||
                           !clipNode.isNull() || !mask.isNull() || !node.filterNode().isNull();
        if (layer)
            *lines << indent + QString("layer %1 opacity %2 blend %3 isolate %4 clip %5")
                                   .arg(matrix(inner))
                                   .arg(node.opacity(), 0, 'g', 17)
                                   .arg(int(node.blendMode()))
                                   .arg(node.isolated())
                                   .arg(clipped ? clipText(clip) : QString());
        // Filter, clip path and masks follow the layer's line in a fixed order, ahead of the
        // children. The filter gets no transform: its numbers are in the group's user space, which
        // the matrix in the layer's line already places.
        if (!node.filterNode().isNull())
            flattenFilter(node.filterNode(), depth + 1, lines);
        // Clip outlines are printed with the full transform from the root, unlike the filter's
        // numbers, so moving a transform from the clip path onto its shapes makes no difference.
        if (!clipNode.isNull())
            flattenClip(clipNode, inner, depth + 1, lines);
        // A mask on a mask masks its content: the chain, outermost first.
        for (DocumentNode m = mask; !m.isNull(); m = m.maskNode()) {
            *lines << indent + QString("  mask %1 region %2")
                                   .arg(m.maskType() == DocumentNode::MaskType::Alpha ? "alpha"
                                                                                      : "luminance")
                                   .arg(clipText(m.clipPath()));
            // Each mask of the chain is placed from the space of the masked group, not from the
            // mask before it. The extra depth of two puts the content below the mask's line, which
            // is itself indented by one level.
            for (const DocumentNode& child : m.children())
                flatten(child, m.transform() * inner, depth + 2, lines);
        }
        // Children move one level deeper under a layer and stay at the same depth otherwise. The
        // indent thus tells which layer a shape belongs to, while plain groups leave no trace.
        for (const DocumentNode& child : children)
            flatten(child, inner, depth + (layer ? 1 : 0), lines);
        break;
    }
    // Points are printed in the path's own space beside the world matrix. A writer that multiplied
    // the transform into the points would fail this comparison even if the pixels stayed the same.
    case Kind::Path:
        // A shape that paints nothing only gave its filtered group a box,
        // which the filters written in user space no longer need; the
        // reader leaves it out of a group.
        if (node.brush().style() == Qt::NoBrush && node.fillPattern().isNull() &&
            node.pen().style() == Qt::NoPen)
            break;
        *lines << indent + "path " + matrix(world) + ' ' + pathText(node.path()) + " fill " +
                      brushText(node.brush()) + opacityText(node.brush(), node.fillOpacity()) +
                      " stroke " + penText(node.pen()) +
                      opacityText(node.pen().style() == Qt::NoPen ? QBrush() : node.pen().brush(),
                                  node.strokeOpacity()) +
                      " order " + QString::number(int(node.paintOrder()));
        // Pattern lines follow their shape one level deeper and begin with "fill" or "stroke", so
        // a pattern that changed sides is noticed.
        flattenPattern("fill", node.fillPattern(), depth + 1, lines);
        flattenPattern("stroke", node.strokePattern(), depth + 1, lines);
        break;
    case Kind::Text:
        // A text node has no line of its own; each run gets one with its position and anchor.
        // Splitting or joining runs in the written file therefore changes the number of lines,
        // even when the glyphs land in the same places.
        for (const DocumentNode& run : node.children()) {
            // Family, size, weight and style stand for the font. Other properties, letter spacing
            // for one, are not in the line; a loss there has to show in the rendered images that
            // checkRoundTrip() compares as well.
            const QFont font = run.font();
            *lines << indent + "run " + matrix(world) + " \"" + run.text() + "\"" +
                          QString::asprintf(" at %.17g,%.17g anchor %d", run.position().x(),
                                            run.position().y(), int(run.anchor())) +
                          " font " + font.families().join(',') +
                          QString::asprintf(" %.17g %d %d", font.pointSizeF(), int(font.weight()),
                                            int(font.style())) +
                          " fill " + brushText(run.brush()) + " stroke " + penText(run.pen());
            flattenPattern("fill", run.fillPattern(), depth + 1, lines);
            flattenPattern("stroke", run.strokePattern(), depth + 1, lines);
        }
        break;
    case Kind::Image: {
        // Kept in a local because fromRawData() refers to the pixels without copying them, so the
        // image has to live until the hash is done. SHA-1 merely shortens the pixel bytes to
        // something that fits on a line and can be compared.
        const QImage image = node.image();
        *lines << indent + "image " + matrix(world) +
                      QString(" %1x%2 smooth %3 ")
                          .arg(image.width())
                          .arg(image.height())
                          .arg(node.smoothImage()) +
                      QCryptographicHash::hash(
                          QByteArray::fromRawData(reinterpret_cast<const char*>(image.constBits()),
                                                  int(image.sizeInBytes())),
                          QCryptographicHash::Sha1)
                          .toHex();
        break;
    }
    // As in flattenClip(), an unhandled kind keeps its place in the list instead of vanishing
    // silently from both texts.
    default:
        *lines << indent + "unknown";
        break;
    }
}

// Puts the document's size on the first line and the tree below it, starting from an identity
// transform. The size goes through arg() with its default of six significant digits, so it is
// compared less strictly than the coordinates.
QString flat(const Document& document)
{
    QStringList lines;
    lines << QString("size %1x%2").arg(document.size().width()).arg(document.size().height());
    flatten(document.root(), QTransform(), 0, &lines);
    return lines.join('\n');
}

// Tests XML syntax alone: tags that match, attributes that parse. An error also ends the loop,
// because atEnd() turns true after one, which is why the result is read from hasError() and not
// from having reached the end.
bool wellFormed(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Documents of what the writer has to carry: nested transforms and
// opacities, viewports, gradients shared and not, dashes, fill rules,
// cosmetic strokes, paint order, blend modes and text.
QByteArray generatedDocument(QRandomGenerator* random)
{
    // Gives sixteenths from -125 up to 124.9375, the upper bound being exclusive.
    // QByteArray::number() keeps six significant digits, so the largest is written as 124.938: the
    // document holds the rounded text, and both sides of the comparison start from that.
    const auto number = [random] {
        return QByteArray::number(random->bounded(-2000, 2000) / 16.0);
    };
    // Gives eighths from 0.125 to 49.875. Zero is left out on purpose of use: these numbers become
    // radii, sizes, stroke widths and scales, where 0 would make a shape disappear or a transform
    // impossible to invert.
    const auto positive = [random] { return QByteArray::number(random->bounded(1, 400) / 8.0); };
    // The draws below use bounded(6), so the list has to keep six entries or those calls have to
    // change with it. The two url() entries refer to the gradients defined next, and "none" for
    // both fill and stroke makes a shape that flatten() leaves out.
    const char* const colours[] = {"red",  "#123456",  "rgb(10 20 30 / 50%)",
                                   "none", "url(#lg)", "url(#rg)"};
    // The linear gradient has no gradientUnits and so works in box units: it is placed anew for
    // each shape's box. The radial one is in user space and stays put. Some stops leave out offset
    // or colour, which exercises their defaults.
    QByteArray body =
        "<defs><linearGradient id=\"lg\" x2=\"0.5\" spreadMethod=\"reflect\"><stop offset=\".2\" "
        "stop-color=\"lime\"/><stop offset=\"1\" stop-color=\"navy\" stop-opacity=\".5\"/>"
        "</linearGradient><radialGradient id=\"rg\" gradientUnits=\"userSpaceOnUse\" cx=\"10\" "
        "r=\"30\" fx=\"12\" fr=\"2\"><stop stop-color=\"#fa0\"/><stop offset=\"1\"/>"
        "</radialGradient></defs>";
    const int count = 1 + random->bounded(8);
    // Counts the groups that case 0 has opened and nothing has closed yet. The nested svg of case
    // 1 closes its own group, so it does not take part in the count.
    int open = 0;
    for (int i = 0; i < count; ++i) {
        // Drawn in each turn, also when the chosen case has no use for it. Moving this into the
        // cases would change how many random numbers are consumed and with that every later
        // document of the same seed.
        const QByteArray style = QByteArray(" fill=\"") + colours[random->bounded(6)] +
                                 "\" stroke=\"" + colours[random->bounded(6)] +
                                 "\" stroke-width=\"" + positive() + "\"";
        switch (random->bounded(8)) {
        // The group stays open, so the shapes of later turns fall inside it and nest further with
        // each new group. Its opacity runs from 0.1 to 0.9, below 1 in each case, so flatten()
        // prints a layer for it.
        case 0:
            body += "<g transform=\"rotate(" + number() + " " + number() + " " + number() +
                    ") scale(" + positive() + ")\" opacity=\"0." +
                    QByteArray::number(random->bounded(1, 10)) + "\">";
            ++open;
            break;
        // A nested viewport with a view box of 10 by 10, stretched to a random size. Width and
        // height come from positive(), so the viewport has an area; a circle larger than the box
        // is cut by it.
        case 1:
            body += "<svg x=\"" + number() + "\" width=\"" + positive() + "\" height=\"" +
                    positive() + "\" viewBox=\"0 0 10 10\"><g>";
            open += 0;
            body += "<circle r=\"" + positive() + "\" cx=\"5\" cy=\"5\"" + style + "/></g></svg>";
            break;
        // SVG repeats a dash list of odd length to make it even, so 3 1 2 acts as 3 1 2 3 1 2.
        // With the offset and a random stroke width this tests the conversion to pen widths and
        // back.
        case 2:
            body += "<rect x=\"" + number() + "\" y=\"" + number() + "\" width=\"" + positive() +
                    "\" height=\"" + positive() + "\" rx=\"2\"" + style +
                    " stroke-dasharray=\"3 1 2\" stroke-dashoffset=\"1.5\" "
                    "stroke-linejoin=\"round\"/>";
            break;
        // A line and a quadratic curve between random points, closed by z. Such a figure may cross
        // itself, which is where the even-odd rule can matter.
        case 3:
            body += "<path d=\"M" + number() + " " + number() + "L" + number() + " " + number() +
                    "Q" + number() + " " + number() + " " + number() + " " + number() + "z\"" +
                    style + " fill-rule=\"evenodd\" stroke-linecap=\"square\"/>";
            break;
        // The non-scaling stroke comes back as a cosmetic pen, whose width ignores transforms, and
        // so depends on the groups around it in another way than the other strokes. Fill and
        // stroke also get different opacities, so mixing them up would show.
        case 4:
            body += "<ellipse rx=\"" + positive() + "\" ry=\"" + positive() + "\"" + style +
                    " vector-effect=\"non-scaling-stroke\" paint-order=\"stroke\" "
                    "fill-opacity=\".25\" stroke-opacity=\".75\"/>";
            break;
        case 5:
            body += "<text x=\"" + number() + "\" y=\"" + number() +
                    "\" font-family=\"DejaVu Sans\" font-size=\"" + positive() +
                    "\" font-weight=\"bold\">a <tspan font-style=\"italic\" fill=\"red\">b "
                    "c</tspan></text>";
            break;
        case 6:
            body += "<polyline points=\"" + number() + "," + number() + " " + number() + "," +
                    number() + "\"" + style + " style=\"mix-blend-mode:screen\"/>";
            break;
        // Closes the innermost open group, or adds nothing when none is open, so a document may
        // end up with fewer shapes than the count drawn above.
        default:
            if (open > 0) {
                body += "</g>";
                --open;
            }
            break;
        }
    }
    // Closes what is still open, so the markup stays balanced whatever the draws were.
    while (open-- > 0)
        body += "</g>";
    return svg(body, random->bounded(2) ? "width=\"200\" height=\"100\""
                                        : "viewBox=\"-50 -50 100 80\" width=\"300\"");
}

// A small PNG of translucent and opaque pixels as a data: URI: what the
// writer encodes again has to come back to the same premultiplied pixels.
QByteArray pngUri()
{
    // The format without premultiplication lets the faint blue pixel keep its full 255 beside an
    // alpha of 3. Premultiplied, that blue is 3, and the fully transparent white becomes 0 in all
    // channels, so these pixels test the losses that rounding may bring.
    QImage image(3, 2, QImage::Format_ARGB32);
    const QRgb pixels[] = {qRgba(255, 0, 0, 255),   qRgba(0, 128, 0, 128),
                           qRgba(0, 0, 255, 3),     qRgba(10, 20, 30, 255),
                           qRgba(255, 255, 255, 0), qRgba(200, 100, 50, 77)};
    // Fills the two rows from left to right: index 4 goes to column 1 of row 1.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, pixels[i]);
    QByteArray png;
    // The buffer appends to the byte array it was given and has to be open for writing before
    // save() runs. The format is named because there is no file name to take it from.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64();
}

// Written and read back, the document is the same drawing: the same
// flattened tree, to the bits at the shortest round trip, and the same
// pixels from the library's painter, at its own size too where asked.
// (A colour's alpha is written in 8 bits where QColor holds 16: at its own
// size a generated document may differ by one in a channel.)
void checkRoundTrip(const Document& original, bool naturalSize)
{
    // The checks below return from this function and not from the test that called it. A caller
    // with more to do has to look at QTest::currentTestFailed() first.
    DocumentWriteResult result;
    const QByteArray written = writeDocument(original, {}, &result);
    QVERIFY2(result.isOk(), qPrintable(result.errorString()));
    QVERIFY(wellFormed(written));
    // The copy is loaded from its bytes with no resource folder set, even when the original came
    // from a folder with images beside it.
    const Document back = load(written);
    QVERIFY2(back.status() == Document::Status::Ok, written.constData());
    if (!back.warnings().isEmpty())
        QFAIL(qPrintable(back.warnings().first().toString() + '\n' + written));
    // The texts are split so that a failure shows the one line that differs. The sizes are
    // compared first: without that, at(i) in the loop could run past the end of the shorter list.
    const QStringList flatBack = flat(back).split('\n');
    const QStringList flatOriginal = flat(original).split('\n');
    QCOMPARE(flatBack.size(), flatOriginal.size());
    for (int i = 0; i < flatBack.size(); ++i)
        QCOMPARE(flatBack.at(i), flatOriginal.at(i));
    // Unlike the comparisons with QSvgRenderer, this one allows no tolerance, since the same
    // painter draws both trees.
    QCOMPARE(renderDocument(back, QSize(100, 80)), renderDocument(original, QSize(100, 80)));
    if (naturalSize)
        QCOMPARE(renderDocument(back), renderDocument(original));
}

// The share of pixels, in percent, at which a premultiplied channel differs
// by more than the tolerance: antialiased edges of two renderers differ by
// less.
double differingPercent(const QImage& first, const QImage& second, int tolerance = 40)
{
    // Images of different size count as wholly different, which also keeps the loops below from
    // reading past the smaller one.
    if (first.size() != second.size())
        return 100;
    // Both are brought to one format, so the pixels can be read as 32-bit values. Premultiplied
    // channels also keep the hidden colour of fully transparent pixels out of the result.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The largest of the four channel differences decides. With the default tolerance an
            // alpha of 255 against 210 differs by 45 and counts, while a difference of exactly 40
            // does not.
            const int d = std::max(
                {std::abs(qAlpha(p[x]) - qAlpha(q[x])), std::abs(qRed(p[x]) - qRed(q[x])),
                 std::abs(qGreen(p[x]) - qGreen(q[x])), std::abs(qBlue(p[x]) - qBlue(q[x]))});
            differing += d > tolerance;
        }
    }
    // One side is widened to 64 bits before the multiplication, so a large image cannot overflow
    // an int. Images without pixels would give 0 divided by 0, so callers have to pass rendered
    // images of a real size.
    return 100.0 * differing / (qint64(a.width()) * a.height());
}

// Draws with Qt's own SVG renderer as an independent judge of the written file. render() without a
// target fits the drawing to the whole image, so the size passed in sets the scale.
QImage renderWithQt(const QByteArray& data, const QSize& size)
{
    QSvgRenderer renderer(data);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted over
    // it with transparency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // The painter has to let go of the image before the image is handed out.
    painter.end();
    return image;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// not a test: it is called before the slot of the same name without the ending, which then runs
// once for each row.
class TestSvgWriteDocument : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void fixtureFiles_data();
    void fixtureFiles();
    void textFixtures_data();
    void textFixtures();
    void golden_data();
    void golden();
    void sharesDefs();
    void options();
    void generatedIds();
    void qtProfile_data();
    void qtProfile();
    void qtProfileImages();
    void refused_data();
    void refused();
    void constructedTreesRefused_data();
    void constructedTreesRefused();
};

void TestSvgWriteDocument::roundTrip_data()
{
    // The column's name and type have to match the QFETCH in roundTrip(), which looks them up when
    // the test runs, not when it is compiled.
    QTest::addColumn<QByteArray>("document");
    for (const DocumentFixture& fixture : documentFixtures())
        QTest::newRow(fixture.name) << fixture.document;
    // The plainest case: one shape cut by one clip path in user space. When the richer rows fail
    // and this one passes, the trouble lies in transforms, units or nesting.
    QTest::newRow("clip-path") << svg(
        "<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath>"
        "<rect width=\"9\" height=\"9\" clip-path=\"url(#c)\"/>");
    // The rotation sits on the clip path and not on its shapes. The even-odd path is a square of
    // 30 with a hole of 20. The second clip is in box units, so its circle becomes an ellipse on
    // the 10 by 8 rect, inside a group that is moved and scaled.
    QTest::newRow("clip path transformed, in box units, with clip-rule")
        << svg("<clipPath id=\"c\" transform=\"rotate(10 20 20)\"><circle cx=\"20\" "
               "cy=\"20\" r=\"15\"/><path clip-rule=\"evenodd\" d=\"M40 5h30v30h-30zM45 "
               "10h20v20h-20z\"/></clipPath><rect width=\"80\" height=\"40\" fill=\"teal\" "
               "clip-path=\"url(#c)\"/><clipPath id=\"b\" clipPathUnits=\"objectBoundingBox\">"
               "<circle cx=\".5\" cy=\".5\" r=\".5\"/></clipPath><g transform=\"translate(5 "
               "5) scale(2)\"><rect x=\"40\" y=\"5\" width=\"10\" height=\"8\" "
               "fill=\"blue\" clip-path=\"url(#b)\"/></g>");
    // Inside a clip path, a use moved and clipped by a clip path of the
    // group it makes, and text.
    QTest::newRow("clip path on a clip path, use and text in it")
        << svg("<defs><rect id=\"bar\" width=\"8\" height=\"40\"/></defs><clipPath "
               "id=\"o\"><circle cx=\"30\" cy=\"20\" r=\"18\"/></clipPath><clipPath "
               "id=\"in\"><rect width=\"34\" height=\"30\"/></clipPath><clipPath id=\"c\" "
               "clip-path=\"url(#o)\"><use href=\"#bar\" x=\"10\"/><use href=\"#bar\" "
               "x=\"30\" transform=\"translate(2 0)\" clip-path=\"url(#in)\"/><text "
               "x=\"40\" y=\"38\" font-family=\"DejaVu Sans\" "
               "font-size=\"20\">Hi</text></clipPath><rect width=\"100\" height=\"50\" "
               "fill=\"orange\" clip-path=\"url(#c)\"/>");
    // Chunks placed by their anchors, of runs that follow on: restyled,
    // moved by dx and dy, raised, letter-spaced; two chunks in one text.
    QTest::newRow("text centred and ended on its points")
        << svg("<g font-family=\"DejaVu Sans\" font-size=\"12\"><text x=\"50\" y=\"20\" "
               "text-anchor=\"middle\">Mid<tspan fill=\"red\" dx=\"2\">dle</tspan><tspan "
               "baseline-shift=\"3\">up</tspan> <tspan dy=\"4\">down</tspan></text><text "
               "x=\"95\" y=\"45\" text-anchor=\"end\" letter-spacing=\"1\">End "
               "<tspan font-weight=\"bold\" font-size=\"9\">bold</tspan></text><text "
               "y=\"70\" text-anchor=\"middle\"><tspan x=\"25\">A b</tspan><tspan "
               "x=\"70\" text-anchor=\"end\">C<tspan fill=\"blue\">d</tspan></tspan>"
               "</text></g>");
    // The mask has default units, so its region follows the box of the masked group, not that of
    // the small white rect inside it.
    QTest::newRow("mask") << svg(
        "<mask id=\"m\"><rect width=\"5\" height=\"5\" fill=\"#fff\"/></mask>"
        "<g mask=\"url(#m)\"><rect width=\"9\" height=\"9\"/></g>");
    // Text in a mask that reads like the writer's placeholder of an id.
    QTest::newRow("mask of a gradient and text, on a moved translucent group")
        << svg("<linearGradient id=\"f\"><stop stop-color=\"#fff\"/><stop offset=\"1\"/>"
               "</linearGradient><mask id=\"m\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">"
               "<rect width=\"100\" height=\"50\" fill=\"url(#f)\"/><text x=\"5\" y=\"40\" "
               "font-family=\"DejaVu Sans\" font-size=\"30\" fill=\"#fff\">@id@</text></mask>"
               "<g transform=\"translate(3 2)\" opacity=\".7\" mask=\"url(#m)\"><rect "
               "width=\"90\" height=\"45\" fill=\"navy\"/></g>");
    // One mask is masked by another, so flatten() walks a chain of two and prints an alpha mask
    // and then a luminance mask. The rect also carries a clip path, so clip and masks have to stay
    // together on one group.
    QTest::newRow("mask alpha in box units on a mask, clipped")
        << svg("<mask id=\"i\" maskContentUnits=\"objectBoundingBox\"><circle cx=\".5\" "
               "cy=\".5\" r=\".5\" fill=\"#fff\"/></mask><mask id=\"m\" mask=\"url(#i)\" "
               "style=\"mask-type:alpha\"><rect x=\"10\" y=\"5\" width=\"60\" height=\"40\" "
               "fill-opacity=\".5\"/></mask><clipPath id=\"c\"><rect width=\"50\" "
               "height=\"50\"/></clipPath><rect x=\"5\" width=\"80\" height=\"50\" "
               "fill=\"maroon\" mask=\"url(#m)\" clip-path=\"url(#c)\"/>");
    // A reference to a missing clip path clips nothing, on a shape as well as on a shape inside a
    // clip path. The copy must load without warnings, and the golden row of the same kind shows
    // that the dead references are not written.
    QTest::newRow("clip-path to no clipPath, also inside a clip path")
        << svg("<rect width=\"9\" height=\"9\" clip-path=\"url(#missing)\"/><clipPath "
               "id=\"c\"><rect width=\"5\" height=\"5\" clip-path=\"url(#none)\"/>"
               "</clipPath><rect x=\"20\" width=\"9\" height=\"9\" clip-path=\"url(#c)\"/>");
    // The first pattern is itself filled with a pattern, so flattenPattern() enters itself and has
    // to restore the precision twice. Box units multiply out on the shape: on the rect of 40 by
    // 40, tiles of .2 are 8 wide and the squares of .1 in them are 4.
    QTest::newRow("patterns in box units, view box, transform, nested, on text")
        << svg("<pattern id=\"in\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\">"
               "<rect width=\"1\" height=\"1\" fill=\"navy\"/></pattern><pattern id=\"p\" "
               "x=\"1\" y=\"2\" width=\"8\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
               "patternTransform=\"rotate(20) scale(1.5)\"><rect width=\"5\" height=\"4\" "
               "fill=\"url(#in)\"/><circle cx=\"6\" cy=\"4\" r=\"2\" fill=\"red\"/></pattern>"
               "<pattern id=\"b\" width=\".25\" height=\".5\" viewBox=\"0 0 10 10\" "
               "preserveAspectRatio=\"xMaxYMid slice\"><circle cx=\"5\" cy=\"5\" r=\"4\" "
               "fill=\"green\"/></pattern><pattern id=\"c\" width=\".2\" height=\".2\" "
               "patternContentUnits=\"objectBoundingBox\"><rect width=\".1\" height=\".1\" "
               "fill=\"teal\"/></pattern><rect width=\"40\" height=\"30\" fill=\"url(#p)\" "
               "stroke=\"url(#b)\" stroke-width=\"4\"/><rect x=\"50\" y=\"5\" width=\"40\" "
               "height=\"40\" fill=\"url(#c)\" stroke=\"url(#c)\"/><text x=\"5\" y=\"70\" "
               "font-family=\"DejaVu Sans\" font-size=\"30\" fill=\"url(#b)\" "
               "stroke=\"url(#p)\">Pat</text>");
    // Every primitive, results out of order, a subregion of its own, sRGB on
    // one primitive, on a transformed and translucent group.
    QTest::newRow("filter of every primitive") << svg(
        "<filter id=\"f\" x=\"-.2\" y=\"-.3\" width=\"1.5\" height=\"1.6\">"
        "<feGaussianBlur in=\"SourceAlpha\" stdDeviation=\"2 1\" result=\"blur\"/>"
        "<feOffset dx=\"3\" dy=\"-2\" result=\"moved\"/><feFlood flood-color=\"#f80\" "
        "flood-opacity=\".5\" x=\"10\" width=\"20\"/><feComposite in2=\"moved\" "
        "operator=\"in\"/><feColorMatrix type=\"saturate\" values=\".3\" "
        "color-interpolation-filters=\"sRGB\"/><feComposite in=\"SourceGraphic\" "
        "in2=\"blur\" operator=\"arithmetic\" k2=\".5\" k3=\".5\" k4=\".1\" "
        "result=\"a\"/><feBlend in=\"a\" in2=\"BackgroundImage\" mode=\"screen\"/>"
        "<feMerge><feMergeNode in=\"blur\"/><feMergeNode/><feMergeNode "
        "in=\"SourceGraphic\"/></feMerge></filter><g transform=\"translate(10 5) "
        "rotate(5)\" opacity=\".8\" filter=\"url(#f)\"><rect width=\"40\" height=\"30\" "
        "fill=\"crimson\"/><circle cx=\"40\" cy=\"30\" r=\"12\" fill=\"gold\"/></g>"
        "<filter id=\"s\" filterUnits=\"userSpaceOnUse\" primitiveUnits=\"objectBoundingBox\">"
        "<feOffset dx=\".1\"/></filter><rect x=\"60\" y=\"40\" width=\"30\" "
        "height=\"20\" filter=\"url(#s)\" clip-path=\"url(#none)\"/>");
    // Built once here for the row further down that uses the picture three times.
    const QByteArray uri = pngUri();
    // The newer primitives at their defaults and edges: a spot light's
    // cone not given, a kernel unit of two lengths, functions on some
    // channels, a kernel whose sum is 0, a shadow without deviation, noise
    // that stitches, a negative radius, an feImage of a group that moves
    // and fades and one of nothing.
    QTest::newRow("newer filter primitives") << svg(
        "<filter id=\"f\" filterUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" width=\"100\" "
        "height=\"80\"><feTurbulence baseFrequency=\".05 0\" numOctaves=\"0\" seed=\"2.5\" "
        "stitchTiles=\"stitch\" result=\"n\"/><feSpecularLighting in=\"SourceAlpha\" "
        "kernelUnitLength=\"2 3\" specularConstant=\"1.5\" lighting-color=\"#8cf\">"
        "<feSpotLight x=\"20\" y=\"-5\" z=\"40\" pointsAtX=\"50\"/></feSpecularLighting>"
        "<feComponentTransfer><feFuncG type=\"gamma\"/><feFuncA type=\"table\" "
        "tableValues=\"0 .5\"/><feFuncB type=\"table\"/></feComponentTransfer>"
        "<feConvolveMatrix order=\"2 3\" kernelMatrix=\"1 -1 2 -2 3 -3\" targetY=\"0\" "
        "preserveAlpha=\"true\"/><feMorphology radius=\"-1 2\" operator=\"dilate\"/>"
        "<feDropShadow dx=\"0\" dy=\"3\" stdDeviation=\"0\" flood-color=\"teal\" "
        "flood-opacity=\".25\"/><feDisplacementMap in2=\"n\"/><feDisplacementMap "
        "in=\"SourceGraphic\" in2=\"n\" scale=\"4\" xChannelSelector=\"B\"/>"
        "<feTile in=\"n\" x=\"10\" width=\"50\"/><feImage href=\"#m\" x=\"30\" y=\"20\" "
        "width=\"40\" height=\"40\" result=\"i\"/><feImage href=\"#nothing\"/>"
        "<feMerge><feMergeNode in=\"i\"/><feMergeNode/></feMerge></filter>"
        "<defs><g id=\"m\" transform=\"rotate(10)\" opacity=\".5\"><circle cx=\"40\" cy=\"30\" "
        "r=\"10\" fill=\"navy\"/></g></defs><rect x=\"10\" y=\"10\" width=\"60\" height=\"40\" "
        "fill=\"orange\" filter=\"url(#f)\"/>");
    // In bounding-box units the tree holds the scaled lengths and the
    // light's place on the box; they are written in user space.
    QTest::newRow("newer filter primitives in bounding-box units")
        << svg("<filter id=\"b\" primitiveUnits=\"objectBoundingBox\"><feDiffuseLighting "
               "kernelUnitLength=\".1\" surfaceScale=\"2\"><fePointLight x=\".3\" y=\".2\" "
               "z=\".5\"/></feDiffuseLighting><feMorphology radius=\".05\"/><feConvolveMatrix "
               "kernelMatrix=\"0 1 0 1 1 1 0 1 0\" kernelUnitLength=\".02 .04\"/><feDropShadow "
               "dx=\".1\" stdDeviation=\".02 .05\"/><feDisplacementMap in2=\"SourceGraphic\" "
               "scale=\".1\"/><feImage href=\"#u\" x=\".5\" width=\".5\"/></filter><defs><rect "
               "id=\"u\" width=\".5\" height=\".5\" fill=\"green\"/></defs><rect x=\"10\" y=\"10\" "
               "width=\"50\" height=\"50\" fill=\"purple\" filter=\"url(#b)\"/>");
    // A tiny embedded picture drawn larger than it is, with all options left at their defaults;
    // the next row adds the special cases.
    QTest::newRow("image") << svg(
        "<image width=\"4\" height=\"4\" "
        "href=\"data:image/"
        "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/"
        "iZk9HQAAAABJRU5ErkJggg==\"/>");
    // The picture is 3 by 2 pixels. At 30 by 20 each pixel covers 10 by 10. With slice in 20 by 40
    // the scale is the larger one, 40 / 2 = 20, so it grows to 60 by 40 and just the middle column
    // stays visible. In the mask it is stretched without regard to its proportions.
    QTest::newRow("image translucent, pixelated, sliced, in a mask")
        << svg("<image x=\"2\" y=\"3\" width=\"30\" height=\"20\" href=\"" + uri +
               "\"/><image x=\"40\" width=\"20\" height=\"40\" "
               "preserveAspectRatio=\"xMidYMid slice\" image-rendering=\"pixelated\" "
               "transform=\"rotate(5)\" href=\"" +
               uri +
               "\"/><mask id=\"m\"><image width=\"100\" height=\"50\" "
               "preserveAspectRatio=\"none\" href=\"" +
               uri +
               "\"/></mask><rect x=\"60\" width=\"40\" height=\"50\" fill=\"#fff\" "
               "mask=\"url(#m)\"/>");
    // Inherited from a group that goes; edges between pixels show it.
    QTest::newRow("shape-rendering crispEdges")
        << svg("<g shape-rendering=\"crispEdges\"><rect x=\"1.5\" y=\"2.3\" width=\"20.4\" "
               "height=\"10.6\" fill=\"teal\"/><circle cx=\"50\" cy=\"30\" r=\"12.3\" "
               "stroke=\"red\" stroke-width=\"1.5\"/></g><rect x=\"60.5\" y=\"40.5\" "
               "width=\"9\" height=\"9\"/>");
    // The fixed seed gives the same documents on each run of a build, so a failing row can be run
    // again by its name. The generator goes on from row to row: a change in how many numbers one
    // document draws changes all the rows after it.
    QRandomGenerator random(29);
    for (int i = 0; i < 300; ++i)
        QTest::addRow("generated %d", i) << generatedDocument(&random);
}

// Runs each document twice: once with text written as text, compared as a tree and as pixels, and
// once with text written as outlines, compared as pixels.
void TestSvgWriteDocument::roundTrip()
{
    QFETCH(QByteArray, document);
    const Document original = load(document);
    QCOMPARE(original.status(), Document::Status::Ok);
    // The comparison at the document's own size is left off because colours with an alpha may be
    // one step off there, and the generated rows use such colours.
    checkRoundTrip(original, false);
    // Failed checks inside checkRoundTrip() end that function alone. Without this question the
    // test would go on and add a second failure that hides the first.
    if (QTest::currentTestFailed())
        return;
    // With outlines the copy holds paths where the original holds runs, so the flattened trees
    // cannot match and the images alone are compared.
    DocumentWriteOptions outlines;
    outlines.setTextForm(DocumentWriteOptions::TextForm::Outlines);
    const Document back = load(writeDocument(original, outlines));
    QCOMPARE(renderDocument(back, QSize(100, 80)), renderDocument(original, QSize(100, 80)));
}

void TestSvgWriteDocument::fixtureFiles_data()
{
    // The columns carry a path and not the bytes, because fixtureFiles() also needs the folder of
    // the file to find the images it refers to.
    QTest::addColumn<QString>("path");
    QTest::addColumn<DocumentWriteResult::Status>("status");
    // FIXTURES_DIR has to be a string literal, since the compiler joins it with the literal that
    // follows it.
    const QStringList folders{FIXTURES_DIR "/masking",  FIXTURES_DIR "/images",
                              FIXTURES_DIR "/blending", FIXTURES_DIR "/markers",
                              FIXTURES_DIR "/patterns", FIXTURES_DIR "/filters"};
    for (const QString& path : folders) {
        const QDir folder(path);
        // Sorting by name keeps the rows in the same order on each file system.
        const QStringList names = folder.entryList({"*.svg"}, QDir::Files, QDir::Name);
        // A folder that is missing or empty would yield no rows, and the test would pass without
        // having tested anything. This check turns that into a failure.
        QVERIFY2(names.size() >= 2, qPrintable(path));
        // Two rects of masking/clip-invalid.svg refer to no clipPath: they
        // are written unclipped, as they are painted.
        for (const QString& name : names)
            QTest::newRow(qPrintable(folder.dirName() + '/' + name))
                << folder.filePath(name) << DocumentWriteResult::Status::Ok;
    }
}

// The painter's fixtures of clip paths, masks, images, blending and markers,
// written and read back, draw what they drew.
void TestSvgWriteDocument::fixtureFiles()
{
    QFETCH(QString, path);
    QFETCH(DocumentWriteResult::Status, status);
    // The helper load() is not used for the original, as it sets no resource folder. The folder of
    // the file itself is given, so relative references are looked up beside it.
    DocumentOptions options;
    options.setLanguages({"en"});
    options.setResourceFolder(QFileInfo(path).absolutePath());
    const Document original = Document::fromFile(path, options);
    QCOMPARE(original.status(), Document::Status::Ok);
    if (status == DocumentWriteResult::Status::Ok) {
        // Here the pixels are compared at the natural size too, and exactly, so a fixture added to
        // these folders has to survive that stricter comparison.
        checkRoundTrip(original, true);
        return;
    }
    DocumentWriteResult result;
    QCOMPARE(writeDocument(original, {}, &result), QByteArray());
    QCOMPARE(result.status(), status);
}

void TestSvgWriteDocument::textFixtures_data()
{
    QTest::addColumn<QString>("path");
    // True demands that the written file holds no text element. False demands nothing: the row may
    // come out as text, as outlines or as a mixture, and the drawing alone decides.
    QTest::addColumn<bool>("outlines");
    // Glyphs bent along a path have no text form: their outlines are
    // written.
    QTest::newRow("text-path-stretch")
        << QString(FIXTURES_DIR "/text/text-path-stretch.svg") << true;
    // As have upright glyphs with their lines in vertical text.
    QTest::newRow("vertical-decoration")
        << QString(FIXTURES_DIR "/text/vertical-decoration.svg") << false;
    // Sideways runs turn as a whole, not glyph by glyph.
    QTest::newRow("vertical") << QString(FIXTURES_DIR "/text/vertical.svg") << false;
    // Runs reordered with their chunk keep their order and direction,
    // written as text of the other direction too.
    QTest::newRow("bidi-tspans") << QString(FIXTURES_DIR "/text/bidi-tspans.svg") << false;
}

// Text fixtures of the painter, written in either profile, draw what they
// drew.
void TestSvgWriteDocument::textFixtures()
{
    QFETCH(QString, path);
    QFETCH(bool, outlines);
    // The original is loaded relative to its own folder, while each written copy below is loaded
    // from its bytes alone.
    DocumentOptions options;
    options.setResourceFolder(QFileInfo(path).absolutePath());
    const Document original = Document::fromFile(path, options);
    QCOMPARE(original.status(), Document::Status::Ok);
    // Both profiles are tested on the same loaded document, so writing it once must not alter it
    // for the second time.
    for (const auto profile :
         {DocumentWriteOptions::Profile::Plain, DocumentWriteOptions::Profile::QtSvg}) {
        DocumentWriteOptions writing;
        writing.setProfile(profile);
        const QByteArray written = writeDocument(original, writing);
        if (outlines)
            QVERIFY(!written.contains("<text"));
        const Document back = load(written);
        QCOMPARE(back.status(), Document::Status::Ok);
        // The images may differ a little, but in fewer than 0.05 percent of the pixels: in a
        // picture of 200 by 100 that allows 9 pixels at most.
        QVERIFY(differingPercent(renderDocument(back), renderDocument(original)) < 0.05);
    }
}

// Holds pairs of a source and the exact bytes expected from it, so changes of spelling, attribute
// order or id numbering show up here. The numbers can be worked out by hand. The default mask
// region reaches 10 percent beyond the box on each side: for the rect at x 2 that is 8 wide, it
// starts at 2 - 0.8 = 1.2 and is 8 + 1.6 = 9.6 wide.
void TestSvgWriteDocument::golden_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("expected");
    // A rect comes out as a path: horizontal and vertical steps for three sides, and z for the
    // fourth. The expected text has no spaces or zeros that could be dropped.
    QTest::newRow("square") << svg("<rect width=\"10\" height=\"10\" fill=\"red\"/>",
                                   "width=\"10\" height=\"10\"")
                            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                                          "height=\"10\"><path d=\"M0 0H10V10H0z\" "
                                          "fill=\"red\"/></svg>");
    // Groups that only group go; the view box stays at its default placement.
    QTest::newRow("plain groups")
        << svg("<g><g class=\"x\"><line x2=\"4\" stroke=\"#00f\" stroke-width=\".5\"/></g></g>",
               "viewBox=\"0 0 8 4\" width=\"16\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"4\" "
                      "viewBox=\"0 0 8 4\"><path d=\"M0 0H4\" fill=\"none\" stroke=\"#00f\" "
                      "stroke-width=\".5\"/></svg>");
    // The translation is not passed down here, since the group has to stay for its opacity and can
    // carry the transform as well.
    QTest::newRow("group and text")
        << svg("<g transform=\"translate(1 2)\" opacity=\".5\"><text y=\"10\" "
               "font-family=\"DejaVu Sans\" font-size=\"8\">hi</text></g>",
               "width=\"20\" height=\"20\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><g "
                      "transform=\"translate(1 2)\" opacity=\".5\"><text y=\"10\" "
                      "font-family=\"DejaVu Sans\" font-size=\"8\">hi</text></g></svg>");
    // The group is dropped and the property it handed down is written on the shape, which would
    // lose it otherwise.
    QTest::newRow("crispEdges")
        << svg("<g shape-rendering=\"crispEdges\"><rect width=\"4\" height=\"4\"/></g>",
               "width=\"8\" height=\"8\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><path "
                      "d=\"M0 0H4V4H0z\" shape-rendering=\"crispEdges\"/></svg>");
    // The initial font size differs between readers (12 px in rsvg-convert and QtSvg).
    QTest::newRow("text at the initial size")
        << svg("<text y=\"10\" font-family=\"DejaVu Sans\">hi</text>", "width=\"20\" height=\"20\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><text "
                      "y=\"10\" font-family=\"DejaVu Sans\" font-size=\"16\">hi</text></svg>");
    // The bounding box units go into the clip path's transform; the mask's
    // region is in the user space of what it masks.
    QTest::newRow("clip path and mask")
        << svg("<clipPath id=\"c\" clipPathUnits=\"objectBoundingBox\"><rect width=\".5\" "
               "height=\"1\" clip-rule=\"evenodd\"/></clipPath><mask id=\"m\" "
               "style=\"mask-type:alpha\"><rect width=\"4\" height=\"4\"/></mask><rect "
               "x=\"2\" width=\"8\" height=\"10\" clip-path=\"url(#c)\" mask=\"url(#m)\"/>",
               "width=\"10\" height=\"10\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                      "height=\"10\"><defs><clipPath id=\"c0\" transform=\"matrix(8 0 0 10 2 "
                      "0)\"><path d=\"M0 0H.5V1H0z\" clip-rule=\"evenodd\"/></clipPath><mask "
                      "id=\"m1\" maskUnits=\"userSpaceOnUse\" x=\"1.2\" y=\"-1\" "
                      "width=\"9.6\" height=\"12\" mask-type=\"alpha\"><path d=\"M0 "
                      "0H4V4H0z\"/></mask></defs><g clip-path=\"url(#c0)\" "
                      "mask=\"url(#m1)\"><path d=\"M2 0h8V10H2z\"/></g></svg>");
    // CSS Masking 1, 6.1: a clip-path that names no clipPath clips nothing.
    QTest::newRow("clip-path to nothing")
        << svg("<rect width=\"9\" height=\"9\" clip-path=\"url(#missing)\"/><clipPath "
               "id=\"c\"><rect width=\"5\" height=\"5\" clip-path=\"url(#none)\"/></clipPath><rect "
               "width=\"9\" height=\"9\" fill=\"red\" clip-path=\"url(#c)\"/>",
               "width=\"10\" height=\"10\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                      "height=\"10\"><defs><clipPath id=\"c0\"><path d=\"M0 "
                      "0H5V5H0z\"/></clipPath></defs><path d=\"M0 0H9V9H0z\"/><g "
                      "clip-path=\"url(#c0)\"><path d=\"M0 0H9V9H0z\" fill=\"red\"/></g></svg>");
    // The tile in user space, the content's placement on a group; inputs by
    // name only where they are not the previous result.
    QTest::newRow("pattern and filter")
        << svg("<pattern id=\"p\" width=\".5\" height=\".5\" viewBox=\"0 0 2 2\"><rect "
               "width=\"1\" height=\"1\"/></pattern><filter id=\"f\" x=\"0\" y=\"0\" "
               "width=\"1\" height=\"1\" color-interpolation-filters=\"sRGB\"><feGaussianBlur "
               "stdDeviation=\"1 2\" result=\"b\"/><feOffset dx=\"1\"/><feBlend in2=\"b\" "
               "mode=\"multiply\"/></filter><rect width=\"8\" height=\"4\" fill=\"url(#p)\" "
               "filter=\"url(#f)\"/>",
               "width=\"10\" height=\"10\"")
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                      "height=\"10\"><defs><filter id=\"f0\" filterUnits=\"userSpaceOnUse\" "
                      "x=\"0\" y=\"0\" width=\"8\" height=\"4\" "
                      "color-interpolation-filters=\"sRGB\"><feGaussianBlur result=\"r0\" "
                      "stdDeviation=\"1 2\"/><feOffset dx=\"1\"/><feBlend in2=\"r0\" "
                      "mode=\"multiply\"/></filter><pattern id=\"p1\" "
                      "patternUnits=\"userSpaceOnUse\" width=\"4\" height=\"2\"><g "
                      "transform=\"translate(1)\"><path d=\"M0 0H1V1H0z\"/></g></pattern></defs><g "
                      "filter=\"url(#f0)\"><path d=\"M0 0H8V4H0z\" "
                      "fill=\"url(#p1)\"/></g></svg>");
}

// Compares bytes and nothing else; that the bytes also draw correctly is left to the round-trip
// tests. In the pattern row the tile is half of 8 by 4, so 4 by 2. The view box of 2 by 2 fits
// into it at scale 1 and is centred, leaving (4 - 2) / 2 = 1 on the left: the translate(1) in the
// expected text.
void TestSvgWriteDocument::golden()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, expected);
    QCOMPARE(writeDocument(load(document)), expected);
}

// One gradient used by two paths, and two equal ones, are written once.
void TestSvgWriteDocument::sharesDefs()
{
    // The gradients a and b differ in nothing but their ids. They work in box units, so the first
    // two rects, with equal boxes, lead to the same placed gradient, and sharing has to go by
    // content and not by id.
    const QByteArray document =
        svg("<linearGradient id=\"a\"><stop stop-color=\"red\"/><stop offset=\"1\"/>"
            "</linearGradient><linearGradient id=\"b\"><stop stop-color=\"red\"/>"
            "<stop offset=\"1\"/></linearGradient>"
            "<rect width=\"10\" height=\"10\" fill=\"url(#a)\"/>"
            "<rect width=\"10\" height=\"10\" fill=\"url(#b)\" stroke=\"url(#a)\"/>"
            "<rect width=\"20\" height=\"10\" fill=\"url(#a)\"/>");
    const QByteArray written = writeDocument(load(document));
    // The third box is another placement of the bounding-box units.
    QCOMPARE(written.count("<linearGradient"), 2);
    // One block of definitions is written, ahead of the first path. Matching the tree afterwards
    // makes sure that sharing has not handed a shape the wrong gradient.
    QCOMPARE(written.count("<defs>"), 1);
    QVERIFY(written.indexOf("<defs>") < written.indexOf("<path"));
    QCOMPARE(flat(load(written)), flat(load(document)));

    // Each use of a clip path and a mask, and an equal copy of each.
    const QByteArray masking =
        svg("<clipPath id=\"c\"><circle r=\"9\"/></clipPath><clipPath id=\"d\"><circle "
            "r=\"9\"/></clipPath><mask id=\"m\" maskUnits=\"userSpaceOnUse\"><rect "
            "width=\"9\" height=\"9\" fill=\"#fff\"/></mask><mask id=\"n\" "
            "maskUnits=\"userSpaceOnUse\"><rect width=\"9\" height=\"9\" "
            "fill=\"#fff\"/></mask><rect width=\"5\" height=\"5\" clip-path=\"url(#c)\" "
            "mask=\"url(#m)\"/><rect x=\"6\" width=\"5\" height=\"5\" clip-path=\"url(#d)\" "
            "mask=\"url(#n)\"/><rect y=\"6\" width=\"5\" height=\"5\" "
            "clip-path=\"url(#c)\" mask=\"url(#m)\"/>");
    // The clip path and the mask are in user space, so the differing places of the three rects do
    // not change them and a single copy of each is enough. In box units, each box would ask for a
    // placement of its own.
    const QByteArray writtenMasking = writeDocument(load(masking));
    QCOMPARE(writtenMasking.count("<clipPath"), 1);
    QCOMPARE(writtenMasking.count("<mask"), 1);
    QCOMPARE(writtenMasking.count("<defs>"), 1);
    QCOMPARE(flat(load(writtenMasking)), flat(load(masking)));
}

// Uses one options object throughout and adds to it step by step, so each later check runs with
// the earlier settings still in force: kept ids, then outlines, then rounded values in style
// attributes.
void TestSvgWriteDocument::options()
{
    const QByteArray document =
        svg("<text id=\"t\" x=\"3\" y=\"20\" font-family=\"DejaVu Sans\">ab</text>"
            "<circle id=\"c\" r=\"3.14159265\" cx=\"10\" cy=\"10\" fill=\"#0f0\"/>");
    const Document loaded = load(document);

    DocumentWriteOptions options;
    // Without the option no id is written at all, since nothing in this document has to be
    // referred to.
    QVERIFY(!writeDocument(loaded, options).contains("id=\""));
    options.setKeepIds(true);
    QVERIFY(writeDocument(loaded, options).contains("id=\"c\""));

    options.setTextForm(DocumentWriteOptions::TextForm::Outlines);
    const QByteArray outlines = writeDocument(loaded, options);
    QVERIFY(!outlines.contains("<text"));
    // One path for the circle and one for the whole text: both letters share a single outline.
    QCOMPARE(outlines.count("<path"), 2);
    QCOMPARE(renderDocument(load(outlines), QSize(100, 50)),
             renderDocument(loaded, QSize(100, 50)));

    // One decimal place shortens the coordinates, for the radius 3.14159265 among others, so the
    // result has to be smaller than the outlines written before, even with the longer style
    // syntax. The drawing is not compared here, as rounding does change it.
    WriteOptions values;
    values.setDecimalPlaces(1);
    values.setStyleSyntax(WriteOptions::StyleSyntax::StyleAttribute);
    options.setValueOptions(values);
    const QByteArray rounded = writeDocument(loaded, options);
    QVERIFY(rounded.size() < outlines.size());
    QVERIFY(rounded.contains("style=\"fill:"));
    QVERIFY(!rounded.contains("fill=\""));
    QVERIFY(wellFormed(rounded));

    // crispEdges joins the declarations, or is one of its own.
    const Document crisp = load(svg("<rect width=\"9\" height=\"9\" fill=\"red\" "
                                    "shape-rendering=\"crispEdges\"/><rect x=\"20\" width=\"9\" "
                                    "height=\"9\" shape-rendering=\"optimizeSpeed\"/>"));
    const QByteArray styled = writeDocument(crisp, options);
    // The first rect has a fill to write, so both declarations share one attribute. The second has
    // the default fill, which is not written, and is left with the rendering hint alone. Its
    // optimizeSpeed comes back as crispEdges.
    QVERIFY2(styled.contains("style=\"fill:red;shape-rendering:crispEdges\""), styled);
    QVERIFY2(styled.contains("style=\"shape-rendering:crispEdges\""), styled);
    QCOMPARE(renderDocument(load(styled), QSize(40, 10)), renderDocument(crisp, QSize(40, 10)));
}

// Kept ids and the generated ids of defs never meet, and each id is written
// once however many instances of a use carry it.
void TestSvgWriteDocument::generatedIds()
{
    // The ids of the shapes are chosen to look like those the writer makes up, a letter with a
    // number, as in the c0 and m1 of the golden rows. A writer that counted on without checking
    // the kept ids would produce duplicates.
    const QByteArray document =
        svg("<linearGradient id=\"f\"><stop stop-color=\"red\"/><stop offset=\"1\"/>"
            "</linearGradient><clipPath id=\"c\"><circle cx=\"20\" cy=\"20\" r=\"15\"/>"
            "</clipPath><mask id=\"m\"><rect width=\"30\" height=\"30\" fill=\"#fff\"/>"
            "</mask><rect id=\"g0\" width=\"9\" height=\"9\" fill=\"url(#f)\"/>"
            "<rect id=\"c0\" width=\"9\" height=\"9\" clip-path=\"url(#c)\"/>"
            "<rect id=\"c1\" x=\"5\" width=\"9\" height=\"9\" fill=\"url(#f)\"/>"
            "<rect id=\"m1\" width=\"40\" height=\"40\" mask=\"url(#m)\"/>"
            "<rect id=\"m2\" y=\"10\" width=\"9\" height=\"9\" clip-path=\"url(#c)\"/>"
            "<g id=\"c2\"><rect id=\"r\" y=\"20\" width=\"3\" height=\"3\"/></g>"
            "<use href=\"#r\" x=\"10\"/><use href=\"#r\" x=\"20\"/>");
    const Document loaded = load(document);
    DocumentWriteOptions options;
    options.setKeepIds(true);
    const QByteArray written = writeDocument(loaded, options);
    QVERIFY(!written.isEmpty());
    // The written file is read as plain XML and not through the library, so the ids and references
    // are those that really stand in the text.
    QStringList ids;
    QStringList references;
    QXmlStreamReader reader(written);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.hasAttribute("id"))
            ids << attributes.value("id").toString();
        // These are the attributes through which this document refers to definitions. A fill that
        // is a plain colour does not begin with url(# and is passed over.
        for (const char* name : {"clip-path", "mask", "fill"}) {
            const QString value = attributes.value(QLatin1String(name)).toString();
            // Cuts the id out of the reference: for url(#c3), mid(5) leaves "c3)" and chopped(1)
            // takes off the bracket.
            if (value.startsWith("url(#"))
                references << value.mid(5).chopped(1);
        }
    }
    // A syntax error would also end the loop, with too few ids collected, so this has to be
    // settled before they are counted.
    QVERIFY(!reader.hasError());
    // The rect r is drawn three times, by itself and by two uses, yet its id may appear once. The
    // remaining names must survive unchanged, even though they look like generated ones.
    for (const char* kept : {"g0", "c0", "c1", "m1", "m2", "c2", "r"})
        QCOMPARE(ids.count(kept), 1);
    // A set drops duplicates, so equal sizes mean that no id, kept or generated, occurs twice.
    QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
    // The gradient at its two placements, the clip path (shared by both of
    // its uses) and the mask.
    QCOMPARE(ids.size(), 7 + 4);
    // An id that was changed to avoid a clash has to be changed in the references as well. This
    // catches a reference left pointing at the old name.
    for (const QString& reference : references)
        QVERIFY2(ids.contains(reference), qPrintable(reference));
    QCOMPARE(renderDocument(load(written)), renderDocument(loaded));
}

void TestSvgWriteDocument::qtProfile_data()
{
    // The document is the source to convert; the second column lists pieces of text that must not
    // appear anywhere in the output.
    QTest::addColumn<QByteArray>("document");
    // What the written file may not hold: QSvgRenderer draws none of it.
    QTest::addColumn<QStringList>("absent");
    // Shared by the rows with clips. Both the elements and the attributes that refer to them are
    // listed, so a leftover reference without its definition is found as well.
    const QStringList masking{"<clipPath", "clip-path=", "<mask", "mask="};
    // Combines what has to survive when a clip is replaced by something else: a box-dependent
    // gradient, a dashed stroke that reaches beyond the shape, and a rotation around it all.
    QTest::newRow("clip path of a stroked, gradient-filled shape, in box units")
        << svg("<linearGradient id=\"l\"><stop stop-color=\"gold\"/><stop offset=\"1\" "
               "stop-color=\"navy\"/></linearGradient><clipPath id=\"c\" "
               "clipPathUnits=\"objectBoundingBox\"><circle cx=\".5\" cy=\".5\" r=\".5\"/><rect "
               "width=\".3\" height=\"1\"/></clipPath><g transform=\"rotate(10 50 40)\"><rect "
               "x=\"10\" y=\"5\" width=\"80\" height=\"70\" fill=\"url(#l)\" stroke=\"red\" "
               "stroke-width=\"6\" stroke-dasharray=\"9 3\" clip-path=\"url(#c)\"/></g>")
        << masking;
    // The clip covers a whole group, and part of it comes from glyphs and is cut by a further clip
    // path, so it is not enough to treat each shape against one simple outline.
    QTest::newRow("clip path on a clip path, of text, over a group")
        << svg("<clipPath id=\"o\"><rect width=\"60\" height=\"80\"/></clipPath><clipPath "
               "id=\"c\" clip-path=\"url(#o)\"><text x=\"5\" y=\"60\" font-family=\"DejaVu Sans\" "
               "font-size=\"60\" font-weight=\"bold\">Hi</text><circle cx=\"80\" cy=\"40\" "
               "r=\"15\"/></clipPath><g clip-path=\"url(#c)\"><rect width=\"100\" height=\"80\" "
               "fill=\"teal\"/><g transform=\"scale(2)\"><circle cx=\"20\" cy=\"20\" r=\"10\" "
               "fill=\"orange\"/></g></g>")
        << masking;
    // The circle and the inner rect are larger than their viewports and have to be cut, although
    // neither nested viewports nor clip paths may be written.
    QTest::newRow("nested viewports")
        << svg("<svg x=\"10\" y=\"10\" width=\"50\" height=\"40\" viewBox=\"0 0 10 10\" "
               "preserveAspectRatio=\"none\"><circle cx=\"5\" cy=\"5\" r=\"7\" fill=\"green\" "
               "stroke=\"black\"/><svg x=\"5\" width=\"4\" height=\"4\"><rect width=\"9\" "
               "height=\"9\" fill=\"red\"/></svg></svg>")
        << masking;
    // QSvgRenderer gives a group's opacity to each shape in it.
    QTest::newRow("opacity over overlapping shapes, and over one")
        << svg("<g opacity=\".5\"><rect width=\"50\" height=\"50\" fill=\"red\"/><rect "
               "x=\"20\" y=\"20\" width=\"50\" height=\"50\" fill=\"blue\"/></g><g "
               "opacity=\".4\"><circle cx=\"80\" cy=\"20\" r=\"15\" fill=\"green\" "
               "stroke=\"black\" stroke-width=\"8\"/></g><g opacity=\".5\"><rect x=\"70\" "
               "y=\"50\" width=\"20\" height=\"20\"/></g>")
        << QStringList{"style="};
    // Three effects in one document, each listed with its element and its reference, so none of
    // them can slip through beside the others.
    QTest::newRow("mask, filter and pattern")
        << svg("<mask id=\"m\"><circle cx=\"25\" cy=\"25\" r=\"20\" fill=\"#fff\"/></mask><rect "
               "width=\"50\" height=\"50\" fill=\"purple\" mask=\"url(#m)\"/><filter id=\"f\">"
               "<feGaussianBlur stdDeviation=\"2\"/></filter><rect x=\"55\" y=\"5\" width=\"30\" "
               "height=\"30\" fill=\"navy\" filter=\"url(#f)\"/><pattern id=\"p\" width=\"8\" "
               "height=\"8\" patternUnits=\"userSpaceOnUse\"><rect width=\"4\" height=\"4\" "
               "fill=\"red\"/></pattern><rect x=\"10\" y=\"55\" width=\"80\" height=\"20\" "
               "fill=\"url(#p)\" stroke=\"black\"/>")
        << QStringList{"<mask", "mask=", "<filter", "filter=", "<pattern", "url(#p"};
    // With paint-order stroke, the fill covers the inner half of the stroke. As the property
    // itself may not be written, the order has to be brought about in another way, and the pixels
    // tell whether it was.
    QTest::newRow("paint-order, a clipped image, style-only properties")
        << svg("<rect x=\"10\" y=\"10\" width=\"30\" height=\"30\" fill=\"gold\" "
               "stroke=\"black\" stroke-width=\"8\" paint-order=\"stroke\"/><clipPath "
               "id=\"c\"><circle cx=\"70\" cy=\"30\" r=\"20\"/></clipPath><image x=\"50\" "
               "y=\"10\" width=\"40\" height=\"40\" preserveAspectRatio=\"none\" "
               "clip-path=\"url(#c)\" href=\"" +
               pngUri() +
               "\"/><rect x=\"10\" y=\"50\" width=\"30\" height=\"20\" fill=\"red\" "
               "style=\"mix-blend-mode:multiply\"/>")
        << (QStringList{"paint-order", "style="} + masking);
    // QSvgRenderer places the band of a radial gradient of small
    // coordinates under a large transform otherwise.
    QTest::newRow("radial gradient in box units with a focal point")
        << svg("<radialGradient id=\"r\" cx=\".44\" cy=\".24\" r=\".4\" fx=\".45\" "
               "fy=\".25\"><stop stop-color=\"#fff\"/><stop offset=\"1\" "
               "stop-color=\"#ffc613\"/></radialGradient><rect x=\"2\" y=\"2\" width=\"96\" "
               "height=\"46\" fill=\"url(#r)\"/>")
        << QStringList{"style="};
    // QSvgRenderer blends nothing: the painter's fixtures of blending.
    for (const char* name : {"blend-modes.svg", "isolation.svg"}) {
        // These sources are read from disk and passed on as bytes, like the rows written out here.
        // The check after it keeps a missing file from turning into an empty document.
        QFile file(QString(FIXTURES_DIR "/blending/") + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(name) << file.readAll() << QStringList{"mix-blend-mode", "isolation"};
    }
    // QSvgRenderer reads no focal radius.
    QTest::newRow("radial gradient with a focal radius, on a shape and on text")
        << svg("<radialGradient id=\"s\" cx=\"30\" cy=\"25\" r=\"20\" fx=\"35\" fy=\"22\" "
               "fr=\"5\" gradientUnits=\"userSpaceOnUse\" spreadMethod=\"repeat\"><stop "
               "stop-color=\"blue\"/><stop offset=\"1\" stop-color=\"green\"/></radialGradient>"
               "<circle cx=\"30\" cy=\"25\" r=\"20\" fill=\"url(#s)\"/><text x=\"55\" "
               "y=\"40\" font-family=\"DejaVu Sans\" font-size=\"40\" "
               "fill=\"url(#s)\">W</text>")
        << QStringList{"fr=", "<text"};
    // Letter spacing, an underline and turned glyphs must keep their look although no text element
    // may be written for them.
    QTest::newRow("text laid out otherwise by QtSvg")
        << svg("<text x=\"5\" y=\"30\" font-family=\"DejaVu Sans\" font-size=\"20\" "
               "letter-spacing=\"4\" text-decoration=\"underline\">ab c</text><text x=\"5\" "
               "y=\"60\" font-family=\"DejaVu Sans\" font-size=\"20\" rotate=\"20\">xyz</text>")
        << QStringList{"<text", "letter-spacing", "rotate="};
}

// Written for QtSvg, the document draws in QSvgRenderer as the library draws
// the original, holds nothing that QSvgRenderer leaves out, and reads back
// through the library to the same drawing.
void TestSvgWriteDocument::qtProfile()
{
    // Judges the written file in three ways: by the text it must not hold, by QSvgRenderer at two
    // raster scales, and by reading it back through the library. The comparisons allow for small
    // differences, since two renderers do not smooth edges alike.
    QFETCH(QByteArray, document);
    QFETCH(QStringList, absent);
    const Document original = load(document);
    QCOMPARE(original.status(), Document::Status::Ok);
    DocumentWriteOptions options;
    options.setProfile(DocumentWriteOptions::Profile::QtSvg);
    DocumentWriteResult result;
    const QByteArray written = writeDocument(original, options, &result);
    QVERIFY2(result.isOk(), qPrintable(result.errorString()));
    QVERIFY(wellFormed(written));
    // A plain search in the bytes, without regard to where the text stands, so the listed pieces
    // must not occur in ids or in written text either.
    for (const QString& text : absent)
        QVERIFY2(!written.contains(text.toUtf8()), qPrintable(text + " in " + written));
    // No nested viewport.
    QCOMPARE(written.count("<svg"), 1);
    // The library's drawing of the original is the reference for the comparisons that follow, here
    // at the document's own size.
    const QImage expected = renderDocument(original);
    // Its images have two pixels a px, drawn at twice its size as the
    // original draws there; or the document's own pixels where the finer
    // ones would draw otherwise at its size (a repeating gradient's edges,
    // averaged over them where the painter samples the paint once a pixel).
    const QImage larger = renderDocument(original, expected.size() * 2);
    const double byQtLarger = differingPercent(renderWithQt(written, larger.size()), larger);
    const double byQtAtSize = differingPercent(renderWithQt(written, expected.size()), expected);
    // Matching at one of the two sizes is enough; the test fails when both are off by more than
    // half a percent. The message adds how far QSvgRenderer is from the reference when it draws
    // the original, which helps to tell what the writer had to make up for.
    if (byQtLarger > 0.5 && byQtAtSize > 0.5)
        QFAIL(
            qPrintable(QString("%1% of the pixels differ in QSvgRenderer at twice the size, "
                               "%2% at its size; the original there: %3%")
                           .arg(byQtLarger)
                           .arg(byQtAtSize)
                           .arg(differingPercent(renderWithQt(document, larger.size()), larger))));
    // Written a second time with one pixel for each px, the file has to match at the document's
    // own size, with no other size to fall back on.
    DocumentWriteOptions single = options;
    single.setRasterScale(1);
    const QByteArray atSize = writeDocument(original, single);
    const double byQt = differingPercent(renderWithQt(atSize, expected.size()), expected);
    if (byQt > 0.5)
        QFAIL(qPrintable(
            QString("%1% of the pixels differ in QSvgRenderer; the original there: %2%")
                .arg(byQt)
                .arg(differingPercent(renderWithQt(document, expected.size()), expected))));
    // The copy read here is the first one, at the default raster scale, so again the better of the
    // two sizes counts.
    const Document back = load(written);
    QCOMPARE(back.status(), Document::Status::Ok);
    const double byLibrary = std::min(differingPercent(renderDocument(back, larger.size()), larger),
                                      differingPercent(renderDocument(back), expected));
    QVERIFY2(byLibrary <= 0.5, qPrintable(QString("%1% of the pixels differ").arg(byLibrary)));
}

// The QtSvg profile's images: at the scale asked, over what they paint,
// within the limits.
void TestSvgWriteDocument::qtProfileImages()
{
    // A masked square of 20 px in a document of 200 px.
    const Document original =
        load(svg("<mask id=\"m\"><rect x=\"40\" y=\"30\" width=\"20\" height=\"20\" "
                 "fill=\"#fff\"/></mask><rect x=\"40\" y=\"30\" width=\"40\" height=\"40\" "
                 "fill=\"teal\" mask=\"url(#m)\"/>",
                 "width=\"200\" height=\"200\""));
    QCOMPARE(original.status(), Document::Status::Ok);
    // Writes the document with the given options, reads it back and returns the pixel size of the
    // first image met while walking the tree. If there is none, the result is a default QSize,
    // which is -1 by -1, so the comparisons with expected sizes fail as they should.
    const auto imageSize = [&](const DocumentWriteOptions& options, DocumentWriteResult* result) {
        const QByteArray written = writeDocument(original, options, result);
        const Document back = load(written);
        QVector<DocumentNode> stack{back.root()};
        while (!stack.isEmpty()) {
            const DocumentNode node = stack.takeLast();
            if (node.kind() == DocumentNode::Kind::Image)
                return node.image().size();
            stack << node.children();
        }
        return QSize();
    };
    DocumentWriteOptions options;
    options.setProfile(DocumentWriteOptions::Profile::QtSvg);
    // The expected sizes below rest on this default, so it is checked first.
    QCOMPARE(options.rasterScale(), 2.0);
    DocumentWriteResult result;
    // 20 px at 2 pixels a px, and a transparent pixel around it.
    QCOMPARE(imageSize(options, &result), QSize(42, 42));
    // 20 px at 3.5 pixels each are 70, and the transparent pixel on either side makes 72.
    options.setRasterScale(3.5);
    QCOMPARE(imageSize(options, &result), QSize(72, 72));
    // Lowered to keep within the pixels of layers.
    COMSvgRead::DocumentLimits limits;
    // At the earlier scale of 2 the image had 42 by 42 = 1764 pixels, more than the 1500 allowed
    // here, so with the scale of 3.5 still set it has to be lowered.
    limits.setLimit(COMSvgRead::DocumentLimits::Limit::LayerPixels, 1500);
    options.setRasterLimits(limits);
    // The width is checked along with the area because a missing image would give -1 times -1 = 1
    // and pass the limit. At least 21 also means that the scale was not lowered much below one
    // pixel a px, which would give 22.
    const QSize lowered = imageSize(options, &result);
    QVERIFY2(result.isOk(), qPrintable(result.errorString()));
    QVERIFY2(lowered.width() * lowered.height() <= 1500 && lowered.width() >= 21,
             qPrintable(QString::number(lowered.width())));
    // Even at one pixel a px the image needs 22 by 22 = 484 pixels. With 100 allowed, the writer
    // refuses the document and reports it as unsupported.
    limits.setLimit(COMSvgRead::DocumentLimits::Limit::LayerPixels, 100);
    options.setRasterLimits(limits);
    // The returned size is ignored on purpose of this call: what counts is the status it leaves in
    // result.
    imageSize(options, &result);
    QCOMPARE(result.status(), DocumentWriteResult::Status::Unsupported);
    // Edges of a repeating gradient, averaged over the finer pixels, would
    // draw otherwise at the document's size: its own pixels are written.
    DocumentWriteOptions qt;
    qt.setProfile(DocumentWriteOptions::Profile::QtSvg);
    const QByteArray repeating = writeDocument(
        load(svg("<radialGradient id=\"s\" cx=\"30\" cy=\"25\" r=\"8\" fx=\"32\" fy=\"22\" "
                 "fr=\"2\" gradientUnits=\"userSpaceOnUse\" spreadMethod=\"repeat\"><stop "
                 "stop-color=\"blue\"/><stop offset=\"1\" stop-color=\"#ff0\"/></radialGradient>"
                 "<rect x=\"10\" y=\"5\" width=\"40\" height=\"40\" fill=\"url(#s)\"/>",
                 "width=\"60\" height=\"50\"")),
        qt);
    // The filled rect is 40 px wide, and 40 + 2 = 42 means one pixel for each px. At the default
    // scale of 2 the image would be 82 wide. The message shows just the start of the file, as the
    // embedded image would fill the log.
    QVERIFY2(repeating.contains("width=\"42\" height=\"42\""), repeating.left(300));
    // A NaN fails each comparison, so a plain clamp need not catch it. It ends up as 1, not as the
    // default of 2, and a scale that is too large is cut to 16.
    options.setRasterScale(std::nan(""));
    QCOMPARE(options.rasterScale(), 1.0);
    options.setRasterScale(100);
    QCOMPARE(options.rasterScale(), 16.0);
}

void TestSvgWriteDocument::refused_data()
{
    // Each row names the profile as well, since what cannot be written in one may be possible in
    // the other, and the exact status expected.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<DocumentWriteOptions::Profile>("profile");
    QTest::addColumn<DocumentWriteResult::Status>("status");
    const auto plain = DocumentWriteOptions::Profile::Plain;
    // The root element is not svg, so loading fails. The writer has to notice that by itself, as
    // the test passes the document on without looking at its status.
    QTest::newRow("not loaded") << QByteArray("<html/>") << plain
                                << DocumentWriteResult::Status::NotLoaded;
    // A denormal view box: its placement's scale is infinite.
    QTest::newRow("infinite placement")
        << svg("<rect width=\"1e-310\" height=\"1e-310\"/>",
               "width=\"100\" height=\"100\" viewBox=\"0 0 1e-310 1e-310\"")
        << plain << DocumentWriteResult::Status::Unexpressible;
    // Start and width are finite, but their sum of 2.7e308 is beyond the largest double, about
    // 1.8e308, so the right edge of the region becomes infinite and cannot be written as a number.
    QTest::newRow("mask region to infinity")
        << svg("<mask id=\"m\" maskUnits=\"userSpaceOnUse\" x=\"1e308\" width=\"1.7e308\" "
               "height=\"10\"><rect width=\"5\" height=\"5\" fill=\"#fff\"/></mask>"
               "<rect width=\"9\" height=\"9\" mask=\"url(#m)\"/>")
        << plain << DocumentWriteResult::Status::Unexpressible;
    // Noise in bounding-box units is evaluated in the box's unit square: it
    // is written in those units only where nothing else in the filter is
    // scaled by the box and the written group gives the same box. One scale
    // cannot move a map by two lengths of a box that is no square.
    QTest::newRow("noise in bounding-box units beside a blur")
        << svg("<filter id=\"f\" primitiveUnits=\"objectBoundingBox\"><feTurbulence "
               "baseFrequency=\"4\"/><feGaussianBlur stdDeviation=\".1\"/></filter><rect "
               "width=\"20\" height=\"10\" filter=\"url(#f)\"/>")
        << plain << DocumentWriteResult::Status::Unsupported;
    // An image's box is its viewport; the written group gives the picture's.
    QTest::newRow("noise in the bounding-box units of an image")
        << svg("<filter id=\"f\" primitiveUnits=\"objectBoundingBox\"><feTurbulence "
               "baseFrequency=\"4\"/></filter><image width=\"40\" height=\"20\" "
               "filter=\"url(#f)\" href=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAA"
               "ABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==\"/>")
        << plain << DocumentWriteResult::Status::Unsupported;
    // Written in a group, a shape that paints nothing gives no box.
    QTest::newRow("noise in the bounding-box units of a shape that paints nothing")
        << svg("<filter id=\"f\" primitiveUnits=\"objectBoundingBox\"><feTurbulence "
               "baseFrequency=\"4\"/></filter><rect width=\"20\" height=\"10\" "
               "fill=\"none\" filter=\"url(#f)\"/>")
        << plain << DocumentWriteResult::Status::Unsupported;
    // On this box a scale of .1 means 2 across and 1 down, while the filter primitive has a single
    // scale for both directions.
    QTest::newRow("displacement in the units of a box that is no square")
        << svg("<filter id=\"f\" primitiveUnits=\"objectBoundingBox\"><feDisplacementMap "
               "in2=\"SourceGraphic\" scale=\".1\"/></filter><rect width=\"20\" height=\"10\" "
               "filter=\"url(#f)\"/>")
        << plain << DocumentWriteResult::Status::Unsupported;
    // For QtSvg a mask is painted into an image of the document's size.
    QTest::newRow("mask in a document too large for its image")
        << svg("<mask id=\"m\"><rect width=\"5\" height=\"5\" fill=\"#fff\"/></mask>"
               "<rect width=\"9\" height=\"9\" mask=\"url(#m)\"/>",
               "width=\"5000\" height=\"10\"")
        << DocumentWriteOptions::Profile::QtSvg << DocumentWriteResult::Status::Unsupported;
}

// A refusal has three parts that have to agree: no bytes at all instead of half a document, the
// expected status, and a message. The loaded document's own status is not checked here, because
// the first row is meant not to load.
void TestSvgWriteDocument::refused()
{
    QFETCH(QByteArray, document);
    QFETCH(DocumentWriteOptions::Profile, profile);
    QFETCH(DocumentWriteResult::Status, status);
    DocumentWriteOptions options;
    options.setProfile(profile);
    DocumentWriteResult result;
    QCOMPARE(writeDocument(load(document), options, &result), QByteArray());
    QCOMPARE(result.status(), status);
    QVERIFY(!result.errorString().isEmpty());
}

void TestSvgWriteDocument::constructedTreesRefused_data()
{
    // Names the place in the tree that gets the odd part; constructedTreesRefused() compares these
    // words, so the spelling has to match there. A word it does not know would end up in the
    // branch for masks.
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("perspective");
    QTest::addColumn<DocumentWriteResult::Status>("status");
    // A kind of node that the tree gains after the writer is refused
    // wherever it stands, never left out of the drawing.
    for (const char* where : {"body", "clip path", "mask"})
        QTest::addRow("unknown kind in the %s", where)
            << where << false << DocumentWriteResult::Status::Unsupported;
    // No file gives one; a tree made otherwise may.
    for (const char* where : {"clip path", "mask"})
        QTest::addRow("perspective transform of a %s", where)
            << where << true << DocumentWriteResult::Status::Unexpressible;
    // A mask that names nothing hides what it masks (CSS Masking 1, 7.1),
    // and the loader leaves such a group out; a tree that holds the group
    // with only the name says nothing of how it is painted.
    QTest::newRow("mask held only as a reference")
        << "mask reference" << false << DocumentWriteResult::Status::UnresolvedReference;
}

// Builds trees by hand through the private data classes, each with one part that the writer cannot
// express, and expects a refusal that names the line. The part is then mended in the same tree,
// and writing has to succeed, which shows that this part and nothing else was the cause.
void TestSvgWriteDocument::constructedTreesRefused()
{
    QFETCH(QString, where);
    QFETCH(bool, perspective);
    QFETCH(DocumentWriteResult::Status, status);
    // The plain pointers stay in use after wrap(), since the nodes are changed later while the
    // document already refers to them. Nothing in this test deletes them.
    auto* odd = new DocumentNodeData;
    // The number after FilterPrimitive stands for a kind the writer does not know. If a kind were
    // added behind FilterPrimitive, this would become a known one and the rows would no longer
    // test what they say. The other rows need an ordinary path here.
    odd->kind = perspective || where == "mask reference"
                    ? Kind::Path
                    : DocumentNode::Kind(int(Kind::FilterPrimitive) + 1);
    odd->path.addRect(1, 1, 2, 2);
    const DocumentNode node = DocumentNodeData::wrap(odd);
    auto* root = new DocumentNodeData;
    root->line = 7;
    auto* path = new DocumentNodeData;
    path->kind = Kind::Path;
    path->path.addRect(0, 0, 5, 5);
    path->brush = QBrush(Qt::red);
    root->children << DocumentNodeData::wrap(path);
    // The third number makes the divisor depend on x: a point at x = 100 is divided by 1 + 0.1 and
    // lands at about 90.9. The six numbers of an SVG matrix have no place for that.
    const QTransform place = perspective ? QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1) : QTransform();
    if (where == "body") {
        root->children << node;
    } else if (where == "mask reference") {
        // The root holds the name of a mask but no mask node, a state in which the tree does not
        // say how the group is to be painted.
        root->children << node;
        root->maskReference = "m";
    } else if (where == "clip path") {
        // Here the odd node is content of a clip path set on the root, and the clip path itself
        // carries the perspective in the rows that ask for one.
        auto* clip = new DocumentNodeData;
        clip->kind = Kind::ClipPath;
        clip->line = 7;
        clip->transform = place;
        clip->children << node;
        root->clipNode = DocumentNodeData::wrap(clip);
    } else {
        auto* mask = new DocumentNodeData;
        mask->kind = Kind::Mask;
        mask->line = 7;
        mask->transform = place;
        // The mask's region is held as its clip, so the flag and the path have to be set together.
        // It spans the whole document of 10 by 10.
        mask->hasClip = true;
        mask->clip.addRect(0, 0, 10, 10);
        mask->children << node;
        root->maskNode = DocumentNodeData::wrap(mask);
    }
    odd->line = 7;
    // The document is put together by hand as well. Its status has to be Ok, or the writer would
    // refuse it as not loaded before it looked at the tree.
    auto* data = new DocumentData;
    data->status = Document::Status::Ok;
    data->size = QSizeF(10, 10);
    data->root = DocumentNodeData::wrap(root);
    const Document document = DocumentData::wrap(data);

    DocumentWriteResult result;
    // Refused as a whole, with no bytes, even though the red path could have been written. The
    // line lets a user find the place in the source.
    QCOMPARE(writeDocument(document, {}, &result), QByteArray());
    QCOMPARE(result.status(), status);
    QCOMPARE(result.line(), 7);
    QVERIFY(!result.errorString().isEmpty());
    // Without the odd node, transform or reference, the same tree is written.
    odd->kind = Kind::Path;
    root->maskReference.clear();
    // The clip path was created inside a branch and its pointer is out of reach by now, so it is
    // fetched back from the node. The const_cast is needed because of() gives read-only access. In
    // rows without a clip path the kind does not match and nothing is touched.
    if (root->clipNode.kind() == Kind::ClipPath)
        const_cast<DocumentNodeData*>(DocumentNodeData::of(root->clipNode))->transform = {};
    // The same for a mask. An empty transform stands for identity, which takes the perspective
    // out.
    if (root->maskNode.kind() == Kind::Mask)
        const_cast<DocumentNodeData*>(DocumentNodeData::of(root->maskNode))->transform = {};
    const QByteArray written = writeDocument(document, {}, &result);
    QVERIFY2(result.isOk(), qPrintable(result.errorString()));
    // Two paths in each row: the red one and the odd node, which is an ordinary path by now, be it
    // in the drawing, in the clip path or in the mask.
    QCOMPARE(written.count("<path"), 2);
}

// The macro supplies main() with the application object that fonts and painting need, and runs the
// slots. The moc file has to be included after it because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_MAIN(TestSvgWriteDocument)
#include "tst_svgwritedocument.moc"

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "documentfixtures.h"

#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgdocument_p.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <random>
#include <thread>

using namespace COMSvgRead;
using Limit = DocumentLimits::Limit;

namespace {

// Tells whether a single warning has both the kind and the text; two warnings that each meet one
// half do not count. The text is compared as a case-sensitive part of the whole message, so tests
// can leave out wording that may change. An empty part accepts any warning of the kind.
bool hasWarning(const Document& document, DocumentWarning::Kind kind, const QString& part)
{
    for (const DocumentWarning& warning : document.warnings()) {
        if (warning.kind() == kind && warning.toString().contains(part))
            return true;
    }
    return false;
}

// Gives one line for each warning in the order the document reports them, or an empty string when
// there are none. It serves as the failure message of many checks, and shortcutsAsGeneral()
// compares it directly, so there a changed order counts as a difference.
QString warningsText(const Document& document)
{
    QStringList lines;
    for (const DocumentWarning& warning : document.warnings())
        lines << warning.toString();
    return lines.join('\n');
}

// Every node of the tree, depth first.
QVector<DocumentNode> nodesOf(const DocumentNode& root)
{
    QVector<DocumentNode> nodes;
    // A list of nodes still to visit takes the place of recursion, so a deeply nested document
    // cannot exhaust the call stack. The root goes in first and without a test, so the result has
    // at least one entry and last() on it is valid.
    QVector<DocumentNode> pending{root};
    while (!pending.isEmpty()) {
        const DocumentNode node = pending.takeLast();
        nodes << node;
        const QVector<DocumentNode> children = node.children();
        // Nodes are taken from the end of the list, so the children go in backwards to come out in
        // document order. With children A and B, B is pushed first and A is visited next, followed
        // by all of A's descendants, before B. Tests that take last() as the last drawn shape
        // depend on this.
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            pending << *it;
    }
    return nodes;
}

// Documents of random structure: nested groups and shapes of every kind with
// and without what makes a group of a shape (transform, opacity, clip, mask,
// filter, blend mode), markers, fill rules, hidden parts, and uses of ids.
class StructureGenerator
{
public:
    // The seed fixes the whole sequence of random numbers, so a document that fails can be made
    // again from its seed by the same build.
    explicit StructureGenerator(unsigned seed) : m_random(seed) {}

    // Writes the shared definitions, then six top-level items, each a shape with two chances in
    // three and otherwise a group. The generator's state moves on as it writes, so a second call
    // gives another document whose shape ids continue from the first; use a new generator to
    // repeat one.
    QByteArray document()
    {
        // The ids c, m, f, k and g are the ones that style() refers to. If one is renamed here
        // alone, the attribute that uses it becomes a reference to nothing, and the generated
        // documents no longer reach that feature.
        QByteArray defs = "<defs><clipPath id=\"c\"><rect width=\"20\" height=\"20\"/></clipPath>"
                          "<mask id=\"m\"><rect width=\"30\" height=\"30\" fill=\"#fff\"/></mask>"
                          "<filter id=\"f\"><feOffset dx=\"1\"/></filter>"
                          "<marker id=\"k\"><circle r=\"1\"/></marker>"
                          "<linearGradient id=\"g\"><stop offset=\"1\" stop-color=\"red\"/>"
                          "</linearGradient></defs>";
        QByteArray content;
        for (int i = 0; i < 6; ++i)
            content += below(3) ? shape() : group(0);
        return svg(defs + content);
    }

private:
    // Gives a number from 0 to n-1, so below(3) is 0, 1 or 2. n must be above zero, as the
    // remainder by zero is undefined. Each call advances the generator, so an added or removed
    // call changes everything generated after it.
    int below(int n) { return int(m_random() % unsigned(n)); }

    // From 0 to 99. Zero is wanted too: it gives shapes without width, radius or height, which
    // take other paths through the loader than visible ones.
    QByteArray number() { return QByteArray::number(below(100)); }

    // Draws none, one or two entries of the table, each independently of the other, and joins them
    // into attribute text for the element being written.
    QByteArray style()
    {
        // Each entry except the empty one starts with a space, because the text is put straight
        // after the previous attribute or the element's name. The table mixes entries that need a
        // group around a shape with ones that do not, and ones that hide it, so that both ways of
        // resolving a shape are met.
        static const char* const parts[] = {
            "",
            " transform=\"translate(3 4)\"",
            " opacity=\"0.5\"",
            " opacity=\"0\"",
            " clip-path=\"url(#c)\"",
            " mask=\"url(#m)\"",
            " filter=\"url(#f)\"",
            " style=\"mix-blend-mode:multiply\"",
            " style=\"isolation:isolate\"",
            " fill-rule=\"evenodd\"",
            " fill=\"url(#g)\"",
            " fill=\"none\" stroke=\"blue\"",
            " display=\"none\"",
            " visibility=\"hidden\"",
            " marker-end=\"url(#k)\"",
            " style=\"fill:green;paint-order:stroke markers\" stroke=\"red\"",
        };
        QByteArray text;
        // The range is taken from the table itself, so entries can be added without touching this
        // line. Doing so still changes the documents that existing seeds produce.
        for (int i = below(3); i > 0; --i)
            text += parts[below(int(std::size(parts)))];
        return text;
    }

    // Writes one drawable element with random measures and style. The number is used up before the
    // kind is known, so ids never repeat within a document even when the kind drawn writes no id.
    QByteArray shape()
    {
        const QByteArray id = " id=\"s" + QByteArray::number(m_shapes++) + '"';
        // The draw goes from 0 to 7 while the cases end at 6, so 7 falls to the default and gives
        // a path.
        switch (below(8)) {
        case 0:
            return "<rect" + id + " width=\"" + number() + "\" height=\"" + number() + '"' +
                   style() + "/>";
        case 1:
            return "<circle" + id + " r=\"" + number() + '"' + style() + "/>";
        case 2:
            return "<ellipse" + id + " rx=\"" + number() + "\" ry=\"4\"" + style() + "/>";
        case 3:
            return "<line" + id + " x2=\"" + number() + "\" y2=\"5\"" + style() + "/>";
        case 4:
            return "<polyline" + id + " points=\"0 0 " + number() + " 5 9 9\"" + style() + "/>";
        case 5:
            return "<polygon" + id + " points=\"0 0 " + number() + " 5 9 9\"" + style() + "/>";
        case 6:
            // m_shapes already counts the current element, so the range stops one short of it and
            // the use points to an earlier number. For the third element m_shapes is 3, and
            // below(2) gives s0 or s1. As only shapes bear these ids, and groups do not, a use
            // cannot name something that encloses it, and no cycle arises. The use writes no id
            // itself, so a later one may name a number that no element bears.
            if (m_shapes > 1)
                return "<use href=\"#s" + QByteArray::number(below(m_shapes - 1)) + '"' + style() +
                       "/>";
            // The very first element has nothing before it to refer to, so it becomes a path
            // instead.
            Q_FALLTHROUGH();
        default:
            // All steps after the start are relative, and the last drawn number may be 0.
            return "<path" + id + " d=\"M0 0l" + number() + " 5h4v" + number() + "z\"" + style() +
                   "/>";
        }
    }

    // Writes a group of one to four children, each a shape or a further group. depth is 0 for a
    // group at the top level and grows by one for each group inside another.
    QByteArray group(int depth)
    {
        QByteArray text = "<g" + style() + '>';
        // At depth 3 the first test fails, so children there are shapes, which ends the recursion:
        // at most four groups lie within each other, far from the loader's nesting limit. Because
        // of the short circuit, no random number is drawn for that choice at depth 3.
        for (int i = 1 + below(4); i > 0; --i)
            text += depth < 3 && below(3) == 0 ? group(depth + 1) : shape();
        return text + "</g>";
    }

    // One sequence feeds every choice, so the structure, the measures and the styles all depend on
    // the order of the calls.
    std::mt19937 m_random;
    // The number of shape() calls so far, uses included; it is also the number that the next id
    // takes.
    int m_shapes = 0;
};

} // namespace

// Checks the loader from the outside: each test builds a document in memory, loads it through
// Document::fromData or fromFile, and looks at the status, the warnings, the dump or the nodes. Qt
// Test runs the private slots, and where a slot has a partner ending in _data it runs once for
// each row the partner adds. The class has no members of its own, so the tests pass nothing to
// each other; one of them, shortcutsAsGeneral(), sets a switch outside the class and leaves it on.
class TestSvgDocument : public QObject
{
    Q_OBJECT

private slots:
    void dump_data();
    void dump();
    void refused_data();
    void refused();
    void languages();
    void textDirection_data();
    void textDirection();
    void limitsGrow();
    void manyAttributes();
    void useFanOutCountsWork();
    void useFanOutBoundedInNodes();
    void selectorsBounded();
    void markerDirectionAtCoincidentControls_data();
    void markerDirectionAtCoincidentControls();
    void styleSheetImports_data();
    void styleSheetImports();
    void invalidFilterList_data();
    void invalidFilterList();
    void longRuleOnManyTspans();
    void gradientSharedAcrossOpacities();
    void imagesConfined();
    void externalUsesConfined();
    void svgImagesByContent_data();
    void svgImagesByContent();
    void threads();
    void shortcutsAsGeneral();
};

// Rows come from the shared fixtures first and then from cases that exist only here: clips, masks,
// markers, patterns and filters. shortcutsAsGeneral() reads the shared list alone, so a case that
// should run there as well belongs in the fixtures.
void TestSvgDocument::dump_data()
{
    // The column names and types must match the QFETCH lines in dump(); Qt Test finds a mismatch
    // only when the test runs.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("expected");
    for (const DocumentFixture& fixture : documentFixtures())
        QTest::newRow(fixture.name) << fixture.document << fixture.dump;
    // The box maps the unit square to 20 by 10 at 10,10, and the clip's own scale(0.5) then halves
    // that, giving 10, 5 and the offset 5,5. The path's even-odd rule is inherited from the group
    // around the clipPath, while the use sets its own back to nonzero. Colours mean nothing in a
    // clip, so the red text comes out black. A g is not allowed as a child of clipPath, so its
    // rect is missing from the dump.
    QTest::newRow("clip path")
        << svg("<defs><rect id=\"r\" width=\"4\" height=\"4\"/></defs><g clip-rule=\"evenodd\">"
               "<clipPath id=\"c\" clipPathUnits=\"objectBoundingBox\" transform=\"scale(0.5)\">"
               "<path d=\"M0 0 L1 0 L1 1 Z\"/><use xlink:href=\"#r\" clip-rule=\"nonzero\"/>"
               "<text x=\"1\" y=\"2\" font-size=\"2\" fill=\"red\">A</text><g><rect "
               "width=\"1\" height=\"1\"/></g></clipPath></g><rect x=\"10\" y=\"10\" "
               "width=\"20\" height=\"10\" clip-path=\"url(#c)\" fill=\"blue\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    group clip-path=#c\n"
                   "      clip id=c transform=matrix(10 0 0 5 5 5)\n"
                   "        path d=\"M0 0 L1 0 L1 1 L0 0\" fill=#000000 fill-rule=evenodd "
                   "stroke=none\n"
                   "        group\n"
                   "          path id=r d=\"M0 0 L4 0 L4 4 L0 4 L0 0\" fill=#000000 stroke=none\n"
                   "        text\n"
                   "          run \"A\" at 1,2 size=2 fill=#000000 stroke=none\n"
                   "      path d=\"M10 10 L30 10 L30 20 L10 20 L10 10\" fill=#0000ff "
                   "stroke=none\n");
    // The circle's box is 20 by 20 at 10,10, and the default region adds a tenth on each side:
    // 10-2=8 and 20*1.2=24. The second mask, applied to the first, has its region in user space,
    // where 50% of the width 100 is 50, but its content in box units, hence the matrix with 20 and
    // 10. It is dumped inside the mask that it limits.
    QTest::newRow("mask")
        << svg("<mask id=\"m\" style=\"mask-type:alpha\" mask=\"url(#n)\"><rect width=\"1\" "
               "height=\"1\" fill=\"white\"/></mask><mask id=\"n\" maskUnits=\"userSpaceOnUse\" "
               "maskContentUnits=\"objectBoundingBox\" x=\"0\" y=\"0\" width=\"50%\" "
               "height=\"10\"><rect width=\"0.5\" height=\"1\" fill=\"white\"/></mask>"
               "<circle cx=\"20\" cy=\"20\" r=\"10\" mask=\"url(#m)\" opacity=\"0.5\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    group opacity=0.5 mask=#m\n"
                   "      mask id=m alpha region=8,8 24x24\n"
                   "        mask id=n transform=matrix(20 0 0 20 10 10) region=0,0 50x10\n"
                   "          path d=\"M0 0 L0.5 0 L0.5 1 L0 1 L0 0\" fill=#ffffff stroke=none\n"
                   "        path d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#ffffff stroke=none\n"
                   "      path d=\"M30 20 C30 25.5228 25.5228 30 20 30 C14.4772 30 10 25.5228 "
                   "10 20 C10 14.4772 14.4772 10 20 10 C25.5228 10 30 14.4772 30 20\" "
                   "fill=#000000 stroke=none\n");
    // The kinds of bad reference have different outcomes. A clip-path that names no element leaves
    // the 1x1 rect drawn, with the name kept in the dump. A mask that names a clipPath removes the
    // 2x2 rect, and a clip in box units removes the line, whose box has no height.
    QTest::newRow("masking references")
        << svg("<clipPath id=\"c\"><rect width=\"1\" height=\"1\" clip-path=\"url(#c)\"/>"
               "</clipPath><clipPath id=\"b\" clipPathUnits=\"objectBoundingBox\"><rect "
               "width=\"1\" height=\"1\"/></clipPath>"
               "<rect id=\"shown\" width=\"1\" height=\"1\" clip-path=\"url(#none)\"/>"
               "<rect width=\"2\" height=\"2\" mask=\"url(#c)\"/>"
               "<rect width=\"3\" height=\"3\" clip-path=\"url(#c)\"/>"
               "<line x2=\"9\" stroke=\"red\" clip-path=\"url(#b)\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    group id=shown clip-path=#none\n"
                   "      path id=shown d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#000000 "
                   "stroke=none\n"
                   // Its one child, which refers to it, is left out: it is empty.
                   "    group clip-path=#c\n"
                   "      clip id=c\n"
                   "      path d=\"M0 0 L3 0 L3 3 L0 3 L0 0\" fill=#000000 stroke=none\n");
    // The last segment points down, which is a turn of 90 degrees, and markers scale by the stroke
    // width by default, here 2, hence matrix(0 2 -2 0). The offset places the reference point 1,0
    // on the path's end: turned and scaled it lies at 0,2, so the offset is 10,10 less that, 10,8.
    QTest::newRow("marker")
        << svg("<marker id=\"m\" markerWidth=\"2\" markerHeight=\"2\" refX=\"1\" "
               "orient=\"auto\"><rect width=\"2\" height=\"2\"/></marker><path d=\"M0 0 L10 0 "
               "L10 10\" stroke=\"red\" stroke-width=\"2\" style=\"marker-end: url(#m)\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    group\n"
                   "      path d=\"M0 0 L10 0 L10 10\" fill=#000000 stroke=#ff0000 width=2\n"
                   "      group id=m transform=matrix(0 2 -2 0 10 8) clip=0,0 2x2\n"
                   "        path d=\"M0 0 L2 0 L2 2 L0 2 L0 0\" fill=#000000 stroke=none\n");
    // A pattern is made for each shape that uses it: its tile in box units
    // (patternUnits' default), the content placed at the tile's origin, a
    // pattern inside a pattern, attributes and children through href (r
    // takes p's, in box content units) for the stroke, and a pattern inside
    // its own content (c) painting nothing.
    QTest::newRow("pattern")
        << svg("<pattern id=\"p\" width=\"0.5\" height=\"0.25\" "
               "patternTransform=\"rotate(90)\"><rect width=\"2\" height=\"2\" "
               "fill=\"url(#q)\"/></pattern><pattern id=\"q\" patternUnits=\"userSpaceOnUse\" "
               "x=\"1\" width=\"4\" height=\"4\"><rect width=\"1\" height=\"1\" "
               "fill=\"url(#c)\"/><rect x=\"2\" width=\"1\" "
               "height=\"1\" fill=\"blue\"/></pattern><pattern id=\"r\" xlink:href=\"#p\" "
               "patternContentUnits=\"objectBoundingBox\"/><pattern id=\"c\" "
               "patternUnits=\"userSpaceOnUse\" width=\"1\" height=\"1\"><rect "
               "width=\"1\" height=\"1\" fill=\"url(#c)\"/></pattern><rect x=\"10\" "
               "y=\"10\" width=\"20\" height=\"40\" fill=\"url(#p)\" "
               "stroke=\"url(#r)\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    path d=\"M10 10 L30 10 L30 50 L10 50 L10 10\" fill=pattern stroke=pattern "
                   "width=1\n"
                   "      pattern id=p tile=10,10 10x10 transform=matrix(0 1 -1 0 0 0) "
                   "content=matrix(1 0 0 1 10 10)\n"
                   "        path d=\"M0 0 L2 0 L2 2 L0 2 L0 0\" fill=pattern stroke=none\n"
                   "          pattern id=q tile=1,0 4x4 content=matrix(1 0 0 1 1 0)\n"
                   "            path d=\"M2 0 L3 0 L3 1 L2 1 L2 0\" fill=#0000ff stroke=none\n"
                   "      pattern id=r tile=10,10 10x10 transform=matrix(0 1 -1 0 0 0) "
                   "content=matrix(20 0 0 40 10 10)\n"
                   "        path d=\"M0 0 L2 0 L2 2 L0 2 L0 0\" fill=pattern stroke=none\n"
                   "          pattern id=q tile=1,0 4x4 content=matrix(1 0 0 1 1 0)\n"
                   "            path d=\"M2 0 L3 0 L3 1 L2 1 L2 0\" fill=#0000ff stroke=none\n");
    // A filter made for its element: the region in box units (-10%, 120% by
    // default), subregions in box units (primitiveUnits) cut to it, the
    // deviation and offset scaled by the box, inputs as indexes (a missing
    // name takes the previous result), color-interpolation-filters
    // inherited from the filter, and each matrix type as its 20 numbers.
    QTest::newRow("filter")
        << svg("<filter id=\"f\" primitiveUnits=\"objectBoundingBox\" "
               "color-interpolation-filters=\"sRGB\"><feGaussianBlur in=\"SourceAlpha\" "
               "stdDeviation=\"0.1 0.2\" result=\"b\" x=\"0\" width=\"200%\"/>"
               "<feOffset in=\"missing\" dx=\"0.5\"/><feFlood style=\"flood-color: "
               "currentColor\" color=\"lime\" flood-opacity=\"0.5\" "
               "color-interpolation-filters=\"linearRGB\"/><feComposite in=\"b\" "
               "in2=\"BackgroundImage\" operator=\"arithmetic\" k2=\"1\" k4=\"0.5\"/>"
               "<feBlend mode=\"multiply\" in2=\"SourceGraphic\"/><feMerge><feMergeNode "
               "in=\"b\"/><feMergeNode/></feMerge><feColorMatrix type=\"saturate\" "
               "values=\"0\"/></filter><rect x=\"10\" y=\"10\" width=\"20\" "
               "height=\"10\" filter=\"url(#f)\"/>")
        << QString(
               "svg 100x50\n"
               "  group\n"
               "    group\n"
               "      filter id=f region=8,9 24x12\n"
               "        feGaussianBlur region=10,9 22x12 in=alpha 2,2 result=b srgb\n"
               "        feOffset region=10,9 22x12 in=0 10,0 srgb\n"
               "        feFlood region=8,9 24x12 #8000ff00\n"
               "        feComposite region=8,9 24x12 in=0,background arithmetic 0,1,0,0.5 srgb\n"
               "        feBlend region=8,9 24x12 in=3,source multiply srgb\n"
               "        feMerge region=8,9 24x12 in=0,4 srgb\n"
               "        feColorMatrix region=8,9 24x12 in=5 0.213,0.715,0.072,0,0,0.213,"
               "0.715,0.072,0,0,0.213,0.715,0.072,0,0,0,0,0,1,0 srgb\n"
               "      path d=\"M10 10 L30 10 L30 20 L10 20 L10 10\" fill=#000000 "
               "stroke=none\n");
    // feTurbulence and the lighting primitives: values that are not allowed
    // (a negative frequency, a fractional numOctaves, a negative constant, a
    // zero kernelUnitLength) read as not given, the bounding box appended for
    // the noise in box units; light positions in box units mapped to user
    // space (z by the box's normalised diagonal), a spot light without a cone
    // given 180 degrees; lighting-color with currentColor.
    QTest::newRow("turbulence and lighting")
        << svg("<filter id=\"f\" primitiveUnits=\"objectBoundingBox\" x=\"0\" y=\"0\" "
               "width=\"1\" height=\"1\"><feTurbulence baseFrequency=\"-1\" "
               "numOctaves=\"2.5\" seed=\"4.7\" type=\"fractalNoise\" "
               "stitchTiles=\"stitch\"/><feTurbulence baseFrequency=\"2 3\" "
               "numOctaves=\"100\"/><feDiffuseLighting diffuseConstant=\"-2\" "
               "kernelUnitLength=\"0\" lighting-color=\"currentColor\" color=\"lime\">"
               "<fePointLight x=\"0.5\" y=\"1\" z=\"1\"/></feDiffuseLighting>"
               "<feSpecularLighting specularConstant=\"2\" specularExponent=\"20\" "
               "kernelUnitLength=\"0.1\" surfaceScale=\"3\"><feSpotLight pointsAtX=\"1\"/>"
               "</feSpecularLighting><feDiffuseLighting><feDistantLight azimuth=\"30\" "
               "elevation=\"60\"/></feDiffuseLighting><feSpecularLighting/></filter>"
               "<rect x=\"10\" y=\"10\" width=\"20\" height=\"10\" filter=\"url(#f)\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    group\n"
                   "      filter id=f region=10,10 20x10\n"
                   "        feTurbulence region=10,10 20x10 0,0,1,4.7,1,1,10,10,20,10\n"
                   "        feTurbulence region=10,10 20x10 2,3,24,0,0,0,10,10,20,10\n"
                   "        feDiffuseLighting region=10,10 20x10 in=1 #00ff00 "
                   "1,1,1,0,0,2,20,20,15.8114\n"
                   "        feSpecularLighting region=10,10 20x10 in=2 #ffffff "
                   "3,2,20,2,1,3,10,10,0,30,10,0,1,180\n"
                   "        feDiffuseLighting region=10,10 20x10 in=3 #ffffff 1,1,1,0,0,1,30,60\n"
                   "        feSpecularLighting region=10,10 20x10 in=4 #ffffff 1,1,1,0,0,0\n"
                   "      path d=\"M10 10 L30 10 L30 20 L10 20 L10 10\" fill=#000000 "
                   "stroke=none\n");
    // Filter Effects 1, 5: a reference to no filter is ignored; 9.3: a filter
    // without primitives paints nothing; SVG 2, 8.11: box units on a line
    // without height ignore the filter.
    QTest::newRow("filter references")
        << svg("<filter id=\"empty\"/>"
               "<filter id=\"u\" filterUnits=\"userSpaceOnUse\" x=\"0\" y=\"0\" "
               "width=\"50%\" height=\"10\"><feFlood y=\"10%\"/></filter>"
               "<rect id=\"shown\" width=\"1\" height=\"1\" filter=\"url(#none)\"/>"
               "<rect width=\"2\" height=\"2\" filter=\"url(#empty)\"/>"
               "<line x2=\"9\" stroke=\"red\" filter=\"url(#shown)\"/>"
               "<filter id=\"g\"><feFlood/></filter>"
               "<line x2=\"9\" stroke=\"red\" filter=\"url(#g)\"/>"
               "<rect width=\"4\" height=\"4\" filter=\"url(#u)\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    group id=shown\n"
                   "      path id=shown d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#000000 "
                   "stroke=none\n"
                   "    group\n"
                   "      path d=\"M0 0 L9 0\" fill=none stroke=#ff0000 width=1\n"
                   "    group\n"
                   "      path d=\"M0 0 L9 0\" fill=none stroke=#ff0000 width=1\n"
                   "    group\n"
                   "      filter id=u region=0,0 50x10\n"
                   "        feFlood region=0,5 50x5 #000000\n"
                   "      path d=\"M0 0 L4 0 L4 4 L0 4 L0 0\" fill=#000000 stroke=none\n");
    // paint-order "stroke markers" splits the shape around its markers:
    // the stroke, the marker, then the fill.
    QTest::newRow("paint order around markers")
        << svg("<marker id=\"m\" markerUnits=\"userSpaceOnUse\"><rect width=\"1\" "
               "height=\"1\"/></marker><path d=\"M0 0 L10 0\" fill=\"blue\" stroke=\"red\" "
               "paint-order=\"stroke markers\" marker-end=\"url(#m)\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    group\n"
                   "      path d=\"M0 0 L10 0\" fill=none stroke=#ff0000 width=1 "
                   "order=stroke-fill\n"
                   "      group id=m transform=matrix(1 0 0 1 10 0) clip=0,0 3x3\n"
                   "        path d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#000000 stroke=none\n"
                   "      path d=\"M0 0 L10 0\" fill=#0000ff stroke=none\n");
    // Filter Effects 1, 12: each entry filters what the one before gives, on a
    // group inside the next; the functions' regions grow by what the earlier
    // ones spread; amounts above 1 clamp where the function says so.
    QTest::newRow("filter functions and url in a list")
        << svg("<filter id=\"f\"><feOffset dx=\"1\"/></filter><rect width=\"10\" "
               "height=\"10\" style=\"filter: blur(2px) url(#f) drop-shadow(red 1px "
               "2px)\"/><rect y=\"20\" width=\"10\" height=\"10\" style=\"filter: "
               "opacity(150%) saturate(300%) hue-rotate(0)\"/>")
        << QString(
               "svg 100x50\n"
               "  group\n"
               "    group\n"
               "      filter region=-8,-8 26x26\n"
               "        feDropShadow region=-8,-8 26x26 in=source #ff0000 1,2,0,0\n"
               "      group\n"
               "        filter id=f region=-1,-1 12x12\n"
               "          feOffset region=-1,-1 12x12 in=source 1,0\n"
               "        group\n"
               "          filter region=-6,-6 22x22\n"
               "            feGaussianBlur region=-6,-6 22x22 in=source 2,2\n"
               "          path d=\"M0 0 L10 0 L10 10 L0 10 L0 0\" fill=#000000 stroke=none\n"
               "    group\n"
               "      filter region=0,20 10x10\n"
               "        feColorMatrix region=0,20 10x10 in=source "
               "1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0\n"
               "      group\n"
               "        filter region=0,20 10x10\n"
               "          feColorMatrix region=0,20 10x10 in=source "
               "2.574,-1.43,-0.144,0,0,-0.426,1.57,-0.144,0,0,-0.426,-1.43,2.856,0,0,0,0,0,1,0\n"
               "        group\n"
               "          filter region=0,20 10x10\n"
               "            feComponentTransfer region=0,20 10x10 in=source 0,0,0,0,0,0,1,2,0,1\n"
               "          path d=\"M0 20 L10 20 L10 30 L0 30 L0 20\" fill=#000000 stroke=none\n");
    // The values of the primitives beyond the drop-shadow set, in
    // bounding-box units, through a filter that takes them by href.
    QTest::newRow("filter primitives and href")
        << svg("<filter id=\"a\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" "
               "primitiveUnits=\"objectBoundingBox\"><feMorphology radius=\"0.1 0.2\" "
               "operator=\"dilate\"/><feConvolveMatrix order=\"2 1\" kernelMatrix=\"1 "
               "-1\" edgeMode=\"wrap\" targetX=\"1\"/><feComponentTransfer><feFuncG "
               "type=\"discrete\" tableValues=\"0 1\"/><feFuncA type=\"gamma\" "
               "exponent=\"2\"/></feComponentTransfer><feDisplacementMap "
               "in2=\"SourceAlpha\" scale=\"0.5\" "
               "xChannelSelector=\"G\"/><feDropShadow flood-color=\"blue\" "
               "flood-opacity=\"0.5\"/><feTile/></filter><filter id=\"b\" href=\"#a\" "
               "x=\"-1\"/><rect x=\"10\" width=\"10\" height=\"20\" "
               "filter=\"url(#b)\"/>")
        << QString("svg 100x50\n"
                   "  group\n"
                   "    group\n"
                   "      filter id=b region=0,0 20x40\n"
                   "        feMorphology region=0,0 20x40 in=source 1,1,4\n"
                   "        feConvolveMatrix region=0,0 20x40 in=0 2,1,1,0,1,0,1,0,1,-1,0,0\n"
                   "        feComponentTransfer region=0,0 20x40 in=1 0,0,2,2,0,1,0,0,4,3,1,2,0\n"
                   "        feDisplacementMap region=0,0 20x40 in=2,alpha 5,10,1,3\n"
                   "        feDropShadow region=0,0 20x40 in=3 #800000ff 20,40,20,40\n"
                   "        feTile region=0,0 20x40 in=4\n"
                   "      path d=\"M10 0 L20 0 L20 20 L10 20 L10 0\" fill=#000000 stroke=none\n");
}

void TestSvgDocument::dump()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, expected);
    DocumentOptions options;
    // The language is fixed so that the switch fixture gives the same dump whatever the settings
    // of the machine.
    options.setLanguages({"en"});
    const Document loaded = Document::fromData(document, {}, options);
    // Checked before the dump, since a refused document dumps as empty text and the comparison
    // would hide the cause.
    QCOMPARE(loaded.status(), Document::Status::Ok);
    // With this variable set, even to nothing, each row prints what was really loaded and its
    // warnings. It must come before the comparison, which leaves the function when it fails. It is
    // the quick way to get the text for a new fixture, which then has to be checked by hand.
    if (qEnvironmentVariableIsSet("PRINT_DUMPS"))
        qInfo().noquote() << QTest::currentDataTag() << "\n"
                          << loaded.dump() << warningsText(loaded);
    QCOMPARE(loaded.dump(), expected);
}

// An empty message and a line of 0 mean that the row makes no claim about them. The status is
// stored as an int, which a test column can hold without registering the enumeration as a meta
// type.
void TestSvgDocument::refused_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");

    // The rect is still open when the root's end tag arrives on the third line, so the error is
    // found there and not where the rect began.
    QTest::newRow("ill-formed") << QByteArray("<svg>\n<rect>\n</svg>")
                                << int(Document::Status::NotXml) << "not well-formed XML" << 3;
    QTest::newRow("empty") << QByteArray() << int(Document::Status::NotXml) << "" << 0;
    QTest::newRow("not svg") << QByteArray("<html/>") << int(Document::Status::NotSvg)
                             << "its root element is <html>" << 1;
    // The local name alone is not enough: an svg element of another namespace is not SVG.
    QTest::newRow("svg of another namespace")
        << QByteArray("<svg xmlns=\"urn:other\"/>") << int(Document::Status::NotSvg) << "" << 1;
    QByteArray deep;
    // The groups are never closed, which would also make the document ill-formed. The row thus
    // shows that the depth is checked while reading: the limit is reported at the opening tags,
    // before the parser comes to the wrong end tag.
    for (int i = 0; i < 1001; ++i)
        deep += "<g>";
    QTest::newRow("too deep") << svg(deep) << int(Document::Status::LimitExceeded)
                              << "nests elements more than 1000 deep" << 1;
    // Each entity holds ten references to the one before: e1 gives 10*3=30 characters, e2 gives
    // 300, and e9 would give three thousand million from a document of well under a kilobyte. The
    // load has to stop on the expected growth, not on the size of the input.
    QByteArray entities = "<!ENTITY e0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        entities += QString("<!ENTITY e%1 \"%2\">")
                        .arg(i)
                        .arg(QString("&e%1;").arg(i - 1).repeated(10))
                        .toUtf8();
    QTest::newRow("entity expansion")
        << "<!DOCTYPE svg [" + entities + "]>" + svg("<text>&e9;</text>")
        << int(Document::Status::LimitExceeded) << "entities expand to more than" << 0;
    // Each element takes the default: the counter sees what the reader gives.
    const QByteArray longDefault(100000, 'x');
    // The input has roughly 240,000 bytes, but 20,000 elements each with a default of 100,000
    // characters would come to two thousand million. Counting the bytes read would miss this.
    QTest::newRow("attribute defaults expansion")
        << "<!DOCTYPE svg [<!ATTLIST rect class CDATA \"" + longDefault + "\">]>" +
               svg(QByteArray("<rect/>").repeated(20000))
        << int(Document::Status::LimitExceeded) << "attribute defaults expand" << 0;
}

void TestSvgDocument::refused()
{
    QFETCH(QByteArray, document);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(int, line);
    const Document loaded = Document::fromData(document);
    QCOMPARE(int(loaded.status()), status);
    // An empty expected message is part of every string, so such rows pass here on any text.
    QVERIFY2(loaded.errorString().contains(message), qPrintable(loaded.errorString()));
    // A line of 0 in the row skips the check, for errors whose position is not part of the
    // expectation.
    if (line > 0)
        QCOMPARE(loaded.errorLine(), line);
    // A refused document must not expose what was read before the error: callers get a null root
    // and an empty dump, not half a tree.
    QVERIFY(loaded.root().isNull());
    QCOMPARE(loaded.dump(), QString());
}

// Loads the same bytes twice and changes nothing but the options, so any difference comes from the
// language. The second rect has no condition and therefore passes for every reader.
void TestSvgDocument::languages()
{
    const QByteArray document = svg("<switch><rect systemLanguage=\"de\" width=\"1\" height=\"1\"/>"
                                    "<rect width=\"2\" height=\"2\"/></switch>");
    DocumentOptions options;
    options.setLanguages({"en"});
    // The switch keeps one child, so the last node is the chosen rect, and its size tells which
    // one it was: 2 for the unconditional rect and 1 for the German one.
    const QRectF english =
        nodesOf(Document::fromData(document, {}, options).root()).last().path().boundingRect();
    // The reader's tag is more exact than the document's here: "de-CH" has to accept "de". The
    // switch fixture covers the opposite case, "en" against "en-GB".
    options.setLanguages({"de-CH"});
    const QRectF german =
        nodesOf(Document::fromData(document, {}, options).root()).last().path().boundingRect();
    QCOMPARE(english, QRectF(0, 0, 2, 2));
    QCOMPARE(german, QRectF(0, 0, 1, 1));
}

// Each row gives a text element and the strings its runs must hold, direction marks included, in
// the order in which the runs appear in the tree.
void TestSvgDocument::textDirection_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("runs");
    // These characters are invisible, so they are made from their code points; typed into the
    // expected strings they could not be seen or compared by eye.
    const QString lrm(QChar(0x200E));
    const QString rlm(QChar(0x200F));
    const QString rlo(QChar(0x202E));
    // A run's text starts with a mark where Qt's guess from its first strong
    // character would give the wrong base direction.
    QTest::newRow("ltr latin") << QByteArray("<text>abc</text>") << QStringList{"abc"};
    // The first strong character is right-to-left but the text's direction is not, so a
    // left-to-right mark goes in front. The space after the last escape is needed in the source as
    // well: without it the hexadecimal escape would take in the letters that follow.
    QTest::newRow("ltr, starting rtl")
        << QByteArray("<text>\xd7\xa9\xd7\x9c abc</text>")
        << QStringList{lrm + QString::fromUtf8("\xd7\xa9\xd7\x9c abc")};
    // Digits are not strong characters, so the guess would rest on "a" and come out left-to-right.
    // The mark in front settles it the other way.
    QTest::newRow("rtl latin") << QByteArray("<text direction=\"rtl\">123 abc</text>")
                               << QStringList{rlm + "123 abc"};
    // The guess from the first character is already right, so the run gets no mark.
    QTest::newRow("rtl, starting rtl") << QByteArray("<text direction=\"rtl\">\xd7\xa9 a</text>")
                                       << QStringList{QString::fromUtf8("\xd7\xa9 a")};
    // Without an embedding, a tspan's direction does not change its text's.
    // A chunk of several runs is reordered as a whole: each run keeps the
    // direction its characters took there, an rtl one by a mark always.
    QTest::newRow("tspan direction alone")
        << QByteArray("<text direction=\"rtl\">a<tspan direction=\"ltr\">b</tspan></text>")
        << QStringList{"a", "b"};
    // The letters run left-to-right with or without the embedding, so the runs are the same as in
    // the row above and carry no mark.
    QTest::newRow("embed") << QByteArray("<text direction=\"rtl\">a<tspan unicode-bidi=\"embed\" "
                                         "direction=\"ltr\">b</tspan></text>")
                           << QStringList{"a", "b"};
    // In rtl, the final "!" goes to the left end, past the tspan.
    QTest::newRow("rtl across tspans")
        << QByteArray("<text direction=\"rtl\">ab <tspan>12!</tspan></text>")
        << QStringList{rlm + "!" + rlm, "ab ", "12"};
    // Each run is a string of its own, so an override opened in one does not reach the next. The
    // one set on the text therefore has to be repeated at the start of the tspan's run.
    QTest::newRow("override holds inside")
        << QByteArray("<text direction=\"rtl\" unicode-bidi=\"bidi-override\">ab<tspan "
                      "fill=\"red\">cd</tspan></text>")
        << QStringList{rlo + "ab", rlo + "cd"};
    // With plaintext the content decides and not the direction property: the first strong letter
    // is "a", so the run is left-to-right and needs no mark.
    QTest::newRow("plaintext") << QByteArray("<text direction=\"rtl\" "
                                             "unicode-bidi=\"plaintext\">abc</text>")
                               << QStringList{"abc"};
    // A style declaration outweighs the presentation attribute of the same name, so the text is
    // right-to-left and gets the mark.
    QTest::newRow("declaration over attribute")
        << QByteArray("<text direction=\"ltr\" style=\"direction: rtl\">abc</text>")
        << QStringList{rlm + "abc"};
    // Neither value is one that the properties know, so both are treated as not given and the text
    // keeps the initial left-to-right direction.
    QTest::newRow("unread value")
        << QByteArray("<text direction=\"up\" unicode-bidi=\"sideways\">abc</text>")
        << QStringList{"abc"};
}

void TestSvgDocument::textDirection()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, runs);
    QStringList found;
    // The Document is a temporary that is gone when this statement ends. The loop below therefore
    // also needs the nodes to keep the tree alive by themselves.
    const QVector<DocumentNode> nodes = nodesOf(Document::fromData(svg(text)).root());
    for (const DocumentNode& node : nodes) {
        if (node.kind() == DocumentNode::Kind::TextRun)
            found << node.text();
    }
    // Comparing the whole list checks the number and the order of the runs as well as their text;
    // the order matters where "!" comes before "ab ".
    QCOMPARE(found, runs);
}

void TestSvgDocument::limitsGrow()
{
    DocumentLimits limits;
    // These two defaults are written out because other tests count on them: manyAttributes()
    // expects 1024 in its message, and the too-deep row expects 1000.
    QCOMPARE(limits.limit(Limit::AttributesPerElement), 1024);
    QCOMPARE(limits.limit(Limit::NestingDepth), 1000);
    DocumentLimits copy = limits;
    // Changing the copy must leave the original at its default; if the two shared their values,
    // one caller's limits would leak into another's.
    copy.setLimit(Limit::Elements, 3);
    QCOMPARE(limits.limit(Limit::Elements), DocumentLimits::defaultLimit(Limit::Elements));
    DocumentOptions options;
    options.setLimits(copy);
    // The wrapper counts too: the root and three groups make four elements, one more than the
    // limit of 3.
    const Document loaded = Document::fromData(svg("<g><g/><g/></g>"), {}, options);
    QCOMPARE(loaded.status(), Document::Status::LimitExceeded);
    QVERIFY2(loaded.errorString().contains("more than 3 elements"),
             qPrintable(loaded.errorString()));
}

// 16,000 attributes took seconds in the tool's reading; the bound refuses
// them before the reader compares them with each other.
void TestSvgDocument::manyAttributes()
{
    QByteArray attributes;
    // The names all differ, from a0 to a15999, so the document is well-formed and nothing but the
    // number of attributes can be the reason to refuse it.
    for (int i = 0; i < 16000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    const Document many = Document::fromData(svg("<rect" + attributes + "/>"));
    QCOMPARE(many.status(), Document::Status::LimitExceeded);
    QVERIFY2(many.errorString().contains("more than 1024 attributes"),
             qPrintable(many.errorString()));
    // 1,024 are taken.
    const Document most =
        Document::fromData(svg("<rect" + attributes.left(attributes.indexOf(" a1024=")) + "/>"));
    // Cutting the text before a1024 leaves a0 to a1023, exactly 1024 attributes. The limit itself
    // is still allowed, and only the next one is too many.
    QCOMPARE(most.status(), Document::Status::Ok);
}

// One rect of 10,000 declarations drawn 2^16 times through uses of uses:
// each element is read once, and the instances' work is counted.
void TestSvgDocument::useFanOutCountsWork()
{
    QByteArray style;
    // The declarations all set the same property, so the result is one plain value, yet each of
    // them still has to be gone through.
    for (int i = 0; i < 10000; ++i)
        style += "stroke-width:" + QByteArray::number(i % 7 + 1) + ";";
    QByteArray defs = "<rect id=\"l0\" width=\"1\" height=\"1\" style=\"" + style + "\"/>";
    // Each level uses the one below twice, so level 16 asks for 2^16=65,536 copies of the rect
    // from a few short lines. The marker %2 stands twice in the text, and one arg() call fills
    // both places.
    for (int level = 1; level <= 16; ++level)
        defs += QString("<g id=\"l%1\"><use href=\"#l%2\"/><use href=\"#l%2\" x=\"1\"/></g>")
                    .arg(level)
                    .arg(level - 1)
                    .toUtf8();
    const Document loaded =
        Document::fromData(svg("<defs>" + defs + "</defs><use href=\"#l16\"/>"));
    // Running into this limit is no error: the document loads with a warning and keeps the part of
    // the tree made before the stop.
    QCOMPARE(loaded.status(), Document::Status::Ok);
    QVERIFY2(hasWarning(loaded, DocumentWarning::Kind::LimitReached, "units of work"),
             qPrintable(warningsText(loaded)));
    const QVector<DocumentNode> nodes = nodesOf(loaded.root());
    // 8 Mi is 8,388,608, and divided by 10,000 it gives about 838 rects, hence the upper bound of
    // 1000 below. The lower bound shows that drawing went on for a good while before it stopped.
    const qint64 paths = std::count_if(nodes.cbegin(), nodes.cend(), [](const DocumentNode& node) {
        return node.kind() == DocumentNode::Kind::Path;
    });
    // 8 Mi of work at some 10,000 a rect.
    QVERIFY2(paths > 100 && paths < 1000, qPrintable(QString::number(paths)));
}

// Light instances doubled twenty times (1.2 KB) stop at the node limit,
// whose default keeps the tree and its painting in memory of some hundreds of MB.
void TestSvgDocument::useFanOutBoundedInNodes()
{
    QByteArray defs = "<g id=\"l0\"><rect width=\"1\" height=\"1\" stroke=\"red\"/>"
                      "<rect width=\"2\" height=\"1\"/></g>";
    // The levels run from 1 to 19, so the last one asks for 2^19=524,288 copies of a group with
    // two rects. These are cheap to style, so this time the number of nodes is what has to end the
    // work.
    for (int level = 1; level < 20; ++level)
        defs += QString("<g id=\"l%1\"><use href=\"#l%2\"/><use href=\"#l%2\"/></g>")
                    .arg(level)
                    .arg(level - 1)
                    .toUtf8();
    const Document loaded =
        Document::fromData(svg("<defs>" + defs + "</defs><use href=\"#l19\"/>"));
    QCOMPARE(loaded.status(), Document::Status::Ok);
    // Taken from the library and not written out, so that the test follows when the default
    // changes.
    const qint64 limit = DocumentLimits::defaultLimit(Limit::Nodes);
    QVERIFY2(hasWarning(loaded, DocumentWarning::Kind::LimitReached,
                        QString("more than %1 nodes").arg(limit)),
             qPrintable(warningsText(loaded)));
    const qint64 nodes = nodesOf(loaded.root()).size();
    // The tree may not pass the limit, and having more than half of it shows that this limit ended
    // the work and not some other bound much earlier.
    QVERIFY2(nodes > limit / 2 && nodes <= limit, qPrintable(QString::number(nodes)));
}

void TestSvgDocument::markerDirectionAtCoincidentControls_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    // Both controls lie on the start, so the first point that differs is the end, 30,30 away: 45
    // degrees. At the end the second control differs already, and the direction from it is 45
    // degrees as well.
    QTest::newRow("M 10 10 c 0 0 0 0 30 30") << "M 10 10 c 0 0 0 0 30 30" << 45.0 << 45.0;
    // The first control is 30 to the left and 30 down, which is 135 degrees. The second control
    // and the first both lie on the end point, so the direction there is taken all the way back
    // from the start and is the same.
    QTest::newRow("M 80 10 c -30 30 -30 30 -30 30")
        << "M 80 10 c -30 30 -30 30 -30 30" << 135.0 << 135.0;
    // The first control lies on the start, so the second one, 30 to the right, gives 0 degrees. At
    // the end the curve comes from that control straight down: 90 degrees.
    QTest::newRow("M 10 10 c 0 0 30 0 30 30") << "M 10 10 c 0 0 30 0 30 30" << 0.0 << 90.0;
}

// SVG 2, 11.6.2: a control point on its end point gives no direction; the
// next point that differs does, up to the curve's other end.
void TestSvgDocument::markerDirectionAtCoincidentControls()
{
    QFETCH(QString, data);
    QFETCH(double, start);
    QFETCH(double, end);
    // One marker serves for both ends, so its group occurs twice in the tree, once for each end.
    const Document loaded = Document::fromData(
        svg("<marker id=\"m\" orient=\"auto\"><path d=\"M0 0 L1 1\"/></marker><path d=\"" +
            data.toUtf8() + "\" stroke=\"red\" marker-start=\"url(#m)\" marker-end=\"url(#m)\"/>"));
    QVector<double> angles;
    for (const DocumentNode& node : nodesOf(loaded.root())) {
        if (node.id() == "m") {
            const QTransform t = node.transform();
            // The angle comes from the transform's first row. Scaling by the stroke width
            // multiplies both values alike and drops out of the quotient, so just the turn is
            // measured.
            angles << std::atan2(t.m12(), t.m11()) * 180 / M_PI;
        }
    }
    // This has to come before the indexing below: it leaves the function on a wrong count, so both
    // entries exist from here on. The start marker comes first in document order.
    QCOMPARE(angles.size(), 2);
    // The angle went through sine, cosine and back, so a small tolerance takes the place of exact
    // equality.
    QVERIFY2(std::abs(angles[0] - start) < 1e-6, qPrintable(QString::number(angles[0])));
    QVERIFY2(std::abs(angles[1] - end) < 1e-6, qPrintable(QString::number(angles[1])));
}

void TestSvgDocument::styleSheetImports_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QString>("fill");
    // The braces and the number sign are percent-encoded; a plain number sign would begin the
    // URL's fragment and cut the sheet short.
    QTest::newRow("@import url(data:...)")
        << QByteArray("@import url(\"data:text/css,rect%7Bfill:%2300f%7D\");") << "#0000ff";
    // The own rules come after the imported ones and win at equal weight.
    QTest::newRow("@import \"data:...\"; rect { ... }")
        << QByteArray("@import 'data:text/css,rect%7Bfill:%2300f%7D'; rect { fill: #0f0 }")
        << "#00ff00";
    // The inner sheet is encoded twice, since each data: URL is decoded once. The outer one turns
    // %2523 into %23, and the inner one turns that into the sign before the colour.
    QTest::newRow("nested @import") << QByteArray("@import "
                                                  "url(data:text/css,%40import%20url(data:text/"
                                                  "css%2Crect%257Bfill:%2523f00%257D)%3B);")
                                    << "#ff0000";
    // Only at the start of a sheet, and only for all media.
    QTest::newRow("@import after a rule")
        << QByteArray("g { } @import url(data:text/css,rect%7Bfill:%2300f%7D);") << "#000000";
    // The import is for print only, so its rule is not taken and the rect keeps the initial black.
    QTest::newRow("@import for print")
        << QByteArray("@import url(data:text/css,rect%7Bfill:%2300f%7D) print;") << "#000000";
}

// CSS Cascade 4, 3: an @import rule brings in its sheet's rules before the
// sheet's own, from a data: URI or a file the options allow.
void TestSvgDocument::styleSheetImports()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QString, fill);
    const Document loaded =
        Document::fromData(svg("<style>" + sheet + "</style><rect width=\"1\" height=\"1\"/>"));
    QCOMPARE(loaded.status(), Document::Status::Ok);
    // Stays empty if no path is drawn, so a lost rect fails the comparison below instead of
    // passing by chance.
    QString found;
    for (const DocumentNode& node : nodesOf(loaded.root())) {
        if (node.kind() == DocumentNode::Kind::Path)
            found = node.brush().color().name();
    }
    QCOMPARE(found, fill);
    // From here on the test no longer depends on the row. Without options there is no resource
    // folder, so a file must be refused by name, and the refusal must show as a warning.
    const Document file = Document::fromData(
        svg("<style>@import url(x.css);</style><rect width=\"1\" height=\"1\"/>"));
    QVERIFY(hasWarning(file, DocumentWarning::Kind::RefusedFile, "style sheet x.css refused"));
    // Removes itself with its content at the end of the function, so the sheet still exists while
    // the document is loaded.
    QTemporaryDir folder;
    QFile css(folder.filePath("x.css"));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("rect { fill: #00f }");
    // Closing writes out the buffered bytes. Without it, the loader could find an empty file and
    // the rect would stay black.
    css.close();
    DocumentOptions options;
    // Allows the folder and also gives the relative name its place, as the base URL passed below
    // is empty.
    options.setResourceFolder(folder.path());
    const Document allowed = Document::fromData(
        svg("<style>@import url(x.css);</style><rect width=\"1\" height=\"1\"/>"), QUrl(), options);
    QVERIFY2(!hasWarning(allowed, DocumentWarning::Kind::RefusedFile, "x.css"),
             qPrintable(warningsText(allowed)));
    bool blue = false;
    for (const DocumentNode& node : nodesOf(allowed.root()))
        blue =
            blue || (node.kind() == DocumentNode::Kind::Path && node.brush().color() == Qt::blue);
    // The absence of a warning does not prove that the sheet was used; the colour does.
    QVERIFY(blue);
}

// The second column says whether the value is valid as a whole, which is not the same as whether
// it filters something.
void TestSvgDocument::invalidFilterList_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("reads");
    QTest::newRow("foo(3px)") << "foo(3px)" << false;
    // The first entry is fine, but one unknown function makes the whole list invalid: it must not
    // be read as far as it makes sense.
    QTest::newRow("blur(2px) bar()") << "blur(2px) bar()" << false;
    QTest::newRow("blur(1) url(#x") << "blur(1) url(#x" << false;
    // The name of a function without its parentheses is not a filter.
    QTest::newRow("blur") << "blur" << false;
    // Valid but empty: there must be neither a warning nor a filter, which is why the check below
    // looks at the value too.
    QTest::newRow("none") << "none" << true;
    QTest::newRow("blur(2px) grayscale(1)") << "blur(2px) grayscale(1)" << true;
}

// Filter Effects 1, 12: a list that does not read is an invalid declaration,
// so the element takes the initial none, and says so.
void TestSvgDocument::invalidFilterList()
{
    QFETCH(QString, value);
    QFETCH(bool, reads);
    const Document loaded = Document::fromData(
        svg("<rect width=\"10\" height=\"10\" style=\"filter: " + value.toUtf8() + "\"/>"));
    QCOMPARE(loaded.status(), Document::Status::Ok);
    // Checks both directions: an invalid list has to be reported, and a valid one must not be.
    QCOMPARE(hasWarning(loaded, DocumentWarning::Kind::InvalidValue, "does not read"), !reads);
    bool filtered = false;
    for (const DocumentNode& node : nodesOf(loaded.root()))
        filtered = filtered || !node.filterNode().isNull();
    // The node is searched for in the whole tree, as a filter sits on a group around the shape and
    // not on the path.
    QCOMPARE(filtered, reads && value != "none");
}

void TestSvgDocument::selectorsBounded()
{
    // 10,000 selectors that never match, each keyed by the type of every
    // element: the matching work is bounded, then the sheet stops.
    QStringList selectors;
    // The rightmost part is "rect" in each selector, so every one is a candidate for every rect
    // and fails only at the parent. With 20,000 rects that makes 200 million attempts if nothing
    // stops them.
    for (int i = 0; i < 10000; ++i)
        selectors << QString("g.x%1 > rect").arg(i);
    const QByteArray rects = QByteArray("<rect width=\"1\" height=\"1\"/>").repeated(20000);
    const Document many = Document::fromData(
        svg("<style>" + selectors.join(", ").toUtf8() + " { fill: red }</style>" + rects));
    // Too much matching work costs the remaining rules, not the document: it still loads, with a
    // warning.
    QCOMPARE(many.status(), Document::Status::Ok);
    QVERIFY2(hasWarning(many, DocumentWarning::Kind::LimitReached, "style sheets take more than"),
             qPrintable(warningsText(many)));
    // One compound of 10,000 classes is past the compound bound: it matches nothing.
    QByteArray classes;
    // Joined without spaces, the classes make one compound selector and not 10,000 separate ones.
    for (int i = 0; i < 10000; ++i)
        classes += ".c" + QByteArray::number(i);
    const Document long_ = Document::fromData(
        svg("<style>" + classes + " { fill: red } rect { stroke: blue }</style>" +
            "<rect class=\"c0 c1\" width=\"1\" height=\"1\"/>"));
    // The rect is the last thing drawn, so it is the last node of the depth-first list.
    const DocumentNode rect = nodesOf(long_.root()).last();
    // Black is the initial fill, so the long selector gave nothing. The blue stroke below comes
    // from the rule after it, which shows that the sheet goes on past a selector it cannot take.
    QCOMPARE(rect.brush().color(), QColor(Qt::black));
    QCOMPARE(rect.pen().color(), QColor(Qt::blue));
}

// One long rule and 200 tspans: each tspan's declarations count against the
// sheet's work, as a shape's do.
void TestSvgDocument::longRuleOnManyTspans()
{
    QByteArray declarations;
    // Adding 0x100000 keeps each colour at six hexadecimal digits, from 100000 to 100fff, so all
    // the declarations are valid. With 200 tspans they come to 40,000*200=8 million.
    for (int i = 0; i < 40000; ++i)
        declarations += "fill:#" + QByteArray::number(i % 4096 + 0x100000, 16) + ";";
    const QByteArray tspans = QByteArray("<tspan>x</tspan>").repeated(200);
    const Document loaded = Document::fromData(
        svg("<style>tspan {" + declarations + "}</style><text y=\"10\">" + tspans + "</text>"));
    QCOMPARE(loaded.status(), Document::Status::Ok);
    QVERIFY2(hasWarning(loaded, DocumentWarning::Kind::LimitReached, "style sheets take more than"),
             qPrintable(warningsText(loaded)));
    // Each comparison adds 0 or 1, so the sum is the number of text runs.
    int runs = 0;
    for (const DocumentNode& node : nodesOf(loaded.root()))
        runs += node.kind() == DocumentNode::Kind::TextRun;
    // The limit takes away styling and not content: each tspan still has its run.
    QCOMPARE(runs, 200);
}

// The gradient is made once, whatever the opacities it is used with: every
// shape's brush shares its stops.
void TestSvgDocument::gradientSharedAcrossOpacities()
{
    QByteArray stops;
    // The colour is the index written as six hexadecimal digits with leading zeros, so the 1024
    // stops all differ, and their offsets rise evenly from 0 to just below 1.
    for (int i = 0; i < 1024; ++i)
        stops += QString("<stop offset=\"%1\" stop-color=\"#%2\"/>")
                     .arg(i / 1024.0)
                     .arg(i, 6, 16, QChar('0'))
                     .toUtf8();
    QByteArray shapes;
    // The opacities all differ, from 0 to 1999/2000. If the opacity were worked into the stops,
    // each shape would need its own 1024 stops, about two million in all.
    for (int i = 0; i < 2000; ++i)
        shapes += QString("<rect width=\"1\" height=\"1\" fill=\"url(#g)\" fill-opacity=\"%1\"/>")
                      .arg(i / 2000.0)
                      .toUtf8();
    const Document loaded =
        Document::fromData(svg("<linearGradient id=\"g\">" + stops + "</linearGradient>" + shapes));
    QCOMPARE(loaded.status(), Document::Status::Ok);
    const QVector<DocumentNode> nodes = nodesOf(loaded.root());
    QVector<DocumentNode> paths;
    std::copy_if(nodes.cbegin(), nodes.cend(), std::back_inserter(paths),
                 [](const DocumentNode& node) { return node.kind() == DocumentNode::Kind::Path; });
    QCOMPARE(paths.size(), 1999); // the first is at opacity 0
    // Equal pointers prove that the list is the same memory, where equal values would also fit
    // 1999 separate copies. constData() is needed for this: data() could detach the list and give
    // the address of a new copy.
    const QGradientStop* shared = paths.first().brush().gradient()->stops().constData();
    for (const DocumentNode& path : paths) {
        // The size is checked as well, since an empty or reduced list could also be shared by all
        // the shapes.
        QCOMPARE(path.brush().gradient()->stops().size(), 1024);
        QCOMPARE(path.brush().gradient()->stops().constData(), shared);
    }
    // The opacity has to arrive beside the gradient; this is the last shape, with i=1999.
    QCOMPARE(paths.last().fillOpacity(), 1999 / 2000.0);
}

// Reads one loaded document from eight threads at once and without a lock, which holds only if
// reading it changes nothing that the threads share.
void TestSvgDocument::threads()
{
    const Document loaded = Document::fromData(
        svg("<style>.a{fill:red}</style>" +
            QByteArray("<g><rect class=\"a\" width=\"1\" height=\"1\"/></g>").repeated(200)));
    const QString expected = loaded.dump();
    // Sized beforehand so that each thread writes to an element of its own and none has to grow
    // the vector. It must not be copied while they run, or the writing access would detach it in
    // several threads at once.
    QVector<QString> dumps(8);
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&dumps, &loaded, i] { dumps[i] = loaded.dump(); });
    // All threads are joined before the first comparison. A failing comparison leaves the
    // function, and destroying a thread that is still joinable ends the program.
    for (std::thread& worker : workers)
        worker.join();
    for (const QString& dump : dumps)
        QCOMPARE(dump, expected);
}

// A use names elements of other documents only in files below the resource
// folder, as images are read; a document that uses itself stops at the
// nesting limit.
void TestSvgDocument::externalUsesConfined()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("allowed"));
    const QString allowed = dir.filePath("allowed");
    // Returns success as a bool so that the caller can put it in QVERIFY, which itself returns
    // from its function without a value and so does not fit in here. The file closes when the
    // lambda ends, so its bytes are on disk before a document is loaded.
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    };
    // The same content goes inside and outside the folder, so only the place of the file can
    // decide which one is drawn.
    const QByteArray shape = svg("<rect id=\"r\" width=\"3\" height=\"3\"/>");
    QVERIFY(write(allowed + "/shapes.svg", shape));
    QVERIFY(write(dir.filePath("outside.svg"), shape));
    // Each level uses the level below twice.
    QVERIFY(write(allowed + "/loop.svg",
                  svg("<g id=\"g\"><use href=\"loop.svg#g\"/><use href=\"loop.svg#g\"/>"
                      "<circle r=\"1\"/></g>")));
    // Four uses for four outcomes: a shape that is found, an id missing from an allowed file, a
    // file outside the folder, and a file that refers to itself.
    const QByteArray document =
        svg("<use href=\"shapes.svg#r\" x=\"5\" fill=\"red\"/><use href=\"shapes.svg#none\"/>"
            "<use href=\"../outside.svg#r\"/><use href=\"loop.svg#g\"/>");
    // No file of this name is written. The URL serves to resolve the relative names, and only its
    // folder matters.
    const QUrl base = QUrl::fromLocalFile(allowed + "/drawing.svg");
    DocumentOptions options;
    options.setResourceFolder(allowed);
    Document loaded = Document::fromData(document, base, options);
    QCOMPARE(loaded.status(), Document::Status::Ok);
    const QString dump = loaded.dump();
    // The offset and the fill come from the use in the outer document, so styles are inherited
    // across the border between the files.
    QVERIFY2(dump.contains("  group transform=matrix(1 0 0 1 5 0)\n"
                           "      path id=r d=\"M0 0 L3 0 L3 3 L0 3 L0 0\" fill=#ff0000"),
             qPrintable(dump));
    // Exactly one copy: the missing id draws nothing, and neither does the file outside, which
    // holds an element of the same id.
    QCOMPARE(dump.count("id=r "), 1);
    QVERIFY(hasWarning(loaded, DocumentWarning::Kind::RefusedFile,
                       "../outside.svg refused: it lies outside"));
    // Four nested documents, as images nest: 1 + 2 + 4 + 8 circles.
    QCOMPARE(dump.count("path d=\"M1 0 C"), 15);
    QVERIFY(hasWarning(loaded, DocumentWarning::Kind::LimitReached, "nest more than 4"));

    // The same base URL but no options. Knowing where the document lies does not give leave to
    // read the files beside it.
    loaded = Document::fromData(document, base);
    QCOMPARE(loaded.dump().count("id=r "), 0);
    QVERIFY(hasWarning(loaded, DocumentWarning::Kind::RefusedFile, "no resource folder"));
}

// Images are read from data: URIs and from files below the resource folder
// only, the path's links and ".." resolved first; nested SVG images stop at
// their limit, as does an image of more bytes than allowed.
void TestSvgDocument::imagesConfined()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Width and height differ, so that "2x3" in the dump identifies this picture and would show
    // the two being swapped.
    QImage pixel(2, 3, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    QVERIFY(QDir(dir.path()).mkdir("allowed"));
    const QString allowed = dir.filePath("allowed");
    QVERIFY(pixel.save(allowed + "/in.png"));
    QVERIFY(pixel.save(dir.filePath("outside.png")));
    // The link lies in the allowed folder while its target does not, so a check of the name alone
    // would let it through.
    QVERIFY(QFile::link(dir.filePath("outside.png"), allowed + "/link.png"));
    QFile self(allowed + "/self.svg");
    QVERIFY(self.open(QIODevice::WriteOnly));
    // Each copy of this document draws itself once more and the small picture once, so the number
    // of pictures tells how deep the nesting went.
    self.write(svg("<image href=\"self.svg\"/><image href=\"in.png\"/>"));
    self.close();
    // Six references to the same picture: one file in the folder, four that must be refused for a
    // parent path, a link, an absolute file URL and a web address, and one with the bytes inside
    // the document.
    const QByteArray document = svg("<image href=\"in.png\"/><image href=\"../outside.png\"/>"
                                    "<image href=\"link.png\"/><image href=\"" +
                                    QUrl::fromLocalFile(dir.filePath("outside.png")).toEncoded() +
                                    "\"/><image href=\"http://example.org/in.png\"/>"
                                    "<image width=\"4\" href=\"data:image/png;base64," +
                                    [&] {
                                        // The buffer writes into bytes, which therefore has to be
                                        // declared before it and outlive it. The picture is
                                        // encoded in memory, so no file takes part in this
                                        // reference.
                                        QByteArray bytes;
                                        QBuffer buffer(&bytes);
                                        buffer.open(QIODevice::WriteOnly);
                                        pixel.save(&buffer, "PNG");
                                        return bytes.toBase64();
                                    }() +
                                    "\"/>");
    const QUrl base = QUrl::fromLocalFile(allowed + "/drawing.svg");
    // Counts the image lines of the dump; the spaces on both sides keep names that merely contain
    // the word from counting.
    const auto images = [](const Document& loaded) {
        return loaded.dump().count(QStringLiteral(" image "));
    };

    DocumentOptions options;
    options.setResourceFolder(allowed);
    Document loaded = Document::fromData(document, base, options);
    QCOMPARE(loaded.status(), Document::Status::Ok);
    // in.png, at its own size, and the data: PNG with its width given and
    // its height in proportion.
    QVERIFY2(loaded.dump().contains("    group\n      image 2x3\n"), qPrintable(loaded.dump()));
    // A width of 4 for a picture 2 wide gives a scale of 4/2=2, which then applies to the height
    // too and makes its 3 rows 6 units high.
    QVERIFY2(loaded.dump().contains("  group transform=matrix(2 0 0 2 0 0)\n      image 2x3\n"),
             qPrintable(loaded.dump()));
    QCOMPARE(images(loaded), 2);
    // Each way out of the folder must leave its own trace in the warnings, as the count of
    // pictures alone would not tell which ones were refused.
    for (const char* refused :
         {"../outside.png", "link.png", "outside.png refused: it lies outside",
          "http://example.org/in.png"})
        QVERIFY2(hasWarning(loaded, DocumentWarning::Kind::RefusedFile, refused),
                 qPrintable(warningsText(loaded)));

    // No resource folder: no file at all.
    loaded = Document::fromData(document, base);
    // Only the picture inside the document is left, since it needs no file.
    QCOMPARE(images(loaded), 1);
    QVERIFY(hasWarning(loaded, DocumentWarning::Kind::RefusedFile, "no resource folder"));

    // The image of itself nests to the limit.
    DocumentLimits limits;
    limits.setLimit(Limit::ImageNesting, 2);
    options.setLimits(limits);
    loaded = Document::fromFile(allowed + "/self.svg", options);
    // With two levels allowed there are three copies of the document, the outermost and two nested
    // ones, and each draws the small picture once: 1+1+1=3.
    QCOMPARE(images(loaded), 3);
    QVERIFY(hasWarning(loaded, DocumentWarning::Kind::LimitReached, "nest more than 2"));

    // Sixteen bytes are fewer than the signature and the first chunk of a PNG take up, so no
    // picture can pass, whether it comes from a file or from the document itself.
    limits.setLimit(Limit::ImageBytes, 16);
    // The options need the changed limits set again before the next load.
    options.setLimits(limits);
    loaded = Document::fromData(document, base, options);
    QCOMPARE(images(loaded), 0);
    QVERIFY(hasWarning(loaded, DocumentWarning::Kind::LimitReached, "more than 16 bytes"));
}

namespace {

// RFC 1952: the gzip member of the bytes, as an .svgz file holds them.
QByteArray gzip(const QByteArray& bytes)
{
    quint32 crc = 0xffffffff;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be widened
        // with ones and change the upper bits of the sum as well.
        crc ^= quint8(c);
        // Goes through the byte from its lowest bit. The subtraction gives all ones when that bit
        // is set and zero otherwise, so the constant is mixed in exactly when it should be,
        // without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    // The checksum starts with all bits set and is inverted at the end; both steps belong to its
    // definition, and a reader would reject the data without either of them.
    crc = ~crc;
    // qCompress: a 4-byte size, the 2-byte zlib header, the deflate stream
    // and a 4-byte checksum.
    const QByteArray zlib = qCompress(bytes);
    // The length is passed because the literal contains zero bytes, at the first of which a
    // constructor without it would stop.
    QByteArray out("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
    // Skips 4+2=6 bytes in front and leaves off the last 4, ten in all, so what remains is the
    // bare compressed stream, which gzip shares with zlib.
    out += zlib.mid(6, zlib.size() - 10);
    // The trailer holds the checksum and then the uncompressed size, each with its lowest byte
    // first: 0x01020304 is written as 04 03 02 01. Swapping the two would make the data invalid.
    for (const quint32 word : {crc, quint32(bytes.size())})
        for (int i = 0; i < 4; ++i)
            out += char((word >> (8 * i)) & 0xff);
    return out;
}

} // namespace

// An SVG image that its type or name does not tell is still read as SVG by
// the library, its references confined, and a compressed one is refused:
// Qt's SVG image plug-in would open the files it names wherever they are.
void TestSvgDocument::svgImagesByContent_data()
{
    // The first column picks the way in which the test below packs the picture. It is compared
    // with "file" and "gzip", and anything else goes plain into a data: URL.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("warning");
    QTest::newRow("data: as PNG, a comment first") << "data"
                                                   << "it lies outside";
    QTest::newRow("file named .png, a doctype first") << "file"
                                                      << "it lies outside";
    // The comment here is about the whole picture: it is refused for being compressed, before any
    // reference inside it comes into question.
    QTest::newRow("compressed") << "gzip"
                                << "compressed SVG image is not read";
}

void TestSvgDocument::svgImagesByContent()
{
    QFETCH(QString, how);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("allowed"));
    const QString allowed = dir.filePath("allowed");
    QImage pixel(2, 3, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    QVERIFY(pixel.save(dir.filePath("outside.png")));
    // Something stands before the svg tag in each case, so looking at the first bytes for the tag
    // is not enough to recognise the picture. Inside, it names a file outside the allowed folder
    // by its absolute URL.
    const QByteArray inner =
        (how == "file" ? "<!DOCTYPE svg>" : "<!-- drawn -->") +
        svg("<image width=\"64\" height=\"64\" xlink:href=\"" +
                QUrl::fromLocalFile(dir.filePath("outside.png")).toEncoded() + "\"/>",
            "width=\"64\" height=\"64\"");
    QByteArray href;
    // The file has a PNG's name and holds SVG text. It goes out of scope at the end of the branch,
    // which closes it before the load.
    if (how == "file") {
        QFile file(allowed + "/drawing.png");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(inner);
        href = "drawing.png";
    } else {
        // The stated type is wrong on purpose: the content has to decide how the data is read.
        href = "data:image/png;base64," + (how == "gzip" ? gzip(inner) : inner).toBase64();
    }
    DocumentOptions options;
    options.setResourceFolder(allowed);
    const Document loaded =
        Document::fromData(svg("<image width=\"64\" height=\"64\" href=\"" + href + "\"/>"),
                           QUrl::fromLocalFile(allowed + "/drawing.svg"), options);
    QCOMPARE(loaded.status(), Document::Status::Ok);
    // No picture may show up at all. If another reader had taken the SVG and drawn it as a
    // finished picture, an image line would stand here.
    QVERIFY2(!loaded.dump().contains(QLatin1String(" image ")), qPrintable(loaded.dump()));
    // The missing picture might have other causes, so the reason is checked too.
    QVERIFY2(hasWarning(loaded, DocumentWarning::Kind::RefusedFile, warning),
             qPrintable(warningsText(loaded)));
}

// The resolution's shortcuts (a shape that needs no group of its own goes
// into its parent's list at once) against the general way, on generated
// documents and on the fixtures.
void TestSvgDocument::shortcutsAsGeneral()
{
    QVector<QByteArray> documents;
    // The seeds are fixed, so every run checks the same 300 documents. A new generator for each
    // seed keeps them independent of each other.
    for (unsigned seed = 1; seed <= 300; ++seed)
        documents << StructureGenerator(seed).document();
    const QVector<DocumentFixture> fixtures = documentFixtures();
    for (const DocumentFixture& fixture : fixtures)
        documents << fixture.document;
    // Iterating over a const view keeps the loop from detaching the vector.
    for (const QByteArray& document : std::as_const(documents)) {
        // The switch lies outside the document and applies to whatever is loaded next, so it is
        // set right before each load. Both dumps are taken after the second load, so it must have
        // its effect inside fromData.
        Internal::setResolutionShortcutsForTest(false);
        const Document general = Document::fromData(document);
        // Turned on again before the first comparison, so even a failure that leaves the function
        // here does not leave the shortcuts off for later tests.
        Internal::setResolutionShortcutsForTest(true);
        const Document taken = Document::fromData(document);
        // No expected text is needed: the general way is the measure, and any document can be
        // added to the list. No languages are set, which does no harm since both loads are made
        // alike.
        QCOMPARE(taken.status(), general.status());
        QCOMPARE(taken.dump(), general.dump());
        // The shortcuts must not lose, add or reorder a warning, even where the trees agree.
        QCOMPARE(warningsText(taken), warningsText(general));
    }
}

// Makes the main function, with the application object that Qt's font classes need before text can
// be measured. The include after it is required because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestSvgDocument)
#include "tst_svgdocument.moc"

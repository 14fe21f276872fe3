// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Small documents, each with the dump of its loaded tree: the document
// tests compare the dumps, the writer tests write each one back.
#ifndef BASIC_TOOLS_SHARED_TESTS_SVG_DOCUMENT_DOCUMENTFIXTURES_H
#define BASIC_TOOLS_SHARED_TESTS_SVG_DOCUMENT_DOCUMENTFIXTURES_H

#include <QByteArray>
#include <QString>
#include <QVector>

// Holds a table of SVG inputs with the text that each one's loaded tree must give, for any test
// that includes the header. svg() wraps a fragment in a root element, and documentFixtures()
// passes most of its fragments through it while building a new vector on each call, so callers
// share no state. A test loads document and compares the tree's text with dump character by
// character, so the indentation, the attribute order and the number format are all part of the
// expectation. The switch case also needs the loader's language set to English before the
// comparison.
struct DocumentFixture
{
    // Points to a string literal, so it stays valid after the vector is gone. The dump test passes
    // it to QTest::newRow, where it becomes the tag that picks out one row on the command line.
    const char* name;
    // The complete input bytes, root element included, ready for Document::fromData without
    // further wrapping.
    QByteArray document;
    // One line for each node, indented by two more spaces than its parent, with a newline after
    // the last line too. Values left at their defaults, such as an opacity of 1, do not appear.
    QString dump;
};

// Puts content between the root's tags as it stands, without escaping, so a caller must pass
// well-formed markup. The second argument replaces the default size as a whole: a caller that
// passes only a viewBox and a width gets a root without a height, which the last fixture relies
// on.
inline QByteArray svg(const QByteArray& content,
                      const QByteArray& attributes = "width=\"100\" height=\"50\"")
{
    // Both namespaces are declared whether or not the content needs them. Without the xlink
    // declaration, a fragment with xlink:href would use an unbound prefix and be refused as
    // ill-formed XML instead of reaching the code under test.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           attributes + ">" + content + "</svg>";
}

// The order here is the order of the test rows. A fixture added to this list is picked up by the
// dump test and also by shortcutsAsGeneral(), which loads it in two ways and compares the results,
// so it must make sense to both.
inline QVector<DocumentFixture> documentFixtures()
{
    QVector<DocumentFixture> fixtures;

    // The plainest case fixes the form of the dump. A rectangle becomes a path from its top left
    // corner: x runs from 1 to 1+3=4 and y from 2 to 2+4=6, and closing it is written as a line
    // back to the start. The group around it stands for the root's own viewport.
    fixtures.append(
        {"rect", svg("<rect id=\"r\" x=\"1\" y=\"2\" width=\"3\" height=\"4\" fill=\"red\"/>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    path id=r d=\"M1 2 L4 2 L4 6 L1 6 L1 2\" fill=#ff0000 stroke=none\n")});
    // SVG 2: an absent radius takes the other's value.
    fixtures.append(
        {"rect ry auto", svg("<rect width=\"10\" height=\"10\" rx=\"2\"/>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    path d=\"M2 0 L8 0 C9.10457 0 10 0.895431 10 2 L10 8 C10 9.10457 9.10457 "
                 "10 8 10 L2 10 C0.895431 10 0 9.10457 0 8 L0 2 C0 0.895431 0.895431 0 2 0\" "
                 "fill=#000000 stroke=none\n")});
    // Elements are recognised by namespace and not by prefix: svg:circle is drawn, while x:circle
    // of another namespace leaves no node. The circle starts at its rightmost point, 5+2=7, and
    // its four curves have controls 2*0.552285=1.10457 away from the axis points, hence 6.10457
    // and 3.89543.
    fixtures.append(
        {"prefixed svg namespace",
         QByteArray("<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                    "<svg:circle r=\"2\" cx=\"5\" cy=\"5\"/><x:circle xmlns:x=\"urn:x\" r=\"9\"/>"
                    "</svg:svg>"),
         QString("svg 10x10\n"
                 "  group\n"
                 "    path d=\"M7 5 C7 6.10457 6.10457 7 5 7 C3.89543 7 3 6.10457 3 5 C3 3.89543 "
                 "3.89543 3 5 3 C6.10457 3 7 3.89543 7 5\" fill=#000000 stroke=none\n")});
    // The transform and the opacity of one element land on a single group and not on two nested
    // ones. Coordinates missing from the line read as 0, so it ends at 5,0, and its fill is dumped
    // as none because a line encloses no area.
    fixtures.append({"group transform opacity",
                     svg("<g transform=\"translate(10 20)\" opacity=\"0.5\"><line x2=\"5\" "
                         "stroke=\"blue\"/></g>"),
                     QString("svg 100x50\n"
                             "  group\n"
                             "    group transform=matrix(1 0 0 1 10 20) opacity=0.5\n"
                             "      path d=\"M0 0 L5 0\" fill=none stroke=#0000ff width=1\n")});
    // A style declaration reads without regard to letter case, so "DISPLAY: None" removes the
    // first rect entirely. Hidden visibility is inherited but can be undone: the 2x2 rect
    // vanishes, the 3x3 one sets it back to visible, and their group stays in the tree for its
    // sake.
    fixtures.append(
        {"display none and visibility",
         svg("<rect width=\"1\" height=\"1\" style=\"DISPLAY: None\"/>"
             "<g visibility=\"hidden\"><rect width=\"2\" height=\"2\"/>"
             "<rect width=\"3\" height=\"3\" visibility=\"visible\"/></g>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    group\n"
                 "      path d=\"M0 0 L3 0 L3 3 L0 3 L0 0\" fill=#000000 stroke=none\n")});
    // The first rect is lime because "g > .a" outweighs "rect"; its stroke-width of 3 is not
    // dumped since it has no stroke. The second is blue because an important declaration beats
    // even the style attribute's green. The last one matches "rect" alone and stays red, which
    // shows that the print block, with its later yellow, is left out, as is the @import that
    // follows other rules.
    fixtures.append(
        {"style sheet selectors",
         svg("<style>rect { fill: red } g > .a { fill: lime } #b { fill: blue !important }"
             " [data-x=\"1\"] { stroke: black } g rect:first-child { stroke-width: 3 }"
             " @import url(x.css); @media print { rect { fill: yellow } }</style>"
             "<g><rect class=\"a\" width=\"1\" height=\"1\"/><rect id=\"b\" style=\"fill: "
             "green\" "
             "width=\"1\" height=\"1\" data-x=\"1\"/></g><rect width=\"1\" height=\"1\"/>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    group\n"
                 "      path d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#00ff00 stroke=none\n"
                 "      path id=b d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#0000ff stroke=#000000 "
                 "width=1\n"
                 "    path d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#ff0000 stroke=none\n")});
    // Structural pseudo-classes, :not() and :lang(), whose list holds a
    // comma that parts no selectors.
    fixtures.append(
        {"style sheet pseudo-classes",
         svg("<style>svg:root > g { fill: lime } rect:not(:last-child) { fill: red }"
             " g rect:nth-child(2n+1) { stroke: blue } rect:last-of-type:not(.y) { fill: yellow }"
             " :lang(de, fr) { stroke: green } circle:only-of-type:empty { fill: aqua }"
             " svg:not(:root) { fill: red }</style>"
             "<g xml:lang=\"fr-CA\"><rect width=\"1\" height=\"1\"/><rect width=\"2\" "
             "height=\"2\"/><rect class=\"x\" width=\"3\" height=\"3\"/><circle r=\"1\"/></g>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    group\n"
                 "      path d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#ff0000 stroke=#0000ff width=1\n"
                 "      path d=\"M0 0 L2 0 L2 2 L0 2 L0 0\" fill=#ff0000 stroke=#008000 width=1\n"
                 "      path d=\"M0 0 L3 0 L3 3 L0 3 L0 0\" fill=#ffff00 stroke=#0000ff width=1\n"
                 "      path d=\"M1 0 C1 0.552285 0.552285 1 0 1 C-0.552285 1 -1 0.552285 -1 0 "
                 "C-1 -0.552285 -0.552285 -1 0 -1 C0.552285 -1 1 -0.552285 1 0\" fill=#00ffff "
                 "stroke=#008000 width=1\n")});
    // "+" takes the element sibling just before, "~" any before.
    fixtures.append(
        {"style sheet sibling combinators",
         svg("<style>circle + rect { fill: lime } circle ~ rect.b { stroke: blue }"
             " g > rect + rect ~ rect { fill: red } [rx~=\"3\"] { stroke: green }</style>"
             "<g><rect width=\"1\" height=\"1\"/><circle r=\"1\"/><rect width=\"2\" "
             "height=\"2\"/><rect class=\"b\" width=\"3\" height=\"3\"/><rect width=\"4\" "
             "height=\"4\" rx=\"3\"/></g>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    group\n"
                 "      path d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#000000 stroke=none\n"
                 "      path d=\"M1 0 C1 0.552285 0.552285 1 0 1 C-0.552285 1 -1 0.552285 -1 0 "
                 "C-1 -0.552285 -0.552285 -1 0 -1 C0.552285 -1 1 -0.552285 1 0\" fill=#000000 "
                 "stroke=none\n"
                 "      path d=\"M0 0 L2 0 L2 2 L0 2 L0 0\" fill=#00ff00 stroke=none\n"
                 "      path d=\"M0 0 L3 0 L3 3 L0 3 L0 0\" fill=#000000 stroke=#0000ff width=1\n"
                 "      path d=\"M2 0 C3.10457 0 4 0.895431 4 2 C4 3.10457 3.10457 4 2 4 C0.895431 "
                 "4 0 3.10457 0 2 C0 0.895431 0.895431 0 2 0\" fill=#ff0000 stroke=#008000 "
                 "width=1\n")});
    // Content of defs is drawn only through a use. The symbol's 10x10 view box fills the 20x20
    // given by the use, so its group scales by 20/10=2, and the clip is stated in the symbol's own
    // units, before scaling. The second rect has no fill of its own and inherits red from the use
    // that draws it.
    fixtures.append(
        {"use and symbol",
         svg("<defs><symbol id=\"s\" viewBox=\"0 0 10 10\"><rect width=\"10\" "
             "height=\"10\"/></symbol>"
             "<rect id=\"r\" width=\"2\" height=\"2\"/></defs>"
             "<use href=\"#s\" x=\"5\" width=\"20\" height=\"20\"/>"
             "<use xlink:href=\"#r\" y=\"7\" fill=\"red\"/>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    group transform=matrix(1 0 0 1 5 0)\n"
                 "      group id=s transform=matrix(2 0 0 2 0 0) clip=0,0 10x10\n"
                 "        path d=\"M0 0 L10 0 L10 10 L0 10 L0 0\" fill=#000000 stroke=none\n"
                 "    group transform=matrix(1 0 0 1 0 7)\n"
                 "      path id=r d=\"M0 0 L2 0 L2 2 L0 2 L0 0\" fill=#ff0000 stroke=none\n")});
    // The use names the group that contains it, so following it would never end. That use alone
    // leaves no node, the rect beside it is still drawn, and the document loads as valid.
    fixtures.append(
        {"use cycle refused",
         svg("<g id=\"a\"><use href=\"#a\"/><rect width=\"1\" height=\"1\"/></g>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    group id=a\n"
                 "      path d=\"M0 0 L1 0 L1 1 L0 1 L0 0\" fill=#000000 stroke=none\n")});
    // With "meet" the smaller scale wins: min(20/4, 10/4)=2.5. The content is then 10 wide in a
    // viewport of 20, and xMin keeps it at the left, so the offset stays 10,10; centring would
    // have given 15. The clip is the viewport in scaled units, 20/2.5=8 by 10/2.5=4, and the
    // circle's path is written uncut.
    fixtures.append(
        {"nested svg viewport",
         svg("<svg x=\"10\" y=\"10\" width=\"20\" height=\"10\" viewBox=\"0 0 4 4\" "
             "preserveAspectRatio=\"xMinYMid meet\"><circle cx=\"2\" cy=\"2\" r=\"3\"/></svg>"),
         QString(
             "svg 100x50\n"
             "  group\n"
             "    group transform=matrix(2.5 0 0 2.5 10 10) clip=0,0 8x4\n"
             "      path d=\"M5 2 C5 3.65685 3.65685 5 2 5 C0.343146 5 -1 3.65685 -1 2 C-1 "
             "0.343146 0.343146 -1 2 -1 C3.65685 -1 5 0.343146 5 2\" fill=#000000 stroke=none\n")});
    // The expectation holds for a reader whose language is "en": "fr" fails, and "en-GB, de"
    // passes because "en" is the first part of "en-GB". A switch draws its first passing child and
    // nothing after it, and becomes a plain group.
    fixtures.append(
        {"switch by language",
         svg("<switch><rect systemLanguage=\"fr\" width=\"1\" height=\"1\" fill=\"red\"/>"
             "<rect systemLanguage=\"en-GB, de\" width=\"2\" height=\"2\" "
             "fill=\"lime\"/></switch>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    group\n"
                 "      path d=\"M0 0 L2 0 L2 2 L0 2 L0 0\" fill=#00ff00 stroke=none\n")});
    // Both gradients take their stops from base; l also takes x2=0.5 and adds y2, while g, being
    // radial, has no use for x2. Half opacity on the blue stop becomes an alpha of 80 in
    // hexadecimal, written first. The matrix maps the unit square to the shape's box, so the same
    // stops come with 10 by 20 at 0,0 and with 10 by 10 at 0,20. The shape's fill-opacity stays
    // apart from the stops' alpha.
    fixtures.append(
        {"linear gradient href chain",
         svg("<linearGradient id=\"base\" x2=\"0.5\"><stop offset=\"0\" stop-color=\"red\"/>"
             "<stop offset=\"1\" style=\"stop-color: blue; stop-opacity: .5\"/></linearGradient>"
             "<radialGradient id=\"g\" href=\"#base\" r=\"0.25\"/>"
             "<linearGradient id=\"l\" href=\"#base\" y2=\"1\"/>"
             "<rect width=\"10\" height=\"20\" fill=\"url(#l)\" fill-opacity=\"0.5\"/>"
             "<rect y=\"20\" width=\"10\" height=\"10\" fill=\"url(#g)\"/>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    path d=\"M0 0 L10 0 L10 20 L0 20 L0 0\" fill=linear 0,0 0.5,1(0 #ff0000, 1 "
                 "#800000ff) matrix(10 0 0 20 0 0) fill-opacity=0.5 stroke=none\n"
                 "    path d=\"M0 20 L10 20 L10 30 L0 30 L0 20\" fill=radial 0.5,0.5 r=0.25 "
                 "focal 0.5,0.5(0 #ff0000, 1 #800000ff) matrix(10 0 0 10 0 20) stroke=none\n")});
    // SVG 2: a box without width or height takes the fallback colour.
    fixtures.append({"gradient on a flat box",
                     svg("<linearGradient id=\"g\"><stop offset=\"0\"/><stop offset=\"1\" "
                         "stop-color=\"red\"/>"
                         "</linearGradient><line x2=\"10\" stroke=\"url(#g) lime\"/>"),
                     QString("svg 100x50\n"
                             "  group\n"
                             "    path d=\"M0 0 L10 0\" fill=none stroke=#00ff00 width=1\n")});
    // "a " and "b" form one chunk and are centred together on x=50: starting at 42.1742, it is
    // 2*7.8258=15.6516 wide, and "b" follows where "a " ends. The tspan with its own x and y opens
    // a new chunk, which its start anchor leaves at 5. The figures rest on the advances of the
    // font in use.
    fixtures.append(
        {"text chunks and anchors",
         svg("<text x=\"50\" y=\"20\" text-anchor=\"MIDDLE\" font-size=\"10\">a <tspan "
             "fill=\"red\">b</tspan><tspan x=\"5\" y=\"40\" "
             "text-anchor=\"start\">c</tspan></text>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    text\n"
                 "      run \"a \" at 42.1742,20 size=10 anchor=middle fill=#000000 stroke=none\n"
                 "      run \"b\" at 51.4789,20 size=10 anchor=middle fill=#ff0000 stroke=none\n"
                 "      run \"c\" at 5,40 size=10 fill=#000000 stroke=none\n")});
    // A tspan's values win for its characters; the last rotation holds for
    // the characters after the list, through the tspan that has its own.
    fixtures.append(
        {"text positioned per character",
         svg("<text x=\"10 20\" y=\"30\" dx=\"0 0 2\" dy=\"0 0 0 -3\" rotate=\"0 0 0 0 45\" "
             "font-size=\"10\">abcd<tspan x=\"60\" y=\"40 44\" dx=\"1\" "
             "rotate=\"-90 0\">ef</tspan>g</text>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    text\n"
                 "      run \"a\" at 10,30 size=10 fill=#000000 stroke=none\n"
                 "      run \"b\" at 20,30 size=10 fill=#000000 stroke=none\n"
                 "      run \"c\" at 28.3469,30 size=10 fill=#000000 stroke=none\n"
                 "      run \"d\" at 33.8438,27 size=10 fill=#000000 stroke=none\n"
                 "      run \"e\" at 61,40 size=10 rotate=-90 fill=#000000 stroke=none\n"
                 "      run \"f\" at 67.1516,44 size=10 fill=#000000 stroke=none\n"
                 "      run \"g\" at 70.6719,44 size=10 rotate=45 fill=#000000 stroke=none\n")});
    // Decorations spread to tspans and add up; the shifts add up; the font
    // shorthand sets the longhands in its place.
    fixtures.append(
        {"text spacing, decorations and baselines",
         svg("<text x=\"10\" y=\"20\" font-size=\"10\" letter-spacing=\"1\" "
             "word-spacing=\"0.5em\" text-decoration=\"underline\">a b<tspan "
             "text-decoration=\"overline\" letter-spacing=\"normal\">c</tspan><tspan "
             "baseline-shift=\"super\">d<tspan baseline-shift=\"-2\">e</tspan></tspan><tspan "
             "dominant-baseline=\"central\" style=\"font: italic bold 20px/2 "
             "serif\">f</tspan></text>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    text\n"
                 "      run \"a b\" at 10,20 size=10 letter-spacing=1 word-spacing=5 underline "
                 "fill=#000000 stroke=none\n"
                 "      run \"c\" at 33.6516,20 size=10 word-spacing=5 underline overline "
                 "fill=#000000 stroke=none\n"
                 "      run \"d\" at 39.1484,16 size=10 letter-spacing=1 word-spacing=5 underline "
                 "fill=#000000 stroke=none\n"
                 "      run \"e\" at 46.4953,18 size=10 letter-spacing=1 word-spacing=5 underline "
                 "fill=#000000 stroke=none\n"
                 "      run \"f\" at 53.6469,27.0313 size=20 bold italic letter-spacing=1 "
                 "word-spacing=5 underline fill=#000000 stroke=none\n")});
    // white-space wins over xml:space; a collapsible space after a preserved
    // one stays (CSS Text 3, 4.1.1), one that ends a chunk goes (4.1.2); a
    // shorthand that does not read is dropped.
    fixtures.append(
        {"text white space",
         svg("<text y=\"10\" font-size=\"10\" xml:space=\"preserve\"> a  b </text><text "
             "y=\"20\" font-size=\"10\" xml:space=\"preserve\" style=\"white-space: normal\"> a  "
             "b </text><text y=\"30\" font-size=\"10\"> a <tspan xml:space=\"preserve\"> b  "
             "</tspan> c<tspan style=\"font-variant: small-caps; font: bogus\"> d</tspan></text>"),
         QString("svg 100x50\n"
                 "  group\n"
                 "    text\n"
                 "      run \" a  b \" at 0,10 size=10 fill=#000000 stroke=none\n"
                 "    text\n"
                 "      run \"a b\" at 0,20 size=10 fill=#000000 stroke=none\n"
                 "    text\n"
                 "      run \"a \" at 0,30 size=10 fill=#000000 stroke=none\n"
                 "      run \" b  \" at 9.30469,30 size=10 fill=#000000 stroke=none\n"
                 "      run \" c\" at 25.1859,30 size=10 fill=#000000 stroke=none\n"
                 "      run \" d\" at 33.8609,30 size=10 small-caps fill=#000000 stroke=none\n")});
    // Blending and isolation work on a finished picture, so the path gets a group around it to
    // carry them, while the paint order stays on the path itself. Naming only the stroke puts the
    // fill after it.
    fixtures.append({"paint order and blend",
                     svg("<path d=\"M0 0 L5 5\" stroke=\"black\" paint-order=\"stroke\" "
                         "style=\"mix-blend-mode: Multiply; isolation: isolate\"/>"),
                     QString("svg 100x50\n"
                             "  group\n"
                             "    group blend=multiply isolate\n"
                             "      path d=\"M0 0 L5 5\" fill=#000000 stroke=#000000 width=1 "
                             "order=stroke-fill\n")});
    // The width is 40*96/25.4=151.181, and the missing height comes from the view box, 10. The
    // scale is min(151.181/20, 10/10)=1, and the default alignment centres the rest:
    // (151.181-20)/2=65.5906.
    fixtures.append(
        {"view box of the root",
         svg("<rect width=\"10\" height=\"10\"/>", "viewBox=\"0 0 20 10\" width=\"40mm\""),
         QString("svg 151.181x10 viewBox=0,0 20x10\n"
                 "  group transform=matrix(1 0 0 1 65.5906 0)\n"
                 "    path d=\"M0 0 L10 0 L10 10 L0 10 L0 0\" fill=#000000 stroke=none\n")});
    return fixtures;
}

#endif // BASIC_TOOLS_SHARED_TESTS_SVG_DOCUMENT_DOCUMENTFIXTURES_H

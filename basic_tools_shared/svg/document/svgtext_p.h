// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the text properties and text layout
// of the document loader.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGTEXT_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGTEXT_P_H

#include "svgdocument_p.h"

#include <basic_tools_shared/svg/read/svgreadstyle.h>
#include <basic_tools_shared/svg/read/svgreadstyle_p.h>

#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QPair>
#include <QSharedPointer>
#include <QStringView>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace COMSvgRead {
namespace Internal {

// Where a run's glyphs sit on their line (SVG 2, dominant-baseline and
// alignment-baseline), by the font's metrics.
enum class TextBaseline : unsigned char {
    Auto,
    Alphabetic,
    Middle,
    Central,
    Hanging,
    TextTop,
    TextBottom,
    Ideographic,
    Mathematical,
};

// The text properties that ComputedStyle does not hold, computed.
struct TextStyle
{
    // Inherited.
    double letterSpacing = 0; // px
    double wordSpacing = 0;   // px
    bool preserveSpaces = false;
    TextBaseline dominantBaseline = TextBaseline::Auto;
    bool smallCaps = false;
    // writing-mode vertical-rl or vertical-lr (SVG 1.1's tb, tb-rl): read
    // on the text element, for all of its text.
    bool vertical = false;
    // text-orientation (or SVG 1.1's glyph-orientation-vertical) in
    // vertical text: 0 mixed, 1 upright, 2 sideways.
    unsigned char orientation = 0;
    // direction rtl (CSS Writing Modes 3, 2.1).
    bool rtl = false;
    // Not inherited. unicode-bidi (CSS Writing Modes 3, 2.2): whether the
    // element's text is laid in a direction of its own, and whether its
    // characters are forced to it; plaintext takes the text's first strong
    // character's.
    enum class Bidi : unsigned char { Normal, Embed, Override, Plaintext };
    Bidi bidi = Bidi::Normal;
    // Not inherited; the shift adds up and the decorations spread down the
    // tree, as they draw under all the text inside their element.
    TextBaseline alignmentBaseline = TextBaseline::Auto;
    double baselineShift = 0; // px up, the ancestors' included
    double ownShift = 0;      // this element's part of it
    bool underline = false;
    bool overline = false;
    bool lineThrough = false;
};

// The element's text style from its parent's, its attributes and its
// declarations (the sheets' then the style attribute's): an important
// declaration beats a normal one, a normal one an attribute, a later one an
// earlier one, and a value that does not read is passed over. `xml:space`
// counts where no white-space is given.
TextStyle computeTextStyle(const TextStyle& parent,
                           const QVector<QPair<QStringView, QStringView>>& attributes,
                           const QVector<StyleDeclaration>& declarations, double fontSize);
TextStyle computeTextStyle(const TextStyle& parent,
                           const QVector<QPair<QStringView, QStringView>>& attributes,
                           const QVector<DeclarationView>& declarations, double fontSize);

// Replaces each `font` declaration by the longhands it stands for, in its
// place (CSS Fonts 3, font); one that does not read is dropped.
void expandFontShorthand(QVector<StyleDeclaration>* declarations);

// Adds the font files of the folders to the application's fonts: each
// folder read once per process, from any thread, within fixed bounds of
// folders, files and bytes.
void loadFontFolders(const QStringList& folders);

// A path that text is laid along (SVG 2, textPath), by distance from its
// start, its curves flattened finely enough for glyph placement.
class TextPathGeometry
{
public:
    // `reversed` walks the path from its end (side="right").
    explicit TextPathGeometry(const QPainterPath& path, bool reversed = false);
    double length() const { return m_length; }
    // The point at the distance along the path and the direction there, in
    // degrees clockwise from the x axis; false off the path's ends.
    bool place(double distance, QPointF* point, double* angle) const;
    // The point `across` units to the right of the path at the distance,
    // the path going on straight past its ends.
    QPointF warp(double distance, double across) const;
    // How far the path has turned from its start direction at the
    // distance, in radians clockwise, the turns of its corners added up.
    double turning(double distance) const;

private:
    struct Segment
    {
        QPointF from;
        QPointF direction; // of unit length
        double start;      // distance at `from`
        double turn;       // turning() along it
    };
    std::vector<Segment> m_segments;
    double m_length = 0;
};

// A textPath's geometry and where its text starts on it, in user units.
struct TextPathSpan
{
    QSharedPointer<const TextPathGeometry> geometry;
    double startOffset = 0;
    // method="stretch": the glyphs' outlines bent along the path.
    bool stretch = false;
    // spacing="auto": the glyphs spaced along the line through their
    // middles rather than along the path.
    bool autoSpacing = false;
};

// Adds the fonts of @font-face rules (their declarations) to the
// application's fonts, each rule's first url() source that `source` gives
// bytes for and Qt reads; returns, for each family a rule names (lower
// case), the family Qt knows its font by. Bounded per process in fonts and
// bytes; callable from any thread.
QHash<QString, QString>
loadFontFaces(const QVector<QVector<StyleDeclaration>>& faces,
              const std::function<std::optional<QByteArray>(const QString&)>& source);

// Lays out one text element: its spans (the text element, then its tspans
// in document order) and their characters, into runs placed in user units.
class TextLayout
{
public:
    // What the layout needs of a span's style.
    struct SpanStyle
    {
        QFont font; // at OutlinePixelSize
        double fontSize = 16;
        TextStyle text;
        DocumentNode::TextAnchor anchor = DocumentNode::TextAnchor::Start;
        bool visible = true;
    };
    // A run made: its node (text, font, place; paint still to set) and the
    // span whose style paints it.
    struct Run
    {
        int span = 0;
        DocumentNode node;
    };

    // `charactersLeft` is what the text characters limit still allows; the
    // layout counts its characters against it.
    explicit TextLayout(qint64* charactersLeft);

    // Opens a span inside the open one: its x, y, dx, dy and rotate lists
    // are read from the element, lengths against the viewport's size.
    // Returns its index.
    // A textPath span gives its path: its characters (its tspans' too) form
    // one chunk placed along it.
    int beginSpan(const XmlElement& element, const SpanStyle& style, double viewportWidth,
                  double viewportHeight, std::optional<TextPathSpan> onPath = std::nullopt);
    void endSpan();
    // Adds character data to the open span; false when the characters limit
    // is passed (the text up to it is kept).
    bool addText(const QString& text);

    // The runs of the text, in order; `line` is given to each node.
    std::vector<Run> layout();

private:
    struct Span
    {
        int parent = -1;
        int line = 0;
        SpanStyle style;
        QVector<double> x, y, dx, dy, rotate;
        int first = 0; // its characters: [first, end)
        int end = 0;
        int path = -1; // the textPath it is in, an index of m_paths
    };
    std::vector<TextPathSpan> m_paths;
    std::vector<Span> m_spans;
    std::vector<int> m_open;
    // The characters after white space processing, one code point each
    // (a surrogate pair stays whole), with the span that holds each.
    QVector<QString> m_characters;
    std::vector<int> m_spanOf;
    // Whether each is a space left of collapsed white space, which a chunk
    // drops at its end.
    std::vector<bool> m_collapsible;
    bool m_spaceBefore = false;
    qint64* m_charactersLeft;
};

// The outline of a text run's glyphs and decorations, in user units.
QPainterPath textRunOutline(const DocumentNodeData& run);

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGTEXT_P_H

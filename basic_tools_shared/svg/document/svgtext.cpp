// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgtext_p.h"

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QMutex>
#include <QPolygonF>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QTransform>
#include <QtEndian>

#include <array>
#include <cmath>
#include <limits>
#include <tuple>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;

namespace {

// Font folders read in a process, font files read from one folder and the
// bytes of one font file: the application's font database only grows, so a
// document may not grow it without end.
constexpr int MaxFontFolders = 64;
constexpr int MaxFontFilesPerFolder = 1024;
constexpr qint64 MaxFontFileBytes = 64 * 1024 * 1024;

bool isKeyword(QStringView value, const char* keyword)
{
    return value.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

enum TextProperty {
    LetterSpacing,
    WordSpacing,
    WhiteSpaceProperty,
    XmlSpace,
    DominantBaseline,
    AlignmentBaseline,
    BaselineShift,
    TextDecoration,
    FontVariant,
    WritingMode,
    // Before text-orientation, which then wins over it.
    GlyphOrientationVertical,
    TextOrientation,
    Direction,
    UnicodeBidi,
    TextPropertyCount
};

int textPropertyOf(QStringView name)
{
    static const std::array<const char*, TextPropertyCount> Names = {"letter-spacing",
                                                                     "word-spacing",
                                                                     "white-space",
                                                                     "xml:space",
                                                                     "dominant-baseline",
                                                                     "alignment-baseline",
                                                                     "baseline-shift",
                                                                     "text-decoration",
                                                                     "font-variant",
                                                                     "writing-mode",
                                                                     "glyph-orientation-vertical",
                                                                     "text-orientation",
                                                                     "direction",
                                                                     "unicode-bidi"};
    // The names with their lengths measured once: every attribute of every
    // element is looked up here.
    static const auto Latin = [] {
        std::array<QLatin1String, TextPropertyCount> latin;
        for (size_t i = 0; i < latin.size(); ++i)
            latin[i] = QLatin1String(Names[i]);
        return latin;
    }();
    for (int i = 0; i < TextPropertyCount; ++i) {
        if (name == Latin[size_t(i)])
            return i;
    }
    return -1;
}

std::optional<TextBaseline> readBaseline(QStringView value, bool alignment)
{
    static const std::pair<const char*, TextBaseline> Values[] = {
        {"auto", TextBaseline::Auto},
        {"baseline", TextBaseline::Auto},
        {"alphabetic", TextBaseline::Alphabetic},
        {"middle", TextBaseline::Middle},
        {"central", TextBaseline::Central},
        {"hanging", TextBaseline::Hanging},
        {"text-top", TextBaseline::TextTop},
        {"text-before-edge", TextBaseline::TextTop},
        {"before-edge", TextBaseline::TextTop},
        {"text-bottom", TextBaseline::TextBottom},
        {"text-after-edge", TextBaseline::TextBottom},
        {"after-edge", TextBaseline::TextBottom},
        {"ideographic", TextBaseline::Ideographic},
        {"mathematical", TextBaseline::Mathematical},
    };
    for (const auto& entry : Values) {
        if (isKeyword(value, entry.first)) {
            // "baseline" is alignment-baseline's own initial value.
            if (!alignment && entry.second == TextBaseline::Auto && !isKeyword(value, "auto"))
                return std::nullopt;
            return entry.second;
        }
    }
    return std::nullopt;
}

// Reads one value into *style; false for a value the property does not take.
bool applyText(TextStyle* style, const TextStyle& parent, TextProperty property, QStringView value,
               double fontSize)
{
    LengthContext context;
    context.fontSize = fontSize;
    context.reference = fontSize;
    const bool inherit = isKeyword(value, "inherit");
    switch (property) {
    case LetterSpacing:
    case WordSpacing: {
        double* target = property == LetterSpacing ? &style->letterSpacing : &style->wordSpacing;
        if (inherit) {
            *target = property == LetterSpacing ? parent.letterSpacing : parent.wordSpacing;
            return true;
        }
        if (isKeyword(value, "normal")) {
            *target = 0;
            return true;
        }
        if (value.endsWith(QLatin1Char('%')))
            return false;
        const std::optional<double> length = readLength(value, context);
        if (!length || !std::isfinite(*length))
            return false;
        *target = std::clamp(*length, -1e6, 1e6);
        return true;
    }
    case WhiteSpaceProperty:
        if (inherit) {
            style->preserveSpaces = parent.preserveSpaces;
            return true;
        }
        // Without an inline size, no text wraps: what is left is whether
        // spaces are kept as they are.
        if (isKeyword(value, "normal") || isKeyword(value, "nowrap") ||
            isKeyword(value, "pre-line")) {
            style->preserveSpaces = false;
            return true;
        }
        if (isKeyword(value, "pre") || isKeyword(value, "pre-wrap") ||
            isKeyword(value, "break-spaces")) {
            style->preserveSpaces = true;
            return true;
        }
        return false;
    case XmlSpace:
        if (isKeyword(value, "default") || isKeyword(value, "preserve")) {
            style->preserveSpaces = isKeyword(value, "preserve");
            return true;
        }
        return false;
    case DominantBaseline:
    case AlignmentBaseline: {
        TextBaseline* target =
            property == DominantBaseline ? &style->dominantBaseline : &style->alignmentBaseline;
        if (inherit) {
            *target =
                property == DominantBaseline ? parent.dominantBaseline : parent.alignmentBaseline;
            return true;
        }
        const std::optional<TextBaseline> baseline =
            readBaseline(value, property == AlignmentBaseline);
        if (!baseline)
            return false;
        *target = *baseline;
        return true;
    }
    case BaselineShift: {
        double shift = 0;
        if (inherit) {
            shift = parent.ownShift;
        } else if (isKeyword(value, "baseline")) {
            shift = 0;
        } else if (isKeyword(value, "sub")) {
            shift = -0.2 * fontSize;
        } else if (isKeyword(value, "super")) {
            shift = 0.4 * fontSize;
        } else {
            const std::optional<double> length = readLength(value, context);
            if (!length || !std::isfinite(*length))
                return false;
            shift = std::clamp(*length, -1e6, 1e6);
        }
        style->ownShift = shift;
        style->baselineShift = parent.baselineShift + shift;
        return true;
    }
    case TextDecoration: {
        if (inherit) {
            style->underline = parent.underline;
            style->overline = parent.overline;
            style->lineThrough = parent.lineThrough;
            return true;
        }
        // CSS Text Decoration 3: the line keywords, with a style or colour
        // that is not drawn here; an element's decorations add to those of
        // the elements it is in.
        bool underline = false;
        bool overline = false;
        bool lineThrough = false;
        bool none = false;
        const QStringList words =
            value.toString().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            return false;
        for (const QString& word : words) {
            if (isKeyword(word, "underline"))
                underline = true;
            else if (isKeyword(word, "overline"))
                overline = true;
            else if (isKeyword(word, "line-through"))
                lineThrough = true;
            else if (isKeyword(word, "none"))
                none = true;
            else if (!isKeyword(word, "solid"))
                return false;
        }
        if (none && (underline || overline || lineThrough))
            return false;
        style->underline = parent.underline || underline;
        style->overline = parent.overline || overline;
        style->lineThrough = parent.lineThrough || lineThrough;
        return true;
    }
    case FontVariant:
        if (inherit) {
            style->smallCaps = parent.smallCaps;
            return true;
        }
        if (isKeyword(value, "normal") || isKeyword(value, "small-caps")) {
            style->smallCaps = isKeyword(value, "small-caps");
            return true;
        }
        return false;
    case WritingMode:
        if (inherit) {
            style->vertical = parent.vertical;
            return true;
        }
        // CSS Writing Modes 3, with SVG 1.1's keywords; the two vertical
        // modes differ only in where a second line would go.
        if (isKeyword(value, "vertical-rl") || isKeyword(value, "vertical-lr") ||
            isKeyword(value, "tb") || isKeyword(value, "tb-rl")) {
            style->vertical = true;
            return true;
        }
        if (isKeyword(value, "horizontal-tb") || isKeyword(value, "lr") ||
            isKeyword(value, "lr-tb") || isKeyword(value, "rl") || isKeyword(value, "rl-tb")) {
            style->vertical = false;
            return true;
        }
        return false;
    case GlyphOrientationVertical:
    case TextOrientation: {
        if (inherit) {
            style->orientation = parent.orientation;
            return true;
        }
        // The keywords of text-orientation, then SVG 1.1's angles.
        static const std::tuple<const char*, unsigned char, bool> Values[] = {
            {"mixed", 0, true}, {"upright", 1, true}, {"sideways", 2, true}, {"auto", 0, false},
            {"0", 1, false},    {"0deg", 1, false},   {"90", 2, false},      {"90deg", 2, false}};
        for (const auto& [name, orientation, keyword] : Values) {
            if (keyword == (property == TextOrientation) && isKeyword(value, name)) {
                style->orientation = orientation;
                return true;
            }
        }
        return false;
    }
    case Direction:
        if (inherit) {
            style->rtl = parent.rtl;
            return true;
        }
        if (isKeyword(value, "ltr") || isKeyword(value, "rtl")) {
            style->rtl = isKeyword(value, "rtl");
            return true;
        }
        return false;
    case UnicodeBidi: {
        if (inherit) {
            style->bidi = parent.bidi;
            return true;
        }
        // An isolate is laid out as an embedding: each piece of text is
        // shaped on its own here, so neither reaches past its element.
        static const std::pair<const char*, TextStyle::Bidi> Values[] = {
            {"normal", TextStyle::Bidi::Normal},
            {"embed", TextStyle::Bidi::Embed},
            {"isolate", TextStyle::Bidi::Embed},
            {"bidi-override", TextStyle::Bidi::Override},
            {"isolate-override", TextStyle::Bidi::Override},
            {"plaintext", TextStyle::Bidi::Plaintext}};
        for (const auto& entry : Values) {
            if (isKeyword(value, entry.first)) {
                style->bidi = entry.second;
                return true;
            }
        }
        return false;
    }
    case TextPropertyCount:
        break;
    }
    return false;
}

// UAX #50, in short: the scripts and symbols set upright in vertical text
// (Han, Kana, Hangul, Yi, the full-width forms); the rest turns sideways.
bool upright(const QString& character)
{
    const uint code = character.size() == 2 && character.at(0).isHighSurrogate()
                          ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                          : character.at(0).unicode();
    return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x2E80 && code <= 0xA4CF) ||
           (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x3FFFF);
}

// computeTextStyle() of either form of declarations.
template <typename Declaration>
TextStyle textStyleOf(const TextStyle& parent,
                      const QVector<QPair<QStringView, QStringView>>& attributes,
                      const QVector<Declaration>& declarations, double fontSize)
{
    TextStyle style;
    style.letterSpacing = parent.letterSpacing;
    style.wordSpacing = parent.wordSpacing;
    style.preserveSpaces = parent.preserveSpaces;
    style.dominantBaseline = parent.dominantBaseline;
    style.smallCaps = parent.smallCaps;
    style.vertical = parent.vertical;
    style.orientation = parent.orientation;
    style.rtl = parent.rtl;
    style.baselineShift = parent.baselineShift;
    style.underline = parent.underline;
    style.overline = parent.overline;
    style.lineThrough = parent.lineThrough;

    // Per property, its values from the weakest to the strongest: the
    // attributes, then the normal declarations, then the important ones.
    struct Candidate
    {
        QStringView value;
        int rank;
        int order;
    };
    std::vector<std::pair<int, Candidate>> candidates;
    int order = 0;
    for (const auto& attribute : attributes) {
        const int property = textPropertyOf(attribute.first);
        if (property >= 0)
            candidates.push_back({property, {attribute.second, 0, order++}});
    }
    for (const Declaration& declaration : declarations) {
        const int property = textPropertyOf(declaration.name);
        // xml:space is an attribute, never a property.
        if (property >= 0 && property != XmlSpace)
            candidates.push_back(
                {property,
                 {QStringView(declaration.value), declaration.important ? 2 : 1, order++}});
    }
    if (candidates.empty())
        return style;
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second.rank != b.second.rank)
            return a.second.rank > b.second.rank;
        return a.second.order > b.second.order;
    });
    bool whiteSpaceGiven = false;
    for (size_t i = 0; i < candidates.size();) {
        const int property = candidates[i].first;
        size_t end = i;
        while (end < candidates.size() && candidates[end].first == property)
            ++end;
        // white-space, when it reads, wins over xml:space.
        if (property == XmlSpace && whiteSpaceGiven) {
            i = end;
            continue;
        }
        for (size_t j = i; j < end; ++j) {
            if (applyText(&style, parent, TextProperty(property),
                          candidates[j].second.value.trimmed(), fontSize)) {
                whiteSpaceGiven = whiteSpaceGiven || property == WhiteSpaceProperty;
                break;
            }
        }
        i = end;
    }
    return style;
}

} // namespace

TextStyle Internal::computeTextStyle(const TextStyle& parent,
                                     const QVector<QPair<QStringView, QStringView>>& attributes,
                                     const QVector<StyleDeclaration>& declarations, double fontSize)
{
    return textStyleOf(parent, attributes, declarations, fontSize);
}

TextStyle Internal::computeTextStyle(const TextStyle& parent,
                                     const QVector<QPair<QStringView, QStringView>>& attributes,
                                     const QVector<DeclarationView>& declarations, double fontSize)
{
    return textStyleOf(parent, attributes, declarations, fontSize);
}

void Internal::expandFontShorthand(QVector<StyleDeclaration>* declarations)
{
    bool any = false;
    for (const StyleDeclaration& declaration : std::as_const(*declarations))
        any = any || declaration.name == QLatin1String("font");
    if (!any)
        return;
    QVector<StyleDeclaration> expanded;
    for (const StyleDeclaration& declaration : std::as_const(*declarations)) {
        if (declaration.name != QLatin1String("font")) {
            expanded << declaration;
            continue;
        }
        // CSS Fonts 3, font: [style || variant || weight || stretch]? size
        // [/ line-height]? family. The system font keywords are not read.
        const QString value = declaration.value.simplified();
        QString style = QStringLiteral("normal");
        QString variant = QStringLiteral("normal");
        QString weight = QStringLiteral("normal");
        int at = 0;
        QString size;
        while (at < value.size()) {
            int next = value.indexOf(QLatin1Char(' '), at);
            if (next < 0)
                next = value.size();
            const QString word = value.mid(at, next - at);
            const QString lower = word.toLower();
            at = next + 1;
            if (lower == QLatin1String("normal"))
                continue;
            if (lower == QLatin1String("italic") || lower == QLatin1String("oblique")) {
                style = lower;
            } else if (lower == QLatin1String("small-caps")) {
                variant = lower;
            } else if (lower == QLatin1String("bold") || lower == QLatin1String("bolder") ||
                       lower == QLatin1String("lighter") ||
                       (word.size() == 3 && readFontWeight(word).has_value())) {
                weight = lower;
            } else if (lower.endsWith(QLatin1String("condensed")) ||
                       lower.endsWith(QLatin1String("expanded"))) {
                // font-stretch: not drawn.
            } else {
                size = word.section(QLatin1Char('/'), 0, 0);
                // A line height after a space: "12px / 2".
                QString rest = value.mid(std::min<int>(at, value.size()));
                if (word.endsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('/'))) {
                    rest = rest.mid(rest.startsWith(QLatin1Char('/')) ? 1 : 0).trimmed();
                    if (word.endsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('/')))
                        rest = rest.section(QLatin1Char(' '), 1);
                    else
                        rest = rest.section(QLatin1Char(' '), 1);
                }
                at = value.size() - rest.size();
                break;
            }
        }
        const QString family = value.mid(std::min<int>(at, value.size())).trimmed();
        if (size.isEmpty() || family.isEmpty() || !readFontSize(size).has_value() ||
            !readFontFamily(family).has_value())
            continue;
        const auto add = [&](const char* name, const QString& text) {
            expanded << StyleDeclaration{QLatin1String(name), text, declaration.important};
        };
        add("font-style", style);
        add("font-variant", variant);
        add("font-weight", weight);
        add("font-size", size);
        add("font-family", family);
    }
    *declarations = expanded;
}

void Internal::loadFontFolders(const QStringList& folders)
{
    if (folders.isEmpty() ||
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    static QMutex mutex;
    static QSet<QString> read;
    const QMutexLocker locker(&mutex);
    for (const QString& folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || read.contains(canonical) || read.size() >= MaxFontFolders)
            continue;
        read.insert(canonical);
        QDirIterator it(canonical,
                        {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc"),
                         QStringLiteral("*.pfb"), QStringLiteral("*.TTF"), QStringLiteral("*.OTF")},
                        QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext() && files < MaxFontFilesPerFolder) {
            const QFileInfo file(it.next());
            ++files;
            if (file.size() <= MaxFontFileBytes)
                QFontDatabase::addApplicationFont(file.filePath());
        }
    }
}

// Layout.

TextLayout::TextLayout(qint64* charactersLeft) : m_charactersLeft(charactersLeft) {}

int TextLayout::beginSpan(const XmlElement& element, const SpanStyle& style, double viewportWidth,
                          double viewportHeight, std::optional<TextPathSpan> onPath)
{
    Span span;
    span.parent = m_open.empty() ? -1 : m_open.back();
    if (onPath) {
        span.path = int(m_paths.size());
        m_paths.push_back(std::move(*onPath));
    } else if (span.parent >= 0) {
        span.path = m_spans[size_t(span.parent)].path;
    }
    span.line = element.line;
    span.style = style;
    span.first = m_characters.size();
    const auto lengths = [&](const char* name, double reference) {
        const QString text = element.attribute(QLatin1String(name));
        if (text.isEmpty())
            return QVector<double>();
        LengthContext context;
        context.fontSize = style.fontSize;
        context.reference = reference;
        return readLengthList(text, context);
    };
    span.x = lengths("x", viewportWidth);
    span.y = lengths("y", viewportHeight);
    span.dx = lengths("dx", viewportWidth);
    span.dy = lengths("dy", viewportHeight);
    const QString rotate = element.attribute(QLatin1String("rotate"));
    if (!rotate.isEmpty())
        span.rotate = readNumberList(rotate);
    // A chunk that the element starts drops the spaces it begins with, as
    // the start of the text does.
    if (m_open.empty() || !span.x.isEmpty() || !span.y.isEmpty() || onPath)
        m_spaceBefore = true;
    m_open.push_back(int(m_spans.size()));
    m_spans.push_back(std::move(span));
    return m_open.back();
}

void TextLayout::endSpan()
{
    if (m_open.empty())
        return;
    m_spans[size_t(m_open.back())].end = m_characters.size();
    m_open.pop_back();
}

bool TextLayout::addText(const QString& text)
{
    if (m_open.empty())
        return true;
    *m_charactersLeft -= text.size();
    if (*m_charactersLeft < 0)
        return false;
    const int span = m_open.back();
    const bool preserve = m_spans[size_t(span)].style.text.preserveSpaces;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
                           c == QLatin1Char('\n') || c == QLatin1Char('\r');
        // SVG 2, 11.7: collapsed, a run of white space is one space, none at
        // the start of a chunk; preserved, each is a space.
        if (blank && !preserve && m_spaceBefore)
            continue;
        QString character = blank ? QString(QLatin1Char(' ')) : QString(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            character += text.at(++i);
        m_characters << character;
        m_spanOf.push_back(span);
        m_collapsible.push_back(blank && !preserve);
        m_spaceBefore = blank && !preserve;
    }
    return true;
}

namespace {

// The font's ascent, descent and x-height in px of its size: from its
// hhea and OS/2 tables and its "x" where it has them, which Qt 5 and Qt 6
// read alike, else from QFontMetricsF (which rounds differently in each).
struct VerticalMetrics
{
    double ascent = 0;
    double descent = 0;
    double xHeight = 0;
};

VerticalMetrics verticalMetrics(const QFont& font)
{
    const QFontMetricsF metrics(font);
    VerticalMetrics result{metrics.ascent(), metrics.descent(), metrics.xHeight()};
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
    const QByteArray hhea = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
    if (head.size() < 20 || hhea.size() < 8)
        return result;
    const auto* headData = reinterpret_cast<const uchar*>(head.constData());
    const auto* hheaData = reinterpret_cast<const uchar*>(hhea.constData());
    const int unitsPerEm = qFromBigEndian<quint16>(headData + 18);
    if (unitsPerEm <= 0)
        return result;
    const double unit = raw.pixelSize() / unitsPerEm;
    result.ascent = qFromBigEndian<qint16>(hheaData + 4) * unit;
    result.descent = -qFromBigEndian<qint16>(hheaData + 6) * unit;
    const QVector<quint32> x = raw.glyphIndexesForString(QStringLiteral("x"));
    if (x.size() == 1 && x.first() != 0) {
        const double top = -raw.boundingRect(x.first()).top();
        if (top > 0)
            result.xHeight = top;
    }
    return result;
}

// The distance of the baseline above the alphabetic one, in px of the
// font's size, by the font's metrics (CSS Inline 3, baselines).
double baselineOffset(TextBaseline baseline, const QFont& font, double scale)
{
    if (baseline == TextBaseline::Auto || baseline == TextBaseline::Alphabetic)
        return 0;
    const VerticalMetrics metrics = verticalMetrics(font);
    switch (baseline) {
    case TextBaseline::Middle:
        return metrics.xHeight / 2 * scale;
    case TextBaseline::Central:
        return (metrics.ascent - metrics.descent) / 2 * scale;
    case TextBaseline::Hanging:
        // Synthesized, for fonts without a hanging baseline.
        return 0.8 * metrics.ascent * scale;
    case TextBaseline::TextTop:
        return metrics.ascent * scale;
    case TextBaseline::TextBottom:
    case TextBaseline::Ideographic:
        return -metrics.descent * scale;
    case TextBaseline::Mathematical:
        return 0.5 * metrics.ascent * scale;
    default:
        return 0;
    }
}

// A decoration line's top above the base line and its thickness, in px of
// the outline font: the font's own from its `post` and `OS/2` tables, else
// Qt's.
struct DecorationMetrics
{
    double underlineTop = 0;
    double strikeTop = 0;
    double overlineTop = 0;
    double underlineThickness = 1;
    double strikeThickness = 1;
};

DecorationMetrics decorationMetrics(const QFont& font)
{
    const QFontMetricsF metrics(font);
    DecorationMetrics result;
    result.underlineThickness = result.strikeThickness = metrics.lineWidth();
    result.underlineTop = -metrics.underlinePos();
    result.strikeTop = metrics.strikeOutPos() + metrics.lineWidth() / 2;
    result.overlineTop = metrics.ascent();
    const QRawFont raw = QRawFont::fromFont(font);
    // QRawFont::unitsPerEm() is 0 on some font engines: the head table has it.
    const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
    if (head.size() < 20)
        return result;
    const int unitsPerEm =
        qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(head.constData()) + 18);
    if (unitsPerEm <= 0)
        return result;
    const double unit = raw.pixelSize() / unitsPerEm;
    const auto fword = [](const QByteArray& table, int at) {
        return double(
            qFromBigEndian<qint16>(reinterpret_cast<const uchar*>(table.constData()) + at));
    };
    const QByteArray post = raw.fontTable("post");
    if (post.size() >= 12) {
        const double thickness = fword(post, 10) * unit;
        if (thickness > 0) {
            result.underlineTop = fword(post, 8) * unit;
            result.underlineThickness = thickness;
        }
    }
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() >= 30) {
        const double thickness = fword(os2, 26) * unit;
        if (thickness > 0) {
            result.strikeTop = fword(os2, 28) * unit;
            result.strikeThickness = thickness;
        }
    }
    result.overlineTop = raw.ascent();
    return result;
}

// Twice the signed area of the path's polygons (curves by their control
// points, which keeps the sign of a contour's turn).
double signedArea(const QPainterPath& path)
{
    double area = 0;
    QPointF start;
    QPointF previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        if (element.isMoveTo()) {
            area += previous.x() * start.y() - start.x() * previous.y();
            start = point;
        } else {
            area += previous.x() * point.y() - point.x() * previous.y();
        }
        previous = point;
    }
    return area + previous.x() * start.y() - start.x() * previous.y();
}

// SVG 1.1, 10.13.2, method="stretch": the glyphs' outline, cut into short
// lines, each point moved to the path's point at its distance along the
// base line and its height across it. The outline is flattened at the
// outline font's size, whatever the text's, so a glyph takes a bounded
// number of points.
QPainterPath warpedOutline(const QPainterPath& outline, const TextPathGeometry& path, double start,
                           double across, double fontSize)
{
    constexpr double Step = 2; // px of the outline font
    constexpr int MaxPerLine = 64;
    const double k = OutlinePixelSize / std::max(fontSize, 1e-9);
    QPainterPath result;
    result.setFillRule(outline.fillRule());
    const auto mapped = [&](const QPointF& point) {
        return path.warp(start + point.x() / k, across + point.y() / k);
    };
    const QList<QPolygonF> polygons = QTransform::fromScale(k, k).map(outline).toSubpathPolygons();
    for (const QPolygonF& polygon : polygons) {
        if (polygon.isEmpty())
            continue;
        result.moveTo(mapped(polygon.first()));
        for (int i = 1; i < polygon.size(); ++i) {
            const QPointF step = polygon.at(i) - polygon.at(i - 1);
            const int pieces =
                std::clamp(int(std::ceil(std::min(std::hypot(step.x(), step.y()) / Step, 1e6))), 1,
                           MaxPerLine);
            for (int j = 1; j <= pieces; ++j)
                result.lineTo(mapped(polygon.at(i - 1) + step * (double(j) / pieces)));
        }
        result.closeSubpath();
    }
    return result;
}

QFont spacedFont(const QFont& font, double letterSpacing, double wordSpacing)
{
    QFont spaced = font;
    if (letterSpacing != 0)
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    if (wordSpacing != 0)
        spaced.setWordSpacing(wordSpacing);
    return spaced;
}

} // namespace

std::vector<TextLayout::Run> TextLayout::layout()
{
    while (!m_open.empty())
        endSpan();
    const int count = m_characters.size();
    std::vector<Run> runs;
    if (count == 0)
        return runs;
    constexpr double Unset = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> x(size_t(count), Unset);
    std::vector<double> y(size_t(count), Unset);
    std::vector<double> dx(size_t(count), 0);
    std::vector<double> dy(size_t(count), 0);
    std::vector<double> rotate(size_t(count), 0);
    // SVG 2, 11.8.3: each element's lists give values to its characters
    // (its tspans' included) in order; the spans come in document order, so
    // an inner one's values, set later, win. The last rotation holds for
    // the characters after the list.
    for (const Span& span : m_spans) {
        const int length = span.end - span.first;
        const auto assign = [&](const QVector<double>& list, std::vector<double>* out) {
            for (int i = 0; i < std::min(length, int(list.size())); ++i)
                (*out)[size_t(span.first + i)] = list[i];
        };
        assign(span.x, &x);
        assign(span.y, &y);
        assign(span.dx, &dx);
        assign(span.dy, &dy);
        if (!span.rotate.isEmpty()) {
            for (int i = 0; i < length; ++i)
                rotate[size_t(span.first + i)] =
                    span.rotate[std::min(i, int(span.rotate.size()) - 1)];
        }
    }

    // Pieces: characters of one span drawn as one string from one point.
    struct Piece
    {
        int span;
        int first;
        int end;
        QPointF origin; // the pen, before the anchor and the baseline
        double rotation;
        double advance;
        int chunk;
        int path; // the textPath it is on, or -1
        bool vertical;
        // A piece of a chunk reordered as a whole: 1 for left to right,
        // 2 for right to left; 0 where its own text sets its order.
        unsigned char direction;
    };
    struct Chunk
    {
        double start;
        double end;
        DocumentNode::TextAnchor anchor;
        bool rtl; // start is its right end
    };
    std::vector<Piece> pieces;
    std::vector<Chunk> chunks;
    QPointF pen;
    // CSS Writing Modes 3: vertical text advances down, off a path only.
    const bool vertical = m_spans.front().style.text.vertical;
    // Whether the character is set upright in vertical text.
    const auto standsUp = [&](int character) {
        const unsigned char orientation =
            m_spans[size_t(m_spanOf[size_t(character)])].style.text.orientation;
        return orientation == 1 || (orientation == 0 && upright(m_characters[character]));
    };
    // The mark that sets a piece's base direction (UAX #9, 2): the text
    // element's direction, or that of the innermost element around the
    // piece that embeds or overrides. Qt would guess it from the first
    // strong character; where that guess is right, none is needed.
    const auto markOf = [&](const Piece& piece, const QString& text) {
        QString mark;
        if (piece.direction != 0) {
            // Its order was resolved with the chunk's: the mark keeps it,
            // on an rtl piece always, so that the run reads the same in
            // text of either direction.
            for (int at = piece.span; at >= 0; at = m_spans[size_t(at)].parent) {
                const TextStyle& style = m_spans[size_t(at)].style.text;
                if (style.bidi == TextStyle::Bidi::Override)
                    return QString(QChar(style.rtl ? 0x202E : 0x202D));
                if (style.bidi != TextStyle::Bidi::Normal)
                    break;
            }
            if (piece.direction == 2)
                mark = QChar(0x200F); // RLM
            else if (text.isRightToLeft())
                mark = QChar(0x200E); // LRM
            return mark;
        }
        for (int at = piece.span; at >= 0; at = m_spans[size_t(at)].parent) {
            const TextStyle& style = m_spans[size_t(at)].style.text;
            if (style.bidi == TextStyle::Bidi::Override) {
                mark = QChar(style.rtl ? 0x202E : 0x202D); // RLO, LRO
                break;
            }
            if (style.bidi == TextStyle::Bidi::Plaintext)
                break;
            if (style.bidi == TextStyle::Bidi::Embed || m_spans[size_t(at)].parent < 0) {
                if (style.rtl != text.isRightToLeft())
                    mark = QChar(style.rtl ? 0x200F : 0x200E); // RLM, LRM
                break;
            }
        }
        return mark;
    };
    // A reordered rtl piece that ends in a neutral character ends with a
    // mark too, which keeps that character on its left in text of either
    // direction.
    const auto endMarkOf = [&](const Piece& piece, const QString& text) {
        if (piece.direction != 2 || text.isEmpty())
            return QString();
        const QChar::Direction last = text.at(text.size() - 1).direction();
        return last == QChar::DirR || last == QChar::DirAL ? QString() : QString(QChar(0x200F));
    };
    const auto advanceOf = [&](const Piece& piece) {
        const Span& span = m_spans[size_t(piece.span)];
        QString text;
        for (int i = piece.first; i < piece.end; ++i)
            text += m_characters[i];
        // An upright glyph advances by its em.
        if (piece.vertical && standsUp(piece.first))
            return span.style.fontSize + span.style.text.letterSpacing;
        const double scale = span.style.fontSize / OutlinePixelSize;
        const QFont font = spacedFont(span.style.font, span.style.text.letterSpacing / scale,
                                      span.style.text.wordSpacing / scale);
        return QFontMetricsF(font).horizontalAdvance(markOf(piece, text) + text +
                                                     endMarkOf(piece, text)) *
               scale;
    };
    bool open = false;
    const auto close = [&]() {
        if (!open)
            return;
        open = false;
        Piece& piece = pieces.back();
        piece.advance = advanceOf(piece);
        if (piece.vertical)
            pen.setY(piece.origin.y() + piece.advance);
        else
            pen.setX(piece.origin.x() + piece.advance);
        // CSS Text 3, 8.2: no letter spacing after the last character of a
        // line, here the chunk that is placed by its anchor.
        chunks[size_t(piece.chunk)].end = (piece.vertical ? pen.y() : pen.x()) -
                                          m_spans[size_t(piece.span)].style.text.letterSpacing;
    };
    const auto pathOf = [&](int character) {
        return m_spans[size_t(m_spanOf[size_t(character)])].path;
    };
    std::vector<bool> chunkStarts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const size_t at = size_t(i);
        // SVG 2, textPath: on a path, x is a distance along it and y is not
        // used; dy moves the glyphs off the path.
        if (pathOf(i) >= 0)
            y[at] = Unset;
        chunkStarts[at] =
            i == 0 || !std::isnan(x[at]) || !std::isnan(y[at]) || pathOf(i) != pathOf(i - 1);
    }
    // CSS Text 3, 4.1.2: collapsible spaces at the end of a line, here of a
    // chunk, are removed; they keep their place in the position lists and
    // move the pen as their values ask, but draw and advance nothing.
    std::vector<bool> dropped(static_cast<size_t>(count));
    for (int i = count - 1; i >= 0; --i)
        dropped[size_t(i)] =
            m_collapsible[size_t(i)] &&
            (i + 1 == count || chunkStarts[size_t(i) + 1] || dropped[size_t(i) + 1]);
    for (int i = 0; i < count; ++i) {
        const size_t at = size_t(i);
        const int path = pathOf(i);
        const bool pathChanges = i > 0 && path != pathOf(i - 1);
        const bool newChunk = chunkStarts[at];
        // A glyph on a path is a run of its own, turned where it sits.
        // Sideways glyphs in a row turn as one run, kerned as on a line.
        const bool down = vertical && path < 0;
        const bool alone = down && (standsUp(i) || (i > 0 && standsUp(i - 1)));
        const bool newPiece =
            !dropped[at] &&
            (newChunk || !open || path >= 0 || alone || pieces.back().span != m_spanOf[at] ||
             dx[at] != 0 || dy[at] != 0 || rotate[at] != 0 || pieces.back().rotation != 0);
        if (newPiece || dropped[at])
            close();
        if (pathChanges || (i == 0 && path >= 0)) {
            // Entering a path, the pen goes to its start offset; leaving
            // one, to where its text ended on it.
            if (path >= 0) {
                pen = QPointF(m_paths[size_t(path)].startOffset, 0);
            } else {
                const TextPathSpan& left = m_paths[size_t(pathOf(i - 1))];
                QPointF end;
                double angle = 0;
                if (!left.geometry->place(std::min(pen.x(), left.geometry->length()), &end, &angle))
                    end = QPointF();
                pen = end;
            }
        }
        if (newChunk)
            pen = QPointF(std::isnan(x[at]) ? pen.x() : x[at], std::isnan(y[at]) ? pen.y() : y[at]);
        pen += QPointF(dx[at], dy[at]);
        // SVG 2, 11.8.4: the anchor moves the chunk from its first
        // character's place, its dx included.
        if (newChunk)
            chunks.push_back(Chunk{down ? pen.y() : pen.x(), down ? pen.y() : pen.x(),
                                   m_spans[size_t(m_spanOf[at])].style.anchor,
                                   !down && m_spans[size_t(m_spanOf[at])].style.text.rtl});
        if (newPiece) {
            pieces.push_back(Piece{m_spanOf[at], i, i + 1, pen, rotate[at], 0,
                                   int(chunks.size()) - 1, path, down, 0});
            open = true;
        } else if (!dropped[at]) {
            pieces.back().end = i + 1;
        }
    }
    close();

    // UAX #9 over the chunk: where its pieces mix directions, the chunk is
    // one paragraph, reordered as a whole, not piece by piece. Qt's text
    // layout of the chunk's text gives each character's direction and
    // visual place (QTextLayout::glyphRuns); the pieces are cut where the
    // direction changes and set in visual order, each at its own advance.
    // Only chunks laid along one line, moved by nothing but their first
    // character's values, and of a bounded length are reordered: each
    // character's query walks the line's items, so a chunk costs at most
    // the square of that length.
    constexpr int MaxReordered = 256;
    const auto reorder = [&](size_t first, size_t end, std::vector<Piece>* out) {
        if (end - first < 2)
            return false;
        bool mixed = chunks[size_t(pieces[first].chunk)].rtl;
        int length = 0;
        for (size_t k = first; k < end; ++k) {
            const Piece& piece = pieces[k];
            if (piece.path >= 0 || piece.vertical || piece.rotation != 0 ||
                (k > first && (dx[size_t(piece.first)] != 0 || dy[size_t(piece.first)] != 0)))
                return false;
            length += piece.end - piece.first;
            for (int c = piece.first; c < piece.end && !mixed; ++c) {
                const QChar::Direction direction = m_characters[c].at(0).direction();
                mixed = direction == QChar::DirR || direction == QChar::DirAL ||
                        direction == QChar::DirRLE || direction == QChar::DirRLO ||
                        direction == QChar::DirRLI;
            }
            for (int at = piece.span; at >= 0 && !mixed; at = m_spans[size_t(at)].parent)
                mixed = m_spans[size_t(at)].style.text.bidi != TextStyle::Bidi::Normal;
        }
        if (!mixed || length > MaxReordered)
            return false;
        // The chunk's text, each piece inside the embedding or override of
        // the innermost element around it that sets one.
        QString text;
        std::vector<int> positions; // of each character, from pieces[first]
        positions.reserve(size_t(length));
        for (size_t k = first; k < end; ++k) {
            const Piece& piece = pieces[k];
            QChar open;
            for (int at = piece.span; m_spans[size_t(at)].parent >= 0;
                 at = m_spans[size_t(at)].parent) {
                const TextStyle& style = m_spans[size_t(at)].style.text;
                if (style.bidi == TextStyle::Bidi::Override)
                    open = QChar(style.rtl ? 0x202E : 0x202D); // RLO, LRO
                else if (style.bidi == TextStyle::Bidi::Embed)
                    open = QChar(style.rtl ? 0x202B : 0x202A); // RLE, LRE
                if (style.bidi != TextStyle::Bidi::Normal)
                    break;
            }
            if (!open.isNull())
                text += open;
            for (int c = piece.first; c < piece.end; ++c) {
                positions.push_back(text.size());
                text += m_characters[c];
            }
            if (!open.isNull())
                text += QChar(0x202C); // PDF
        }
        QTextLayout paragraph(text, m_spans[size_t(pieces[first].span)].style.font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(chunks[size_t(pieces[first].chunk)].rtl ? Qt::RightToLeft
                                                                        : Qt::LeftToRight);
        paragraph.setTextOption(option);
        paragraph.beginLayout();
        QTextLine line = paragraph.createLine();
        if (!line.isValid()) {
            paragraph.endLayout();
            return false;
        }
        line.setLineWidth(1e6);
        paragraph.endLayout();
        struct Segment
        {
            size_t piece;
            int first;
            int end;
            bool rtl;
            double x;
        };
        std::vector<Segment> segments;
        double x = 0;
        bool rtl = chunks[size_t(pieces[first].chunk)].rtl;
        // The glyphs of the text from `from`: false without any; whether
        // they all go one way, that way, and their left end.
        const auto glyphsOf = [&](int from, int size, bool* uniform, bool* towardsLeft,
                                  double* left) {
            const QList<QGlyphRun> glyphs = line.glyphRuns(from, size);
            if (glyphs.isEmpty() || glyphs.first().positions().isEmpty())
                return false;
            *towardsLeft = glyphs.first().isRightToLeft();
            *uniform = true;
            *left = std::numeric_limits<double>::max();
            for (const QGlyphRun& run : glyphs) {
                *uniform = *uniform && run.isRightToLeft() == *towardsLeft;
                const QVector<QPointF> points = run.positions();
                for (const QPointF& position : points)
                    *left = std::min(*left, position.x());
            }
            return true;
        };
        int at = 0;
        for (size_t k = first; k < end; ++k) {
            const Piece& piece = pieces[k];
            // Most pieces go one way: one query then.
            bool uniform = false;
            bool towardsLeft = false;
            double left = 0;
            const int last = at + piece.end - piece.first - 1;
            if (glyphsOf(positions[size_t(at)],
                         positions[size_t(last)] + m_characters[piece.end - 1].size() -
                             positions[size_t(at)],
                         &uniform, &towardsLeft, &left) &&
                uniform) {
                segments.push_back(Segment{k, piece.first, piece.end, towardsLeft, left});
                rtl = towardsLeft;
                x = left;
                at = last + 1;
                continue;
            }
            for (int c = piece.first; c < piece.end; ++c, ++at) {
                // A character without a glyph of its own (in a ligature,
                // or a mark) goes with the one before it.
                if (glyphsOf(positions[size_t(at)], m_characters[c].size(), &uniform, &towardsLeft,
                             &left)) {
                    rtl = towardsLeft;
                    x = left;
                }
                if (segments.empty() || segments.back().piece != k || segments.back().rtl != rtl)
                    segments.push_back(Segment{k, c, c + 1, rtl, x});
                segments.back().end = c + 1;
                segments.back().x = std::min(segments.back().x, x);
            }
        }
        std::stable_sort(segments.begin(), segments.end(),
                         [](const Segment& a, const Segment& b) { return a.x < b.x; });
        double pen = pieces[first].origin.x();
        for (const Segment& segment : segments) {
            Piece piece = pieces[segment.piece];
            piece.first = segment.first;
            piece.end = segment.end;
            piece.origin = QPointF(pen, pieces[first].origin.y());
            piece.direction = segment.rtl ? 2 : 1;
            piece.advance = advanceOf(piece);
            pen += piece.advance;
            out->push_back(piece);
        }
        chunks[size_t(pieces[first].chunk)].end =
            pen - m_spans[size_t(pieces[end - 1].span)].style.text.letterSpacing;
        return true;
    };
    {
        std::vector<Piece> ordered;
        ordered.reserve(pieces.size());
        for (size_t first = 0; first < pieces.size();) {
            size_t end = first + 1;
            while (end < pieces.size() && pieces[end].chunk == pieces[first].chunk)
                ++end;
            if (!reorder(first, end, &ordered))
                ordered.insert(ordered.end(), pieces.begin() + std::ptrdiff_t(first),
                               pieces.begin() + std::ptrdiff_t(end));
            first = end;
        }
        pieces.swap(ordered);
    }

    runs.reserve(pieces.size());
    // A chunk whose runs all follow on along one line can be written back as
    // one, placed by its anchor.
    std::vector<bool> followsOn(chunks.size(), true);
    for (const Piece& piece : pieces)
        if (!m_spans[size_t(piece.span)].style.visible || piece.path >= 0 || piece.vertical ||
            piece.rotation != 0 || piece.direction != 0)
            followsOn[size_t(piece.chunk)] = false;
    // SVG 2, 11.8.4 (text-anchor): in rtl, start is the right end and end
    // the left one.
    const auto shiftOf = [&](const Chunk& chunk) {
        if (chunk.anchor == DocumentNode::TextAnchor::Middle)
            return (chunk.end - chunk.start) / 2;
        if ((chunk.anchor == DocumentNode::TextAnchor::End) != chunk.rtl)
            return chunk.end - chunk.start;
        return 0.0;
    };
    // How far the run's base line sits above the pen.
    const auto upOf = [&](const SpanStyle& style) {
        const TextBaseline baseline = style.text.alignmentBaseline != TextBaseline::Auto
                                          ? style.text.alignmentBaseline
                                          : style.text.dominantBaseline;
        return style.text.baselineShift -
               baselineOffset(baseline, style.font, style.fontSize / OutlinePixelSize);
    };
    // spacing="auto" on a path: each glyph takes the length of the path
    // over which the line through the glyphs' middles (their central
    // baseline) runs its advance, so that glyphs keep their spacing there
    // where the path bends, rather than crowding inside a bend and
    // parting outside it. A line `a` right of the path is longer by -a
    // times the path's clockwise turn.
    std::vector<double> autoStart(pieces.size());
    std::vector<double> autoArc(pieces.size());
    // The length of the path the piece takes from `start`.
    const auto arcOf = [&](const Piece& piece, double start) {
        const double advance = piece.advance;
        if (!(advance > 0))
            return advance;
        const TextPathGeometry& geometry = *m_paths[size_t(piece.path)].geometry;
        const SpanStyle& style = m_spans[size_t(piece.span)].style;
        const double across =
            piece.origin.y() - upOf(style) -
            baselineOffset(TextBaseline::Central, style.font, style.fontSize / OutlinePixelSize);
        const double turnAtStart = geometry.turning(start);
        // The line's length grows with the path's, but for a jump at each
        // corner: bisection finds where it reaches the advance, within
        // bounds for a tight bend.
        double low = 0;
        double high = 8 * advance;
        const auto lineLength = [&](double arc) {
            return arc - across * (geometry.turning(start + arc) - turnAtStart);
        };
        if (lineLength(high) <= advance)
            return high;
        for (int step = 0; step < 40; ++step) {
            const double middle = (low + high) / 2;
            (lineLength(middle) < advance ? low : high) = middle;
        }
        return (low + high) / 2;
    };
    // Spaces the pieces [first, end) of a chunk from `start`; returns the
    // length they take.
    const auto spaceChunk = [&](size_t first, size_t end, double start) {
        for (size_t i = first; i < end; ++i) {
            const Piece& piece = pieces[i];
            if (i == first) {
                autoStart[i] = start;
            } else {
                const Piece& previous = pieces[i - 1];
                autoStart[i] = autoStart[i - 1] + autoArc[i - 1] +
                               (piece.origin.x() - previous.origin.x() - previous.advance);
            }
            autoArc[i] = arcOf(piece, autoStart[i]);
        }
        return autoStart[end - 1] + autoArc[end - 1] - start -
               m_spans[size_t(pieces[end - 1].span)].style.text.letterSpacing;
    };
    for (size_t first = 0; first < pieces.size();) {
        size_t end = first + 1;
        while (end < pieces.size() && pieces[end].chunk == pieces[first].chunk)
            ++end;
        const Piece& head = pieces[first];
        if (head.path >= 0 && m_paths[size_t(head.path)].autoSpacing) {
            const Chunk& chunk = chunks[size_t(head.chunk)];
            const double shift = shiftOf(chunk);
            const double length = spaceChunk(first, end, head.origin.x() - shift);
            // The anchor places the chunk by the length it takes spaced,
            // which depends little on where it starts.
            if (shift != 0 && chunk.end - chunk.start > 0)
                spaceChunk(first, end,
                           head.origin.x() - shift / (chunk.end - chunk.start) * length);
        }
        first = end;
    }
    // Read once per span, from the font's tables.
    std::vector<std::optional<VerticalMetrics>> spanMetrics(vertical ? m_spans.size() : 0);
    for (const Piece& piece : pieces) {
        const Span& span = m_spans[size_t(piece.span)];
        if (!span.style.visible)
            continue;
        const size_t index = size_t(&piece - pieces.data());
        const SpanStyle& style = span.style;
        const Chunk& chunk = chunks[size_t(piece.chunk)];
        const double shift = shiftOf(chunk);
        const double scale = style.fontSize / OutlinePixelSize;
        const double up = upOf(style);

        auto* node = new DocumentNodeData;
        Run run;
        run.span = piece.span;
        run.node = DocumentNodeData::wrap(node);
        node->kind = DocumentNode::Kind::TextRun;
        node->line = span.line;
        for (int i = piece.first; i < piece.end; ++i)
            node->text += m_characters[i];
        node->text = markOf(piece, node->text) + node->text + endMarkOf(piece, node->text);
        node->fontPixelSize = style.fontSize;
        node->letterSpacing = style.text.letterSpacing;
        node->wordSpacing = style.text.wordSpacing;
        node->rotation = piece.rotation;
        node->position = QPointF(piece.origin.x() - shift, piece.origin.y() - up);
        const TextPathSpan* stretched = nullptr;
        // Vertical text: where the alphabetic baseline runs, and the top of
        // an upright run.
        double alphabeticLine = 0;
        std::optional<double> uprightTop;
        double centralOver = 0; // px of the outline font
        double stretchStart = 0;
        if (piece.path >= 0) {
            // SVG 2, textPath: the glyph's middle sits on the path, turned
            // along it; one whose middle is off the path's ends is hidden.
            const TextPathSpan& onPath = m_paths[size_t(piece.path)];
            const double half = (piece.advance - style.text.letterSpacing) / 2;
            const double start = onPath.autoSpacing ? autoStart[index] : piece.origin.x() - shift;
            const double arc = onPath.autoSpacing ? autoArc[index] : piece.advance;
            QPointF point;
            double angle = 0;
            const double middle =
                onPath.autoSpacing && piece.advance > 0 ? half * arc / piece.advance : half;
            if (!onPath.geometry->place(start + middle, &point, &angle))
                continue;
            const double radians = angle * M_PI / 180;
            const QPointF along(std::cos(radians), std::sin(radians));
            const QPointF across(-along.y(), along.x());
            node->position = point - along * half + across * (piece.origin.y() - up);
            node->rotation = angle + piece.rotation;
            if (onPath.stretch) {
                stretched = &onPath;
                stretchStart = start;
            }
        } else if (piece.vertical) {
            // CSS Writing Modes 3: the dominant baseline on the line, the
            // central one unless another is given (CSS Inline 3, 4.1); an
            // upright glyph hangs from its em box's top, centred on the
            // central baseline, a sideways one turns clockwise, its over
            // side to the right. A shift moves across the line.
            std::optional<VerticalMetrics>& known = spanMetrics[size_t(piece.span)];
            if (!known)
                known = verticalMetrics(style.font);
            const VerticalMetrics& metrics = *known;
            const double ascent = metrics.ascent * scale;
            const double descent = metrics.descent * scale;
            const double top = piece.origin.y() - shift;
            TextBaseline baseline = style.text.alignmentBaseline != TextBaseline::Auto
                                        ? style.text.alignmentBaseline
                                        : style.text.dominantBaseline;
            if (baseline == TextBaseline::Auto)
                baseline = TextBaseline::Central;
            // Where the alphabetic baseline runs.
            alphabeticLine = piece.origin.x() + style.text.baselineShift -
                             baselineOffset(baseline, style.font, scale);
            if (standsUp(piece.first)) {
                centralOver = (metrics.ascent - metrics.descent) / 2;
                const double width =
                    QFontMetricsF(style.font).horizontalAdvance(node->text) * scale;
                const double em = ascent + descent > 0 ? style.fontSize / (ascent + descent) : 1;
                node->position =
                    QPointF(alphabeticLine + (ascent - descent) / 2 - width / 2, top + ascent * em);
                uprightTop = top;
            } else {
                node->position = QPointF(alphabeticLine, top);
                node->rotation = 90 + piece.rotation;
            }
        }
        node->anchor = chunk.anchor;
        if (followsOn[size_t(piece.chunk)]) {
            node->chunk = piece.chunk;
            node->anchorPoint = chunk.start;
            node->chunkDx = dx[size_t(piece.first)];
        }
        QFont font = style.font;
        if (style.text.smallCaps)
            font.setCapitalization(QFont::SmallCaps);
        if (style.text.underline || style.text.overline || style.text.lineThrough) {
            const DecorationMetrics metrics = decorationMetrics(font);
            const double width = piece.advance / scale;
            QPainterPath lines;
            // A line `over` above the alphabetic baseline, along the run.
            const auto line = [&](double over, double thickness) {
                if (!uprightTop) {
                    lines.addRect(0, -over, width, thickness);
                    return;
                }
                // CSS Text Decoration 3: upright glyphs in vertical text
                // take the under and over lines of the sideways ones, over
                // to the right of the alphabetic baseline, under to the
                // left; the line through goes through their middle, the
                // central baseline.
                lines.addRect((alphabeticLine - node->position.x()) / scale + over - thickness,
                              (*uprightTop - node->position.y()) / scale, thickness, width);
            };
            if (style.text.underline)
                line(metrics.underlineTop, metrics.underlineThickness);
            if (style.text.overline)
                line(metrics.overlineTop, metrics.underlineThickness);
            if (style.text.lineThrough)
                line(uprightTop ? centralOver + metrics.strikeThickness / 2 : metrics.strikeTop,
                     metrics.strikeThickness);
            node->decoration = lines;
            font.setUnderline(style.text.underline);
            font.setOverline(style.text.overline);
            font.setStrikeOut(style.text.lineThrough);
        }
        font.setPixelSize(std::max(1, qRound(node->fontPixelSize)));
        if (node->letterSpacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, node->letterSpacing);
        if (node->wordSpacing != 0)
            font.setWordSpacing(node->wordSpacing);
        node->font = font;
        if (stretched) {
            // The glyphs unturned at the origin, then bent onto the path
            // from where the run starts on it.
            const QPointF placed = node->position;
            const double turned = node->rotation;
            node->position = QPointF();
            node->rotation = piece.rotation;
            node->warped = warpedOutline(textRunOutline(*node), *stretched->geometry, stretchStart,
                                         piece.origin.y() - up, style.fontSize);
            node->position = placed;
            node->rotation = turned;
        } else if (uprightTop && !node->decoration.isEmpty()) {
            // Text decorations are drawn along the line of horizontal text.
            node->warped = textRunOutline(*node);
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

QPainterPath Internal::textRunOutline(const DocumentNodeData& run)
{
    if (run.kind != DocumentNode::Kind::TextRun || run.text.isEmpty())
        return QPainterPath();
    if (!run.warped.isEmpty())
        return run.warped;
    const double scale = run.fontPixelSize / OutlinePixelSize;
    QFont font = spacedFont(run.font.value(), run.letterSpacing / scale, run.wordSpacing / scale);
    font.setPixelSize(OutlinePixelSize);
    // The decoration lines are the run's own, from the font's tables.
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, run.text);
    if (!run.decoration.isEmpty()) {
        // Drawn as shapes of their own, as if painted after the glyphs: with
        // the nonzero rule and the turn of the glyphs' outer contours (which
        // dominate their signed area), a line over a glyph or its counter is
        // filled, and each outline is stroked whole.
        QPainterPath lines = run.decoration;
        if ((signedArea(glyphs) < 0) != (signedArea(lines) < 0))
            lines = lines.toReversed();
        glyphs.setFillRule(Qt::WindingFill);
        glyphs.addPath(lines);
    }
    QTransform place = QTransform::fromTranslate(run.position.x(), run.position.y());
    if (run.rotation != 0)
        place.rotate(run.rotation);
    return (QTransform::fromScale(scale, scale) * place).map(glyphs);
}

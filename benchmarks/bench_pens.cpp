// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The pen reader and writer on one element's eight stroke attributes, the font
// reader on one element's four font attributes; the readers against their
// literal forms and against their bound, the same values set on the QPen or
// QFont ready-made.
#include "literalpenfont.h"
#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QFont>
#include <QPen>

#include <benchmark/benchmark.h>
#include <utility>

using namespace COMSvgQt::Internal;

namespace {

// These texts and the constants in readyPen describe one pen and must change together: '0.75' is
// setAlphaF(0.75), '5.00,3.00' is the pattern {5, 3}. If they drift apart, elementRead finds
// unequal pens and the PenRead/QPen row reports an error in place of a time.
QXmlAttributes strokeAttributes()
{
    return xmlAttributes({
        {Stroke, QStringLiteral("#336699")},
        {StrokeOpacity, QStringLiteral("0.75")},
        {StrokeWidth, QStringLiteral("2.5")},
        {StrokeLineCap, QStringLiteral("round")},
        {StrokeLineJoin, QStringLiteral("bevel")},
        {StrokeMiterLimit, QStringLiteral("4.00")},
        {StrokeDashArray, QStringLiteral("5.00,3.00")},
        {StrokeDashOffset, QStringLiteral("1.00")},
    });
}

// Tied to readyFont in the same way: '12pt' there is setPointSizeF(12), a size in points and not
// in pixels.
QXmlAttributes fontAttributes()
{
    return xmlAttributes({
        {FontFamily, QStringLiteral("DejaVu Sans")},
        {FontSize, QStringLiteral("12pt")},
        {FontWeight, QStringLiteral("bold")},
        {FontStyle, QStringLiteral("italic")},
    });
}

// The stroke attributes' values, ready to set.
void readyPen(QPen* pen, const QXmlAttributes&)
{
    // Built on the first call, which is elementRead's check before the timed loop, so the loop
    // pays for setting the colour but not for making it.
    static const QColor color = [] {
        QColor c(0x33, 0x66, 0x99);
        c.setAlphaF(0.75);
        return c;
    }();
    static const QVector<qreal> dashes = {5, 3};
    pen->setColor(color);
    // Also switches the pen's style to Qt::CustomDashLine, so no setStyle call is needed for the
    // comparison with the library's pen.
    pen->setDashPattern(dashes);
    pen->setDashOffset(1);
    pen->setWidthF(2.5);
    pen->setCapStyle(Qt::RoundCap);
    pen->setJoinStyle(Qt::BevelJoin);
    pen->setMiterLimit(4);
}

void readyFont(QFont* font, const QXmlAttributes&)
{
    static const QString family = QStringLiteral("DejaVu Sans");
    font->setFamily(family);
    font->setPointSizeF(12);
    font->setWeight(QFont::Bold);
    font->setStyle(QFont::StyleItalic);
}

// The shape shared by every reader here. The ready-made setters take the attributes too, and
// ignore them, so that they fit it.
template <typename Target>
using Reader = void (*)(Target*, const QXmlAttributes&);

// One element's attributes read into the same object again and again, after a
// check that the reader gives what the library's gives.
template <typename Target, QXmlAttributes (*attributesOf)(), Reader<Target> library,
          Reader<Target> read>
void elementRead(benchmark::State& state)
{
    const QXmlAttributes attributes = attributesOf();
    Target target;
    Target expected;
    library(&expected, attributes);
    read(&target, attributes);
    // Both objects start default-constructed, so a value that one reader sets and the other leaves
    // alone shows up here. For the Library rows both sides come from the same function, and the
    // check only compares it with itself.
    if (target != expected) {
        state.SkipWithError("the result differs from the library's");
        return;
    }
    // The check has already filled target, so each timed read sets values that it already holds,
    // and constructing the object is not part of the figure.
    for (auto _ : state) {
        read(&target, attributes);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations());
}

// The parameter's type also picks the overload: GetPen has a form taking a QPen pointer and
// attributes, used here, and one taking a pen, which penWrite calls.
template <Reader<QPen> read>
void penRead(benchmark::State& state)
{
    elementRead<QPen, strokeAttributes, COMSvgQt::GetPen, read>(state);
}
BENCHMARK(penRead<COMSvgQt::GetPen>)->Name("PenRead/Library/element");
BENCHMARK(penRead<literalPen>)->Name("PenRead/Literal/element");
BENCHMARK(penRead<readyPen>)->Name("PenRead/QPen/element");

template <Reader<QFont> read>
void fontRead(benchmark::State& state)
{
    elementRead<QFont, fontAttributes, COMSvgQt::GetFont, read>(state);
}
BENCHMARK(fontRead<COMSvgQt::GetFont>)->Name("FontRead/Library/element");
BENCHMARK(fontRead<literalFont>)->Name("FontRead/Literal/element");
BENCHMARK(fontRead<readyFont>)->Name("FontRead/QFont/element");

void penWrite(benchmark::State& state)
{
    // Alpha is given in 0..255 here: 0.75 * 255 = 191.25, hence 191.
    QPen pen(QColor(0x33, 0x66, 0x99, 191), 2.5, Qt::CustomDashLine, Qt::RoundCap, Qt::BevelJoin);
    pen.setDashPattern({5, 3});
    pen.setDashOffset(1);
    pen.setMiterLimit(4);
    for (auto _ : state)
        benchmark::DoNotOptimize(COMSvgQt::GetPen(pen));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(penWrite)->Name("PenWrite/Library/element");

// The writer's bound: the eight entries' texts, ready-made, put in the list.
void readyPenAttributes(benchmark::State& state)
{
    // Static, so the texts are made once, outside the timed loop.
    static const std::pair<const QString&, QString> entries[] = {
        {Stroke, QStringLiteral("#336699")},        {StrokeOpacity, QStringLiteral("0.75")},
        {StrokeWidth, QStringLiteral("2")},         {StrokeDashArray, QStringLiteral("5.00,3.00")},
        {StrokeDashOffset, QStringLiteral("1.00")}, {StrokeLineCap, QStringLiteral("round")},
        {StrokeLineJoin, QStringLiteral("bevel")},  {StrokeMiterLimit, QStringLiteral("4.00")}};
    for (auto _ : state) {
        // A new list for each pass, so its construction, growth and destruction count towards the
        // bound.
        COMSvgQt::Attributes attributes;
        for (const auto& entry : entries)
            attributes.append(entry.first, entry.second);
        benchmark::DoNotOptimize(attributes);
    }
    // One item is a whole element of eight attributes, as in penWrite, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(readyPenAttributes)->Name("PenWrite/Attributes/element");

} // namespace

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// GetColor on "#rrggbb", named colours and rgb(...) against QColor's string
// constructor and the literal regular-expression form; readColor on the same
// "#rrggbb" against QColor, and on every form of svgpp's colour grammar
// ("#rrggbb", "#rgb", rgb() of integers and of percentages, keywords) against
// it; the
// brush reader and writer on one element's fill attributes. The bounds: the
// rgb colours made from ready components, the brush given its ready colour,
// the writer's entries put in the list as ready texts.
#include "literalcolor.h"
#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QBrush>
#include <QColor>
#include <QRandomGenerator>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/range/iterator_range.hpp>
#include <cstdint>
#include <optional>
#include <string>
// GCC warns, inside Boost's headers, of a value that Spirit's real parser
// (svgpp's percentages) may leave unset.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wmaybe-uninitialized")
#include <svgpp/factory/integer_color.hpp>
#include <svgpp/parser/color.hpp>
QT_WARNING_POP
#include <vector>

using namespace COMSvgQt::Internal;

namespace {

QStringList hexTexts()
{
    // A fixed seed makes each call return the same list, so the library and its peers are timed on
    // equal texts. The bound is exclusive: values run from 0 to 0xffffff.
    QRandomGenerator random(7);
    QStringList texts;
    for (int i = 0; i < 64; ++i)
        texts << QColor::fromRgb(random.bounded(0x1000000)).name();
    return texts;
}

QStringList namedTexts()
{
    return QColor::colorNames();
}

// Commas and blanks as separators, some components with decimals.
QStringList rgbTexts()
{
    QRandomGenerator random(11);
    QStringList texts;
    for (int i = 0; i < 64; ++i) {
        const QString format = i % 3 == 0   ? QStringLiteral("rgb(%1 %2 %3)")
                               : i % 3 == 1 ? QStringLiteral("rgb(%1, %2, %3)")
                                            : QStringLiteral(" rgb(%1,%2,%3.5) ");
        // The last component ends at 254, so the form that appends ".5" reaches 254.5 at most and
        // stays below 255.
        texts << format.arg(random.bounded(256)).arg(random.bounded(256)).arg(random.bounded(255));
    }
    return texts;
}

// The rgb() form that svgpp's grammar reads too (SVG 1.1: three integers of
// 0-255, commas between them), as files write it: with and without blanks
// after the commas.
QStringList legacyRgbTexts()
{
    QRandomGenerator random(13);
    QStringList texts;
    for (int i = 0; i < 64; ++i) {
        const QString format =
            i % 2 == 0 ? QStringLiteral("rgb(%1,%2,%3)") : QStringLiteral("rgb(%1, %2, %3)");
        texts << format.arg(random.bounded(256)).arg(random.bounded(256)).arg(random.bounded(256));
    }
    return texts;
}

// The three-digit form, "#rgb".
QStringList shortHexTexts()
{
    QRandomGenerator random(17);
    QStringList texts;
    for (int i = 0; i < 64; ++i)
        texts << QStringLiteral("#%1").arg(random.bounded(0x1000), 3, 16, QLatin1Char('0'));
    return texts;
}

// rgb() with percentages, as SVG 1.1 writes them (integers, commas between),
// with and without blanks.
QStringList percentRgbTexts()
{
    QRandomGenerator random(19);
    QStringList texts;
    for (int i = 0; i < 64; ++i) {
        const QString format =
            i % 2 == 0 ? QStringLiteral("rgb(%1%,%2%,%3%)") : QStringLiteral("rgb(%1%, %2%, %3%)");
        texts << format.arg(random.bounded(101)).arg(random.bounded(101)).arg(random.bounded(101));
    }
    return texts;
}

// SVG 1.1's colour keywords (4.4): Qt's names less "transparent", which
// SVG 1.1 does not have.
QStringList keywordTexts()
{
    QStringList texts = QColor::colorNames();
    texts.removeAll(QStringLiteral("transparent"));
    return texts;
}

// svgpp's colour grammar into a QColor, as the reader gives its result.
struct SvgppColorBase
{
    using color_type = QColor;
    static QColor create(unsigned char r, unsigned char g, unsigned char b)
    {
        return QColor(r, g, b);
    }
};
// svgpp's own percentage adapter truncates (32% gives 81); CSS Color 4, 4.1
// rounds (82), as the reader does: the same grammar with rounded components.
struct SvgppRoundingColorFactory : SvgppColorBase
{
    using percentage_type = double;
    static QColor create_from_percent(double r, double g, double b)
    {
        const auto component = [](double c) {
            return static_cast<unsigned char>(std::clamp(c, 0.0, 100.0) * 255 / 100 + 0.5);
        };
        return create(component(r), component(g), component(b));
    }
};
using SvgppColorFactory = SvgppRoundingColorFactory;

struct SvgppColorContext
{
    QColor color;
    void set(svgpp::tag::attribute::color, const QColor& value) { color = value; }
};

// The colour, or nullopt where svgpp's grammar refuses the text (its default
// error policy throws).
std::optional<QColor> svgppColor(const QByteArray& text)
{
    SvgppColorContext context;
    try {
        svgpp::value_parser<svgpp::tag::type::color, svgpp::color_factory<SvgppColorFactory>>::
            parse(svgpp::tag::attribute::color(), context,
                  boost::make_iterator_range(text.constData(), text.constData() + text.size()),
                  svgpp::tag::source::attribute());
    } catch (...) {
        return std::nullopt;
    }
    return context.color;
}

// call(items[i]) once per iteration, i going round the items; skipped with
// `error` when it is not empty.
template <typename Items, typename Call>
void registerRound(const std::string& name, const Items& items, const std::string& error, Call call)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::size_t i = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(call(items[i]));
            if (++i == std::size_t(items.size()))
                i = 0;
        }
        state.SetItemsProcessed(state.iterations());
    });
}

// readColor on `texts` and svgpp on the same as UTF-8 bytes, the form it
// reads; both must give the same colours.
void registerReadColor(const std::string& which, const QStringList& texts)
{
    std::vector<QByteArray> bytes;
    std::string error;
    for (const QString& text : texts) {
        bytes.push_back(text.toUtf8());
        const std::optional<QColor> ours = COMSvgRead::readColor(text);
        const std::optional<QColor> theirs = svgppColor(bytes.back());
        if (error.empty() && (!ours || !theirs || ours->rgba() != theirs->rgba()))
            error = "readColor and svgpp differ on " + text.toStdString();
    }
    registerRound("ReadColor/Library/" + which, texts, error,
                  [](const QString& text) { return COMSvgRead::readColor(text); });
    registerRound("ReadColor/svgpp/" + which, bytes, error, svgppColor);
}

// Registers one benchmark that cycles through the texts, which must not be empty. Before timing,
// GetColor is compared with literalColor on each text, whichever call is measured, and a
// difference skips the benchmark. The lambda captures by value because it runs after the
// registering function has returned.
template <typename Call>
void registerCalls(const std::string& name, const QStringList& texts, Call call)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        for (const QString& text : texts) {
            if (COMSvgQt::GetColor(text) != literalColor(text)) {
                state.SkipWithError(
                    ("GetColor differs from the literal form on " + text.toStdString()).c_str());
                return;
            }
        }
        int i = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(call(texts.at(i)));
            // Wraps by comparison, which spares the timed loop a division.
            if (++i == texts.size())
                i = 0;
        }
        state.SetItemsProcessed(state.iterations());
    });
}

// Called from a benchmark body and not while registering: Fill and FillOpacity are constructed by
// another file's static initialisers, which may not have run by then.
QXmlAttributes fillAttributes()
{
    return xmlAttributes(
        {{Fill, QStringLiteral("#336699")}, {FillOpacity, QStringLiteral("0.50")}});
}

[[maybe_unused]] const bool Registered = [] {
    const auto library = [](const QString& text) { return COMSvgQt::GetColor(text); };
    const auto qcolor = [](const QString& text) { return QColor(text); };
    registerCalls("GetColor/Library/hex", hexTexts(), library);
    registerCalls("GetColor/QColor/hex", hexTexts(), qcolor);
    registerCalls("GetColor/Literal/hex", hexTexts(), literalColor);
    // The conformant reader against QColor and svgpp, in a group of its own.
    // The reader's result as callers get it, the optional colour, as the
    // peers' is their QColor.
    registerReadColor("hex", hexTexts());
    registerCalls("ReadColor/QColor/hex", hexTexts(), qcolor);
    registerReadColor("rgb", legacyRgbTexts());
    registerReadColor("short", shortHexTexts());
    registerReadColor("percent", percentRgbTexts());
    registerReadColor("named", keywordTexts());
    registerCalls("GetColor/Library/named", namedTexts(), library);
    registerCalls("GetColor/QColor/named", namedTexts(), qcolor);
    registerCalls("GetColor/Literal/named", namedTexts(), literalColor);
    registerCalls("GetColor/Library/rgb", rgbTexts(), library);
    registerCalls("GetColor/Literal/rgb", rgbTexts(), literalColor);
    benchmark::RegisterBenchmark("GetColor/QColor::fromRgb/rgb", [](benchmark::State& state) {
        std::vector<QRgb> components;
        for (const QString& text : rgbTexts())
            components.push_back(COMSvgQt::GetColor(text).rgb());
        std::size_t i = 0;
        for (auto _ : state) {
            const QRgb rgb = components[i];
            benchmark::DoNotOptimize(QColor::fromRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)));
            if (++i == components.size())
                i = 0;
        }
        state.SetItemsProcessed(state.iterations());
    });

    benchmark::RegisterBenchmark("BrushRead/Library/element", [](benchmark::State& state) {
        const QXmlAttributes attributes = fillAttributes();
        QBrush brush;
        for (auto _ : state) {
            COMSvgQt::GetBrush(&brush, attributes);
            benchmark::DoNotOptimize(brush);
        }
        state.SetItemsProcessed(state.iterations());
    });
    benchmark::RegisterBenchmark("BrushRead/QBrush/element", [](benchmark::State& state) {
        QColor color(0x33, 0x66, 0x99);
        color.setAlphaF(0.5);
        QBrush brush;
        for (auto _ : state) {
            brush.setColor(color);
            brush.setStyle(Qt::SolidPattern);
            brush.setColor(brush.color());
            benchmark::DoNotOptimize(brush);
        }
        state.SetItemsProcessed(state.iterations());
    });
    benchmark::RegisterBenchmark("BrushWrite/Attributes/element", [](benchmark::State& state) {
        const QString color = QStringLiteral("#336699");
        const QString opacity = QStringLiteral("0.50");
        for (auto _ : state) {
            COMSvgQt::Attributes attributes;
            attributes.append(Fill, color);
            attributes.append(FillOpacity, opacity);
            benchmark::DoNotOptimize(attributes);
        }
        state.SetItemsProcessed(state.iterations());
    });
    benchmark::RegisterBenchmark("BrushWrite/Library/element", [](benchmark::State& state) {
        const QBrush brush(QColor(0x33, 0x66, 0x99, 128));
        for (auto _ : state)
            benchmark::DoNotOptimize(COMSvgQt::GetBrush(brush));
        state.SetItemsProcessed(state.iterations());
    });
    return true;
}();

} // namespace

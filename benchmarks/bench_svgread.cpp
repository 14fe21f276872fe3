// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The conformant path data and transform list readers against svgpp (into a
// QPainterPath, its arcs as cubics) and QtSvg's load of the same data, on
// path data shaped like real files (fixed seed, 1 MB and 10 MB) and on the
// sample of real values the differential test reads.
#include "svgpporacle.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSvgRenderer>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>

namespace {

// svgpp's parser into a QPainterPath as the oracle reads it, but for its
// arcs: from svgpp's centre parameterisation as cubics of at most 90
// degrees, the work the conformant reader does too (svgpp calls the derived
// context's member).
struct SvgppPath : SvgppOracle::PathContext
{
    // Takes the arc from the current point x, y to nx, ny, with angle in degrees. It splits the
    // sweep between two centre angles into equal steps, appends one cubic per step to path, and
    // leaves x, y at the end point for the next command.
    void path_elliptical_arc_to(double rx, double ry, double angle, bool large, bool sweep,
                                double nx, double ny, Absolute)
    {
        const double phi = angle * M_PI / 180;
        double cx, cy, theta1, theta2;
        svgpp::arc_endpoint_to_center(x, y, nx, ny, rx, ry, phi, large, sweep, cx, cy, theta1,
                                      theta2);
        // The two angles may be a full turn apart from the direction the sweep flag asks for. With
        // sweep set, theta1 = 270 and theta2 = 0 degrees become 270 and 360, a quarter turn
        // forwards; without this the loop below would go 270 degrees backwards.
        if (sweep && theta2 < theta1)
            theta2 += 2 * M_PI;
        else if (!sweep && theta2 > theta1)
            theta2 -= 2 * M_PI;
        // A sweep of 270 degrees gives 3 segments, one of 100 degrees gives 2 of 50. The lower
        // bound of 1 keeps the division for step defined when the two angles are equal.
        const int segments = std::max(1, int(std::ceil(std::fabs(theta2 - theta1) / (M_PI / 2))));
        const double step = (theta2 - theta1) / segments;
        // Handle length of a cubic that approximates a unit circle arc of this step: about 0.5523
        // for 90 degrees. It takes the sign of step, so the same formulas serve both directions.
        const double t = 4.0 / 3.0 * std::tan(step / 4);
        const double c = std::cos(phi), s = std::sin(phi);
        // These map a point of the unit circle onto the ellipse: scale by the radii, rotate by
        // phi, then move to the centre.
        const auto px = [&](double ux, double uy) { return cx + c * rx * ux - s * ry * uy; };
        const auto py = [&](double ux, double uy) { return cy + s * rx * ux + c * ry * uy; };
        for (int i = 0; i < segments; ++i) {
            const double a = theta1 + i * step, b = a + step;
            const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
            // The control points lie on the tangents, t forward from the segment's start and t
            // back from its end. The last segment ends at nx, ny themselves rather than at a
            // computed point, so rounding leaves no gap before the next command.
            path.cubicTo(px(ca - t * sa, sa + t * ca), py(ca - t * sa, sa + t * ca),
                         px(cb + t * sb, sb - t * cb), py(cb + t * sb, sb - t * cb),
                         i + 1 == segments ? nx : px(cb, sb), i + 1 == segments ? ny : py(cb, sb));
        }
        x = nx;
        y = ny;
    }
};

// Parses into a fresh context, so nothing carries over between calls. The parser's result is not
// looked at: a failure is not reported here, which is why pathInput also asks SvgppOracle::path
// whether the text can be read.
QPainterPath svgppPath(const QByteArray& text)
{
    SvgppPath context;
    svgpp::value_parser<svgpp::tag::type::path_data, svgpp::path_policy<SvgppOracle::PathPolicy>>::
        parse(svgpp::tag::attribute::d(), context,
              boost::make_iterator_range(text.constData(), text.constData() + text.size()),
              svgpp::tag::source::attribute());
    return context.path;
}

// As svgppPath, but for transform lists: the matrix policy hands the context matrices instead of
// the separate kinds of transform. Here too the parser's result is dropped; transformInput checks
// the values beforehand through SvgppOracle::transform.
QTransform svgppTransform(const QByteArray& text)
{
    SvgppOracle::TransformContext context;
    svgpp::value_parser<svgpp::tag::type::transform_list,
                        svgpp::transform_policy<svgpp::policy::transform::matrix>>::
        parse(svgpp::tag::attribute::transform(), context,
              boost::make_iterator_range(text.constData(), text.constData() + text.size()),
              svgpp::tag::source::attribute());
    return context.transform;
}

// A new renderer per call, so the time covers its construction, the XML parsing and the building
// of the document as well as the path data. Nothing is drawn.
bool qtSvgLoad(const QByteArray& document)
{
    QSvgRenderer renderer;
    return renderer.load(document);
}

// Path data as drawing programs and optimisers write it: subpaths of 3 to 40
// relative commands (curves, lines, H/V, smooth curves, arcs, quadratics),
// coordinates of up to three decimals, half the subpaths with commas and
// spaces, half compact ("c.5-1.2 1.3-2 2-2a2 2 0 01-2 2"). The numbers take
// the forms every reader reads alike (no "12.").
QByteArray realShapedPath(std::size_t size, std::uint64_t seed)
{
    // Numbers are drawn with % from the raw engine, whose sequence the C++ standard fixes; the
    // standard distributions may differ between libraries and would change the text for the same
    // seed.
    std::mt19937_64 random(seed);
    QByteArray text;
    text.reserve(int(size + 256));
    bool compact = false;
    // Draws a value in -range .. range and writes it in its shortest form: a draw of 1500000 with
    // range 20 is 10, printed "10.00" with two decimals and cut to "10". Zeros are cut only after
    // a point, since cutting them from a whole number would change its value.
    const auto number = [&](double range, int decimals) {
        double v = (double(random() % 2000001) / 1000000.0 - 1) * range;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
        QByteArray n(buffer);
        if (n.contains('.')) {
            while (n.endsWith('0'))
                n.chop(1);
            if (n.endsWith('.'))
                n.chop(1);
        }
        // A small negative value can round to zero: -0.04 with one decimal prints as "-0.0", which
        // the trimming above leaves as "-0".
        if (n == "-0")
            n = "0";
        // Compact numbers drop the zero before the point: "0.5" becomes ".5" and "-0.5" becomes
        // "-.5". A plain "0" does not match and stays.
        if (compact) {
            if (n.startsWith("0."))
                n.remove(0, 1);
            else if (n.startsWith("-0."))
                n.remove(1, 1);
        }
        return n;
    };
    // The last number written since the command letter, or empty right after a letter, where no
    // separator is needed.
    QByteArray previous;
    // Writes one number with the separator it needs. In compact form a minus sign starts a new
    // number by itself, and so does a point if the previous number already has one: "1.5" and ".5"
    // may join as "1.5.5", but "2" and ".5" would read as 2.5 and need the space.
    const auto value = [&](const QByteArray& v) {
        if (!previous.isEmpty()) {
            if (!compact)
                text += ' ';
            else if (!(v.startsWith('-') || (v.startsWith('.') && previous.contains('.'))))
                text += ' ';
        }
        text += v;
        previous = v;
    };
    // Writes a coordinate pair, as "x,y" in the spaced form and as two separate values in the
    // compact one. Both numbers are drawn before either is written, so the two forms use up the
    // random sequence alike.
    const auto pair = [&](double range, int decimals) {
        const QByteArray a = number(range, decimals), b = number(range, decimals);
        if (!compact) {
            if (!previous.isEmpty())
                text += ' ';
            text += a + ',' + b;
            previous = b;
        } else {
            value(a);
            value(b);
        }
    };
    // Clearing previous here is what lets the first number follow its letter directly.
    const auto letter = [&](char c) {
        if (!compact && !text.isEmpty())
            text += ' ';
        text += c;
        previous.clear();
    };
    // The size is checked only between subpaths, so the text ends with a complete one and may run
    // past size by part of a subpath.
    while (std::size_t(text.size()) < size) {
        compact = random() % 2;
        const int decimals = 1 + int(random() % 3);
        // Only the first subpath opens with a capital. The later ones start with a relative 'm',
        // the letter splitAtSubpaths cuts at.
        letter(text.isEmpty() ? 'M' : 'm');
        pair(200, decimals);
        const int commands = 3 + int(random() % 38);
        for (int i = 0; i < commands; ++i) {
            // The limits are cumulative percentages: 35 curves, 15 lines, 20 horizontal or
            // vertical lines, 12 smooth curves, 12 arcs and 6 quadratics.
            const unsigned kind = unsigned(random() % 100);
            if (kind < 35) {
                letter('c');
                pair(20, decimals);
                pair(20, decimals);
                pair(20, decimals);
            } else if (kind < 50) {
                letter('l');
                pair(20, decimals);
            } else if (kind < 70) {
                letter(random() % 2 ? 'h' : 'v');
                value(number(20, decimals));
            } else if (kind < 82) {
                letter('s');
                pair(20, decimals);
                pair(20, decimals);
            } else if (kind < 94) {
                // Radii above zero and an end point that moves: svgpp's
                // conversion has no zero-radius case.
                letter('a');
                value(QByteArray::number(1 + int(random() % 20)));
                value(QByteArray::number(1 + int(random() % 20)));
                value("0");
                // Flags: a separator after the rotation's digit, none
                // between them and the end point in the compact form.
                text += ' ';
                // Flags are single characters, so what follows may touch them: in compact form
                // flags 0 and 1 with an end x of 12 are written "0112". They bypass value(), which
                // would put a space before them.
                text += random() % 2 ? '1' : '0';
                if (!compact)
                    text += ' ';
                text += random() % 2 ? '1' : '0';
                if (!compact)
                    text += ' ';
                // The end x is 1 to 19, so the end point differs from the start whatever y is. It
                // is written without value() to stay against the flag, and previous is then set by
                // hand so that y gets the right separator: after "12", ".5" needs a space.
                const QByteArray endX = QByteArray::number(1 + int(random() % 19));
                text += endX;
                previous = endX;
                value(number(20, decimals));
            } else {
                letter('q');
                pair(20, decimals);
                pair(20, decimals);
            }
        }
        letter('z');
    }
    return text;
}

// A document of <path> elements for QtSvg's loader: one per subpath run of
// at most about 4000 characters.
QByteArray svgDocument(const QVector<QByteArray>& paths)
{
    QByteArray document = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" "
                          "height=\"400\" viewBox=\"-200 -200 400 400\">\n";
    for (const QByteArray& d : paths)
        document += "<path d=\"" + d + "\"/>\n";
    return document + "</svg>\n";
}

// Cuts before the first 'm' found at least chunk characters into a piece, so a piece runs on past
// chunk to the end of its subpath. No 'm' left means the rest is one piece. The pieces joined give
// back the text. chunk must be positive, or start would stop advancing. An 'm' that opens a path
// is read as absolute, so later pieces are placed differently than in the whole text.
QVector<QByteArray> splitAtSubpaths(const QByteArray& text, int chunk)
{
    QVector<QByteArray> pieces;
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf('m', start + chunk);
        if (end < 0)
            end = text.size();
        pieces.append(text.mid(start, end - start));
        start = end;
    }
    return pieces;
}

// One input in the form each reader takes. values, texts and forms run in parallel, one entry per
// attribute value. A non-empty error makes the benchmarks on this input skip.
struct PathInput
{
    QVector<QByteArray> values; // the attribute values
    QVector<QString> texts;     // the same as QString, which the library reads
    QVector<QByteArray> forms;  // the same as svgpp reads them
    QByteArray document;        // the same as a document for QtSvg
    // Size of the values alone. The throughput of each variant is computed from it, so the markup
    // around the paths in document does not raise QtSvg's figure.
    std::int64_t bytes = 0;
    std::string error;
};

// Builds the input on first use and keeps it, since the library calls a benchmark function several
// times while it settles the iteration count. A failed input is kept with its error as well. The
// map has no lock, so calls must not overlap.
const PathInput& pathInput(const std::string& which)
{
    static std::map<std::string, PathInput> inputs;
    auto found = inputs.find(which);
    if (found != inputs.end())
        return found->second;
    // The entry is inserted before it is filled. References into a std::map stay valid when other
    // inputs are added later, so callers may hold the result.
    PathInput& in = inputs[which];
    if (which == "sample") {
        QFile file(QStringLiteral(GEOMETRY_SAMPLE));
        if (!file.open(QIODevice::ReadOnly)) {
            in.error = "cannot read the sample";
            return in;
        }
        // Each line is a JSON array of a kind and a value. A line that does not parse gives an
        // empty array, whose kind reads as an empty string, and is passed over.
        while (!file.atEnd()) {
            const QJsonArray entry = QJsonDocument::fromJson(file.readLine()).array();
            // Values with an error read differently by design.
            if (entry.at(0).toString() == QLatin1String("d")) {
                COMSvgRead::ReadStatus status;
                COMSvgRead::readPathData(entry.at(1).toString(), &status);
                if (status.ok)
                    in.values.append(entry.at(1).toString().toUtf8());
            }
        }
    } else {
        // A megabyte is 1,000,000 bytes here, and a name other than "10MB" or "sample" gives one
        // of them.
        const std::size_t megabytes = which == "10MB" ? 10 : 1;
        // The 10 MB text continues the 1 MB one's kind of data: ten times as much.
        in.values.append(realShapedPath(megabytes * 1000 * 1000, 20261224u));
    }
    QVector<QByteArray> documentPaths;
    for (const QByteArray& value : in.values) {
        in.texts.append(QString::fromUtf8(value));
        in.forms.append(SvgppOracle::svgppForm(value));
        in.bytes += value.size();
        for (const QByteArray& piece : splitAtSubpaths(value, 4000))
            documentPaths.append(piece);
    }
    in.document = svgDocument(documentPaths);
    // Every reader must read the same geometry.
    for (int i = 0; i < in.values.size() && in.error.empty(); ++i) {
        COMSvgRead::ReadStatus status;
        const QPainterPath ours = COMSvgRead::readPathData(in.texts[i], &status);
        // This reading only tells whether svgpp accepts the text. The geometry compared below is
        // that of svgppPath, the function being timed. The loop stops at the first error, which is
        // the one reported.
        const std::optional<QPainterPath> theirs = SvgppOracle::path(in.forms[i]);
        const QPainterPath fast = svgppPath(in.forms[i]);
        if (!theirs)
            in.error = "svgpp does not read the input";
        else if (!status.ok)
            in.error = "the conformant reader does not read the input";
        else if (!SvgppOracle::samePath(ours, fast))
            in.error = "svgpp's path differs from the conformant reader's";
    }
    // For QtSvg only the success of the load is checked, not the geometry it read.
    if (in.error.empty() && !qtSvgLoad(in.document))
        in.error = "QSvgRenderer cannot load the document";
    return in;
}

using PathBody = void (*)(benchmark::State&, const PathInput&);

// Registers a body for the three inputs. The body must contain the timed loop, and one iteration
// must read the whole input, because the byte count is iterations times the input's size.
void registerPath(const std::string& variant, PathBody body)
{
    for (const char* which : {"1MB", "10MB", "sample"}) {
        benchmark::RegisterBenchmark(("SvgReadPath/" + variant + "/" + which).c_str(),
                                     [=](benchmark::State& state) {
                                         // Fetched when the benchmark runs, so registration stays
                                         // cheap, and before the timed loop, so the generating and
                                         // checking are not measured.
                                         const PathInput& in = pathInput(which);
                                         if (!in.error.empty()) {
                                             state.SkipWithError(in.error.c_str());
                                             return;
                                         }
                                         body(state, in);
                                         state.SetBytesProcessed(std::int64_t(state.iterations()) *
                                                                 in.bytes);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}

// Transform lists as icon files write them: a translate, a matrix, a rotate
// about a point, a scale, alone or two together; 10,000 values.
struct TransformInput
{
    QVector<QByteArray> values;
    QVector<QString> texts;
    std::int64_t bytes = 0;
    std::string error;
};

// Built and checked once, on the first call; the initialisation of a local static is safe against
// concurrent first calls.
const TransformInput& transformInput()
{
    static const TransformInput input = [] {
        TransformInput in;
        std::mt19937_64 random(20261225u);
        const auto n = [&](double range) {
            // Values in -range .. range with up to 8 significant digits. Small ones come out with
            // an exponent, such as "1e-05", so the readers have to accept that form.
            return QByteArray::number((double(random() % 200001) / 100000.0 - 1) * range, 'g', 8);
        };
        // Two of the five cases are translates, one with a comma and one with a space, so
        // translates make up about two fifths of the items.
        const auto item = [&]() -> QByteArray {
            switch (random() % 5) {
            case 0:
                return "translate(" + n(500) + "," + n(500) + ")";
            case 1:
                return "matrix(" + n(1) + "," + n(1) + "," + n(1) + "," + n(1) + "," + n(500) +
                       "," + n(500) + ")";
            case 2:
                return "rotate(" + n(180) + " " + n(50) + " " + n(50) + ")";
            case 3:
                return "scale(" + n(2) + ")";
            default:
                return "translate(" + n(500) + " " + n(500) + ")";
            }
        };
        for (int i = 0; i < 10000; ++i) {
            QByteArray value = item();
            // About one value in four gets a second item, which makes the readers compose two
            // transforms.
            if (random() % 4 == 0)
                value += " " + item();
            in.values.append(value);
            in.texts.append(QString::fromLatin1(value));
            in.bytes += value.size();
        }
        for (int i = 0; i < in.values.size() && in.error.empty(); ++i) {
            const std::optional<QTransform> theirs = SvgppOracle::transform(in.values[i]);
            if (!theirs ||
                !SvgppOracle::sameTransform(*theirs, COMSvgRead::readTransformList(in.texts[i])))
                in.error = "svgpp and the conformant reader differ";
        }
        return in;
    }();
    return input;
}

using TransformBody = void (*)(benchmark::State&, const TransformInput&);

// The counterpart of registerPath for the single transform input. An item in the reported rate is
// a whole attribute value, which may hold one or two transforms.
void registerTransform(const std::string& variant, TransformBody body)
{
    benchmark::RegisterBenchmark(
        ("SvgReadTransform/" + variant + "/lists").c_str(),
        [=](benchmark::State& state) {
            const TransformInput& in = transformInput();
            if (!in.error.empty()) {
                state.SkipWithError(in.error.c_str());
                return;
            }
            body(state, in);
            state.SetBytesProcessed(std::int64_t(state.iterations()) * in.bytes);
            state.SetItemsProcessed(std::int64_t(state.iterations()) * in.values.size());
        })
        ->Unit(benchmark::kMicrosecond);
}

// Runs during static initialisation and only registers. The lambdas capture nothing, which is what
// lets them convert to the plain function pointers PathBody and TransformBody.
[[maybe_unused]] const bool Registered = [] {
    registerPath("Library", [](benchmark::State& state, const PathInput& in) {
        for (auto _ : state) {
            for (const QString& text : in.texts)
                benchmark::DoNotOptimize(COMSvgRead::readPathData(text));
        }
    });
    // Reads the prepared forms, so the cost of svgppForm stays outside the timing. The transform
    // variant below needs no such step and reads the values directly.
    registerPath("svgpp", [](benchmark::State& state, const PathInput& in) {
        for (auto _ : state) {
            for (const QByteArray& form : in.forms)
                benchmark::DoNotOptimize(svgppPath(form));
        }
    });
    registerPath("QtSvg", [](benchmark::State& state, const PathInput& in) {
        for (auto _ : state)
            benchmark::DoNotOptimize(qtSvgLoad(in.document));
    });
    registerTransform("Library", [](benchmark::State& state, const TransformInput& in) {
        for (auto _ : state) {
            for (const QString& text : in.texts)
                benchmark::DoNotOptimize(COMSvgRead::readTransformList(text));
        }
    });
    registerTransform("svgpp", [](benchmark::State& state, const TransformInput& in) {
        for (auto _ : state) {
            for (const QByteArray& value : in.values)
                benchmark::DoNotOptimize(svgppTransform(value));
        }
    });
    return true;
}();

} // namespace

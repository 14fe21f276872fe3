// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The conformant colour, paint, opacity and dash-array readers on the text.
// Each reports ok exactly when it gives a value and an error offset within the
// text otherwise; whitespace around a value changes nothing; a colour written
// back as #rrggbbaa reads as the same 8-bit colour.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/read/svgreadpresentation.h>

#include <cmath>

using namespace COMSvgRead;

namespace {

// Runs the colour, paint, opacity and dash-array readers on one text and checks each result
// against its status. Colour and paint are also read from a padded copy, and a colour must agree
// with the paint read from the same text. A single status object is reused, so each check has to
// follow its reader before the next one overwrites it.
template <typename T>
void checkStatus(const char* reader, const std::optional<T>& value, const ReadStatus& status,
                 const QString& text)
{
    if (value.has_value() != status.ok)
        Fuzz::Fail(reader, QLatin1String("a value exactly when ok: ") + text);
    if (status.ok ? status.errorOffset != -1
                  : (status.errorOffset < 0 || status.errorOffset > text.size()))
        Fuzz::Fail(reader, QStringLiteral("error offset %1 in: ").arg(status.errorOffset) + text);
}

// rgb() sets the top byte to 0xff, so the mask keeps only the six colour digits and alpha is
// written separately. Zero padding keeps the width fixed: QColor(1, 2, 3, 4) gives "#01020304".
QString hexRgba(const QColor& color)
{
    return QStringLiteral("#%1%2")
        .arg(color.rgb() & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(color.alpha(), 2, 16, QLatin1Char('0'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(data, size);
    // The padded reads take no status, since the two leading characters would shift an error
    // offset by two.
    const QString padded = QLatin1String(" \t") + text + QLatin1String("\n ");
    const QColor current(1, 2, 3, 4);
    ReadStatus status;

    const std::optional<QColor> color = readColor(text, current, &status);
    checkStatus("readColor", color, status, text);
    if (readColor(padded, current) != color)
        Fuzz::Fail("readColor: whitespace around changes nothing", text);
    if (color) {
        if (!color->isValid())
            Fuzz::Fail("readColor gives a valid colour", text);
        // Compares rgba() because QColor can hold finer components than the 8 bits that the hex
        // form carries.
        const std::optional<QColor> back = readColor(hexRgba(*color));
        if (!back || back->rgba() != color->rgba())
            Fuzz::Fail("readColor: #rrggbbaa reads back",
                       text + QLatin1String(" -> ") + hexRgba(*color));
    }

    const std::optional<Paint> paint = readPaint(text, current, &status);
    checkStatus("readPaint", paint, status, text);
    if (readPaint(padded, current) != paint)
        Fuzz::Fail("readPaint: whitespace around changes nothing", text);
    if (paint) {
        const bool colored =
            paint->kind == Paint::Kind::Color || paint->kind == Paint::Kind::CurrentColor;
        // The colour must be valid exactly for the two colour kinds. The second test fails for a
        // Url kind with an empty url and for another kind that carries one.
        if (colored != paint->color.isValid() ||
            (paint->kind == Paint::Kind::Url) == paint->url.isEmpty())
            Fuzz::Fail("readPaint fills the fields of its kind", text);
        // The lookup finds no paint server, so a url paint cannot bring in a gradient or pattern
        // brush.
        const QBrush brush =
            paintBrush(*paint, 0.5, [](const QString&, double) { return std::optional<QBrush>(); });
        if (brush.style() != Qt::NoBrush && brush.style() != Qt::SolidPattern)
            Fuzz::Fail("paintBrush without paint servers is solid or none", text);
    }
    // A colour is a paint of that colour.
    if (color && (!paint || paint->color != *color))
        Fuzz::Fail("a colour reads as a paint of that colour", text);

    const std::optional<double> opacity = readOpacity(text, &status);
    checkStatus("readOpacity", opacity, status, text);
    // Written as a negated range so that NaN, for which both comparisons are false, is reported
    // too.
    if (opacity && !(*opacity >= 0 && *opacity <= 1))
        Fuzz::Fail("readOpacity lies in [0, 1]", text);

    const std::optional<DashArray> dashes = readDashArray(text, LengthContext(), &status);
    checkStatus("readDashArray", dashes, status, text);
    if (dashes) {
        // SVG repeats a list of odd length, 5 3 2 becoming 5 3 2 5 3 2, so the count must be even.
        // The none flag must be set exactly when the list is empty.
        if (dashes->lengths.size() % 2 != 0 || dashes->none != dashes->lengths.isEmpty())
            Fuzz::Fail("readDashArray gives none or an even list", text);
        for (double length : dashes->lengths) {
            if (!(length >= 0))
                Fuzz::Fail("readDashArray gives no negative length", text);
        }
        // The pen is not inspected afterwards; the call checks that accepted dashes can be applied
        // without a crash.
        QPen pen(Qt::black, 2);
        applyDashes(&pen, *dashes, 3);
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the SVG vocabulary shared by the
// readers and writers in svg/. Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_VOCABULARY_P_H
#define BASIC_TOOLS_SHARED_SVG_VOCABULARY_P_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QString>

namespace COMSvgQt {
namespace Internal {

// Keywords, in construction order.
extern const QString GroupElement;     // "g"
extern const QString StrokeMiterLimit; // "stroke-miterlimit"
extern const QString StrokeLineJoin;   // "stroke-linejoin"
extern const QString StrokeLineCap;    // "stroke-linecap"
extern const QString StrokeWidth;      // "stroke-width"
extern const QString StrokeDashOffset; // "stroke-dashoffset"
extern const QString StrokeDashArray;  // "stroke-dasharray"
extern const QString StrokeOpacity;    // "stroke-opacity"
extern const QString Stroke;           // "stroke"
extern const QString FillOpacity;      // "fill-opacity"
extern const QString Fill;             // "fill"
extern const QString FontFamily;       // "font-family"
extern const QString FontSize;         // "font-size"
extern const QString FontWeight;       // "font-weight"
extern const QString FontStyle;        // "font-style"
extern const QString Normal;           // "normal"
extern const QString Italic;           // "italic"
extern const QString Oblique;          // "oblique"
extern const QString Bold;             // "bold"
extern const QString Bolder;           // "bolder"
extern const QString Lighter;          // "lighter"
extern const QString Square;           // "square"
extern const QString Round;            // "round"
extern const QString Butt;             // "butt"
extern const QString Bevel;            // "bevel"
extern const QString Miter;            // "miter"
extern const QString Transform;        // "transform"
extern const QString WordSeparator;    // " "
extern const QString PointSeparator;   // ","
extern const QString ListSeparator;    // ","
extern const QString MoveTo;           // "M"
extern const QString LineTo;           // "L"
extern const QString QuadTo;           // "Q"
extern const QString CubicTo;          // "C"
extern const QString PathSeparator;    // " "
extern const QString Translate;        // "translate"
extern const QString Scale;            // "scale"
extern const QString Rotate;           // "rotate"
extern const QString Matrix;           // "matrix"
extern const QString Rgb;              // "rgb"
extern const QString None;             // "none"
extern const QString UnitPx;           // "px"
extern const QString UnitPc;           // "pc"
extern const QString UnitPt;           // "pt"
extern const QString UnitMm;           // "mm"
extern const QString UnitCm;           // "cm"
extern const QString UnitIn;           // "in"

// Pattern texts.
extern const QString NumberPattern;
extern const QString CapturedNumberPattern;
extern const QString SeparatorPattern;
extern const QString WhitespacePattern;
extern const QString OptionalWhitespacePattern;
extern const QString LengthPattern;
extern const QString FourNumbersPattern;

// The texts of the function forms, for their QRegExp forms below.
extern const QString RgbPattern;
extern const QString TranslatePattern;
extern const QString RotatePattern;
extern const QString ScalePattern;
extern const QString MatrixPattern;

} // namespace Internal
} // namespace COMSvgQt

// The patterns compiled, where the build has QRegExp: the readers scan
// directly, and the tests and benchmarks compare the scans with them. On Qt 6
// they come with the Core5Compat-typed interface (vocabularyregexp.cpp), not
// with the main library.
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
#include <QRegExp>

namespace COMSvgQt {
namespace Internal {

// Each compiled on its first use, once for all threads. These objects are
// never matched: a reader matches on its thread's copy (which shares the
// compiled engine), so captures never cross threads.
const QRegExp& WhitespaceRegExp();
// The rgb() form: the colour reader scans for it directly (MatchRgb in
// colors.cpp) and tests compare the scan with this pattern's exact match.
const QRegExp& RgbRegExp();
const QRegExp& LengthRegExp();
const QRegExp& FourNumbersRegExp();
const QRegExp& TranslateRegExp();
const QRegExp& RotateRegExp();
const QRegExp& ScaleRegExp();
const QRegExp& MatrixRegExp();

// The calling thread's own copy of a shared pattern, made on the thread's first
// use of it. A match keeps its captures in the object; one copy per thread
// costs what matching on the shared object costs, where a copy per call costs
// an allocation and the copy. A caller reads its captures before it matches
// the same pattern again.
template <const QRegExp& (*Shared)()>
QRegExp& ThreadCopy()
{
    thread_local QRegExp copy = Shared();
    return copy;
}

} // namespace Internal
} // namespace COMSvgQt
#endif

#endif // BASIC_TOOLS_SHARED_SVG_VOCABULARY_P_H

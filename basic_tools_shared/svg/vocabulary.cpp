// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "vocabulary_p.h"

// Definition order is construction order: every object below is built only from
// objects defined above it, and they are destroyed in reverse at unload.

namespace {

// Pieces of regular expressions, unescaped: this one opens a capturing group and so shifts the
// number of every capture after it, while OpenParenthesis below matches a real "(" in the text.
const QString OpenGroup = QStringLiteral("(");
const QString CloseGroup = QStringLiteral(")");
const QString Alternative = QStringLiteral("|");
// Closes a group opened by either OpenGroup or OpenNonCapturingGroup and lets the whole group be
// absent.
const QString CloseOptionalGroup = QStringLiteral(")?");
const QString OpenParenthesis = QStringLiteral("\\(");
const QString CloseParenthesis = QStringLiteral("\\)");
const QString OpenNonCapturingGroup = QStringLiteral("(?:");

} // namespace

namespace COMSvgQt {
namespace Internal {

// A const object at namespace scope is private to its source file unless declared extern first, so
// a name added here needs such a declaration in the header before other files can use it.
const QString GroupElement = QStringLiteral("g");
const QString StrokeMiterLimit = QStringLiteral("stroke-miterlimit");
const QString StrokeLineJoin = QStringLiteral("stroke-linejoin");
const QString StrokeLineCap = QStringLiteral("stroke-linecap");
const QString StrokeWidth = QStringLiteral("stroke-width");
const QString StrokeDashOffset = QStringLiteral("stroke-dashoffset");
const QString StrokeDashArray = QStringLiteral("stroke-dasharray");
const QString StrokeOpacity = QStringLiteral("stroke-opacity");
const QString Stroke = QStringLiteral("stroke");
const QString FillOpacity = QStringLiteral("fill-opacity");
const QString Fill = QStringLiteral("fill");
const QString FontFamily = QStringLiteral("font-family");
const QString FontSize = QStringLiteral("font-size");
const QString FontWeight = QStringLiteral("font-weight");
const QString FontStyle = QStringLiteral("font-style");
const QString Normal = QStringLiteral("normal");
const QString Italic = QStringLiteral("italic");
const QString Oblique = QStringLiteral("oblique");
const QString Bold = QStringLiteral("bold");
const QString Bolder = QStringLiteral("bolder");
const QString Lighter = QStringLiteral("lighter");
const QString Square = QStringLiteral("square");
const QString Round = QStringLiteral("round");
const QString Butt = QStringLiteral("butt");
const QString Bevel = QStringLiteral("bevel");
const QString Miter = QStringLiteral("miter");
const QString Transform = QStringLiteral("transform");
// GetTransform joins the six numbers of a matrix with this; SeparatorPattern accepts it between
// numbers.
const QString WordSeparator = QStringLiteral(" ");
const QString PointSeparator = QStringLiteral(",");
const QString ListSeparator = QStringLiteral(",");
const QString MoveTo = QStringLiteral("M");
const QString LineTo = QStringLiteral("L");
const QString QuadTo = QStringLiteral("Q");
const QString CubicTo = QStringLiteral("C");
// Copies the object above, so it must stay below WordSeparator.
const QString PathSeparator = WordSeparator;
// MatchItem picks one of these four keywords by its first letter, then compares the rest
// case-sensitively. They also go unescaped into the patterns below, so they must hold no regular
// expression metacharacters.
const QString Translate = QStringLiteral("translate");
const QString Scale = QStringLiteral("scale");
const QString Rotate = QStringLiteral("rotate");
const QString Matrix = QStringLiteral("matrix");
const QString Rgb = QStringLiteral("rgb");
const QString None = QStringLiteral("none");
// The units are joined unescaped as the alternatives of LengthPattern.
const QString UnitPx = QStringLiteral("px");
const QString UnitPc = QStringLiteral("pc");
const QString UnitPt = QStringLiteral("pt");
const QString UnitMm = QStringLiteral("mm");
const QString UnitCm = QStringLiteral("cm");
const QString UnitIn = QStringLiteral("in");

// Needs a digit on at least one side of the dot: "1.", ".5" and "12" fit, "." does not. "-.5e-3"
// is the minus, the second alternative and the exponent. Its groups capture nothing, so
// CapturedNumberPattern adds exactly one capture.
const QString NumberPattern = QStringLiteral("-?(?:\\d+\\.\\d*|\\d*\\.\\d+|\\d+)(?:[eE]-?\\d+)?");
const QString CapturedNumberPattern = OpenGroup + NumberPattern + CloseGroup;
// Takes at least one blank or comma and at most one comma: " , " fits, ",," does not. Could it
// match nothing, "12" might be split into the numbers 1 and 2.
const QString SeparatorPattern = QStringLiteral("(?:\\s+,?\\s*|,\\s*)");
const QString WhitespacePattern = QStringLiteral("\\s+");
const QString OptionalWhitespacePattern = QStringLiteral("\\s*");
// Capture 1 is the number and capture 2 the unit, empty when none follows: "12 mm" gives "12" and
// "mm".
const QString LengthPattern = CapturedNumberPattern + OptionalWhitespacePattern + OpenGroup +
                              UnitPx + Alternative + UnitPc + Alternative + UnitPt + Alternative +
                              UnitMm + Alternative + UnitCm + Alternative + UnitIn +
                              CloseOptionalGroup;
// Captures 1 to 4, with blanks alone between the numbers, as in "0 0 10 20".
const QString FourNumbersPattern =
    CapturedNumberPattern + WhitespacePattern + CapturedNumberPattern + WhitespacePattern +
    CapturedNumberPattern + WhitespacePattern + CapturedNumberPattern;

// Captures 1 to 3 are the components; the pattern sets no range for them. Blanks may follow a
// comma but not the "(".
const QString RgbPattern = Rgb + OptionalWhitespacePattern + OpenParenthesis +
                           CapturedNumberPattern + SeparatorPattern + CapturedNumberPattern +
                           SeparatorPattern + CapturedNumberPattern + CloseParenthesis;
// Both numbers are required. MatchItem reads the same form by hand, so a change to this or the
// next three patterns needs the same change there.
const QString TranslatePattern = Translate + OptionalWhitespacePattern + OpenParenthesis +
                                 CapturedNumberPattern + SeparatorPattern + CapturedNumberPattern +
                                 CloseParenthesis;
// The centre is given whole or not at all: "rotate(45)" leaves captures 2 and 3 empty, "rotate(45
// 10 20)" fills them, "rotate(45 10)" does not match. The outer group captures nothing, which
// keeps the centre at 2 and 3.
const QString RotatePattern = Rotate + OptionalWhitespacePattern + OpenParenthesis +
                              CapturedNumberPattern + OpenNonCapturingGroup + SeparatorPattern +
                              CapturedNumberPattern + SeparatorPattern + CapturedNumberPattern +
                              CloseOptionalGroup + CloseParenthesis;
const QString ScalePattern = Scale + OptionalWhitespacePattern + OpenParenthesis +
                             CapturedNumberPattern + SeparatorPattern + CapturedNumberPattern +
                             CloseParenthesis;
// Captures 1 to 6 follow QTransform's m11, m12, m21, m22, dx, dy. Alone among the four transform
// patterns it allows blanks just inside the parentheses, which is why MatchItem sets blanksInside
// only for a matrix.
const QString MatrixPattern = Matrix + OptionalWhitespacePattern + OpenParenthesis +
                              OptionalWhitespacePattern + CapturedNumberPattern + SeparatorPattern +
                              CapturedNumberPattern + SeparatorPattern + CapturedNumberPattern +
                              SeparatorPattern + CapturedNumberPattern + SeparatorPattern +
                              CapturedNumberPattern + SeparatorPattern + CapturedNumberPattern +
                              OptionalWhitespacePattern + CloseParenthesis;

} // namespace Internal
} // namespace COMSvgQt

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

/// @file
/// Conversions between the text of SVG presentation attributes and Qt's painting types.
/// On Qt 6 the functions typed with QXmlAttributes belong to the component Core5Compat
/// (the companion library basic_tools_shared_qt6_core5compat): a host declares
/// and links them through the CMake target basic_tools_shared_qt6::Core5Compat
/// or basic_tools_shared_qt6_core5compat.pc. On Qt 5 they are in the library.
/// @ingroup svgdialect
#ifndef BASIC_TOOLS_SHARED_SVG_COMSVGQT_H
#define BASIC_TOOLS_SHARED_SVG_COMSVGQT_H

#include <basic_tools_shared/basic_tools_shared_export.h>

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
#include <QXmlAttributes>
#endif

class QBrush;
class QColor;
class QDebug;
class QDomNamedNodeMap;
class QFont;
class QPainterPath;
class QPen;
class QTransform;
class QXmlStreamAttributes;

/// The library's own SVG dialect converts between the text of SVG presentation
/// attributes and Qt's painting types: what its writers write, its readers read
/// back. Readers take text or an element's attributes and either return a value
/// or update an object passed by pointer (a null pointer does nothing); writers
/// return text or an Attributes list. Numbers are written with two decimals
/// unless said otherwise. Bad input is never an error: it reads as 0, an
/// invalid value or an unchanged target. Every function may be called from
/// several threads at once. For SVG that other tools wrote, the conformant
/// readers of COMSvgRead follow SVG 2 and CSS instead.
/// @ingroup svgdialect
namespace COMSvgQt {

// ---------------------------------------------------------------------------
// Lengths, points and sizes. One user unit is one pixel at 90 pixels per inch.

/// The first number found in the text with its optional unit, in user units:
/// px 1, pt 1.25, pc 15, mm 3.543307, cm 35.43307, in 90; any other unit counts
/// as none. "2pc" gives 30, "5 mm" gives 17.716535, "12PX" gives 12, "abc" 0.
///
/// The lengths, points and sizes of the dialect:
/// @snippet dialect.cpp GetWidth
BASIC_TOOLS_SHARED_EXPORT double GetWidth(const QString& length);
/// GetWidth in points (divided by 1.25): "1in" gives 72.
BASIC_TOOLS_SHARED_EXPORT double GetWidthPt(const QString& length);

/// "x,y" with two decimals and no blanks: (1, 2.5) gives "1.00,2.50".
BASIC_TOOLS_SHARED_EXPORT QString GetPoint(const QPointF& point);
/// The x and y of "x,y"; what does not read as a number is 0, text after a
/// second comma is ignored, and a text without comma gives y = 0.
/// "1.5,2" gives (1.5, 2), "1," gives (1, 0).
BASIC_TOOLS_SHARED_EXPORT QPointF GetPoint(const QString& point);
/// Whitespace-separated "x,y" tokens: "  1,2   3,4 " gives (1, 2) and (3, 4).
BASIC_TOOLS_SHARED_EXPORT QList<QPointF> GetPoints(const QString& points);

/// Four whitespace-separated numbers "left top right bottom" as the size
/// (right - left) x (bottom - top); any other text gives the invalid QSizeF().
/// " 10 20 110 70 " gives 100 x 50.
BASIC_TOOLS_SHARED_EXPORT QSizeF GetSize(const QString& box);
/// "0 0 width height" with six significant digits, as QString::number(side,
/// 'g', 6) writes them but with no "+" in an exponent, so that the reader
/// above reads every finite size back (to those six digits): 12.5 x 0.25 gives
/// "0 0 12.5 0.25", 1000000 x 1 gives "0 0 1e06 1". Infinite and NaN sides
/// are written "inf" and "nan", which read back as the invalid QSizeF().
BASIC_TOOLS_SHARED_EXPORT QString GetSize(const QSizeF& size);

/// The bounding rectangle of an ellipse; radii are taken as given, so a
/// negative one gives a negative width or height.
/// GetEllipse(50, 40, 10, 5) spans (40, 35) to (60, 45).
BASIC_TOOLS_SHARED_EXPORT QRectF GetEllipse(double centerX, double centerY, double radiusX,
                                            double radiusY);
/// Centre and half sizes of the rectangle, written through the four pointers,
/// which must all be valid.
BASIC_TOOLS_SHARED_EXPORT void GetEllipse(const QRectF& rect, double* centerX, double* centerY,
                                          double* radiusX, double* radiusY);

// ---------------------------------------------------------------------------
// Attribute lists.

/// What the writers return: at most one value per name, names in ascending
/// QString order whatever the order of appending. Copies are cheap and
/// independent.
/// @snippet dialect.cpp Attributes
/// @ingroup svgdialect
class BASIC_TOOLS_SHARED_EXPORT Attributes
{
public:
    /**@{*/
    /// An empty list; a copy or an assignment gives an independent list of the
    /// same pairs.
    Attributes();
    Attributes(const Attributes& other);
    ~Attributes();
    Attributes& operator=(const Attributes& other);
    /**@}*/

    /// Inserts the pair, replacing the value of a name already present.
    void append(const QString& name, const QString& value);
    /// The value of the name, or a null QString when it is absent.
    QString value(const QString& name) const;
    /// All names in ascending order.
    QStringList keys() const;

    /**@{*/
    /// Equal when both hold the same names with the same values (exact
    /// comparison; a null and an empty value are equal, as QString has them).
    bool operator==(const Attributes& other) const;
    bool operator!=(const Attributes& other) const;
    /**@}*/

private:
    QMap<QString, QString> m_values;
};

/// Writes the pairs in name order: COMSvgQt::Attributes(fill="none", stroke="red").
BASIC_TOOLS_SHARED_EXPORT QDebug operator<<(QDebug debug, const Attributes& attributes);

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
/// The attributes of a DOM element (QDomNode::attributes()) in the map's own
/// index order, each with its name and value and empty namespace URI and local
/// name. A map of more than 1024 attributes (no SVG element carries so many)
/// gives an empty list: QDomNamedNodeMap::item walks the map from its start,
/// so reading them all would take time quadratic in their number. Memory
/// running out gives an empty list as well.
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT QXmlAttributes
GetXmlAttributes(const QDomNamedNodeMap& attributes);
#endif
/// The attributes of a DOM element as the library's own list, each name with
/// its value (names are unique within an element); empty, as GetXmlAttributes
/// gives it, for a map of more than 1024 attributes and when memory runs out.
/// @snippet dialect.cpp GetAttributes
BASIC_TOOLS_SHARED_EXPORT Attributes GetAttributes(const QDomNamedNodeMap& attributes);

// ---------------------------------------------------------------------------
// Colours and brushes.

/// "none" (exactly) gives Qt::transparent; a trimmed text matching
/// rgb(r, g, b) gives those components truncated toward zero, opaque, and an
/// invalid colour when one lies outside 0 to 255 (rgb(1e300,0,0) too); any
/// other text goes to QColor's named-colour constructor, so "#ff0000" and "red"
/// work and what Qt does not know gives an invalid colour.
/// "rgb(12.9, 200.99, 0.5)" gives (12, 200, 0).
/// @snippet dialect.cpp GetColor
BASIC_TOOLS_SHARED_EXPORT QColor GetColor(const QString& color);
/// QColor::name(): "#rrggbb", never the alpha.
BASIC_TOOLS_SHARED_EXPORT QString GetColor(const QColor& color);

/// "fill" "none" for Qt::NoBrush; otherwise "fill" with the brush colour and
/// "fill-opacity" with its alpha (opaque red gives "#ff0000" and "1.00").
/// @snippet dialect.cpp GetBrush
BASIC_TOOLS_SHARED_EXPORT Attributes GetBrush(const QBrush& brush);
/**@{*/
/// A non-empty "fill" makes the brush solid in that colour ("none" too: solid
/// transparent); a non-empty "fill-opacity" then replaces the alpha of the
/// brush colour; an opacity that is no number ("abc", "nan") reads as 0.
/// Absent attributes leave the brush as it was; a null brush does nothing.
/// The same reading from QXmlAttributes, from the library's own list and from
/// a QXmlStreamReader element's attributes (the first of a qualified name counts).
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT void GetBrush(QBrush* brush,
                                                    const QXmlAttributes& attributes);
#endif
BASIC_TOOLS_SHARED_EXPORT void GetBrush(QBrush* brush, const Attributes& attributes);
BASIC_TOOLS_SHARED_EXPORT void GetBrush(QBrush* brush, const QXmlStreamAttributes& attributes);
/**@}*/

// ---------------------------------------------------------------------------
// Path data, in the library's own dialect: one command letter per segment,
// "x,y" points, single blanks between entries.

/// Reads M, L, C and Q (lowercase as uppercase: coordinates are always
/// absolute); Z, H, V, S and T end the piece before them and draw nothing, and
/// an arc stays inside the piece before it. A piece draws one segment; a C
/// piece with fewer than three blank-separated points, or a Q piece with fewer
/// than two, draws nothing. "M10,20 L30,40" gives a move and a line.
/// @snippet dialect.cpp GetPath
BASIC_TOOLS_SHARED_EXPORT QPainterPath GetPath(const QString& pathData);
/// Absolute M, L, C and Q entries with two decimals; cubics that are raised
/// quadratics are written as Q: "M0.00,0.00 L10.00,0.00". A curve that the
/// path's elements end inside (possible after QDataStream) is not written.
BASIC_TOOLS_SHARED_EXPORT QString GetPath(const QPainterPath& path);
/// True when the cubic from start to end with the two control points is a
/// quadratic raised to cubic degree; then its control point is written through
/// quadPoint (which must be valid), otherwise quadPoint is left unchanged. A
/// cubic with a control point on its end point counts only when it is the
/// straight segment (the control point given is then the end point), and the
/// control points must lie toward the quadratic's: the Q entry written draws
/// the curve the cubic draws.
BASIC_TOOLS_SHARED_EXPORT bool GetQuadPoint(const QPointF& start, const QPointF& end,
                                            const QPointF& control1, const QPointF& control2,
                                            QPointF* quadPoint);

// ---------------------------------------------------------------------------
// Transforms.

/**@{*/
/// Composes the translate, rotate (with or without centre), scale and matrix
/// items of the "transform" attribute in written order, as SVG does (each item
/// acts inside the system set up by those before it), and replaces the target's
/// value with the result. Items that do not fit their form (one number for a
/// translate or scale, two for a rotate, capitals, skewX) are skipped. Absent or
/// empty "transform" leaves the target unchanged; text with no item sets the
/// identity. The cost is linear in the length of the text. "rotate(30 10 20)"
/// gives a rotation of 30 degrees about (10, 20); "translate(10,0) rotate(90)"
/// maps (1, 0) onto (10, 1).
/// The same reading from QXmlAttributes, from the library's own list and from
/// a QXmlStreamReader element's attributes (the first of a qualified name counts).
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT void GetTransform(QTransform* transform,
                                                        const QXmlAttributes& attributes);
#endif
BASIC_TOOLS_SHARED_EXPORT void GetTransform(QTransform* transform, const Attributes& attributes);
BASIC_TOOLS_SHARED_EXPORT void GetTransform(QTransform* transform,
                                            const QXmlStreamAttributes& attributes);
/**@}*/
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
/// The attributes of the first "g" element below the root of an SVG document,
/// ready for GetTransform, in the order the document writes them, each with
/// the value Qt's DOM reads (Qt 5 keeps tabs and line ends in values, Qt 6
/// adds the attribute defaults of a DTD) and empty namespace URI and local
/// name. Empty when there is none, when the text is not well-formed XML, when
/// its elements nest more than 256 deep (Qt's DOM parser would exhaust the
/// stack), when one of its elements carries more than 1024 attributes (Qt's
/// XML readers take time quadratic in them), when its entity references and
/// DTD attribute defaults would add more than min(16 n + 2^20, 2^26) UTF-16
/// code units to its n (an "entity bomb": a few kilobytes referenced a hundred
/// thousand times), when the attribute definitions of its DTD times its start
/// tags pass that same number (Qt's readers try every definition on every
/// element), and when memory runs out. The cost is linear in the length
/// of the text.
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT QXmlAttributes
GetTransformAttributes(const QString& document);
#endif
/// One matrix item with two decimals: the identity gives
/// "matrix(1.00 0.00 0.00 1.00 0.00 0.00)". What reads back is the affine part
/// rounded to two decimals; not round-tripped are the perspective terms (m13,
/// m23, m33 are dropped without notice, so a projective transform comes back
/// affine), components that are infinite or NaN (written "inf", "nan", which
/// the reader's number pattern does not match: the item is skipped and the
/// identity comes back), and precision below 0.005 (a scale by 0.001 comes
/// back as the non-invertible scale by 0).
/// @snippet dialect.cpp GetTransform
BASIC_TOOLS_SHARED_EXPORT QString GetTransform(const QTransform& transform);

// ---------------------------------------------------------------------------
// Pens.

/**@{*/
/// Updates the pen from the eight stroke attributes. The colour is always
/// replaced (an absent "stroke" gives an invalid colour, "none" a transparent
/// one) and a non-empty "stroke-opacity" replaces its alpha; every other
/// property changes only when its attribute has text. "stroke-width" is a
/// length; the dash offset and the miter limit are plain numbers, so "2px" reads
/// as 0. The pen style is never set apart from what a dash pattern implies.
/// "stroke" "#ff0000" with "stroke-opacity" "0.5" gives red at half alpha.
/// The same reading from QXmlAttributes, from the library's own list and from
/// a QXmlStreamReader element's attributes (the first of a qualified name counts).
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT void GetPen(QPen* pen, const QXmlAttributes& attributes);
#endif
BASIC_TOOLS_SHARED_EXPORT void GetPen(QPen* pen, const Attributes& attributes);
BASIC_TOOLS_SHARED_EXPORT void GetPen(QPen* pen, const QXmlStreamAttributes& attributes);
/**@}*/
/// "square", "round", "butt", compared exactly; any other text leaves the cap.
BASIC_TOOLS_SHARED_EXPORT void GetLineCap(QPen* pen, const QString& cap);
/// "bevel", "round", "miter" (Qt::MiterJoin), compared exactly; any other text
/// leaves the join.
BASIC_TOOLS_SHARED_EXPORT void GetLineJoin(QPen* pen, const QString& join);
/// Comma-separated numbers taken over as the dash pattern (and so the style
/// Qt::CustomDashLine), unscaled: they become multiples of the pen width. A
/// piece that is no number gives 0: "5,3" gives 5, 3; "5,,3" gives 5, 0, 3;
/// "5 3" and "none" give 0. Qt pads a pattern of odd length with a 1.
BASIC_TOOLS_SHARED_EXPORT void GetDashArray(QPen* pen, const QString& dashArray);
/// The eight stroke attributes, always all of them: the colour without alpha,
/// the alpha as "stroke-opacity", the width rounded to a whole number, the dash
/// pattern in multiples of the width (empty for a pen without one, Qt::NoPen
/// included), cap and join by their SVG names (empty for a style without one).
/// A solid opaque red pen of width 2.4 gives "stroke" "#ff0000",
/// "stroke-opacity" "1.00", "stroke-width" "2" and "stroke-dasharray" "".
/// @snippet dialect.cpp GetPen
BASIC_TOOLS_SHARED_EXPORT Attributes GetPen(const QPen& pen);

// ---------------------------------------------------------------------------
// Fonts.

/**@{*/
/// Updates the font from "font-family" (taken whole, a list of names
/// included), "font-size" (a length, in points; a size that is not above 0
/// leaves the size), "font-weight" ("normal", "bold", and the fixed weights
/// "lighter" as QFont::Light and "bolder" as QFont::Black; numbers change
/// nothing) and "font-style"; absent attributes and unknown keywords change
/// nothing. "font-size" "12px" gives the point size 9.6.
/// The same reading from QXmlAttributes, from the library's own list and from
/// a QXmlStreamReader element's attributes (the first of a qualified name counts).
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
BASIC_TOOLS_SHARED_CORE5COMPAT_EXPORT void GetFont(QFont* font, const QXmlAttributes& attributes);
#endif
BASIC_TOOLS_SHARED_EXPORT void GetFont(QFont* font, const Attributes& attributes);
BASIC_TOOLS_SHARED_EXPORT void GetFont(QFont* font, const QXmlStreamAttributes& attributes);
/**@}*/
/// "normal", "italic", "oblique", compared exactly; any other text, the empty
/// text included, changes nothing.
BASIC_TOOLS_SHARED_EXPORT void GetFontStyle(const QString& style, QFont* font);
/// The size in points, six significant digits (no "+" in an exponent): a pixel
/// size is divided by 1.25. Point size 10.5 gives "10.5pt", pixel size 16
/// gives "12.8pt", point size 1000000 gives "1e06pt". GetFont reads every size
/// written back, to those six digits, up to 1e308 points (beyond, the length
/// in user units overflows).
/// @snippet dialect.cpp GetFont
BASIC_TOOLS_SHARED_EXPORT QString GetFontSize(const QFont& font);

} // namespace COMSvgQt

/// Qt 5 needs the declaration to carry the list in a QVariant.
Q_DECLARE_METATYPE(COMSvgQt::Attributes)

#endif // BASIC_TOOLS_SHARED_SVG_COMSVGQT_H

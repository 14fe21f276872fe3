// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: readings of attribute values that
// several readers in svg/ share. Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_VALUES_P_H
#define BASIC_TOOLS_SHARED_SVG_VALUES_P_H

#include <QString>

#include <cstddef>
#include <optional>

namespace COMSvgQt {
namespace Internal {

// One pixel is one user unit; 1.25 of them make a point.
constexpr double PixelsPerPoint = 1.25;

// An opacity text for QColor::setAlphaF, which clamps values outside 0 to 1
// but converts NaN to an integer unchecked: "nan" reads as 0, like any other
// text that is no number.
double Opacity(const QString& text);

// A keyword of a reader's table and the Qt value it stands for.
template <typename Value>
struct Keyword
{
    const QString& text;
    Value value;
};

// The value of the entry whose text equals the given one (case-sensitive);
// none when no entry does. The tables hold a handful of entries.
template <typename Value, std::size_t N>
std::optional<Value> FindKeyword(const Keyword<Value> (&table)[N], const QString& text)
{
    for (const Keyword<Value>& entry : table) {
        if (text == entry.text)
            return entry.value;
    }
    return std::nullopt;
}

} // namespace Internal
} // namespace COMSvgQt

#endif // BASIC_TOOLS_SHARED_SVG_VALUES_P_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the path data writer as the paint
// device calls it, appending to its own buffer. Never installed, never
// exported.
#ifndef BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEPATH_P_H
#define BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEPATH_P_H

#include <basic_tools_shared/svg/write/svgwrite_p.h>

#include <string>

class QPainterPath;

namespace COMSvgWrite {
namespace Internal {

// Appends the path data that writePathData() writes for `path` to *out;
// false, with *out as it was, when writePathData() refuses the path.
bool appendPathData(std::string* out, const QPainterPath& path, NumberFormat format);

} // namespace Internal
} // namespace COMSvgWrite

#endif // BASIC_TOOLS_SHARED_SVG_WRITE_SVGWRITEPATH_P_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: what the readers of DOM attribute maps
// share. Never installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_ATTRIBUTES_P_H
#define BASIC_TOOLS_SHARED_SVG_ATTRIBUTES_P_H

namespace COMSvgQt {
namespace Internal {

// QDomNamedNodeMap::item(i) walks the map's hash from its start, so reading
// all n items costs n * n / 2 steps: 1024 items take about 13 ms on Qt 5,
// 4096 about 260 ms, 32000 seconds. Larger maps read as empty.
constexpr int MaxXmlAttributes = 1024;

} // namespace Internal
} // namespace COMSvgQt

#endif // BASIC_TOOLS_SHARED_SVG_ATTRIBUTES_P_H

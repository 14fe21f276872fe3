// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_TEXTSCAN_H
#define SVG_ROUNDTRIP_TEXTSCAN_H

class QByteArray;

namespace SvgRoundtrip {

// Whether loading the document may lay out text, which needs a
// QGuiApplication and its font database: false only when it certainly
// cannot. Read from the bytes before any application object is started, so
// that render and icon start none of the GUI's (platform plug-in,
// fontconfig's configuration) for the many documents without text.
bool MayHoldText(const QByteArray& bytes);

} // namespace SvgRoundtrip

#endif

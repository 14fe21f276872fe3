// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The simplify command: a document, or every SVG file under a folder, read
// through the library's document layer and written back as plain SVG
// (COMSvgWrite::writeDocument).
#ifndef SVG_ROUNDTRIP_SIMPLIFY_H
#define SVG_ROUNDTRIP_SIMPLIFY_H

#include <QStringList>

namespace SvgRoundtrip {

// svg-roundtrip simplify IN.svg OUT.svg | FOLDER OUTFOLDER [--precision N]
// [--for qtsvg] [--jobs N] [load options]. A document the writer refuses is a Failure
// (ExitBadInput) that names its status and reason; in the folder form it is
// counted in the summary and the exit status is 0.
int Simplify(const QStringList& arguments);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_SIMPLIFY_H

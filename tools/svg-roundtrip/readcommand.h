// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// `svg-roundtrip read KIND [TEXT|-] [--font-size PX] [--reference PX]
// [--current-color COLOR]`: reads TEXT, or each line of standard input (one
// JSON string literal per line), with the library's conformant readers and
// prints each reading as one JSON object on one line.
#ifndef SVG_ROUNDTRIP_READCOMMAND_H
#define SVG_ROUNDTRIP_READCOMMAND_H

#include <QStringList>

namespace SvgRoundtrip {

// The command's arguments after "read"; returns 0 when every value was read
// (valid or not). A usage error is a UsageError, a line of standard input
// that is no JSON string literal a Failure.
int ReadCommand(const QStringList& arguments);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_READCOMMAND_H

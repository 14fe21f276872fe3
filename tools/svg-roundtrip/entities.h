// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_ENTITIES_H
#define SVG_ROUNDTRIP_ENTITIES_H

#include <QByteArray>
#include <QString>

namespace SvgRoundtrip {

// Qt's XML readers bound what one entity expands to, not the total: 600,000
// references to an entity of 4,000 characters make 2.4 billion. The total that
// the references in a document expand to may be ten times the document's size
// (at least 1 Mi characters, at most 64 Mi); more is refused with a Failure,
// before anything is expanded.
void CheckEntityExpansion(const QByteArray& bytes, const QString& path);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_ENTITIES_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_ORDEREDXML_H
#define SVG_ROUNDTRIP_ORDEREDXML_H

#include <QByteArray>
#include <QDomDocument>
#include <QStringList>

namespace SvgRoundtrip {

// The source text with each element's attributes as the edited document has
// them: those of the source in its order (their values as edited, the
// removed ones left out), then those of `added` it did not have, by name. Everything else
// (comments, text, the document type, whitespace) is written as the source
// has it. QDomDocument would write attributes in an order of its hash, which
// changes from run to run. The edited document must have the source's
// elements, in the same order.
QByteArray WriteInSourceOrder(const QDomDocument& edited, const QByteArray& source,
                              QStringList added);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_ORDEREDXML_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_REWRITE_H
#define SVG_ROUNDTRIP_REWRITE_H

#include "document.h"

namespace SvgRoundtrip {

// The document's text with the attributes the library reads written anew by
// its writers: path data, point lists, transforms, the stroke and fill
// attributes of every element that sets any (as the pen and brush in force
// there), and font sizes. Everything else is kept. The document's elements
// are rewritten in place; the source is the document's text, whose order of
// attributes the output keeps.
QByteArray RewriteDocument(QDomDocument& document, const QByteArray& source);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_REWRITE_H

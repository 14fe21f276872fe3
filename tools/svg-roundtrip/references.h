// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_REFERENCES_H
#define SVG_ROUNDTRIP_REFERENCES_H

#include <QByteArray>
#include <QDomDocument>
#include <QString>

namespace SvgRoundtrip {

// The document's text as Qt's SVG renderer and icon engine are to read it,
// which would open any file that an "image" names, resolved against the
// working folder. As rsvg-convert does by default, only files in the
// document's own folder or below it are followed: they are put into the text
// as data: URIs (at most MaximumDocumentSize characters of them in all, each
// reference counted, else a Failure). Images that refer to other files, to missing ones or to other
// URLs are removed, with one warning for each of these two sorts; data: URIs
// are kept. A document whose DTD gives an element a default reference
// (<!ATTLIST image xlink:href CDATA "...">), which Qt's readers apply and its
// DOM does not show, is refused with a Failure, unless the reference is a
// fragment or a data: URI.
// Without any such reference the bytes come back as they are.
QByteArray ConfineReferences(const QDomDocument& document, const QByteArray& bytes,
                             const QString& path);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_REFERENCES_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the style sheets of a document's
// <style> elements, in CSS Selectors 3 form, matched against its elements.
#ifndef BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGSTYLESHEET_P_H
#define BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGSTYLESHEET_P_H

#include "svgxmltree_p.h"

#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

namespace COMSvgRead {
namespace Internal {

// Simple selectors in one compound, and compounds in one selector, at most;
// a longer selector is dropped (no real sheet comes near either).
constexpr int MaxSimpleSelectors = 32;
constexpr int MaxCompounds = 32;

// The rules of a document's sheets, each comma-separated selector apart and
// indexed by the one key an element must have for it to match (its id, a
// class, its type, or none), so that an element tries only the selectors
// that can match it. Type, universal, class, id and attribute selectors
// (=, ~=, |=, ^=, $=, *=), the structural pseudo-classes (:root, :empty,
// :first-child ... :nth-last-of-type()), :lang() and :not() of a compound,
// the four combinators (" ", ">", "+", "~"); selectors with anything else
// (other pseudo-classes, pseudo-elements) match nothing.
// At-rules (@import, @media, ...) are
// skipped.
class StyleSheet
{
public:
    StyleSheet();
    ~StyleSheet();
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;

    void addRules(QStringView css);
    // The URLs of the sheet's @import rules for all media, in order (CSS
    // Cascade 4, 3: they come before any other rule, @charset aside).
    static QStringList imports(QStringView css);
    bool isEmpty() const;
    int selectorCount() const;
    // The declarations of each @font-face rule, in order.
    const QVector<QVector<StyleDeclaration>>& fontFaces() const;

    // The declarations of the selectors that match the element, by
    // specificity then order, appended to *declarations. Each selector
    // tried costs its simple selectors and each match its declarations'
    // characters, taken from *work; false (and nothing appended) once the
    // work would go below zero.
    bool match(const XmlTree& tree, int element, QVector<StyleDeclaration>* declarations,
               qint64* work) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace Internal
} // namespace COMSvgRead

#endif // BASIC_TOOLS_SHARED_SVG_DOCUMENT_SVGSTYLESHEET_P_H

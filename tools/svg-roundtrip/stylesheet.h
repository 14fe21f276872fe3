// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_STYLESHEET_H
#define SVG_ROUNDTRIP_STYLESHEET_H

#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

namespace SvgRoundtrip {

// The rules of a document's <style> elements, as icon themes write them:
// selectors that are one compound of a type or universal selector, classes
// and ids (".ColorScheme-Text", "path#a.b", "*"), in comma-separated lists.
// A selector with a combinator, an attribute or a pseudo-class matches
// nothing; at-rules are passed over.
class StyleSheet
{
public:
    // The rules of every <style> element of the document whose type is CSS,
    // in document order.
    static StyleSheet OfDocument(const QDomDocument& document);

    void addRules(QStringView css);
    bool isEmpty() const { return m_rules.isEmpty(); }
    int ruleCount() const { return m_rules.size(); }

    // The declarations of the rules that match the element, as the text of
    // a declaration block: by specificity, then in the sheet's order, so
    // that the cascade weighs them as CSS does when it reads them before the
    // element's own "style" attribute. Empty when no rule matches.
    QString declarationsFor(const QDomElement& element) const;

private:
    struct Selector
    {
        QString type; // empty for the universal selector
        QStringList classes;
        QString id;
        int specificity = 0;
    };
    struct Rule
    {
        Selector selector;
        int order = 0;
        QString declarations; // as a declaration block
    };

    static bool Matches(const Selector& selector, const QDomElement& element,
                        const QSet<QString>& classes);

    QVector<Rule> m_rules;
    // Rules by the one key an element must have for them to match: "#id",
    // ".class", the type, or "*" for the rest.
    QHash<QString, QVector<int>> m_index;
};

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_STYLESHEET_H

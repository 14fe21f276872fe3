#ifndef SVG_ROUNDTRIP_STYLESHEET_H
#define SVG_ROUNDTRIP_STYLESHEET_H

#include <QDomElement>
#include <QHash>
#include <QString>
#include <QVector>

namespace SvgRoundtrip {

// One CSS declaration: the property name in lower case, its value trimmed.
struct Declaration
{
    QString name;
    QString value;
    bool important = false;
};

// The declarations of a CSS declaration block ("fill: red; stroke: none"),
// in order; a declaration without a name or a colon is left out, as CSS
// drops an invalid declaration alone.
QVector<Declaration> ReadDeclarations(QStringView block);

// The property values an element's style sheet rules and "style" attribute
// give it, by property name, after the CSS cascade: an important declaration
// beats a normal one, then a "style" attribute beats the sheet, then the rule
// of higher specificity, then the later one.
using DeclaredValues = QHash<QString, QString>;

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

    // The element's values from the sheet and its own "style" attribute.
    DeclaredValues valuesFor(const QDomElement& element) const;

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
        QVector<Declaration> declarations;
    };

    static bool Matches(const Selector& selector, const QDomElement& element,
                        const QStringList& classes);

    QVector<Rule> m_rules;
    // Rules by the one key an element must have for them to match: "#id",
    // ".class", the type, or "*" for the rest.
    QHash<QString, QVector<int>> m_index;
};

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_STYLESHEET_H

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "svgstylesheet_p.h"

#include <QSet>

#include <algorithm>
#include <vector>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;

namespace {

bool isCssSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// The text without CSS comments; quoted strings keep what looks like one.
QString withoutComments(QStringView css)
{
    QString out;
    out.reserve(css.size());
    QChar quote;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css[i];
        if (!quote.isNull()) {
            out += c;
            if (c == QLatin1Char('\\') && i + 1 < css.size())
                out += css[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < css.size() && css[i + 1] == QLatin1Char('*')) {
            const qsizetype close = css.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? css.size() : close + 1;
            out += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        out += c;
    }
    return out;
}

// The index of the first character at or after `from`, outside quoted
// strings, for which stop(c) holds, or the text's size.
template <class Stop>
qsizetype findOutsideQuotes(QStringView text, qsizetype from, Stop stop)
{
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (stop(c)) {
            return i;
        }
    }
    return text.size();
}

// The first `wanted` at or after `from` outside quotes and brackets.
qsizetype findOutside(QStringView text, qsizetype from, QChar wanted)
{
    int depth = 0;
    return findOutsideQuotes(text, from, [&depth, wanted](QChar c) {
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0)
            --depth;
        else
            return c == wanted && depth == 0;
        return false;
    });
}

// The index after the "}" that closes the block opened at `open`.
qsizetype blockEnd(QStringView css, qsizetype open)
{
    int depth = 0;
    const qsizetype close = findOutsideQuotes(css, open, [&depth](QChar c) {
        if (c == QLatin1Char('{'))
            ++depth;
        return c == QLatin1Char('}') && --depth == 0;
    });
    return std::min(close + 1, css.size());
}

enum class AttributeTest { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };

struct AttributeSelector
{
    QString name;
    AttributeTest test = AttributeTest::Exists;
    QString value;
};

struct Compound
{
    QString type; // empty: any
    QString id;
    QStringList classes;
    QVector<AttributeSelector> attributes;
    bool firstChild = false;
    // How it relates to the compound on its right: true for ">".
    bool childOf = false;
    int simpleCount = 0;
};

struct Selector
{
    QVector<Compound> compounds; // left to right
    int specificity = 0;
    int order = 0;
    int rule = 0;
    int cost = 0;
};

struct Rule
{
    QVector<StyleDeclaration> declarations;
    qint64 characters = 0;
};

QStringView readName(QStringView text, qsizetype* at)
{
    const qsizetype start = *at;
    while (*at < text.size() && isNameChar(text[*at]))
        ++*at;
    return text.mid(start, *at - start);
}

// One attribute selector from after "[" to after "]"; false when it is not
// one.
bool readAttributeSelector(QStringView text, qsizetype* at, AttributeSelector* selector)
{
    const qsizetype close = findOutsideQuotes(text, *at, [](QChar c) { return c == ']'; });
    if (close >= text.size())
        return false;
    const QStringView inner = text.mid(*at, close - *at).trimmed();
    *at = close + 1;
    qsizetype i = 0;
    const QStringView name = readName(inner, &i);
    if (name.isEmpty())
        return false;
    selector->name = name.toString();
    while (i < inner.size() && isCssSpace(inner[i]))
        ++i;
    if (i == inner.size())
        return true;
    const QChar op = inner[i];
    if (op == QLatin1Char('=')) {
        selector->test = AttributeTest::Equals;
        ++i;
    } else if (i + 1 < inner.size() && inner[i + 1] == QLatin1Char('=')) {
        switch (op.unicode()) {
        case '~':
            selector->test = AttributeTest::Includes;
            break;
        case '|':
            selector->test = AttributeTest::DashMatch;
            break;
        case '^':
            selector->test = AttributeTest::Prefix;
            break;
        case '$':
            selector->test = AttributeTest::Suffix;
            break;
        case '*':
            selector->test = AttributeTest::Substring;
            break;
        default:
            return false;
        }
        i += 2;
    } else {
        return false;
    }
    QStringView value = inner.mid(i).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    else if (value.isEmpty() || std::any_of(value.begin(), value.end(), isCssSpace))
        return false;
    selector->value = value.toString();
    return true;
}

// A selector in Selectors 3 form; false for one this sheet does not match.
bool readSelector(QStringView text, Selector* selector)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    qsizetype at = 0;
    bool childOf = false;
    int ids = 0;
    int classes = 0;
    int types = 0;
    while (at < text.size()) {
        Compound compound;
        compound.childOf = childOf;
        if (text[at] == QLatin1Char('*')) {
            ++at;
        } else {
            const QStringView type = readName(text, &at);
            if (!type.isEmpty()) {
                compound.type = type.toString();
                ++types;
                ++compound.simpleCount;
            }
        }
        while (at < text.size() && !isCssSpace(text[at]) && text[at] != QLatin1Char('>')) {
            const QChar c = text[at++];
            if (c == QLatin1Char('.') || c == QLatin1Char('#')) {
                const QStringView name = readName(text, &at);
                if (name.isEmpty())
                    return false;
                if (c == QLatin1Char('.')) {
                    compound.classes << name.toString();
                    ++classes;
                } else {
                    if (!compound.id.isEmpty() && compound.id != name)
                        return false;
                    compound.id = name.toString();
                    ++ids;
                }
            } else if (c == QLatin1Char('[')) {
                AttributeSelector attribute;
                if (!readAttributeSelector(text, &at, &attribute))
                    return false;
                compound.attributes.append(attribute);
                ++classes;
            } else if (c == QLatin1Char(':')) {
                const QStringView pseudo = readName(text, &at);
                if (pseudo.compare(QLatin1String("first-child"), Qt::CaseInsensitive) != 0)
                    return false;
                compound.firstChild = true;
                ++classes;
            } else {
                return false; // "+", "~", a pseudo-element, or no selector at all
            }
            if (++compound.simpleCount > MaxSimpleSelectors)
                return false;
        }
        if (selector->compounds.size() >= MaxCompounds)
            return false;
        selector->cost += std::max(compound.simpleCount, 1);
        selector->compounds.append(compound);
        // The combinator to the next compound.
        bool sawSpace = false;
        while (at < text.size() && isCssSpace(text[at])) {
            ++at;
            sawSpace = true;
        }
        childOf = false;
        if (at < text.size() && text[at] == QLatin1Char('>')) {
            childOf = true;
            ++at;
            while (at < text.size() && isCssSpace(text[at]))
                ++at;
            if (at == text.size())
                return false;
        } else if (!sawSpace && at < text.size()) {
            return false;
        }
    }
    // Selectors 3, 9: a = ids, b = classes, attributes and pseudo-classes,
    // c = types; each kept below 1024 by the bounds above.
    selector->specificity = (ids << 20) + (classes << 10) + types;
    return true;
}

QStringList classesOf(const XmlElement& element)
{
    return element.attribute(QLatin1String("class"))
        .simplified()
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool attributeMatches(const XmlElement& element, const AttributeSelector& selector)
{
    bool found = false;
    QString value;
    for (const XmlAttribute& attribute : element.attributes) {
        if (attribute.name == selector.name) {
            found = true;
            value = attribute.value.toString();
            break;
        }
    }
    if (!found)
        return false;
    const QString& wanted = selector.value;
    switch (selector.test) {
    case AttributeTest::Exists:
        return true;
    case AttributeTest::Equals:
        return value == wanted;
    case AttributeTest::Includes:
        return !wanted.isEmpty() &&
               value.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(wanted);
    case AttributeTest::DashMatch:
        return value == wanted || value.startsWith(wanted + QLatin1Char('-'));
    case AttributeTest::Prefix:
        return !wanted.isEmpty() && value.startsWith(wanted);
    case AttributeTest::Suffix:
        return !wanted.isEmpty() && value.endsWith(wanted);
    case AttributeTest::Substring:
        return !wanted.isEmpty() && value.contains(wanted);
    }
    return false;
}

// `classes` are the element's own when known, else null.
bool compoundMatches(const XmlTree& tree, int index, const Compound& compound,
                     const QSet<QString>* classes)
{
    const XmlElement& element = tree.elements[index];
    if (!compound.type.isEmpty() && compound.type != element.name)
        return false;
    if (!compound.id.isEmpty() &&
        QStringView(compound.id) != element.attributeView(QLatin1String("id")))
        return false;
    if (!compound.classes.isEmpty()) {
        QSet<QString> read;
        if (!classes) {
            const QStringList own = classesOf(element);
            read = QSet<QString>(own.cbegin(), own.cend());
            classes = &read;
        }
        for (const QString& name : compound.classes) {
            if (!classes->contains(name))
                return false;
        }
    }
    for (const AttributeSelector& attribute : compound.attributes) {
        if (!attributeMatches(element, attribute))
            return false;
    }
    if (compound.firstChild) {
        if (element.parent < 0)
            return false;
        const XmlElement& parent = tree.elements[element.parent];
        const auto first = std::find_if(parent.children.cbegin(), parent.children.cend(),
                                        [](const XmlChild& child) { return child.element >= 0; });
        if (first == parent.children.cend() || first->element != index)
            return false;
    }
    return true;
}

// Whether compounds [0, last] match with `last` on the element; each
// compound tried costs one unit of *work, and the search stops when it runs
// out (the selector then does not match).
bool matchesFrom(const XmlTree& tree, int index, const Selector& selector, int last, qint64* work,
                 const QSet<QString>* classes = nullptr)
{
    if (--*work < 0 || !compoundMatches(tree, index, selector.compounds[last], classes))
        return false;
    if (last == 0)
        return true;
    const bool childOf = selector.compounds[last].childOf;
    for (int up = tree.elements[index].parent; up >= 0; up = tree.elements[up].parent) {
        if (matchesFrom(tree, up, selector, last - 1, work))
            return true;
        if (childOf || *work < 0)
            return false;
    }
    return false;
}

} // namespace

struct StyleSheet::Data
{
    std::vector<Rule> rules;
    std::vector<Selector> selectors;
    QHash<QString, QVector<int>> index; // "#id", ".class", "type" or "*"
    QVector<QVector<StyleDeclaration>> fontFaces;
};

StyleSheet::StyleSheet() : d(std::make_unique<Data>()) {}

StyleSheet::~StyleSheet() = default;

bool StyleSheet::isEmpty() const
{
    return d->selectors.empty();
}

int StyleSheet::selectorCount() const
{
    return int(d->selectors.size());
}

const QVector<QVector<StyleDeclaration>>& StyleSheet::fontFaces() const
{
    return d->fontFaces;
}

void StyleSheet::addRules(QStringView cssText)
{
    const QString text = withoutComments(cssText);
    const QStringView css(text);
    qsizetype at = 0;
    while (at < css.size()) {
        while (at < css.size() && (isCssSpace(css[at]) || css.mid(at, 4) == QLatin1String("<!--") ||
                                   css.mid(at, 3) == QLatin1String("-->"))) {
            at += isCssSpace(css[at]) ? 1 : (css[at] == QLatin1Char('<') ? 4 : 3);
        }
        if (at >= css.size())
            break;
        const qsizetype open = findOutside(css, at, QLatin1Char('{'));
        if (css[at] == QLatin1Char('@')) {
            // "@import url(...);" holds no block; the search stops at the
            // next block, so that each character is looked at once.
            const qsizetype semicolon =
                at + findOutside(css.mid(at, open - at), 0, QLatin1Char(';'));
            if (semicolon < open) {
                at = semicolon + 1;
                continue;
            }
        }
        if (open >= css.size())
            break;
        const qsizetype end = blockEnd(css, open);
        const QStringView prelude = css.mid(at, open - at).trimmed();
        at = end;
        if (prelude.compare(QLatin1String("@font-face"), Qt::CaseInsensitive) == 0) {
            d->fontFaces.append(
                readStyleDeclarations(css.mid(open + 1, std::max<qsizetype>(end - open - 2, 0))));
            continue;
        }
        if (prelude.startsWith(QLatin1Char('@')))
            continue; // @media and other conditional blocks
        Rule rule;
        rule.declarations =
            readStyleDeclarations(css.mid(open + 1, std::max<qsizetype>(end - open - 2, 0)));
        if (rule.declarations.isEmpty())
            continue;
        for (const StyleDeclaration& declaration : std::as_const(rule.declarations))
            rule.characters += declaration.name.size() + declaration.value.size();
        const int ruleIndex = int(d->rules.size());
        bool any = false;
        const auto parts = prelude.split(QLatin1Char(','));
        for (const QStringView& part : parts) {
            Selector selector;
            if (!readSelector(part, &selector))
                continue;
            selector.order = int(d->selectors.size());
            selector.rule = ruleIndex;
            const Compound& key = selector.compounds.back();
            const QString bucket = !key.id.isEmpty()        ? QLatin1Char('#') + key.id
                                   : !key.classes.isEmpty() ? QLatin1Char('.') + key.classes.first()
                                   : !key.type.isEmpty()    ? key.type
                                                            : QStringLiteral("*");
            d->index[bucket].append(selector.order);
            d->selectors.push_back(std::move(selector));
            any = true;
        }
        if (any)
            d->rules.push_back(std::move(rule));
    }
}

bool StyleSheet::match(const XmlTree& tree, int element, QVector<StyleDeclaration>* declarations,
                       qint64* work) const
{
    if (d->selectors.empty())
        return true;
    const XmlElement& node = tree.elements[element];
    QStringList keys{QStringLiteral("*"), node.name};
    const QString id = node.attribute(QLatin1String("id"));
    if (!id.isEmpty())
        keys << QLatin1Char('#') + id;
    const QStringList classList = classesOf(node);
    const QSet<QString> classes(classList.cbegin(), classList.cend());
    for (const QString& name : classes)
        keys << QLatin1Char('.') + name;
    keys.removeDuplicates();
    std::vector<const Selector*> found;
    for (const QString& key : std::as_const(keys)) {
        const auto bucket = d->index.constFind(key);
        if (bucket == d->index.constEnd())
            continue;
        for (int index : bucket.value()) {
            const Selector& selector = d->selectors[size_t(index)];
            *work -= selector.cost;
            if (*work < 0)
                return false;
            if (matchesFrom(tree, element, selector, int(selector.compounds.size()) - 1, work,
                            &classes))
                found.push_back(&selector);
            if (*work < 0)
                return false;
        }
    }
    std::sort(found.begin(), found.end(), [](const Selector* a, const Selector* b) {
        return a->specificity != b->specificity ? a->specificity < b->specificity
                                                : a->order < b->order;
    });
    for (const Selector* selector : found) {
        *work -= d->rules[size_t(selector->rule)].characters;
        if (*work < 0)
            return false;
    }
    for (const Selector* selector : found)
        *declarations += d->rules[size_t(selector->rule)].declarations;
    return true;
}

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

// These are the five characters CSS counts as white space. QChar::isSpace() would also take
// others, such as the no-break space, which isNameChar() treats as part of a name.
bool isCssSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

// The descendant combinator, plain space, is left out because readSelector() has to tell it from
// space that merely surrounds one of these three.
bool isCombinator(QChar c)
{
    return c == QLatin1Char('>') || c == QLatin1Char('+') || c == QLatin1Char('~');
}

// Non-ASCII code units pass, including both halves of a surrogate pair, so a name with characters
// beyond the basic plane stays in one piece.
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
    // A null QChar means outside a string; otherwise it holds the quote character that will end
    // the string.
    QChar quote;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css[i];
        if (!quote.isNull()) {
            out += c;
            // An escaped character is copied along with its backslash, so that \" inside a string
            // does not end it.
            if (c == QLatin1Char('\\') && i + 1 < css.size())
                out += css[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < css.size() && css[i + 1] == QLatin1Char('*')) {
            const qsizetype close = css.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? css.size() : close + 1;
            // The space keeps what stood on either side of the comment from running together into
            // one name.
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
    // Null outside a string, else the quote that opened it. Quotes themselves are never passed to
    // stop, and a string left open runs to the end of the text.
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // Skipping the escaped character can carry i past the end; the loop then stops and the
            // text's size is returned.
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
    // The callback sees the unquoted characters in order, once each, so it can keep the depth as
    // it goes. The depth > 0 test lets an unmatched closing bracket fall through to the
    // comparison: that is how a caller starting just after "(" finds its own ")". From index 4 of
    // "url(a)" the answer is 5.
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
    // `open` must be at the "{" itself, which raises the depth to 1. In "{a{b}c}" the depth runs
    // 1, 2, 1, 0 and the last brace ends the search.
    const qsizetype close = findOutsideQuotes(css, open, [&depth](QChar c) {
        if (c == QLatin1Char('{'))
            ++depth;
        return c == QLatin1Char('}') && --depth == 0;
    });
    // With no closing brace the search gives the size, and the cap keeps the result from going one
    // past it.
    return std::min(close + 1, css.size());
}

// These stand for [a], [a=v], [a~=v], [a|=v], [a^=v], [a$=v] and [a*=v], in this order.
enum class AttributeTest { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };

// `value` has its quotes removed and means nothing while test is Exists.
struct AttributeSelector
{
    QString name;
    AttributeTest test = AttributeTest::Exists;
    QString value;
};

// Selectors 3, 6.6: the structural pseudo-classes are each an+b over the
// element's place among its siblings (counted from 1, from the first or the
// last, of any type or of its own); :first-child is 0n+1.
enum class PseudoKind { Nth, Root, Empty, Lang, Not };

// Declared early because the two types contain each other. A std::vector member may name an
// incomplete type, which a plain Compound member could not.
struct Compound;

// a, b, fromLast, ofType and only are read just for the kind Nth, and `only` makes a, b and
// fromLast irrelevant. `languages` belongs to Lang and `negated`, with exactly one entry, to Not.
struct PseudoClass
{
    PseudoKind kind = PseudoKind::Nth;
    int a = 0;
    int b = 1;
    bool fromLast = false;
    bool ofType = false;
    bool only = false;             // :only-child, :only-of-type: first and last
    QStringList languages;         // :lang, lower case
    std::vector<Compound> negated; // :not, one compound
};

// The simple selectors written together without a combinator, as in "rect.a#b", which must all
// hold for one element.
struct Compound
{
    QString type; // empty: any
    QString id;
    QStringList classes;
    QVector<AttributeSelector> attributes;
    std::vector<PseudoClass> pseudoClasses;
    // How it relates to the compound before it: " ", ">", "+" or "~".
    QChar combinator = QLatin1Char(' ');
    // Counts the type, ids, classes, attributes and pseudo-classes, but not "*". It is held to
    // MaxSimpleSelectors and feeds Selector::cost.
    int simpleCount = 0;
};

// `order` is the selector's index in Data::selectors and breaks ties of specificity. `rule` is an
// index into Data::rules, shared by the selectors of one comma list. `cost` is what match()
// charges before trying the selector.
struct Selector
{
    QVector<Compound> compounds; // left to right
    int specificity = 0;
    int order = 0;
    int rule = 0;
    int cost = 0;
};

// `characters` is the summed length of the declarations' names and values, which match() charges
// to its work budget before copying them.
struct Rule
{
    QVector<StyleDeclaration> declarations;
    qint64 characters = 0;
};

// Moves *at past the name and returns a view into text. When no name starts there the view is
// empty and *at stays put, which callers use as their failure test.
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
    // A "]" inside a quoted value, as in [a="]"], does not end the selector.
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
    // A bare name such as [a] leaves test at its default, Exists.
    if (i == inner.size())
        return true;
    const QChar op = inner[i];
    // "=" takes one character and the other operators two. For class~="a" the name is "class", op
    // is "~", i moves on by 2 and the value becomes "a" once its quotes are gone.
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
    // A quoted value may be empty or hold spaces; an unquoted one may do neither.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == '\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    else if (value.isEmpty() || std::any_of(value.begin(), value.end(), isCssSpace))
        return false;
    selector->value = value.toString();
    return true;
}

// "an+b", "odd", "even" or "b" (Selectors 3, 6.6.5.2); false for
// anything else.
bool readNth(QStringView text, int* a, int* b)
{
    // With spaces gone and the case folded, "2N + 1" is read just like "2n+1".
    const QString form = text.toString().remove(QLatin1Char(' ')).toLower();
    if (form == QLatin1String("odd")) {
        *a = 2;
        *b = 1;
        return true;
    }
    if (form == QLatin1String("even")) {
        *a = 2;
        *b = 0;
        return true;
    }
    bool ok = false;
    // The "n" splits the form into step and offset: "2n+1" gives "2" and "+1", so a = 2 and b = 1;
    // "-n+3" gives a = -1 and b = 3, which are the places 1 to 3. Without an "n" the whole text is
    // b.
    const int n = int(form.indexOf(QLatin1Char('n')));
    if (n < 0) {
        *a = 0;
        *b = form.toInt(&ok);
        return ok;
    }
    const QString step = form.left(n);
    if (step.isEmpty() || step == QLatin1String("+"))
        *a = 1;
    else if (step == QLatin1String("-"))
        *a = -1;
    else if (*a = step.toInt(&ok), !ok)
        return false;
    const QString offset = form.mid(n + 1);
    if (offset.isEmpty()) {
        *b = 0;
        return true;
    }
    // The offset needs its sign, so "2n3" is refused although toInt() would take the "3".
    if (offset.front() != QLatin1Char('+') && offset.front() != QLatin1Char('-'))
        return false;
    *b = offset.toInt(&ok);
    return ok && std::abs(*a) < 1000000 && std::abs(*b) < 1000000;
}

// Declared ahead because readPseudoClass() and readCompound() call each other for the argument of
// :not.
bool readCompound(QStringView text, qsizetype* at, Compound* compound, int specificity[3]);

// One pseudo-class from after ":" on, adding its weight to specificity
// (ids, classes, types); false for one this sheet does not match.
bool readPseudoClass(QStringView text, qsizetype* at, PseudoClass* pseudo, int specificity[3])
{
    const QString name = readName(text, at).toString().toLower();
    QStringView argument;
    // The bracket must follow the name directly. Whether it is there is part of telling the forms
    // apart, so "nth-child" without an argument and "first-child(2)" are both refused.
    const bool functional = *at < text.size() && text[*at] == QLatin1Char('(');
    if (functional) {
        // Nested brackets are counted, so in "not(:nth-child(2))" the outer bracket is the one
        // found.
        const qsizetype close = findOutside(text, *at + 1, QLatin1Char(')'));
        if (close >= text.size())
            return false;
        argument = text.mid(*at + 1, close - *at - 1).trimmed();
        *at = close + 1;
    }
    // A row gives the values that fit its name. In the nth- rows a and b are placeholders, which
    // readNth() overwrites from the argument.
    struct Structural
    {
        const char* name;
        bool functional;
        int a, b;
        bool fromLast, ofType;
    };
    static const Structural structural[] = {
        {"first-child", false, 0, 1, false, false},  {"last-child", false, 0, 1, true, false},
        {"first-of-type", false, 0, 1, false, true}, {"last-of-type", false, 0, 1, true, true},
        {"nth-child", true, 0, 0, false, false},     {"nth-last-child", true, 0, 0, true, false},
        {"nth-of-type", true, 0, 0, false, true},    {"nth-last-of-type", true, 0, 0, true, true}};
    for (const Structural& form : structural) {
        if (name != QLatin1String(form.name) || functional != form.functional)
            continue;
        pseudo->kind = PseudoKind::Nth;
        pseudo->fromLast = form.fromLast;
        pseudo->ofType = form.ofType;
        pseudo->a = form.a;
        pseudo->b = form.b;
        return !functional || readNth(argument, &pseudo->a, &pseudo->b);
    }
    if (!functional &&
        (name == QLatin1String("only-child") || name == QLatin1String("only-of-type"))) {
        pseudo->kind = PseudoKind::Nth;
        pseudo->ofType = name == QLatin1String("only-of-type");
        pseudo->only = true;
        return true;
    }
    if (!functional && name == QLatin1String("root")) {
        pseudo->kind = PseudoKind::Root;
        return true;
    }
    if (!functional && name == QLatin1String("empty")) {
        pseudo->kind = PseudoKind::Empty;
        return true;
    }
    if (functional && name == QLatin1String("lang")) {
        pseudo->kind = PseudoKind::Lang;
        const auto ranges = argument.split(QLatin1Char(','));
        for (const QStringView& range : ranges) {
            QString language = range.trimmed().toString().toLower();
            if (language.size() >= 2 &&
                (language.front() == QLatin1Char('"') || language.front() == QLatin1Char('\'')) &&
                language.back() == language.front())
                language = language.mid(1, language.size() - 2);
            // One empty entry, as in ":lang(en,)", makes the whole pseudo-class unreadable.
            if (language.isEmpty())
                return false;
            pseudo->languages << language;
        }
        return !pseudo->languages.isEmpty();
    }
    if (functional && name == QLatin1String("not")) {
        // Selectors 3, 6.6.7: one simple selector (here a compound), whose
        // weight is that of the argument, not of :not itself.
        pseudo->kind = PseudoKind::Not;
        // The caller starts the weight at one class. Clearing that leaves just what the argument
        // adds, so :not(#a) weighs one id and :not(rect) one type.
        specificity[1] = 0;
        Compound inner;
        // readCompound() stops at a space or combinator without failing, so the check that i
        // reached the end is what refuses ":not(a b)".
        qsizetype i = 0;
        if (argument.isEmpty() || !readCompound(argument, &i, &inner, specificity) ||
            i != argument.size())
            return false;
        pseudo->negated.push_back(std::move(inner));
        return true;
    }
    return false;
}

// One compound from *at to the first space or ">" after it, adding the
// weights of its simple selectors to specificity (ids, classes, types);
// false for one this sheet does not match.
bool readCompound(QStringView text, qsizetype* at, Compound* compound, int specificity[3])
{
    // "*" leaves the type empty, meaning any element, and adds neither weight nor count.
    if (*at < text.size() && text[*at] == QLatin1Char('*')) {
        ++*at;
    } else {
        const QStringView type = readName(text, at);
        if (!type.isEmpty()) {
            compound->type = type.toString();
            ++specificity[2];
            ++compound->simpleCount;
        }
    }
    // Each turn takes the marking character first and then reads what belongs to it. The end of
    // the text, a space or a combinator ends the compound, and readSelector() goes on from there.
    while (*at < text.size() && !isCssSpace(text[*at]) && !isCombinator(text[*at])) {
        const QChar c = text[(*at)++];
        if (c == QLatin1Char('.') || c == QLatin1Char('#')) {
            const QStringView name = readName(text, at);
            if (name.isEmpty())
                return false;
            if (c == QLatin1Char('.')) {
                compound->classes << name.toString();
                ++specificity[1];
            } else {
                // An element has one id, so two different ones could never match. The same id
                // repeated is kept and weighs twice: "#a#a" counts two ids.
                if (!compound->id.isEmpty() && compound->id != name)
                    return false;
                compound->id = name.toString();
                ++specificity[0];
            }
        } else if (c == QLatin1Char('[')) {
            AttributeSelector attribute;
            if (!readAttributeSelector(text, at, &attribute))
                return false;
            compound->attributes.append(attribute);
            ++specificity[1];
        } else if (c == QLatin1Char(':')) {
            PseudoClass pseudo;
            // A pseudo-class weighs as much as a class unless readPseudoClass() changes this for
            // :not.
            int weight[3] = {0, 1, 0};
            if (!readPseudoClass(text, at, &pseudo, weight))
                return false;
            compound->pseudoClasses.push_back(std::move(pseudo));
            for (int i = 0; i < 3; ++i)
                specificity[i] += weight[i];
        } else {
            return false; // a pseudo-element, or no selector at all
        }
        // The bound limits both the weight one compound can add and the work of matching it.
        if (++compound->simpleCount > MaxSimpleSelectors)
            return false;
    }
    return true;
}

// A selector in Selectors 3 form; false for one this sheet does not match.
bool readSelector(QStringView text, Selector* selector)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    qsizetype at = 0;
    // Each compound stores the combinator on its left. The first has none; its default space is
    // never looked at, since matchesFrom() returns once compound 0 has matched.
    QChar combinator = QLatin1Char(' ');
    // For "#a .b c" the counts end as 1, 1, 1 and pack into 1048576 + 1024 + 1 = 1049601, so that
    // comparing two plain ints compares ids first, then classes, then types.
    int specificity[3] = {0, 0, 0}; // ids, classes, types
    while (at < text.size()) {
        Compound compound;
        compound.combinator = combinator;
        if (!readCompound(text, &at, &compound, specificity))
            return false;
        if (selector->compounds.size() >= MaxCompounds)
            return false;
        // A lone "*" has a count of 0 but still costs 1, so no selector is tried for free.
        selector->cost += std::max(compound.simpleCount, 1);
        selector->compounds.append(compound);
        // The combinator to the next compound.
        bool sawSpace = false;
        while (at < text.size() && isCssSpace(text[at])) {
            ++at;
            sawSpace = true;
        }
        combinator = QLatin1Char(' ');
        // Space before one of these signs is only padding: "a > b" and "a>b" read alike. Space
        // followed by anything else is the descendant combinator itself.
        if (at < text.size() && isCombinator(text[at])) {
            combinator = text[at];
            ++at;
            while (at < text.size() && isCssSpace(text[at]))
                ++at;
            // A combinator with nothing after it, as in "a >", makes the selector unreadable.
            if (at == text.size())
                return false;
        } else if (!sawSpace && at < text.size()) {
            return false;
        }
    }
    // Selectors 3, 9: a = ids, b = classes, attributes and pseudo-classes,
    // c = types; each kept below 1024 by the bounds above (a :not adds its
    // argument's one simple selector).
    selector->specificity = (specificity[0] << 20) + (specificity[1] << 10) + specificity[2];
    return true;
}

// simplified() turns tabs and line breaks into single spaces first, so splitting at the space
// finds every class name.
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
    // The first attribute of that name decides. Names and values are compared with their case.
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
        // An empty wanted value matches nothing in this test and the three substring tests.
        // Without the check Prefix, Suffix and Substring would hold for any value, as every string
        // contains the empty one.
        return !wanted.isEmpty() &&
               value.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(wanted);
    case AttributeTest::DashMatch:
        // "en" matches "en" and "en-US" but not "english".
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

// Declared ahead because :not leads from pseudoClassMatches() back to compoundMatches().
bool compoundMatches(const XmlTree& tree, int index, const Compound& compound,
                     const QSet<QString>* classes);

// The element's place among its parent's child elements, from 1: from the
// first or the last, among all or those of its own name.
int siblingPlace(const XmlTree& tree, int index, bool fromLast, bool ofType)
{
    const XmlElement& element = tree.elements[index];
    // The element must have a parent; pseudoClassMatches() rules out the root before coming here.
    const QVector<XmlChild>& siblings = tree.elements[element.parent].children;
    int place = 0;
    // std::find_if serves as a loop that stops at the element, while the callback counts on the
    // way, the element included. Text children have a negative element index and are passed over.
    // For the last of rect, circle, rect the place from the first is 3, or 2 with ofType.
    const auto count = [&](const XmlChild& child) {
        if (child.element < 0)
            return false;
        if (!ofType || tree.elements[child.element].name == element.name)
            ++place;
        return child.element == index;
    };
    if (fromLast)
        std::find_if(siblings.crbegin(), siblings.crend(), count);
    else
        std::find_if(siblings.cbegin(), siblings.cend(), count);
    return place;
}

// Selectors 3, 6.6.3: the language of the element or of its nearest
// ancestor that states one.
QString languageOf(const XmlTree& tree, int index)
{
    // The walk ends above the root, whose parent is negative. An attribute with an empty value
    // also ends it, so such an element does not take its ancestor's language. The result is lower
    // case, as are the ranges it is compared with.
    for (int up = index; up >= 0; up = tree.elements[up].parent) {
        const XmlElement& element = tree.elements[up];
        for (const XmlAttribute& attribute : element.attributes) {
            if (attribute.name == QLatin1String("xml:lang") ||
                attribute.name == QLatin1String("lang"))
                return attribute.value.trimmed().toString().toLower();
        }
    }
    return QString();
}

bool pseudoClassMatches(const XmlTree& tree, int index, const PseudoClass& pseudo)
{
    const XmlElement& element = tree.elements[index];
    switch (pseudo.kind) {
    case PseudoKind::Nth: {
        // The root has no sibling list, so neither the nth forms nor :only-child hold for it.
        if (element.parent < 0)
            return false;
        if (pseudo.only)
            return siblingPlace(tree, index, false, pseudo.ofType) == 1 &&
                   siblingPlace(tree, index, true, pseudo.ofType) == 1;
        // Some n >= 0 with a n + b = place.
        const int offset = siblingPlace(tree, index, pseudo.fromLast, pseudo.ofType) - pseudo.b;
        // A step of 0 names one single place, and returning here also avoids dividing by zero
        // below.
        if (pseudo.a == 0)
            return offset == 0;
        // For 2n+1 and place 5 the offset is 4, so n = 2 and it matches. For -n+3, place 2 gives
        // offset -1 and n = 1, a match, while place 4 gives offset 1 and n = -1, which is none.
        return offset % pseudo.a == 0 && offset / pseudo.a >= 0;
    }
    case PseudoKind::Root:
        return element.parent < 0;
    case PseudoKind::Empty:
        // Child elements and text of any length, even a single space, count as content; a child
        // with empty text does not.
        return std::all_of(
            element.children.cbegin(), element.children.cend(),
            [](const XmlChild& child) { return child.element < 0 && child.text.isEmpty(); });
    case PseudoKind::Lang: {
        const QString language = languageOf(tree, index);
        return std::any_of(
            pseudo.languages.cbegin(), pseudo.languages.cend(), [&language](const QString& range) {
                return language == range || language.startsWith(range + QLatin1Char('-'));
            });
    }
    case PseudoKind::Not:
        // Passing null for the classes makes compoundMatches() read them from the element.
        return !compoundMatches(tree, index, pseudo.negated.front(), nullptr);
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
        // Declared outside the inner block because `classes` may point at it and is used after
        // that block ends.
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
    for (const PseudoClass& pseudo : compound.pseudoClasses) {
        if (!pseudoClassMatches(tree, index, pseudo))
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
    // The unit is paid before the test, so failed tries count too. Matching goes from right to
    // left, starting with the compound that must fit the element itself.
    if (--*work < 0 || !compoundMatches(tree, index, selector.compounds[last], classes))
        return false;
    if (last == 0)
        return true;
    const QChar combinator = selector.compounds[last].combinator;
    const int parent = tree.elements[index].parent;
    if (combinator == QLatin1Char('+') || combinator == QLatin1Char('~')) {
        if (parent < 0)
            return false;
        // The element siblings before this one, nearest first.
        const QVector<XmlChild>& siblings = tree.elements[parent].children;
        // The reverse search lands on the element itself, which its parent's list must contain;
        // the first ++at then steps to the sibling before it.
        auto at = std::find_if(siblings.crbegin(), siblings.crend(),
                               [index](const XmlChild& child) { return child.element == index; });
        for (++at; at != siblings.crend(); ++at) {
            if (at->element < 0)
                continue;
            // The class set belongs to the element match() started from, so it is not handed on to
            // another one.
            if (matchesFrom(tree, at->element, selector, last - 1, work))
                return true;
            // "+" allows just the nearest element sibling, while "~" goes on to earlier ones.
            if (combinator == QLatin1Char('+') || *work < 0)
                return false;
        }
        return false;
    }
    // Further ancestors are tried when a nearer one fails. For "a > b c" the nearest b may have no
    // a as its parent while a b higher up does. With ">" the loop ends after the parent.
    for (int up = parent; up >= 0; up = tree.elements[up].parent) {
        if (matchesFrom(tree, up, selector, last - 1, work))
            return true;
        if (combinator == QLatin1Char('>') || *work < 0)
            return false;
    }
    return false;
}

} // namespace

// The parts refer to each other by position: index gives places in selectors, and Selector::rule a
// place in rules. Positions stay valid when the vectors grow, which pointers would not.
struct StyleSheet::Data
{
    std::vector<Rule> rules;
    std::vector<Selector> selectors;
    QHash<QString, QVector<int>> index; // "#id", ".class", "type" or "*"
    QVector<QVector<StyleDeclaration>> fontFaces;
};

StyleSheet::StyleSheet() : d(std::make_unique<Data>()) {}

// Defaulted here, where Data is complete, because std::unique_ptr needs the full type to delete
// it.
StyleSheet::~StyleSheet() = default;

bool StyleSheet::isEmpty() const
{
    // A sheet that holds nothing but @font-face blocks counts as empty, as those are kept apart
    // from the selectors.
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

// Walks the @charset and @import rules at the head of the sheet and stops at the first thing that
// is neither, so an @import after a style rule is not reported.
QStringList StyleSheet::imports(QStringView cssText)
{
    QStringList urls;
    const QString text = withoutComments(cssText);
    const QStringView css(text);
    qsizetype at = 0;
    while (true) {
        while (at < css.size() && isCssSpace(css[at]))
            ++at;
        if (css.mid(at, 8).compare(QLatin1String("@charset"), Qt::CaseInsensitive) != 0 &&
            css.mid(at, 7).compare(QLatin1String("@import"), Qt::CaseInsensitive) != 0)
            return urls;
        // Since one of the two names matched, the letter after "@" is enough to tell them apart.
        const bool import = css[at + 1] == QLatin1Char('i') || css[at + 1] == QLatin1Char('I');
        // A semicolon inside quotes or brackets, as in a data: address within url(...), does not
        // end the rule.
        const qsizetype semicolon = findOutside(css, at, QLatin1Char(';'));
        if (semicolon >= css.size())
            return urls;
        QStringView rule = css.mid(at + 8, semicolon - at - 8).trimmed();
        at = semicolon + 1;
        if (!import)
            continue;
        // "url(x)", "url('x')" or a string, then the media it is for.
        QString url;
        qsizetype end = 0;
        if (rule.startsWith(QLatin1String("url("), Qt::CaseInsensitive)) {
            // For "url(a.css) screen" the search from 4 gives 9, the address is the 5 characters
            // from 4, and what follows index 10 is the medium.
            end = findOutside(rule, 4, QLatin1Char(')'));
            if (end >= rule.size())
                continue;
            url = rule.mid(4, end - 4).trimmed().toString();
            ++end;
        } else if (!rule.isEmpty() &&
                   (rule[0] == QLatin1Char('"') || rule[0] == QLatin1Char('\''))) {
            end = rule.indexOf(rule[0], 1);
            if (end < 0)
                continue;
            url = rule.mid(1, end - 1).toString();
            ++end;
        } else {
            continue;
        }
        // This takes the quotes off "url('x')"; the string form has already lost its own.
        if (url.size() >= 2 &&
            (url.front() == QLatin1Char('"') || url.front() == QLatin1Char('\'')) &&
            url.back() == url.front())
            url = url.mid(1, url.size() - 2);
        // The whole remaining text is compared, so a longer media query or a list such as "screen,
        // print" leaves the import out.
        const QString media = rule.mid(end).trimmed().toString().toLower();
        if (!url.isEmpty() &&
            (media.isEmpty() || media == QLatin1String("all") || media == QLatin1String("screen")))
            urls << url;
    }
}

// Cuts the text into blocks and files each readable selector under an index key for match(). It
// may be called repeatedly: selectors keep being numbered on from earlier calls, so at equal
// specificity a sheet added later comes after.
void StyleSheet::addRules(QStringView cssText)
{
    const QString text = withoutComments(cssText);
    const QStringView css(text);
    qsizetype at = 0;
    while (at < css.size()) {
        // The HTML comment marks "<!--" and "-->" are skipped like space; what stands between them
        // is still read as rules.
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
        // A rule that declares nothing is dropped before its selectors are read, as it could not
        // change any element.
        if (rule.declarations.isEmpty())
            continue;
        for (const StyleDeclaration& declaration : std::as_const(rule.declarations))
            rule.characters += declaration.name.size() + declaration.value.size();
        // The index the rule will have if it is stored. When none of its selectors can be read it
        // is not, and the next rule takes the same index.
        const int ruleIndex = int(d->rules.size());
        bool any = false;
        // Commas inside brackets, as in ":lang(en, de)", part no selectors.
        QVector<QStringView> parts;
        // The <= lets a final empty part through, which readSelector() then refuses. For "a,b" the
        // comma is at 1, then the search gives the size, 3, and from becomes 4, which ends the
        // loop.
        for (qsizetype from = 0; from <= prelude.size();) {
            const qsizetype comma = findOutside(prelude, from, QLatin1Char(','));
            parts.append(prelude.mid(from, comma - from));
            from = comma + 1;
        }
        for (const QStringView& part : std::as_const(parts)) {
            Selector selector;
            // An unreadable selector drops out alone; the others in the list still carry the rule.
            if (!readSelector(part, &selector))
                continue;
            selector.order = int(d->selectors.size());
            selector.rule = ruleIndex;
            // The last compound is the one that must fit the element itself, so match() can look
            // it up from the element. The reference points into selector, so the bucket has to be
            // worked out before the move below.
            const Compound& key = selector.compounds.back();
            // Each selector goes into one bucket, under its most telling part: "g.a rect#b" is
            // filed under "#b", and "rect.a.b" under ".a".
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

// Collects the selectors that fit, sorts them by precedence and appends their declarations, the
// strongest last. False means *work ran out; *declarations is then untouched, as the appending
// starts after the last charge. What is left in *work is handed back, so one budget can cover many
// elements.
bool StyleSheet::match(const XmlTree& tree, int element, QVector<StyleDeclaration>* declarations,
                       qint64* work) const
{
    if (d->selectors.empty())
        return true;
    const XmlElement& node = tree.elements[element];
    // The keys under which addRules() could have filed a selector for this element: "*", its name,
    // its id and each of its classes.
    QStringList keys{QStringLiteral("*"), node.name};
    const QString id = node.attribute(QLatin1String("id"));
    if (!id.isEmpty())
        keys << QLatin1Char('#') + id;
    const QStringList classList = classesOf(node);
    const QSet<QString> classes(classList.cbegin(), classList.cend());
    for (const QString& name : classes)
        keys << QLatin1Char('.') + name;
    // No key twice and one bucket for each selector: together these keep a selector from being
    // found twice.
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
            // The element's class set is built once above and shared by the tries here, instead of
            // being split from the attribute for each selector.
            if (matchesFrom(tree, element, selector, int(selector.compounds.size()) - 1, work,
                            &classes))
                found.push_back(&selector);
            // matchesFrom() returns false both for no match and for a spent budget, and the sign
            // of *work tells which it was.
            if (*work < 0)
                return false;
        }
    }
    // No two selectors share an order, so the result is fully determined although std::sort is not
    // stable.
    std::sort(found.begin(), found.end(), [](const Selector* a, const Selector* b) {
        return a->specificity != b->specificity ? a->specificity < b->specificity
                                                : a->order < b->order;
    });
    // Charging in a loop of its own, before anything is copied, keeps a failure from leaving half
    // a result.
    for (const Selector* selector : found) {
        *work -= d->rules[size_t(selector->rule)].characters;
        if (*work < 0)
            return false;
    }
    // A rule whose comma list matches through two selectors is appended twice, at the place of
    // each one's specificity, and was charged twice as well.
    for (const Selector* selector : found)
        *declarations += d->rules[size_t(selector->rule)].declarations;
    return true;
}

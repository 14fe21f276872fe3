// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "stylesheet.h"

#include <QDomDocument>
#include <QDomNodeList>

#include <algorithm>
#include <vector>

namespace {

// A style sheet longer than this many rules is cut there: icon themes write
// a handful, and matching costs rules times elements.
constexpr int MaximumRules = 4096;

// Exactly the white space of CSS; QChar::isSpace would also accept others, such as the no-break
// space.
bool IsCssSpace(QChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The range from 0x80 up also takes in surrogates, so a character stored as two units passes one
// unit at a time. A backslash is not accepted, so a selector with an escape ends up unsupported in
// addRules.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == '-' || c == '_' || c.unicode() >= 0x80;
}

// The text without CSS comments; quoted strings keep what looks like one.
QString WithoutComments(QStringView css)
{
    QString out;
    out.reserve(css.size());
    // Null outside a string, else the quote character that opened it, so an apostrophe inside
    // double quotes does not end the string.
    QChar quote;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css[i];
        if (!quote.isNull()) {
            out += c;
            // The character after a backslash is copied along unseen, so an escaped quote does not
            // close the string.
            if (c == '\\' && i + 1 < css.size())
                out += css[++i];
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
            const qsizetype close = css.indexOf(QLatin1String("*/"), i + 2);
            // Leaves i on the closing "/", which the loop's increment then passes. A comment that
            // is never closed swallows the rest of the text.
            i = close < 0 ? css.size() : close + 1;
            out += ' ';
            continue;
        }
        if (c == '"' || c == '\'')
            quote = c;
        out += c;
    }
    return out;
}

// The index of the first character at or after `from`, outside quoted
// strings, for which stop(c) holds, or the text's size.
template <class Stop>
qsizetype FindOutsideQuotes(QStringView text, qsizetype from, Stop stop)
{
    QChar quote;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            // Skips the escaped character, so it cannot end the string. A string left open runs to
            // the end, and the result is then the text's size.
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (stop(c)) {
            return i;
        }
    }
    return text.size();
}

// The index of the first `wanted` at or after `from` outside quotes and
// brackets, or the text's size.
qsizetype FindOutside(QStringView text, qsizetype from, QChar wanted)
{
    // Shared by round and square brackets and kept across the calls of the lambda. In "url(a;b);"
    // the search for ";" passes the one at index 5, where the depth is 1, and stops at index 8.
    int depth = 0;
    return FindOutsideQuotes(text, from, [&depth, wanted](QChar c) {
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else
            return c == wanted && depth == 0;
        return false;
    });
}

// The end of the block whose "{" is at `open`: the index after its "}".
qsizetype BlockEnd(QStringView css, qsizetype open)
{
    // The "{" at open raises the depth to 1, so inner blocks are passed over whole: "{a{b}c}"
    // gives 7, the index after the last brace.
    int depth = 0;
    const qsizetype close = FindOutsideQuotes(css, open, [&depth](QChar c) {
        if (c == '{')
            ++depth;
        return c == '}' && --depth == 0;
    });
    // For a block that is never closed, close is already the text's size, and the minimum keeps
    // the result inside the text.
    return std::min(close + 1, css.size());
}

} // namespace

SvgRoundtrip::StyleSheet SvgRoundtrip::StyleSheet::OfDocument(const QDomDocument& document)
{
    StyleSheet sheet;
    const QDomNodeList styles = document.elementsByTagName("style");
    for (int i = 0; i < styles.size(); ++i) {
        const QDomElement style = styles.at(i).toElement();
        const QString type = style.attribute("type", "text/css").trimmed();
        // SVG 2: an empty type is CSS too.
        if (!type.isEmpty() && type.compare("text/css", Qt::CaseInsensitive) != 0)
            continue;
        // Rules are appended to the same sheet, so their order runs on from one element to the
        // next and a later <style> wins at equal specificity.
        sheet.addRules(style.text());
    }
    return sheet;
}

void SvgRoundtrip::StyleSheet::addRules(QStringView cssText)
{
    // Owns the characters that css and all the views cut from it point into, so it has to live
    // until the end of the method.
    const QString text = WithoutComments(cssText);
    const QStringView css(text);
    qsizetype at = 0;
    // Each selector of a list counts as a rule of its own. The limit is tested between blocks, so
    // the list of a block already begun is added whole.
    while (at < css.size() && m_rules.size() < MaximumRules) {
        // The HTML comment markers may surround a sheet and carry no meaning in CSS; they are
        // stepped over as 4 and 3 characters, white space as 1.
        while (at < css.size() && (IsCssSpace(css[at]) || css.mid(at, 4) == QLatin1String("<!--") ||
                                   css.mid(at, 3) == QLatin1String("-->"))) {
            at += IsCssSpace(css[at]) ? 1 : (css[at] == '<' ? 4 : 3);
        }
        if (at >= css.size())
            break;
        const qsizetype open = FindOutside(css, at, '{');
        if (css[at] == '@') {
            // "@import url(...);" and its like hold no block; the search
            // stops at the block, so that each character is looked at once.
            const qsizetype semicolon = at + FindOutside(css.mid(at, open - at), 0, ';');
            // A semicolon before the next block ends the at-rule, and scanning goes on right after
            // it. Without this, the rule following an "@import" would become part of its prelude
            // and be dropped with it.
            if (semicolon < open) {
                at = semicolon + 1;
                continue;
            }
        }
        if (open >= css.size())
            break;
        const qsizetype end = BlockEnd(css, open);
        const QStringView prelude = css.mid(at, open - at).trimmed();
        // Moved past the block before any of the checks below, so that each continue resumes
        // behind it and the loop always advances.
        at = end;
        if (prelude.startsWith('@'))
            continue; // @media and other conditional blocks
        // The length leaves out both braces: in "a{b:c}" open is 1 and end is 6, so 3 characters
        // remain, "b:c". The maximum with 0 matters because mid takes a negative length as the
        // whole rest of the text.
        const QVector<COMSvgRead::StyleDeclaration> declarations =
            COMSvgRead::readStyleDeclarations(
                css.mid(open + 1, std::max<qsizetype>(end - open - 2, 0)));
        if (declarations.isEmpty())
            continue;
        // Written once per block and stored with each of its selectors. Every declaration ends in
        // a semicolon, so declarationsFor can join blocks without a separator.
        QString block;
        for (const COMSvgRead::StyleDeclaration& declaration : declarations)
            block += declaration.name + ':' + declaration.value +
                     (declaration.important ? " !important;" : ";");
        // The selectors are handled one by one, so in ".a, g > path" the second is dropped and
        // ".a" is still stored.
        for (const QStringView& text : prelude.split(',')) {
            const QStringView selectorText = text.trimmed();
            Selector selector;
            bool supported = !selectorText.isEmpty();
            qsizetype i = 0;
            if (supported && selectorText[0] == '*') {
                i = 1;
            } else {
                // Stops at once for ".a" or "#a", leaving the type empty, which matches elements
                // of any type just as "*" does.
                while (i < selectorText.size() && IsNameChar(selectorText[i]))
                    ++i;
                selector.type = selectorText.left(i).toString();
            }
            // Each turn takes one "." or "#" with its name: "path#a.b" gives the type path, then
            // the id a, then the class b. The space in "g path" is neither sign, so that selector
            // is unsupported.
            while (supported && i < selectorText.size()) {
                const QChar kind = selectorText[i];
                qsizetype nameEnd = i + 1;
                while (nameEnd < selectorText.size() && IsNameChar(selectorText[nameEnd]))
                    ++nameEnd;
                const QString name = selectorText.mid(i + 1, nameEnd - i - 1).toString();
                if (name.isEmpty() || (kind != '.' && kind != '#') ||
                    (kind == '#' && !selector.id.isEmpty() && selector.id != name)) {
                    // A combinator, attribute, pseudo-class or an impossible id pair.
                    supported = false;
                    break;
                }
                if (kind == '.')
                    selector.classes << name;
                else
                    selector.id = name;
                i = nameEnd;
            }
            if (!supported)
                continue;
            // CSS Selectors 3, specificity: ids, then classes, then types.
            selector.specificity = (selector.id.isEmpty() ? 0 : 1 << 20) +
                                   (int(selector.classes.size()) << 10) +
                                   (selector.type.isEmpty() ? 0 : 1);
            // The narrowest part becomes the key, id before class before type, so "path#a.b" is
            // filed under "#a" alone. Each rule sits in one bucket; declarationsFor must build its
            // keys in the same form.
            const QString key = !selector.id.isEmpty()        ? '#' + selector.id
                                : !selector.classes.isEmpty() ? '.' + selector.classes.first()
                                : !selector.type.isEmpty()    ? selector.type
                                                              : QString("*");
            // The size is read before the append below, so it is the index the new rule is about
            // to get.
            m_index[key].append(m_rules.size());
            m_rules.append(Rule{selector, int(m_rules.size()), block});
        }
    }
}

// An empty part of the selector demands nothing, so "*" passes all three tests. The classes are
// split once by the caller rather than for each rule.
bool SvgRoundtrip::StyleSheet::Matches(const Selector& selector, const QDomElement& element,
                                       const QSet<QString>& classes)
{
    if (!selector.type.isEmpty() && selector.type != element.tagName())
        return false;
    if (!selector.id.isEmpty() && selector.id != element.attribute("id"))
        return false;
    return std::all_of(selector.classes.cbegin(), selector.classes.cend(),
                       [&classes](const QString& name) { return classes.contains(name); });
}

QString SvgRoundtrip::StyleSheet::declarationsFor(const QDomElement& element) const
{
    if (m_rules.isEmpty())
        return QString();
    // simplified turns tabs and line breaks into single spaces, so splitting at the space is
    // enough.
    const QStringList classList =
        element.attribute("class").simplified().split(' ', Qt::SkipEmptyParts);
    const QSet<QString> classes(classList.cbegin(), classList.cend());
    QStringList keys{"*", element.tagName()};
    const QString id = element.attribute("id");
    if (!id.isEmpty())
        keys << '#' + id;
    for (const QString& name : classes)
        keys << '.' + name;
    // A key listed twice would collect its bucket twice and repeat the declarations.
    keys.removeDuplicates();
    std::vector<const Rule*> found;
    for (const QString& key : keys) {
        const auto bucket = m_index.constFind(key);
        if (bucket == m_index.constEnd())
            continue;
        for (int index : bucket.value()) {
            // The bucket proves only the key: ".a.b" is filed under ".a", and the class b still
            // has to be checked.
            if (Matches(m_rules[index].selector, element, classes))
                found.push_back(&m_rules[index]);
        }
    }
    // The classes come from a hash set in no fixed order, and the sort makes the result
    // independent of it, since no two rules share an order. "path#a.b" weighs 1048576 + 1024 + 1 =
    // 1049601, so it comes after "path.b" at 1025 and wins, as later declarations override earlier
    // ones.
    std::sort(found.begin(), found.end(), [](const Rule* a, const Rule* b) {
        return a->selector.specificity != b->selector.specificity
                   ? a->selector.specificity < b->selector.specificity
                   : a->order < b->order;
    });
    QString text;
    for (const Rule* rule : found)
        text += rule->declarations;
    return text;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Not part of the library's interface: the bound on the text that entity
// references and attribute defaults may add to an XML document, for every
// reader of whole documents (the library's and its tools'). Header-only so
// that a tool can use it without the library's internal symbols. Never
// installed, never exported.
#ifndef BASIC_TOOLS_SHARED_SVG_XMLBOUNDS_P_H
#define BASIC_TOOLS_SHARED_SVG_XMLBOUNDS_P_H

#include <QHash>
#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>

namespace COMSvgQt {
namespace Internal {

// Qt's readers limit what one entity expands to, not how often it is used: a
// few kilobytes referenced a hundred thousand times expand to hundreds of
// megabytes. A document of n UTF-16 code units may grow by at most
// min(16 n + 1 Mi, 64 Mi) code units through its entities and the attribute
// defaults of its DTD; a document without either never grows.
constexpr qint64 ExpansionFactor = 16;
constexpr qint64 ExpansionFloor = qint64(1) << 20;
constexpr qint64 ExpansionCap = qint64(64) << 20;
// QXmlStreamReader compares each attribute of an element with all before it,
// so an element of n attributes costs n * n / 2 comparisons (32000 take
// seconds). Documents with an element of more attributes are refused; no SVG
// element carries nearly so many.
constexpr int MaxAttributesPerElement = 1024;
// Entities nested deeper than this count as over the bound (Qt's own limit on
// one entity's text stops such chains long before).
constexpr int MaxEntityNesting = 64;

inline qint64 ExpansionBudget(qint64 documentLength)
{
    return std::min(ExpansionCap, ExpansionFactor * documentLength + ExpansionFloor);
}

namespace XmlBoundsDetail {

inline bool IsXmlBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// Ends a name at what no XML name holds; the declarations and references are
// only located, so a generous name is enough.
inline bool EndsName(QChar c)
{
    return IsXmlBlank(c) || c == QLatin1Char(';') || c == QLatin1Char('"') ||
           c == QLatin1Char('\'') || c == QLatin1Char('>') || c == QLatin1Char('<') ||
           c == QLatin1Char('&') || c == QLatin1Char('%');
}

class EntityEstimate
{
public:
    explicit EntityEstimate(QStringView document, qint64 budget)
        : m_document(document), m_budget(budget)
    {
        collectDeclarations();
    }

    bool hasDeclarations() const { return !m_values.isEmpty(); }

    // An upper bound of the text that the entity references in the text add,
    // above the budget as soon as it passes it. References inside entity
    // values are counted both where they stand and in the entity that holds
    // them: the estimate only errs upward.
    qint64 referencesIn(QStringView text, int nesting)
    {
        qint64 total = 0;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const QChar c = text.at(at);
            if (c != QLatin1Char('&') && c != QLatin1Char('%'))
                continue;
            qsizetype end = at + 1;
            while (end < text.size() && !EndsName(text.at(end)))
                ++end;
            if (end == at + 1 || end == text.size() || text.at(end) != QLatin1Char(';'))
                continue;
            const QStringView name = text.mid(at + 1, end - at - 1);
            if (m_values.contains(name)) {
                total += expansion(name, nesting + 1);
                if (total > m_budget)
                    return m_budget + 1;
            }
            at = end;
        }
        return total;
    }

private:
    // Every "<!ENTITY name 'value'>" (or "<!ENTITY % name ..."), those written
    // inside the values of other entities included; external entities are
    // never fetched by Qt's readers and add nothing.
    void collectDeclarations()
    {
        const QLatin1String keyword("<!ENTITY");
        for (qsizetype at = m_document.indexOf(keyword); at >= 0;
             at = m_document.indexOf(keyword, at + 1)) {
            qsizetype i = at + keyword.size();
            auto skipBlanks = [&] {
                while (i < m_document.size() && IsXmlBlank(m_document.at(i)))
                    ++i;
            };
            skipBlanks();
            if (i < m_document.size() && m_document.at(i) == QLatin1Char('%')) {
                ++i;
                skipBlanks();
            }
            const qsizetype nameStart = i;
            while (i < m_document.size() && !EndsName(m_document.at(i)))
                ++i;
            const QStringView name = m_document.mid(nameStart, i - nameStart);
            skipBlanks();
            if (name.isEmpty() || i >= m_document.size())
                continue;
            const QChar quote = m_document.at(i);
            if (quote != QLatin1Char('"') && quote != QLatin1Char('\''))
                continue;
            const qsizetype close = m_document.indexOf(quote, i + 1);
            if (close < 0)
                continue;
            m_values[name].append(m_document.mid(i + 1, close - i - 1));
        }
    }

    // The longest text any declaration of the name expands to.
    qint64 expansion(QStringView name, int nesting)
    {
        const auto known = m_expansions.constFind(name);
        if (known != m_expansions.constEnd())
            return known.value();
        // A name met again while its own value is being measured refers to
        // itself, which Qt refuses anyway; so does too deep a chain.
        if (nesting > MaxEntityNesting || m_measuring.contains(name))
            return m_budget + 1;
        m_measuring.append(name);
        qint64 longest = 0;
        for (QStringView value : m_values.value(name)) {
            longest = std::max(longest, qint64(value.size()) + referencesIn(value, nesting));
            if (longest > m_budget)
                break;
        }
        longest = std::min(longest, m_budget + 1);
        m_measuring.removeLast();
        m_expansions.insert(name, longest);
        return longest;
    }

    QStringView m_document;
    qint64 m_budget;
    QHash<QStringView, QVector<QStringView>> m_values;
    QHash<QStringView, qint64> m_expansions;
    QVector<QStringView> m_measuring;
};

} // namespace XmlBoundsDetail

// False when the entity references of the document may expand to more than
// its budget, found from the declarations in the text alone: nothing is
// expanded. Linear in the length of the text for any nesting of entities.
inline bool EntityExpansionWithinBound(QStringView document)
{
    const qint64 budget = ExpansionBudget(document.size());
    XmlBoundsDetail::EntityEstimate estimate(document, budget);
    return !estimate.hasDeclarations() || estimate.referencesIn(document, 0) <= budget;
}

// False when a start tag of the document holds more than
// MaxAttributesPerElement attributes, counted as the "=" signs outside quotes
// between "<" and ">" without parsing (comments, CDATA sections and
// processing instructions are skipped; what else is miscounted only errs
// upward). Linear in the length of the text.
inline bool AttributeCountWithinBound(QStringView document)
{
    const qsizetype size = document.size();
    auto skipPast = [&](qsizetype from, QLatin1String end) {
        const qsizetype at = document.indexOf(end, from);
        return at < 0 ? size : at + end.size();
    };
    qsizetype i = document.indexOf(QLatin1Char('<'));
    while (i >= 0 && i < size) {
        const QStringView rest = document.mid(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            i = skipPast(i + 4, QLatin1String("-->"));
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            i = skipPast(i + 9, QLatin1String("]]>"));
        } else if (rest.startsWith(QLatin1String("<?"))) {
            i = skipPast(i + 2, QLatin1String("?>"));
        } else {
            int equals = 0;
            QChar quote;
            for (++i; i < size; ++i) {
                const QChar c = document.at(i);
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('=')) {
                    if (++equals > MaxAttributesPerElement)
                        return false;
                } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
                    break;
                }
            }
            if (i < size && document.at(i) == QLatin1Char('>'))
                ++i;
        }
        if (i < size)
            i = document.indexOf(QLatin1Char('<'), i);
    }
    return true;
}

// An upper bound of the attribute definitions the "<!ATTLIST" declarations
// of the text make: each definition ends in #REQUIRED, #IMPLIED, #FIXED "v"
// or "v", so the "#" signs and quoted strings of the declarations count them
// (#FIXED twice). Linear in the length of the text.
inline qint64 AttributeDefinitionsAtMost(QStringView document)
{
    const QLatin1String keyword("<!ATTLIST");
    qint64 definitions = 0;
    for (qsizetype at = document.indexOf(keyword); at >= 0; at = document.indexOf(keyword, at)) {
        QChar quote;
        for (at += keyword.size(); at < document.size(); ++at) {
            const QChar c = document.at(at);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
                ++definitions;
            } else if (c == QLatin1Char('#')) {
                ++definitions;
            } else if (c == QLatin1Char('>')) {
                break;
            }
        }
    }
    return definitions;
}

// False when the attribute definitions of the DTD times the start tags of the
// text (its "<" signs at most) pass the expansion budget: QXmlStreamReader
// goes through every definition at every start tag to find the defaults that
// apply, whether any does or not (20,000 definitions on 20,000 elements take
// seconds). Linear in the length of the text.
inline bool AttributeDefaultWorkWithinBound(QStringView document)
{
    const qint64 definitions = AttributeDefinitionsAtMost(document);
    if (definitions == 0)
        return true;
    const qint64 budget = ExpansionBudget(document.size());
    if (definitions > budget)
        return false;
    const qint64 tags = std::count(document.begin(), document.end(), QLatin1Char('<'));
    return tags <= budget / definitions;
}

// Counts the text a QXmlStreamReader hands out token by token (character
// data, attribute values with the defaults of a DTD, comments, instructions)
// against the document's length plus its budget: attribute defaults repeat
// on every element, which the entity estimate does not see.
class ExpandedTextCounter
{
public:
    explicit ExpandedTextCounter(qint64 documentLength)
        : m_left(documentLength + ExpansionBudget(documentLength))
    {}

    // Adds the reader's current token; false once the total passes the bound.
    bool add(const QXmlStreamReader& reader)
    {
        qint64 size = reader.text().size();
        if (reader.tokenType() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes)
                size += attribute.qualifiedName().size() + attribute.value().size();
        }
        m_left -= size;
        return m_left >= 0;
    }

private:
    qint64 m_left;
};

// All checks for a reader of the whole document that cannot count as it
// goes (a parser inside Qt): the entity estimate, the attribute count, the
// work of finding attribute defaults, and, when the document declares
// attribute defaults, one pass of QXmlStreamReader that counts. Text that is
// not well-formed passes: the reader that follows refuses it.
inline bool XmlWithinBounds(const QString& document)
{
    if (!EntityExpansionWithinBound(document) || !AttributeCountWithinBound(document) ||
        !AttributeDefaultWorkWithinBound(document))
        return false;
    if (!document.contains(QLatin1String("<!ATTLIST")))
        return true;
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    ExpandedTextCounter counter(document.size());
    while (!reader.atEnd()) {
        reader.readNext();
        if (!counter.add(reader))
            return false;
    }
    return true;
}

} // namespace Internal
} // namespace COMSvgQt

#endif // BASIC_TOOLS_SHARED_SVG_XMLBOUNDS_P_H

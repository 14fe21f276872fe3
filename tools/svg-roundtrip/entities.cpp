// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "entities.h"

#include "document.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr qint64 ExpansionPerByte = 10;
constexpr qint64 MinimumExpansion = qint64(1) << 20;
constexpr qint64 MaximumExpansion = qint64(64) << 20;
// Entities that refer to entities deeper than this count as too large: real
// documents nest them once or twice.
constexpr int MaximumEntityNesting = 64;

bool IsNameByte(char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.' || c >= 0x80;
}

// Calls found(name, length of the reference) for each "&name;" in the text.
// Character references ("&#65;") are none: they stand for one character.
template <class Found>
void ForEachReference(const QByteArray& text, Found found)
{
    for (int at = text.indexOf('&'); at >= 0; at = text.indexOf('&', at + 1)) {
        int end = at + 1;
        while (end < text.size() && IsNameByte(text.at(end)))
            ++end;
        if (end > at + 1 && end < text.size() && text.at(end) == ';')
            found(text.mid(at + 1, end - at - 1), end - at + 1);
    }
}

bool IsPredefined(const QByteArray& name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "apos" || name == "quot";
}

class Expansion
{
public:
    Expansion(const QXmlStreamEntityDeclarations& declarations, qint64 limit) : m_limit(limit)
    {
        for (const QXmlStreamEntityDeclaration& declaration : declarations)
            m_values.insert(declaration.name().toString().toUtf8(),
                            declaration.value().toString().toUtf8());
    }

    // The characters that a reference to the named entity expands to, at most
    // one more than the limit; UTF-8 bytes, so never fewer than characters.
    qint64 of(const QByteArray& name, int depth = 0)
    {
        const auto known = m_lengths.constFind(name);
        if (known != m_lengths.constEnd())
            return known.value();
        const auto value = m_values.constFind(name);
        if (value == m_values.constEnd())
            return IsPredefined(name) ? 1 : largest();
        if (depth > MaximumEntityNesting)
            return m_limit + 1;
        // A reference back to the entity while it is worked out is a cycle.
        m_lengths.insert(name, m_limit + 1);
        qint64 length = value.value().size();
        ForEachReference(value.value(), [&](const QByteArray& inner, int referenceLength) {
            if (m_values.contains(inner))
                length = std::min(m_limit + 1, length - referenceLength + of(inner, depth + 1));
        });
        m_lengths.insert(name, length);
        return length;
    }

    // What a reference to an entity not declared in the document counts as.
    // Such a reference is an error, unless its name is written in an encoding
    // other than UTF-8; then it is some declared entity.
    qint64 largest()
    {
        if (m_largest < 0) {
            m_largest = 0;
            for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
                m_largest = std::max(m_largest, of(it.key()));
        }
        return m_largest;
    }

private:
    QHash<QByteArray, QByteArray> m_values;
    QHash<QByteArray, qint64> m_lengths;
    qint64 m_largest = -1;
    qint64 m_limit;
};

} // namespace

void SvgRoundtrip::CheckEntityExpansion(const QByteArray& bytes, const QString& path)
{
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::DTD) {
        // Entities are declared before the document element, or not at all.
        if (reader.tokenType() == QXmlStreamReader::StartElement)
            return;
    }
    if (reader.tokenType() != QXmlStreamReader::DTD || reader.entityDeclarations().isEmpty())
        return;
    // The references are found in the bytes, which must be ASCII-compatible.
    if (bytes.left(4).contains('\0'))
        throw Failure{QString("'%1' is refused: it declares entities in UTF-16 or UTF-32, which "
                              "the program does not read")
                          .arg(path)};
    const qint64 limit = std::min(
        MaximumExpansion, std::max(MinimumExpansion, ExpansionPerByte * qint64(bytes.size())));
    Expansion expansion(reader.entityDeclarations(), limit);
    // References inside the declarations count too: an upper bound.
    qint64 total = 0;
    ForEachReference(bytes, [&](const QByteArray& name, int) {
        if (total <= limit)
            total += expansion.of(name);
    });
    if (total > limit)
        throw Failure{QString("'%1' is refused: its entities expand to more than %2 characters, "
                              "the most for a document of its size")
                          .arg(path)
                          .arg(limit)};
}

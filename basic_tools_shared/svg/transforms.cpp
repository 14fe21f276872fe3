// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "attributelookup_p.h"
#include "comsvgqt.h"
#include "pathtext_p.h"
#include "vocabulary_p.h"

#include <basic_tools_shared/common/comstringconversions.h>

#include <QTransform>

using namespace COMSvgQt::Internal;
using COMStringConversions::RealToStr;

namespace {

// The literal reading searches the four patterns from a scan position,
// applies the item found first and goes on from one past that item's start.
// GetTransform matches the four forms at one index at a time, from 0 up, and
// applies what matches there. Both give the same items, in the same order,
// with the same numbers:
//  1. A pattern matches at i only where its keyword starts at i, and the four
//     keywords begin with four different letters: at most one item starts at
//     an index, and the first candidate from a position is the first index
//     from there at which an item matches. So the literal reading applies
//     exactly the items that match at some index, in the order of the indices.
//  2. The match at an index is the only one. After the keyword and its blanks
//     come "(" and then only numbers (\d - . e E) and separators (\s ,), two
//     sets without a common character, neither holding ")". A number is
//     followed by a separator, by ")" or (matrix) by blanks and ")", so it is a
//     whole run of number characters; a separator is followed by a number, so
//     it is a whole run of blanks and commas; the match ends at the first ")".
//     Whatever order QRegExp tries its alternatives in, a match it finds has
//     these captures.
//  3. No item starts inside a matched one: no later letter of a keyword begins
//     a keyword there ("ranslate", "slate", "te", "tate", "trix", "rix" are
//     none), and the rest of the item holds none of m, t, r, s. So the reader
//     goes on after the item's ")".
//  4. \d and \s are QChar::isDigit and QChar::isSpace (IsPatternDigit).
//  5. A capture is read with StrToReal, QString::toDouble: ReadNumber gives its
//     value bit for bit. An absent rotation centre is two empty captures,
//     which read as 0.
// Linear: an attempt that fails reads its keyword's letters, then only blanks,
// "(", number and separator characters and the one that stops it. By 3 no
// other attempt reads these but as its first letter.

// The numbers between the parentheses of an item, p just after "(": `count` of
// them, or for a rotation one or three, joined by separators; blanks after "("
// and before ")" where the item takes them (matrix). Returns the number read
// (0 when the text does not fit) and sets *next to the character after ")".
int ReadArguments(const QChar* p, const QChar* end, int count, bool blanksInside, double* values,
                  const QChar** next)
{
    if (blanksInside) {
        while (p < end && IsPatternBlank(*p))
            ++p;
    }
    for (int n = 0;;) {
        const QChar* const numberEnd = NumberRunEnd(p, end);
        const QStringView number(p, numberEnd - p);
        if (!IsNumber(number))
            return 0;
        values[n++] = ReadNumber(number);
        p = numberEnd;
        const QChar* afterBlanks = p;
        if (blanksInside) {
            while (afterBlanks < end && IsPatternBlank(*afterBlanks))
                ++afterBlanks;
        }
        if (afterBlanks < end && *afterBlanks == QLatin1Char(')')) {
            *next = afterBlanks + 1;
            // A rotation has an angle, or an angle and a centre.
            return n == count || (count == 3 && !blanksInside && n == 1) ? n : 0;
        }
        if (n == count || !(p = SeparatorEnd(p, end)))
            return 0;
    }
}

enum class Item { None, Matrix, Translate, Rotate, Scale };

// The item whose pattern matches at p, its numbers and where it ends.
Item MatchItem(const QChar* p, const QChar* end, double* values, int* count, const QChar** next)
{
    Item item = Item::None;
    const QString* keyword = nullptr;
    switch (p->unicode()) {
    case 'm':
        item = Item::Matrix;
        keyword = &Matrix;
        break;
    case 't':
        item = Item::Translate;
        keyword = &Translate;
        break;
    case 'r':
        item = Item::Rotate;
        keyword = &Rotate;
        break;
    case 's':
        item = Item::Scale;
        keyword = &Scale;
        break;
    default:
        return Item::None;
    }
    if (!QStringView(p, end - p).startsWith(*keyword))
        return Item::None;
    p += keyword->size();
    while (p < end && IsPatternBlank(*p))
        ++p;
    if (p == end || *p != QLatin1Char('('))
        return Item::None;
    const int wanted = item == Item::Matrix ? 6 : item == Item::Rotate ? 3 : 2;
    *count = ReadArguments(p + 1, end, wanted, item == Item::Matrix, values, next);
    return *count > 0 ? item : Item::None;
}

} // namespace

void COMSvgQt::GetTransform(QTransform* transform, const Attributes& attributes)
{
    Internal::ReadTransform(transform, Internal::AttributeLookup(attributes));
}

void COMSvgQt::GetTransform(QTransform* transform, const QXmlStreamAttributes& attributes)
{
    Internal::ReadTransform(transform, Internal::AttributeLookup(attributes));
}

void COMSvgQt::Internal::ReadTransform(QTransform* transform, const AttributeLookup& attributes)
{
    if (!transform)
        return;
    const QString text = attributes.value(Transform);
    if (text.isEmpty())
        return;

    // Each item acts inside the system set up by the items before it: X
    // becomes X * result, which is how QTransform's translate, rotate and scale
    // compose.
    QTransform result;
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    while (p < end) {
        double values[6];
        int count = 0;
        const QChar* next = nullptr;
        switch (MatchItem(p, end, values, &count, &next)) {
        case Item::None:
            ++p;
            continue;
        case Item::Matrix:
            result = QTransform(values[0], values[1], values[2], values[3], values[4], values[5]) *
                     result;
            break;
        case Item::Translate:
            result.translate(values[0], values[1]);
            break;
        case Item::Rotate: {
            const double centerX = count == 3 ? values[1] : 0.0;
            const double centerY = count == 3 ? values[2] : 0.0;
            result.translate(centerX, centerY);
            result.rotate(values[0]);
            result.translate(-centerX, -centerY);
            break;
        }
        case Item::Scale:
            result.scale(values[0], values[1]);
            break;
        }
        p = next;
    }
    *transform = result;
}

QString COMSvgQt::GetTransform(const QTransform& transform)
{
    const QStringList numbers = {RealToStr(transform.m11()), RealToStr(transform.m12()),
                                 RealToStr(transform.m21()), RealToStr(transform.m22()),
                                 RealToStr(transform.dx()),  RealToStr(transform.dy())};
    return Matrix + QLatin1Char('(') + numbers.join(WordSeparator) + QLatin1Char(')');
}

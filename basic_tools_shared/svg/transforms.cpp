#include "attributelookup_p.h"
#include "comsvgqt.h"
#include "transforms_p.h"
#include "vocabulary_p.h"
#include "xmlattributes_p.h"
#include "xmlbounds_p.h"

#include <basic_tools_shared/common/comstringconversions.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QTransform>
#include <QXmlStreamReader>

#include <new>
#include <utility>

using namespace COMSvgQt::Internal;
using COMStringConversions::RealToStr;
using COMStringConversions::StrToReal;

#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
thread_local long long COMSvgQt::Internal::TransformSearchCount = 0;
#endif

namespace {

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
// Qt's DOM parser recurses once per element level (and takes time quadratic in
// the depth), so a deeply nested text would overflow the stack. Deeper
// documents are refused, at the depth where libxml2 stops by default.
constexpr int MaxElementDepth = 256;
#endif

// One kind of transform item: the thread's copy of its pattern, which keeps
// the captures of the last match, and where that match starts.
class ItemSearch
{
public:
    explicit ItemSearch(QRegExp& pattern) : m_regExp(pattern) {}

    // Where the pattern first matches at or after the position, -1 for never.
    // A match still ahead of the position is the one a new search would find,
    // and a pattern not found once is not found further on: searching only
    // when the position has passed the last match keeps the reader linear.
    int nextFrom(const QString& text, int position)
    {
        if (!m_searched || (isValid(m_candidate) && m_candidate < position)) {
#ifdef BASIC_TOOLS_SHARED_TEST_HOOKS
            ++COMSvgQt::Internal::TransformSearchCount;
#endif
            m_candidate = m_regExp.indexIn(text, position, QRegExp::CaretAtZero);
            m_searched = true;
        }
        return m_candidate;
    }

    double number(int capture) const
    {
        return StrToReal(m_regExp.cap(capture));
    }

private:
    QRegExp& m_regExp;
    int m_candidate = -1;
    bool m_searched = false;
};

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
// One pass of the stream reader over the whole text: the qualified names of
// the first "g" below the root, in written order, or nothing when the text is
// not well-formed XML, nests too deep anywhere, or grows past the expansion
// bound through its attribute defaults. The reader is iterative: any depth
// is safe here.
bool FindGroupAttributeNames(const QString& document, QStringList* names)
{
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    COMSvgQt::Internal::ExpandedTextCounter counter(document.size());
    int depth = 0;
    bool found = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > MaxElementDepth)
                return false;
            if (!found && depth > 1 && reader.qualifiedName() == GroupElement) {
                found = true;
                const QXmlStreamAttributes attributes = reader.attributes();
                for (const QXmlStreamAttribute& attribute : attributes)
                    names->append(attribute.qualifiedName().toString());
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
        if (!counter.add(reader))
            return false;
    }
    return found && !reader.hasError();
}
#endif

} // namespace

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
void COMSvgQt::GetTransform(QTransform* transform, const QXmlAttributes& attributes)
{
    Internal::ReadTransform(transform, Internal::AttributeLookup(attributes));
}
#endif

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

    // In the order the kinds are searched; no two items start at one index,
    // since the four keywords begin with four different letters.
    enum Kind { MatrixItem, TranslateItem, RotateItem, ScaleItem, KindCount };
    ItemSearch searches[KindCount] = {
        ItemSearch(ThreadCopy<MatrixRegExp>()), ItemSearch(ThreadCopy<TranslateRegExp>()),
        ItemSearch(ThreadCopy<RotateRegExp>()), ItemSearch(ThreadCopy<ScaleRegExp>())};

    // Each item acts inside the system set up by the items before it: X
    // becomes X * result, which is how QTransform's translate, rotate and scale
    // compose.
    QTransform result;
    int position = 0;
    for (;;) {
        int first = -1;
        int kind = KindCount;
        for (int k = 0; k < KindCount; ++k) {
            const int candidate = searches[k].nextFrom(text, position);
            if (isValid(candidate) && (!isValid(first) || candidate < first)) {
                first = candidate;
                kind = k;
            }
        }
        if (!isValid(first))
            break;

        const ItemSearch& item = searches[kind];
        switch (kind) {
        case MatrixItem:
            result = QTransform(item.number(1), item.number(2), item.number(3), item.number(4),
                                item.number(5), item.number(6)) *
                     result;
            break;
        case TranslateItem:
            result.translate(item.number(1), item.number(2));
            break;
        case RotateItem: {
            // Without a centre the two captures are empty and read as 0.
            const double centerX = item.number(2);
            const double centerY = item.number(3);
            result.translate(centerX, centerY);
            result.rotate(item.number(1));
            result.translate(-centerX, -centerY);
            break;
        }
        case ScaleItem:
            result.scale(item.number(1), item.number(2));
            break;
        }
        position = first + 1;
    }
    *transform = result;
}

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
QXmlAttributes COMSvgQt::GetTransformAttributes(const QString& document)
{
    QXmlAttributes result = COMSvgQt::Internal::EmptyXmlAttributes();

    try {
        QStringList names;
        if (!Internal::EntityExpansionWithinBound(document) ||
            !Internal::AttributeCountWithinBound(document) ||
            !FindGroupAttributeNames(document, &names))
            return result;
        QDomDocument dom;
        // A failed parse keeps the part read before the fault; that part is no
        // answer.
        if (!dom.setContent(document, false))
            return result;
        const QDomNodeList groups = dom.documentElement().elementsByTagName(GroupElement);
        if (groups.isEmpty())
            return result;
        // The values as Qt's DOM reads them (on Qt 5 without the normalisation
        // of blanks in attribute values), found by name: QDomNamedNodeMap::item
        // walks the map, namedItem does not. The names come in written order.
        const QDomNamedNodeMap map = groups.at(0).attributes();
        for (const QString& name : std::as_const(names)) {
            const QDomNode item = map.namedItem(name);
            if (!item.isNull())
                result.append(name, QString(), QString(), item.nodeValue());
        }
        // Only a DOM that adds attributes of its own (none known) reaches this.
        if (result.count() != map.count())
            return GetXmlAttributes(map);
        return result;
    } catch (const std::bad_alloc&) {
        return COMSvgQt::Internal::EmptyXmlAttributes();
    }
}
#endif

QString COMSvgQt::GetTransform(const QTransform& transform)
{
    const QStringList numbers = {RealToStr(transform.m11()), RealToStr(transform.m12()),
                                 RealToStr(transform.m21()), RealToStr(transform.m22()),
                                 RealToStr(transform.dx()),  RealToStr(transform.dy())};
    return Matrix + QLatin1Char('(') + numbers.join(WordSeparator) + QLatin1Char(')');
}

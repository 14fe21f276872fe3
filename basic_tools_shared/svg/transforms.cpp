#include "attributelookup_p.h"
#include "comsvgqt.h"
#include "transforms_p.h"
#include "vocabulary_p.h"
#include "xmlattributes_p.h"

#include <basic_tools_shared/common/comstringconversions.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QTransform>
#include <QXmlStreamReader>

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
// Nesting depth of the well-formed text's elements, or -1 when the text is not
// well-formed XML. The stream reader is iterative: any depth is safe here.
int ElementDepth(const QString& document)
{
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    int deepest = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            deepest = qMax(deepest, ++depth);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return reader.hasError() ? -1 : deepest;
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

    const int depth = ElementDepth(document);
    if (depth < 0 || depth > MaxElementDepth)
        return result;
    QDomDocument dom;
    // A failed parse keeps the part read before the fault; that part is no
    // answer.
    if (!dom.setContent(document, false))
        return result;
    const QDomNodeList groups = dom.documentElement().elementsByTagName(GroupElement);
    if (groups.isEmpty())
        return result;
    return GetXmlAttributes(groups.at(0).attributes());
}
#endif

QString COMSvgQt::GetTransform(const QTransform& transform)
{
    const QStringList numbers = {RealToStr(transform.m11()), RealToStr(transform.m12()),
                                 RealToStr(transform.m21()), RealToStr(transform.m22()),
                                 RealToStr(transform.dx()),  RealToStr(transform.dy())};
    return Matrix + QLatin1Char('(') + numbers.join(WordSeparator) + QLatin1Char(')');
}

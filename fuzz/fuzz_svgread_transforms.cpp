// Conformant transform lists: readTransformList. An error gives the identity;
// a valid list is finite; whitespace around the text changes nothing; a list
// is its items' product (the text split after each ")" read item by item).
#include "fuzz_support.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <cmath>

using namespace COMSvgRead;

namespace {

// SVG's transform functions are affine, so these six numbers hold all that a list can change; the
// third column of the QTransform stays 0 0 1.
bool finite(const QTransform& t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(data, size);
    ReadStatus status;
    const QTransform transform = readTransformList(text, &status);
    if (status.ok != (status.errorOffset == -1) ||
        (!status.ok && (status.errorOffset < 0 || status.errorOffset > text.size())))
        Fuzz::Fail("the status is consistent", QString::number(status.errorOffset));
    if (!status.ok && !transform.isIdentity())
        Fuzz::Fail("an error gives the identity", text);
    if (status.ok && !finite(transform))
        Fuzz::Fail("a valid list is finite", text);

    ReadStatus paddedStatus;
    // Only ok is compared, since the two leading characters move the offset of an error.
    if (readTransformList(QStringLiteral(" \n") + text + QStringLiteral(" "), &paddedStatus) !=
            transform ||
        paddedStatus.ok != status.ok)
        Fuzz::Fail("whitespace around the text changes nothing", text);

    if (status.ok) {
        // The first item is the outermost: the product is item * (items before).
        QTransform product;
        int start = 0;
        for (int close = text.indexOf(QLatin1Char(')')); close >= 0;
             close = text.indexOf(QLatin1Char(')'), start)) {
            // The separator before an item is cut off with it: "scale(2), rotate(3)" yields
            // "scale(2)" and then ", rotate(3)", whose comma has to go before it can be read
            // alone.
            QString item = text.mid(start, close + 1 - start).trimmed();
            if (item.startsWith(QLatin1Char(',')))
                item.remove(0, 1);
            ReadStatus itemStatus;
            const QTransform t = readTransformList(item, &itemStatus);
            if (!itemStatus.ok)
                Fuzz::Fail("each item of a valid list reads alone", item);
            // For "translate(10) scale(2)" this is scale * translate with dx 10, which takes x = 1
            // to 12; the reverse order would give dx 20.
            product = t * product;
            start = close + 1;
        }
        const auto near = [](double a, double b) {
            // The tolerance is absolute near zero and relative for large numbers: about 1e-9
            // around 0, about 0.002 around a million.
            return std::fabs(a - b) <= 1e-9 * (1 + std::fabs(a) + std::fabs(b));
        };
        // Large factors can overflow in this product, and a NaN or infinity would fail every
        // near(), so such a product is not compared.
        if (finite(product) &&
            !(near(product.m11(), transform.m11()) && near(product.m12(), transform.m12()) &&
              near(product.m21(), transform.m21()) && near(product.m22(), transform.m22()) &&
              near(product.dx(), transform.dx()) && near(product.dy(), transform.dy())))
            Fuzz::Fail("a list is the product of its items", text);
    }
    return 0;
}

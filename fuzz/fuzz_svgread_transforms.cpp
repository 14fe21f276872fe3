// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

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

// An affine matrix in QTransform's order (row vectors). The oracle multiplies
// these in full: QTransform's operator* takes entries below 1e-12 for zeros
// (its type test is fuzzy), so it is no oracle for lists that hold them.
struct Affine
{
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

Affine affine(const QTransform& t)
{
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

// a, then b: QTransform's a * b.
Affine then(const Affine& a, const Affine& b)
{
    return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
            a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
            a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

// The matrix of the entries' magnitudes: the product of these bounds each
// entry of a product's rounding error (a multiple of epsilon times it), where
// the entry itself may cancel to nearly nothing.
Affine magnitudes(const Affine& t)
{
    return {std::fabs(t.m11), std::fabs(t.m12), std::fabs(t.m21),
            std::fabs(t.m22), std::fabs(t.dx),  std::fabs(t.dy)};
}

bool finite(const Affine& t)
{
    return std::isfinite(t.m11) && std::isfinite(t.m12) && std::isfinite(t.m21) &&
           std::isfinite(t.m22) && std::isfinite(t.dx) && std::isfinite(t.dy);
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
    Fuzz::CheckReadStatus("readTransformList", status, text);
    if (!status.ok && !transform.isIdentity())
        Fuzz::Fail("an error gives the identity", text);
    if (status.ok && !finite(transform))
        Fuzz::Fail("a valid list is finite", text);

    ReadStatus paddedStatus;
    if (readTransformList(QStringLiteral(" \n") + text + QStringLiteral(" "), &paddedStatus) !=
            transform ||
        paddedStatus.ok != status.ok)
        Fuzz::Fail("whitespace around the text changes nothing", text);

    if (status.ok) {
        // The first item is the outermost: the product is item * (items before).
        Affine product;
        Affine bound; // the product of the items' magnitudes
        int start = 0;
        for (int close = text.indexOf(QLatin1Char(')')); close >= 0;
             close = text.indexOf(QLatin1Char(')'), start)) {
            QString item = text.mid(start, close + 1 - start).trimmed();
            if (item.startsWith(QLatin1Char(',')))
                item.remove(0, 1);
            ReadStatus itemStatus;
            const Affine t = affine(readTransformList(item, &itemStatus));
            if (!itemStatus.ok)
                Fuzz::Fail("each item of a valid list reads alone", item);
            product = then(t, product);
            bound = then(magnitudes(t), bound);
            start = close + 1;
        }
        // The reader's products and these may round apart by a few epsilon of
        // the bound, not of the entry: rotate(989) rotate(90991) scale(1e200)
        // is the identity scaled, its m12 1e200 times a rounding error of the
        // rotations.
        const auto near = [](double a, double b, double scale) {
            return std::fabs(a - b) <= 1e-9 * (1 + scale);
        };
        // A bound past the doubles' range bounds nothing.
        if (finite(product) && finite(bound) &&
            !(near(product.m11, transform.m11(), bound.m11) &&
              near(product.m12, transform.m12(), bound.m12) &&
              near(product.m21, transform.m21(), bound.m21) &&
              near(product.m22, transform.m22(), bound.m22) &&
              near(product.dx, transform.dx(), bound.dx) &&
              near(product.dy, transform.dy(), bound.dy)))
            Fuzz::Fail("a list is the product of its items", text);
    }
    return 0;
}

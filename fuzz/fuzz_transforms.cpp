// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Transform lists: GetTransform on a "transform" attribute, and
// GetTransformAttributes on the same text as a document, whose group is then
// read. The writer's matrix text of a finite transform reads back to its six
// numbers as the text holds them, and writing that again gives the same text
// but for "-0.00": a small negative number is written so, reads back as
// negative zero, and QString::number writes that as "0.00".
#include "fuzz_support.h"

#include <basic_tools_shared/common/comstringconversions.h>
#include <basic_tools_shared/svg/comsvgqt.h>

#include <QTransform>

#include <cmath>

using namespace COMSvgQt;
using COMStringConversions::RealToStr;
using COMStringConversions::StrToReal;

namespace {

QString Describe(const QTransform& t)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(t.m11(), 0, 'g', 17)
        .arg(t.m12(), 0, 'g', 17)
        .arg(t.m21(), 0, 'g', 17)
        .arg(t.m22(), 0, 'g', 17)
        .arg(t.dx(), 0, 'g', 17)
        .arg(t.dy(), 0, 'g', 17);
}

void CheckWriteRead(const QTransform& transform)
{
    const double components[] = {transform.m11(), transform.m12(), transform.m21(),
                                 transform.m22(), transform.dx(),  transform.dy()};
    for (double c : components) {
        if (!std::isfinite(c))
            return;
    }
    const QString written = GetTransform(transform);
    QTransform back(2, 0, 0, 2, 7, 7);
    GetTransform(&back, xmlAttributes({{QStringLiteral("transform"), written}}));
    const double read[] = {back.m11(), back.m12(), back.m21(), back.m22(), back.dx(), back.dy()};
    for (int i = 0; i < 6; ++i) {
        const double expected = StrToReal(RealToStr(components[i]));
        if (!(read[i] == expected))
            Fuzz::Fail("a written transform reads back to its rounded numbers",
                       Describe(transform) + QLatin1String("\nwritten: ") + written +
                           QLatin1String("\nback:    ") + Describe(back));
    }
    QString withoutSignedZeros = written;
    withoutSignedZeros.replace(QLatin1String("(-0.00 "), QLatin1String("(0.00 "))
        .replace(QLatin1String(" -0.00"), QLatin1String(" 0.00"));
    if (GetTransform(back) != withoutSignedZeros)
        Fuzz::Fail("a transform read from written text writes the same text",
                   written + QLatin1String("\nagain:   ") + GetTransform(back));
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

    // A target the reader must replace whole, or keep for empty text.
    const QTransform before(3, 0, 0, 3, 1, 1);
    QTransform transform = before;
    const QXmlAttributes attributes = xmlAttributes({{QStringLiteral("transform"), text}});
    GetTransform(&transform, attributes);
    Fuzz::CheckListForms("each attribute-list form reads the same transform", before, attributes,
                         transform,
                         [](QTransform* target, const auto& list) { GetTransform(target, list); });
    if (text.isEmpty() && transform != before)
        Fuzz::Fail("empty transform text keeps the target", Describe(transform));
    CheckWriteRead(transform);

    const QXmlAttributes group = GetTransformAttributes(text);
    QTransform grouped = before;
    GetTransform(&grouped, group);
    if (group.value(QStringLiteral("transform")).isEmpty() && grouped != before)
        Fuzz::Fail("a group without transform text keeps the target", Describe(grouped));
    CheckWriteRead(grouped);
    return 0;
}

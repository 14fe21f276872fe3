// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/basic_tools_shared.h>

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QPen>

#include <BasicToolsShared/ComSvgQt>
#include <BasicToolsShared/Version>
#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
#include <QRegExp>
#endif

#include <cstdio>
#include <cstring>

static_assert(BASIC_TOOLS_SHARED_VERSION >= BASIC_TOOLS_SHARED_VERSION_CHECK(1, 0, 0),
              "the version macros compare as numbers");
static_assert(BASIC_TOOLS_SHARED_VERSION_CHECK(1, 2, 3) == 0x010203, "one byte per part");
static_assert(BASIC_TOOLS_SHARED_QT_VERSION_MAJOR == QT_VERSION_MAJOR,
              "the package found is the one for the host's Qt");

// A Qt 5 host without Qt 5.15's deprecated interface has no QXmlAttributes:
// the headers leave out what is typed with it and with QRegExp.
#if defined(CONSUMER_KDE_STRICT) && QT_VERSION < QT_VERSION_CHECK(6, 0, 0) &&                      \
    !defined(BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API)
#error "the Core5Compat-typed interface is declared though Qt 5.15's deprecated API is off"
#endif
// On Qt 6 that interface belongs to the component Core5Compat: declared for its
// hosts only, so that a host of the main library needs no Core5Compat headers.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0) &&                                                     \
    defined(CONSUMER_CORE5COMPAT) == defined(BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API)
#error "the Core5Compat-typed interface is not declared exactly for the hosts of the component"
#endif
// On Qt 5 it is the main library's, declared for every host that has QXmlAttributes.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0) && !defined(CONSUMER_KDE_STRICT) &&                     \
    defined(BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API)
#error "the Qt 5 library leaves out its Core5Compat-typed interface"
#endif

namespace {

int failures = 0;

void check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok)
        ++failures;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    check(COMSvgQt::GetWidth(QStringLiteral("2pc")) == 30.0, "GetWidth(\"2pc\") is 30");
    check(COMSvgQt::GetPoint(QPointF(1, 2.5)) == QLatin1String("1.00,2.50"),
          "GetPoint((1, 2.5)) is \"1.00,2.50\"");
    check(COMStringConversions::RealToStr(1.0 / 3) == QLatin1String("0.33"),
          "RealToStr(1/3) is \"0.33\"");

    // The build passes the version its package lookup (CMake or pkg-config) reported.
    check(std::strcmp(BASIC_TOOLS_SHARED_VERSION_STRING, EXPECTED_VERSION) == 0,
          "version.h says " BASIC_TOOLS_SHARED_VERSION_STRING ", the package " EXPECTED_VERSION);

    COMSvgQt::Attributes attributes;
    attributes.append(QStringLiteral("fill"), QStringLiteral("none"));
    check(attributes.keys() == QStringList{QStringLiteral("fill")}, "Attributes holds \"fill\"");

#ifndef BASIC_TOOLS_SHARED_NO_CORE5COMPAT_API
    // The interface typed with QXmlAttributes and QRegExp, where the host has it
    // (Qt 5.15 deprecates QXmlAttributes).
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlAttributes xmlAttributes;
    xmlAttributes.append(QStringLiteral("stroke-width"), QString(), QStringLiteral("stroke-width"),
                         QStringLiteral("3"));
    QPen pen;
    COMSvgQt::GetPen(&pen, xmlAttributes);
    QT_WARNING_POP
    check(pen.widthF() == 3.0, "GetPen from QXmlAttributes reads stroke-width 3");
    check(IsMatchInList(QStringList{QStringLiteral("abc")}, QRegExp(QStringLiteral("b"))),
          "IsMatchInList(QRegExp) finds \"b\" in \"abc\"");
#endif

    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Runs a reader test program once per form of attribute list the readers
// take (QXmlAttributes, COMSvgQt::Attributes, QXmlStreamAttributes).
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_LISTFORMS_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_LISTFORMS_H

#include "xmlattributes.h"

#include <QCoreApplication>
#include <QtTest>

#include <cstdio>
#include <utility>

// The form the program's current pass hands to the readers. A program whose
// main is BTS_MAIN_EACH_LIST_FORM runs all its tests, tables included, once
// per form, so that every row meets every overload and its expectation.
enum class ListForm { Xml, Library, Stream };
inline ListForm CurrentListForm = ListForm::Xml;

// The test functions that handed a list to a reader in the first pass.
inline QStringList ReaderTestFunctions;

// Calls reader(target, list) with the pairs as a list of the current form.
template <class Target, class Reader>
void readAs(Target* target, const Pairs& pairs, Reader reader)
{
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (CurrentListForm == ListForm::Xml && !ReaderTestFunctions.contains(function))
        ReaderTestFunctions.append(function);
    switch (CurrentListForm) {
    case ListForm::Xml:
        reader(target, xmlAttributes(pairs));
        break;
    case ListForm::Library:
        reader(target, libraryAttributes(pairs));
        break;
    case ListForm::Stream:
        reader(target, streamAttributes(pairs));
        break;
    }
}

template <class Target>
void readBrush(Target* brush, const Pairs& pairs)
{
    readAs(brush, pairs, [](auto* target, const auto& list) { COMSvgQt::GetBrush(target, list); });
}

template <class Target>
void readTransform(Target* transform, const Pairs& pairs)
{
    readAs(transform, pairs,
           [](auto* target, const auto& list) { COMSvgQt::GetTransform(target, list); });
}

template <class Target>
void readPen(Target* pen, const Pairs& pairs)
{
    readAs(pen, pairs, [](auto* target, const auto& list) { COMSvgQt::GetPen(target, list); });
}

template <class Target>
void readFont(Target* font, const Pairs& pairs)
{
    readAs(font, pairs, [](auto* target, const auto& list) { COMSvgQt::GetFont(target, list); });
}

// The first pass runs every test with QXmlAttributes; the passes with the
// other two forms rerun the test functions that read a list in it (all that
// the command line names, when it names some).
inline int runEachListForm(QObject* test, int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::printf("=== readers given QXmlAttributes\n");
    std::fflush(stdout);
    int failures = QTest::qExec(test, arguments);

    QStringList again = arguments;
    if (arguments.size() == 1) {
        for (const QString& function : qAsConst(ReaderTestFunctions)) {
            if (!function.isEmpty() && function != QLatin1String("initTestCase") &&
                function != QLatin1String("cleanupTestCase"))
                again << function;
        }
        if (again.size() == 1) {
            std::printf("no test function handed a list to a reader\n");
            return failures + 1;
        }
    }
    const std::pair<ListForm, const char*> forms[] = {{ListForm::Library, "COMSvgQt::Attributes"},
                                                      {ListForm::Stream, "QXmlStreamAttributes"}};
    for (const auto& form : forms) {
        CurrentListForm = form.first;
        std::printf("=== readers given %s\n", form.second);
        std::fflush(stdout);
        failures += QTest::qExec(test, again);
    }
    return failures;
}

// QTEST_MAIN (Application QGuiApplication) or QTEST_GUILESS_MAIN
// (QCoreApplication), with the tests run once per list form.
#define BTS_MAIN_EACH_LIST_FORM(TestObject, Application)                                           \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        Application app(argc, argv);                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return runEachListForm(&test, argc, argv);                                                 \
    }

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_LISTFORMS_H

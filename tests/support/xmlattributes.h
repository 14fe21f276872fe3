// Attribute lists for the readers' tests, built from name-value pairs, in
// each of the three forms the readers take.
#ifndef BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H
#define BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QCoreApplication>
#include <QList>
#include <QSet>
#include <QString>
#include <QXmlStreamAttributes>
#include <QtTest>

#include <cstdio>
#include <utility>

using Pairs = QList<std::pair<QString, QString>>;

inline QXmlAttributes xmlAttributes(const Pairs& pairs)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlAttributes result;
    QT_WARNING_POP
    for (const auto& pair : pairs)
        result.append(pair.first, QString(), QString(), pair.second);
    return result;
}

// What a writer gave, as pairs in name order.
inline Pairs pairsOf(const COMSvgQt::Attributes& attributes)
{
    Pairs pairs;
    for (const QString& name : attributes.keys())
        pairs.append({name, attributes.value(name)});
    return pairs;
}

// What a writer gave, as a reader sees it.
inline QXmlAttributes xmlAttributes(const COMSvgQt::Attributes& attributes)
{
    return xmlAttributes(pairsOf(attributes));
}

// The library's own list holds one value per name; the first of repeated
// names is kept, the one the other two forms find.
inline COMSvgQt::Attributes libraryAttributes(const Pairs& pairs)
{
    COMSvgQt::Attributes result;
    QSet<QString> seen;
    for (const auto& pair : pairs) {
        if (!seen.contains(pair.first)) {
            seen.insert(pair.first);
            result.append(pair.first, pair.second);
        }
    }
    return result;
}

inline QXmlStreamAttributes streamAttributes(const Pairs& pairs)
{
    QXmlStreamAttributes result;
    for (const auto& pair : pairs)
        result.append(pair.first, pair.second);
    return result;
}

// The form the program's current pass hands to the readers. A program whose
// main is BTS_MAIN_EACH_LIST_FORM runs all its tests, tables included, once
// per form, so that every row meets every overload and its expectation.
enum class ListForm { Xml, Library, Stream };
inline ListForm CurrentListForm = ListForm::Xml;

// Calls reader(target, list) with the pairs as a list of the current form.
template <class Target, class Reader>
void readAs(Target* target, const Pairs& pairs, Reader reader)
{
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

// QTEST_MAIN (Application QGuiApplication) or QTEST_GUILESS_MAIN (QCoreApplication),
// with the tests run once per list form.
#define BTS_MAIN_EACH_LIST_FORM(TestObject, Application)                                           \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        Application app(argc, argv);                                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        int failures = 0;                                                                          \
        const std::pair<ListForm, const char*> forms[] = {                                         \
            {ListForm::Xml, "QXmlAttributes"},                                                     \
            {ListForm::Library, "COMSvgQt::Attributes"},                                           \
            {ListForm::Stream, "QXmlStreamAttributes"}};                                           \
        for (const auto& form : forms) {                                                           \
            CurrentListForm = form.first;                                                          \
            std::printf("=== readers given %s\n", form.second);                                    \
            std::fflush(stdout);                                                                   \
            failures += QTest::qExec(&test, argc, argv);                                           \
        }                                                                                          \
        return failures;                                                                           \
    }

#endif // BASIC_TOOLS_SHARED_TESTS_SUPPORT_XMLATTRIBUTES_H

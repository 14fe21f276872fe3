// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QDomDocument>
#include <QtTest>

using COMSvgQt::Attributes;

namespace {

// Name-value pairs appended in the order given.
using Pairs = QList<QPair<QString, QString>>;

// Appends in list order, so a repeated name goes through the same replacement as a direct append:
// {fill, blue} followed by {fill, red} leaves one fill with the value red.
Attributes Make(const Pairs& pairs)
{
    Attributes attributes;
    for (const auto& pair : pairs)
        attributes.append(pair.first, pair.second);
    return attributes;
}

} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot of the same name without that
// ending once per row. The columns are matched by name and type, so a column changed in one slot
// has to change in the QFETCH of the other.
class TestAttributes : public QObject
{
    Q_OBJECT

private slots:
    void appendReplaces();
    void keysAreSorted_data();
    void keysAreSorted();
    void emptyCollection();
    void copiesAreIndependent();
    void selfAssignment();
    void equality_data();
    void equality();
    void debugStream_data();
    void debugStream();
    void variant();
    void xmlAttributes();
    void xmlAttributesOfBareElement();
    void domAttributes();
    void xmlAttributesCountLimit_data();
    void xmlAttributesCountLimit();
};

void TestAttributes::appendReplaces()
{
    Attributes attributes;
    attributes.append("stroke-width", "1.00");
    attributes.append("stroke-width", "2.00");
    // The key list is compared as a whole, so a second entry for the repeated name would fail here
    // even if the lookup already returned the newer value.
    QCOMPARE(attributes.keys(), QStringList{"stroke-width"});
    QCOMPARE(attributes.value("stroke-width"), QStringLiteral("2.00"));
    // Lookup is exact and case-sensitive.
    QVERIFY(attributes.value("Stroke-Width").isNull());
}

void TestAttributes::keysAreSorted_data()
{
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<QStringList>("keys");

    // The name "stroke" is a prefix of the other two and sorts first, and "stroke-opacity"
    // precedes "stroke-width" because 'o' comes before 'w'.
    QTest::newRow("stroke names") << QStringList{"stroke-width", "stroke", "stroke-opacity"}
                                  << QStringList{"stroke", "stroke-opacity", "stroke-width"};
    QTest::newRow("fill-opacity first")
        << QStringList{"fill-opacity", "fill"} << QStringList{"fill", "fill-opacity"};
    // UTF-16 order: capitals before lower case.
    QTest::newRow("case") << QStringList{"b", "a", "B"} << QStringList{"B", "a", "b"};
}

void TestAttributes::keysAreSorted()
{
    QFETCH(QStringList, appended);
    QFETCH(QStringList, keys);
    Attributes attributes;
    for (const QString& name : appended)
        attributes.append(name, name + "-value");
    // Each value was derived from its name, so a sort that moved names without their values passes
    // this comparison but fails in the loop below.
    QCOMPARE(attributes.keys(), keys);
    for (const QString& name : appended)
        QCOMPARE(attributes.value(name), name + "-value");
}

void TestAttributes::emptyCollection()
{
    const Attributes attributes;
    // A missing name gives a null string, not merely an empty one, so a caller can tell it from an
    // attribute that is present with empty text.
    QVERIFY(attributes.value("fill").isNull());
    QVERIFY(attributes.keys().isEmpty());
}

void TestAttributes::copiesAreIndependent()
{
    Attributes original;
    original.append("fill", "#ff0000");
    // One copy comes from the constructor and one from assignment, both taken before the original
    // changes. The original then gains a name and has a value replaced, so state still shared with
    // either copy would show.
    const Attributes copy(original);
    Attributes assigned;
    assigned = original;
    original.append("fill-opacity", "0.50");
    original.append("fill", "none");

    QCOMPARE(copy.keys(), QStringList{"fill"});
    QCOMPARE(copy.value("fill"), QStringLiteral("#ff0000"));
    QCOMPARE(assigned.keys(), QStringList{"fill"});
    QCOMPARE(original.keys(), QStringList({"fill", "fill-opacity"}));
    QCOMPARE(original.value("fill"), QStringLiteral("none"));
}

void TestAttributes::selfAssignment()
{
    Attributes attributes;
    attributes.append("x", "1");
    Attributes& alias = attributes;
    // Assigning through the reference makes source and target the same object; an assignment that
    // cleared its target before copying would lose the entry.
    attributes = alias;
    QCOMPARE(attributes.keys(), QStringList{"x"});
    QCOMPARE(attributes.value("x"), QStringLiteral("1"));
}

void TestAttributes::equality_data()
{
    QTest::addColumn<Pairs>("left");
    QTest::addColumn<Pairs>("right");
    QTest::addColumn<bool>("equal");

    QTest::newRow("both empty") << Pairs{} << Pairs{} << true;
    QTest::newRow("append order") << Pairs{{"fill", "red"}, {"stroke", "blue"}}
                                  << Pairs{{"stroke", "blue"}, {"fill", "red"}} << true;
    // Equality looks at the final contents and not at the appends that led there: blue is replaced
    // by red before the comparison.
    QTest::newRow("replaced value")
        << Pairs{{"fill", "blue"}, {"fill", "red"}} << Pairs{{"fill", "red"}} << true;
    // QString compares a null and an empty text as equal.
    QTest::newRow("null and empty value")
        << Pairs{{"fill", QString()}} << Pairs{{"fill", ""}} << true;
    QTest::newRow("other value") << Pairs{{"fill", "red"}} << Pairs{{"fill", "Red"}} << false;
    QTest::newRow("other name") << Pairs{{"fill", "red"}} << Pairs{{"Fill", "red"}} << false;
    // The extra name has an empty value on purpose. Looking up x on the left gives a null string,
    // which equals "", so a comparison of values alone would call the two equal; the names must be
    // compared too.
    QTest::newRow("one more") << Pairs{{"fill", "red"}} << Pairs{{"fill", "red"}, {"x", ""}}
                              << false;
    QTest::newRow("empty and one") << Pairs{} << Pairs{{"fill", ""}} << false;
}

void TestAttributes::equality()
{
    QFETCH(Pairs, left);
    QFETCH(Pairs, right);
    QFETCH(bool, equal);
    const Attributes a = Make(left);
    const Attributes b = Make(right);
    // Both operand orders are checked because a comparison that walks just the left names would
    // find {fill} contained in {fill, x} and report equality in that one direction.
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
    QCOMPARE(b != a, !equal);
}

void TestAttributes::debugStream_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QString>("text");

    // QDebug puts a space after each streamed item, hence the blank at the end of the expected
    // text, and the quotes around tail show that quoting is on again.
    QTest::newRow("empty") << Pairs{} << "COMSvgQt::Attributes() \"tail\" ";
    QTest::newRow("name order") << Pairs{{"stroke", "red"}, {"fill", "none"}}
                                << "COMSvgQt::Attributes(fill=\"none\", stroke=\"red\") \"tail\" ";
    // Values are quoted and escaped as QDebug quotes any QString.
    QTest::newRow("quote in value") << Pairs{{"font-family", "\"A\""}}
                                    << "COMSvgQt::Attributes(font-family=\"\\\"A\\\"\") \"tail\" ";
}

void TestAttributes::debugStream()
{
    QFETCH(Pairs, pairs);
    QFETCH(QString, text);
    QString written;
    // The stream's own spacing and quoting come back after the list.
    QDebug(&written) << Make(pairs) << QStringLiteral("tail");
    QCOMPARE(written, text);
}

void TestAttributes::variant()
{
    const Attributes attributes = Make({{"fill", "none"}, {"stroke", "#ff0000"}});
    const QVariant variant = QVariant::fromValue(attributes);
    QVERIFY(variant.canConvert<Attributes>());
    // QCOMPARE uses the collection's own equality, so the value taken out of the variant has to
    // match in names and values.
    QCOMPARE(variant.value<Attributes>(), attributes);
}

void TestAttributes::xmlAttributes()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<svg><rect x='1' y='2' fill='red'/></svg>")));
    const QDomElement rect = document.documentElement().firstChildElement();
    const QXmlAttributes attributes = COMSvgQt::GetXmlAttributes(rect.attributes());

    QCOMPARE(attributes.count(), 3);
    QCOMPARE(attributes.value("x"), QStringLiteral("1"));
    QCOMPARE(attributes.value("y"), QStringLiteral("2"));
    QCOMPARE(attributes.value("fill"), QStringLiteral("red"));
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i) {
        names << attributes.qName(i);
        // The qualified name is the one name filled in, so a lookup by namespace and local name
        // does not find these attributes.
        QVERIFY(attributes.uri(i).isEmpty());
        QVERIFY(attributes.localName(i).isEmpty());
    }
    // The map's own order is Qt's, not the document's: compare as sets.
    names.sort();
    QCOMPARE(names, QStringList({"fill", "x", "y"}));
}

void TestAttributes::xmlAttributesOfBareElement()
{
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<svg><g/></svg>")));
    const QXmlAttributes attributes =
        COMSvgQt::GetXmlAttributes(document.documentElement().firstChildElement().attributes());
    QCOMPARE(attributes.count(), 0);
    QVERIFY(attributes.value("x").isEmpty());
}

void TestAttributes::domAttributes()
{
    QDomDocument document;
    QVERIFY(document.setContent(
        QStringLiteral("<svg><rect x='1' y='' fill='red' xlink:href='#a'/><g/></svg>")));
    const QDomElement rect = document.documentElement().firstChildElement();
    const Attributes attributes = COMSvgQt::GetAttributes(rect.attributes());
    // The empty y must survive as an entry of its own, and xlink:href keeps its prefix as part of
    // the name. The order of the pairs given to Make does not matter to the comparison.
    QCOMPARE(attributes, Make({{"x", "1"}, {"y", ""}, {"fill", "red"}, {"xlink:href", "#a"}}));
    // The same pairs as the QXmlAttributes form.
    const QXmlAttributes xml = COMSvgQt::GetXmlAttributes(rect.attributes());
    for (int i = 0; i < xml.count(); ++i)
        QCOMPARE(attributes.value(xml.qName(i)), xml.value(i));

    const QDomElement bare = rect.nextSiblingElement();
    QCOMPARE(COMSvgQt::GetAttributes(bare.attributes()), Attributes());
}

void TestAttributes::xmlAttributesCountLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");

    // The limit is all or nothing: 1024 attributes are read completely, while one more gives an
    // empty result and not the first 1024.
    QTest::newRow("1024 attributes") << 1024 << 1024;
    // Reading more through QDomNamedNodeMap::item would take quadratic time.
    QTest::newRow("1025 attributes") << 1025 << 0;
    QTest::newRow("32000 attributes") << 32000 << 0;
}

void TestAttributes::xmlAttributesCountLimit()
{
    QFETCH(int, count);
    QFETCH(int, expected);
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("g"));
    document.appendChild(element);
    // The names a0, a1 and so on are distinct, so no setAttribute call replaces an earlier one and
    // the element really holds count attributes.
    for (int i = 0; i < count; ++i)
        element.setAttribute(QStringLiteral("a%1").arg(i), QString::number(i));
    const QXmlAttributes attributes = COMSvgQt::GetXmlAttributes(element.attributes());
    QCOMPARE(attributes.count(), expected);
    // Both conversions have to keep the same limit; a change to one alone fails here.
    QCOMPARE(COMSvgQt::GetAttributes(element.attributes()).keys().size(), expected);
    // With 1024 attributes the numbering ends at a1023, so this lookup shows that the last one set
    // was read as well.
    if (expected > 0)
        QCOMPARE(attributes.value(QStringLiteral("a1023")), QStringLiteral("1023"));
}

QTEST_GUILESS_MAIN(TestAttributes)
#include "tst_attributes.moc"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QDomDocument>
#include <QtTest>

using COMSvgQt::Attributes;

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
    void xmlAttributes();
    void xmlAttributesOfBareElement();
    void xmlAttributesCountLimit_data();
    void xmlAttributesCountLimit();
};

void TestAttributes::appendReplaces()
{
    Attributes attributes;
    attributes.append("stroke-width", "1.00");
    attributes.append("stroke-width", "2.00");
    QCOMPARE(attributes.keys(), QStringList{"stroke-width"});
    QCOMPARE(attributes.value("stroke-width"), QStringLiteral("2.00"));
    // Lookup is exact and case-sensitive.
    QVERIFY(attributes.value("Stroke-Width").isNull());
}

void TestAttributes::keysAreSorted_data()
{
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<QStringList>("keys");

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
    QCOMPARE(attributes.keys(), keys);
    for (const QString& name : appended)
        QCOMPARE(attributes.value(name), name + "-value");
}

void TestAttributes::emptyCollection()
{
    const Attributes attributes;
    QVERIFY(attributes.value("fill").isNull());
    QVERIFY(attributes.keys().isEmpty());
}

void TestAttributes::copiesAreIndependent()
{
    Attributes original;
    original.append("fill", "#ff0000");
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
    attributes = alias;
    QCOMPARE(attributes.keys(), QStringList{"x"});
    QCOMPARE(attributes.value("x"), QStringLiteral("1"));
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

void TestAttributes::xmlAttributesCountLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");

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
    for (int i = 0; i < count; ++i)
        element.setAttribute(QStringLiteral("a%1").arg(i), QString::number(i));
    const QXmlAttributes attributes = COMSvgQt::GetXmlAttributes(element.attributes());
    QCOMPARE(attributes.count(), expected);
    if (expected > 0)
        QCOMPARE(attributes.value(QStringLiteral("a1023")), QStringLiteral("1023"));
}

QTEST_GUILESS_MAIN(TestAttributes)
#include "tst_attributes.moc"

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The parse stage's two paths: the fast one (its own tokenizer) takes the documents
// it can vouch for and builds the very tree of the exact one
// (QXmlStreamReader); every other document, refusals included, is the exact
// path's.
#include <basic_tools_shared/svg/document/svgxmltree_p.h>

#include <QDir>
#include <QtTest>

#include <random>

using namespace COMSvgRead;
using namespace COMSvgRead::Internal;

namespace {

// The tree as text: one element a line, its line, parent, attributes and
// children, the text runs quoted.
QString treeText(const XmlTree& tree)
{
    QStringList lines{QStringLiteral("status %1 line %2 %3")
                          .arg(int(tree.status))
                          .arg(tree.errorLine)
                          .arg(tree.error)};
    for (const XmlElement& element : tree.elements) {
        QStringList parts{element.name, QString::number(element.line),
                          QString::number(element.parent)};
        for (const XmlAttribute& attribute : element.attributes)
            parts << attribute.name + QLatin1Char('=') + attribute.value.toString();
        for (const XmlChild& child : element.children)
            parts << (child.element >= 0 ? QString::number(child.element)
                                         : QLatin1Char('"') + child.text + QLatin1Char('"'));
        lines << parts.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

// Whether some attribute's value is a null view: an empty value must be an
// empty view, as attribute() of an absent one is null.
bool hasNullValue(const XmlTree& tree)
{
    for (const XmlElement& element : tree.elements) {
        for (const XmlAttribute& attribute : element.attributes) {
            if (attribute.value.isNull())
                return true;
        }
    }
    return false;
}

QByteArray svg(const QByteArray& content)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\">" +
           content + "</svg>";
}

QByteArray utf16(const QString& text, bool little)
{
    QByteArray bytes = little ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xff);
        const char hi = char(c.unicode() >> 8);
        bytes += little ? lo : hi;
        bytes += little ? hi : lo;
    }
    return bytes;
}

} // namespace

class TestSvgXmlTree : public QObject
{
    Q_OBJECT

private slots:
    void paths_data();
    void paths();
    void samples_data();
    void samples();
    void generated();
    void mutated();
};

void TestSvgXmlTree::paths_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("fast");    // the fast path takes it
    QTest::addColumn<bool>("refused"); // the exact path refuses it

    QTest::newRow("plain") << svg("<rect width=\"1\" height=\"2\"/>") << true << false;
    // The first value kept is empty: an empty view, not a null one.
    QTest::newRow("empty value") << svg("<rect x=\"\" y=\"1\"/>") << true << false;
    // Values of more than half the text: they take more than one block.
    QTest::newRow("values over half the text")
        << svg("<path d=\"M0 0" + QByteArray(4000, 'h').replace("h", "h1") + "\" id=\"a\"/>" +
               "<rect x=\"1\" y=\"&#x20AC;\"/>")
        << true << false;
    QTest::newRow("declaration and external DTD")
        << "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n"
           "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
           "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" +
               svg("<rect/>")
        << true << false;
    // The line of an element is the one its start tag ends on.
    QTest::newRow("start tags over lines")
        << svg("\n<rect\n x=\"1\"\n y=\"2\"/>\r\n<g\r\n/><circle\rr=\"1\"/>") << true << false;
    QTest::newRow("references in attributes")
        << svg("<text x=\"&#49;&#x32; &amp;&lt;&gt;&quot;&apos;\" y=\"&#10;1\">t</text>") << true
        << false;
    QTest::newRow("attribute blanks normalized")
        << svg("<path d=\"M0\t0\nL1\r\n1\r2 2\"/>") << true << false;
    QTest::newRow("references in text")
        << svg("<text>a &lt; b &#x20AC; &#128512; &amp;amp;</text>") << true << false;
    QTest::newRow("CDATA")
        << svg("<style><![CDATA[rect>g{fill:red}]]></style><text>a<![CDATA[<b>&amp;]]>c</text>")
        << true << false;
    QTest::newRow("comment and instruction inside text")
        << svg("<text>a<!-- c -->b<?pi x?>c</text>") << true << false;
    QTest::newRow("blank text between runs")
        << svg("<text><tspan>a</tspan> <tspan>b</tspan>\n\t</text>") << true << false;
    QTest::newRow("line ends in text") << svg("<text>a\r\nb\rc</text>") << true << false;
    QTest::newRow("UTF-8 byte-order mark and characters")
        << "\xef\xbb\xbf" + svg("<text>\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80</text>") << true
        << false;
    QTest::newRow("namespaces by URI")
        << QByteArray("<s:svg xmlns:s=\"http://www.w3.org/2000/svg\" xmlns:l=\"http://www.w3.org/"
                      "1999/xlink\" xmlns:i=\"urn:i\"><s:use l:href=\"#a\" s:x=\"1\" i:y=\"2\" "
                      "xml:space=\"preserve\"/><i:meta><s:rect/><text>x</text></i:meta>"
                      "<rect xmlns=\"urn:other\"><g/></rect><u:g/></s:svg>")
        << true << false;
    QTest::newRow("default namespace rebound inside")
        << svg("<g xmlns=\"urn:other\"><g xmlns=\"http://www.w3.org/2000/svg\"><rect/></g></g>")
        << true << false;
    // Illustrator declares its namespaces as entities: the exact path
    // expands them.
    QTest::newRow("internal DTD entities")
        << QByteArray("<!DOCTYPE svg [<!ENTITY ns_svg \"http://www.w3.org/2000/svg\">"
                      "<!ENTITY ns_x \"urn:x\">]><svg xmlns=\"&ns_svg;\" xmlns:x=\"&ns_x;\">"
                      "<rect x:a=\"1\"/></svg>")
        << false << false;
    QTest::newRow("internal DTD attribute default")
        << QByteArray("<!DOCTYPE svg [<!ATTLIST rect fill CDATA \"red\">]>") + svg("<rect/>")
        << false << false;
    QTest::newRow("UTF-16 little-endian")
        << utf16(QString::fromUtf8(svg("<text>\xc3\xa9</text>")), true) << false << false;
    QTest::newRow("UTF-16 big-endian")
        << utf16(QString::fromUtf8(svg("<text>\xc3\xa9</text>")), false) << false << false;
    QTest::newRow("Latin-1 declared")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + svg("<text>\xe9</text>") << false
        << false;

    // Refused by the exact path, so never taken by the fast one.
    QTest::newRow("XML 1.1 declared")
        << "<?xml version=\"1.1\"?>" + svg("<rect/>") << false << true;
    QTest::newRow("undeclared entity") << svg("<text>&nbsp;</text>") << false << true;
    QTest::newRow("bare ampersand") << svg("<text>a & b</text>") << false << true;
    QTest::newRow("entity in attribute") << svg("<rect x=\"&x;\"/>") << false << true;
    QTest::newRow("character reference to NUL") << svg("<text>&#0;</text>") << false << true;
    QTest::newRow("duplicate attribute") << svg("<rect x=\"1\" x=\"2\"/>") << false << true;
    QTest::newRow("less-than in attribute") << svg("<rect x=\"<\"/>") << false << true;
    QTest::newRow("mismatched end tag") << QByteArray("<svg>\n<rect>\n</svg>") << false << true;
    QTest::newRow("unclosed") << QByteArray("<svg><g>") << false << true;
    QTest::newRow("two document elements") << svg("") + svg("") << false << true;
    QTest::newRow("text after the document element") << svg("") + "x" << false << true;
    QTest::newRow("text between the document element and a comment")
        << svg("") + "x<!-- c -->" << false << true;
    QTest::newRow("text before the document element") << "x" + svg("") << false << true;
    QTest::newRow("invalid UTF-8") << svg("<text>\xc3(</text>") << false << true;
    QTest::newRow("overlong UTF-8") << svg("<text>\xc0\xaf</text>") << false << true;
    QTest::newRow("UTF-8 surrogate") << svg("<text>\xed\xa0\x80</text>") << false << true;
    QTest::newRow("control character") << svg("<text>\x01</text>") << false << true;
    QTest::newRow("double hyphen in comment") << svg("<!-- a -- b -->") << false << true;
    QTest::newRow("CDATA end in text") << svg("<text>]]></text>") << false << true;
    QTest::newRow("attributes without blank") << svg("<rect x=\"1\"y=\"2\"/>") << false << true;
    QTest::newRow("empty") << QByteArray() << false << true;
    QTest::newRow("not svg") << QByteArray("<html/>") << false << true;
    QByteArray deep;
    for (int i = 0; i < 1001; ++i)
        deep += "<g>";
    for (int i = 0; i < 1001; ++i)
        deep += "</g>";
    QTest::newRow("too deep") << svg(deep) << false << true;
    QByteArray attributes;
    for (int i = 0; i < 1025; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    QTest::newRow("too many attributes") << svg("<rect" + attributes + "/>") << false << true;
}

void TestSvgXmlTree::paths()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, fast);
    QFETCH(bool, refused);
    const DocumentLimits limits;
    const XmlTree exact = parseXmlExact(document, limits);
    QCOMPARE(exact.status != Document::Status::Ok, refused);
    if (refused)
        QVERIFY2(!exact.error.isEmpty(), "a refusal says why");
    QVERIFY(!hasNullValue(exact));
    XmlTree taken;
    QCOMPARE(parseXmlFast(document, limits, &taken), fast);
    if (fast) {
        QCOMPARE(treeText(taken), treeText(exact));
        QVERIFY(!hasNullValue(taken));
    }
    QCOMPARE(treeText(parseXml(document, limits)), treeText(exact));
}

void TestSvgXmlTree::samples_data()
{
    QTest::addColumn<QString>("file");
    int count = 0;
    for (const QString& folder : {QStringLiteral(SAMPLE_ICONS), QStringLiteral(SAMPLE_DRAWINGS)}) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.svg")}, QDir::Files)) {
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
            ++count;
        }
    }
    QVERIFY2(count >= 30, "the samples are missing");
}

// Real icons and drawings: the fast path takes each and builds the exact
// path's tree.
void TestSvgXmlTree::samples()
{
    QFETCH(QString, file);
    QFile input(file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    const QByteArray document = input.readAll();
    const DocumentLimits limits;
    XmlTree taken;
    QVERIFY(parseXmlFast(document, limits, &taken));
    QCOMPARE(treeText(taken), treeText(parseXmlExact(document, limits)));
}

// Generated documents of the parts that the fast path's prolog scan and its
// duplicate check look at: document type declarations with and without an
// internal subset (or a "[" in a quoted identifier), "<!ENTITY" and
// "<!ATTLIST" in comments, "!" in text and attributes, elements of few and
// of many attributes, some given twice, and start tags over lines with ">"
// and quotes in their values. The fast path takes exactly the
// ones without a subset, an entity or attribute-list text, or a duplicate,
// and builds the exact path's tree of them.
void TestSvgXmlTree::generated()
{
    std::mt19937 random(7);
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    int taken = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray document;
        bool exactOnly = false;
        switch (below(5)) {
        case 0:
            document += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x[1].dtd\">\n";
            break;
        case 1:
            document += "<!DOCTYPE svg [ <!ENTITY e \"1\"> ]>\n";
            exactOnly = true;
            break;
        case 2:
            document += "<!DOCTYPE svg>\n<!-- <!DOCTYPE x [ ] > -->\n";
            break;
        default:
            break;
        }
        QByteArray content;
        for (int e = below(6); e >= 0; --e) {
            switch (below(6)) {
            case 0:
                content += "<!-- <!ENTITY x -->";
                exactOnly = true;
                break;
            case 1:
                content += "<!--<!ATTLIST-->";
                exactOnly = true;
                break;
            case 2:
                content += "<text>wow! <!-- ! --></text>";
                break;
            default: {
                const int count = 1 + below(14);
                QByteArray attributes;
                // Now and then one name given again, among few or many.
                const int twice = below(4) == 0 ? below(count) : -1;
                exactOnly |= twice >= 0 && twice < count - 1;
                for (int a = 0; a < count; ++a) {
                    const int name = a == count - 1 && twice >= 0 ? twice : a;
                    // Values over lines, holding a ">" or the other quote, in
                    // either quote: the line of the tag's end counts them.
                    static const char* const values[] = {"!", "x>y", "a\nb", "'>", "\n>\n"};
                    const QByteArray value = values[below(5)] + QByteArray::number(a);
                    attributes += " a" + QByteArray::number(name) + '=';
                    attributes +=
                        value.contains('\'') || below(2) ? '"' + value + '"' : '\'' + value + '\'';
                    if (below(3) == 0)
                        attributes += '\n';
                }
                content += "<rect" + attributes + "/>";
                break;
            }
            }
        }
        document += svg(content);
        const DocumentLimits limits;
        const XmlTree exact = parseXmlExact(document, limits);
        XmlTree fast;
        const bool took = parseXmlFast(document, limits, &fast);
        QVERIFY2(took == !exactOnly, document.constData());
        if (took)
            QCOMPARE(treeText(fast), treeText(exact));
        QCOMPARE(treeText(parseXml(document, limits)), treeText(exact));
        taken += took;
    }
    QVERIFY(taken > 50);
}

// Well-formed documents of every kind of markup the fast tokenizer reads,
// with bytes deleted, doubled, swapped or put in at random: whatever the
// fast path takes, the exact path reads to the same tree, so that a document
// the exact path refuses (with its line) is never taken.
void TestSvgXmlTree::mutated()
{
    const QByteArray bases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\">\n<!-- c -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        " xmlns:i=\"urn:i\">\r\n<?pi data?><g id='a' i:x=\"1\">\n<rect x=\"1\" y = '2'/>"
        "<text xml:space=\"preserve\">a &amp; b&#x20AC;<![CDATA[<c>]]>\td</text></g >"
        "<use xlink:href=\"#a\"/><i:m><i:n a=\"&lt;\"/>t</i:m><style>g{fill:red}</style></svg>\n",
        "<svg><text>\xc3\xa9<tspan dx=\"1\">x</tspan>\r</text><path d=\"M0\t0\nL1 1\"/></svg>",
        "<!DOCTYPE svg SYSTEM \"a.dtd\"><svg version=\"1.1\"><defs/><g><g/></g></svg>",
    };
    static const char alphabet[] = "<>/\"'=&;!?-[] \r\n\t:x#1CDATA";
    std::mt19937 random(24);
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    int taken = 0;
    int refused = 0;
    for (int round = 0; round < 6000; ++round) {
        QByteArray document = bases[below(int(std::size(bases)))];
        for (int m = below(3); m >= 0; --m) {
            const int at = below(int(document.size()));
            switch (below(4)) {
            case 0:
                document.remove(at, 1);
                break;
            case 1:
                document.insert(at, document.at(at));
                break;
            case 2: {
                const int other = below(int(document.size()));
                const char c = document.at(at);
                document[at] = document.at(other);
                document[other] = c;
                break;
            }
            default:
                document.insert(at, alphabet[below(int(sizeof alphabet) - 1)]);
                break;
            }
        }
        const DocumentLimits limits;
        const XmlTree exact = parseXmlExact(document, limits);
        XmlTree fast;
        if (parseXmlFast(document, limits, &fast)) {
            QVERIFY2(exact.status == Document::Status::Ok,
                     qPrintable(exact.error + QLatin1Char(' ') + QString::fromUtf8(document)));
            QCOMPARE(treeText(fast), treeText(exact));
            ++taken;
        }
        refused += exact.status != Document::Status::Ok;
    }
    // Both kinds are many: the check is not empty either way.
    QVERIFY2(taken > 500, qPrintable(QString::number(taken)));
    QVERIFY2(refused > 500, qPrintable(QString::number(refused)));
}

QTEST_GUILESS_MAIN(TestSvgXmlTree)
#include "tst_svgxmltree.moc"

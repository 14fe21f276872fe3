// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/document/svgdocument.h>
#include <basic_tools_shared/svg/document/svgpainter.h>

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QTransform>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace COMSvgQt;

namespace {

// One reader call on the i-th input, reduced to a text that shows any wrong
// capture: the same i must give the same text on every thread.
using Job = std::function<QString(int i)>;

// Seventeen significant digits are enough to tell any two different doubles apart, so a result
// that differs only in its last bit still gives different text. With fewer digits, a small wrong
// value could pass as equal.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// Maps each reader's name to a job that builds its input from i alone. The lambdas capture nothing
// and only read constant tables, so several threads can call the same job at once. A new entry
// here gets its own test row and joins the combined row with no other change.
QMap<QString, Job> jobs()
{
    return {
        {"GetColor",
         [](int i) {
             // Indexed by i % 4 for the remainders 0 to 2, while remainder 3 takes the hex name of
             // the colour instead. For i = 1 the text is " rgb (1 7, 13) ".
             static const char* const forms[] = {"rgb(%1,%2,%3)", " rgb (%1 %2, %3) ",
                                                 "rgb(%1.5,%2,%3e0)"};
             const int red = i % 256;
             const int green = (i * 7) % 256;
             const int blue = (i * 13) % 256;
             const QString text =
                 i % 4 == 3 ? QColor(red, green, blue).name()
                            : QString::fromLatin1(forms[i % 4]).arg(red).arg(green).arg(blue);
             // Every fiftieth input, starting with 0, is the keyword in place of the colour text.
             // The valid flag goes into the result because an invalid QColor reports the same rgba
             // value as opaque black.
             const QColor color = GetColor(i % 50 == 0 ? QStringLiteral("none") : text);
             return QString::number(color.rgba(), 16) + QString::number(color.isValid());
         }},
        {"GetBrush",
         [](int i) {
             QXmlAttributes attributes = xmlAttributes(Pairs());
             // The three channels follow i in different ways, so neighbouring inputs give
             // different colours: i = 300 gives rgb(44 211 132).
             attributes.append("fill", QString(), QString(),
                               QStringLiteral("rgb(%1 %2 %3)")
                                   .arg(i % 256)
                                   .arg(255 - i % 256)
                                   .arg((i * 3) % 256));
             // Every third input has no opacity attribute, so both the present and the absent case
             // run side by side. The values go from 0 to 1 in hundredths; i = 250 gives 0.48.
             if (i % 3 != 0)
                 attributes.append("fill-opacity", QString(), QString(),
                                   QString::number((i % 101) / 100.0));
             // The brush starts from a fixed colour and pattern, so whatever the reader leaves
             // untouched is still the same text for the same i.
             QBrush brush(Qt::blue, Qt::Dense4Pattern);
             GetBrush(&brush, attributes);
             return QString::number(brush.color().rgba(), 16) + ' ' +
                    QString::number(brush.style());
         }},
        {"GetTransform",
         [](int i) {
             QXmlAttributes attributes = xmlAttributes(Pairs());
             // Four functions in one value make the reader go through a list and combine the parts
             // in order. For i = 10 the text is "translate(10,-10) rotate(10 3 10) scale(1 2)
             // matrix(1 0 1 1 20 0)".
             attributes.append("transform", QString(), QString(),
                               QStringLiteral("translate(%1,%2) rotate(%3 %4 %5) scale(%6 2) "
                                              "matrix(1 0 %7 1 %8 0)")
                                   .arg(i)
                                   .arg(-i)
                                   .arg(i % 360)
                                   .arg(i % 7)
                                   .arg(i % 11)
                                   .arg(1 + i % 5)
                                   .arg(i % 3)
                                   .arg(i * 2));
             QTransform transform;
             GetTransform(&transform, attributes);
             // These six numbers are the whole affine part of the matrix, so a wrong argument in
             // any of the four functions can show up here.
             return number(transform.m11()) + ' ' + number(transform.m12()) + ' ' +
                    number(transform.m21()) + ' ' + number(transform.m22()) + ' ' +
                    number(transform.dx()) + ' ' + number(transform.dy());
         }},
        {"GetPen",
         [](int i) {
             QXmlAttributes attributes = xmlAttributes(Pairs());
             // The table size must match the modulus used in caps[i % 3] below. The same holds for
             // the other tables in these jobs.
             static const char* const caps[] = {"square", "round", "butt"};
             attributes.append(
                 "stroke", QString(), QString(),
                 QStringLiteral("rgb(%1,%2,%3)").arg(i % 256).arg(i / 2 % 256).arg(i * 5 % 256));
             attributes.append("stroke-opacity", QString(), QString(),
                               QString::number((i % 101) / 100.0));
             // For i = 12 the width is "3.2mm" and the dash array below it is "12,0", so zero
             // lengths occur among the inputs as well.
             attributes.append("stroke-width", QString(), QString(),
                               QStringLiteral("%1.%2mm").arg(i % 9).arg(i % 10));
             attributes.append("stroke-dasharray", QString(), QString(),
                               QStringLiteral("%1,%2").arg(i % 13).arg(i % 4));
             attributes.append("stroke-linecap", QString(), QString(), QLatin1String(caps[i % 3]));
             QPen pen;
             GetPen(&pen, attributes);
             // value() gives 0 for an index past the end, so a pen with an empty or short dash
             // pattern is still turned into text without reading out of range.
             return QString::number(pen.color().rgba(), 16) + ' ' + number(pen.widthF()) + ' ' +
                    number(pen.dashPattern().value(0)) + ' ' + number(pen.dashPattern().value(1)) +
                    ' ' + QString::number(pen.capStyle());
         }},
        {"GetFont",
         [](int i) {
             QXmlAttributes attributes = xmlAttributes(Pairs());
             static const char* const units[] = {"pt", "px", "pc", "mm", "cm", "in", ""};
             static const char* const weights[] = {"normal", "bold", "lighter", "bolder"};
             // Number and unit repeat with different periods, which mixes them over the inputs.
             // For i = 9 the size is "10.9pc" and the weight is bold.
             attributes.append("font-size", QString(), QString(),
                               QStringLiteral("%1.%2%3")
                                   .arg(1 + i % 40)
                                   .arg(i % 10)
                                   .arg(QLatin1String(units[i % 7])));
             attributes.append("font-weight", QString(), QString(), QLatin1String(weights[i % 4]));
             QFont font;
             GetFont(&font, attributes);
             return number(font.pointSizeF()) + ' ' + QString::number(font.weight());
         }},
        {"GetWidth",
         [](int i) {
             // The number stands between a leading letter and a unit set off by a space: i = 9
             // gives "w 9.2 px".
             static const char* const units[] = {"", "px", "pc", "pt", "mm", "cm", "in", "em"};
             return number(GetWidth(
                 QStringLiteral("w %1.%2 %3").arg(i).arg(i % 7).arg(QLatin1String(units[i % 8]))));
         }},
        {"GetWidthPt", [](int i) { return number(GetWidthPt(QStringLiteral("%1pc").arg(i * 3))); }},
        {"GetSize",
         [](int i) {
             // The text holds four numbers with spaces around them, of which the result has room
             // for two. For i = 5 it is " 5 -5 15 5 ".
             const QSizeF size =
                 GetSize(QStringLiteral(" %1 %2 %3 %4 ").arg(i).arg(-i).arg(i * 3).arg(i % 11));
             return number(size.width()) + ' ' + number(size.height());
         }},
        {"GetPoints",
         [](int i) {
             // Each parsed point goes back to text through GetPoint, so this job runs both
             // functions. For i = 3 the input is "3,4  -3,6".
             QString text;
             for (const QPointF& p :
                  GetPoints(QStringLiteral("%1,%2  %3,%4").arg(i).arg(i + 1).arg(-i).arg(i * 2)))
                 text += GetPoint(p) + ' ';
             return text;
         }},
    };
}

// Documents that reach each shared part of the loader and the painter: the
// style sheet index, the element and property tables, the gradient stops
// shared across opacities, use instances, markers, patterns, clips, masks,
// layers, text layout and image decoding.
QVector<QByteArray> documents()
{
    // The picture is made in memory and embedded as a base64 data URI, so the test needs no image
    // file on disk.
    QImage pixels(4, 4, QImage::Format_ARGB32);
    pixels.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    const QByteArray image =
        "<image width=\"8\" height=\"8\" href=\"data:image/png;base64," + png.toBase64() + "\"/>";
    // The view box has the same size as the 32 by 32 image that the tests paint, so one user unit
    // is one pixel.
    const QByteArray head = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"32\" "
                            "height=\"32\" viewBox=\"0 0 32 32\">";
    // These are bodies only; the loop below puts the root element around each. The order matters,
    // because documentsOnManyThreads takes the entry at index 3, the one with pattern, clip path
    // and mask, as its shared document.
    QVector<QByteArray> all{
        "<style>.a{fill:red} g > rect:first-child{stroke:blue} #c{opacity:.5}</style>"
        "<g><rect class=\"a\" width=\"9\" height=\"9\"/><rect id=\"c\" x=\"9\" width=\"9\" "
        "height=\"9\" class=\"a\"/></g>",
        "<defs><linearGradient id=\"l\"><stop offset=\"0\" stop-color=\"red\"/>"
        "<stop offset=\"1\" stop-color=\"blue\"/></linearGradient>"
        "<radialGradient id=\"r\" href=\"#l\" fx=\"0.9\" fr=\"0.1\"/></defs>"
        "<rect width=\"16\" height=\"16\" fill=\"url(#l)\" fill-opacity=\"0.3\"/>"
        "<circle cx=\"20\" cy=\"20\" r=\"10\" fill=\"url(#r)\" fill-opacity=\"0.7\"/>",
        "<defs><symbol id=\"s\" viewBox=\"0 0 4 4\"><path d=\"M0 0 L4 4 Z\" stroke=\"green\"/>"
        "</symbol><marker id=\"m\" markerWidth=\"4\" markerHeight=\"4\"><circle r=\"2\"/>"
        "</marker></defs><use href=\"#s\" width=\"16\" height=\"16\"/>"
        "<use xlink:href=\"#s\" x=\"16\" width=\"8\" height=\"8\"/>"
        "<polyline points=\"2 2 10 20 30 4\" fill=\"none\" stroke=\"black\" "
        "marker-mid=\"url(#m)\" marker-end=\"url(#m)\" stroke-dasharray=\"2 1\"/>",
        "<defs><pattern id=\"p\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\">"
        "<rect width=\"2\" height=\"2\" fill=\"navy\"/></pattern>"
        "<clipPath id=\"k\"><circle cx=\"16\" cy=\"16\" r=\"12\"/></clipPath>"
        "<mask id=\"n\"><rect width=\"32\" height=\"16\" fill=\"white\"/></mask></defs>"
        "<g clip-path=\"url(#k)\" mask=\"url(#n)\" opacity=\"0.8\">"
        "<rect width=\"32\" height=\"32\" fill=\"url(#p)\"/>"
        "<rect width=\"20\" height=\"20\" fill=\"orange\" style=\"mix-blend-mode:multiply\"/>"
        "</g>",
        "<switch><text systemLanguage=\"xx\">no</text><text x=\"2\" y=\"20\" "
        "font-size=\"12\" text-anchor=\"start\">Ab<tspan fill=\"red\" dx=\"1\">c</tspan>"
        "</text></switch><svg x=\"16\" width=\"16\" height=\"16\" viewBox=\"0 0 2 1\" "
        "preserveAspectRatio=\"xMidYMid slice\"><rect width=\"1\" height=\"1\" "
        "fill=\"purple\"/></svg>",
        image + "<g transform=\"rotate(30 16 16)\">" + image + "</g>",
    };
    for (QByteArray& document : all)
        document = head + document + "</svg>";
    return all;
}

// What a thread can observe of one load and paint: the tree and the pixels.
QString loadAndPaint(const QByteArray& bytes)
{
    // The document is loaded anew on every call and belongs to this call, so threads running this
    // function have only the library's own state in common.
    const COMSvgRead::Document document = COMSvgRead::Document::fromData(bytes);
    const QImage image = COMSvgRead::renderDocument(document, QSize(32, 32));
    const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()),
                            int(image.sizeInBytes()));
    // The hash stands for all the pixel bytes, which keeps the compared text short. It is only
    // ever compared with hashes from the same process.
    return document.dump() + QString::number(qHash(pixels), 16);
}

} // namespace

// Qt Test runs the private slots as tests and takes the slot with the _data suffix as the row
// source for the one it is named after. Both tests work alike: get the expected results on one
// thread, repeat the work on eight, count mismatches, and check the count after joining.
class TestThreads : public QObject
{
    Q_OBJECT

private slots:
    void readersOnManyThreads_data();
    void readersOnManyThreads();
    void documentsOnManyThreads();
};

void TestThreads::readersOnManyThreads_data()
{
    // The column name and type must match the QFETCH in the test function.
    QTest::addColumn<QString>("name");
    const QMap<QString, Job> all = jobs();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
    // The empty name selects all jobs in the test, so different readers run against each other and
    // not just one reader against itself.
    QTest::newRow("all at once") << QString();
}

void TestThreads::readersOnManyThreads()
{
    QFETCH(QString, name);
    const QMap<QString, Job> all = jobs();
    std::vector<Job> selected;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        // Row names come from the same map, so at least one job is always selected. The threads
        // rely on that, since they take a remainder by selected.size().
        if (name.isEmpty() || it.key() == name)
            selected.push_back(it.value());
    }

    constexpr int Inputs = 400;
    // Expected results, computed on this thread alone.
    std::vector<std::vector<QString>> expected(selected.size());
    // Filled completely before any thread starts and only read afterwards, so it needs no lock.
    // Results are stored by input number, which lets a thread look up expected[j][i] in any order.
    for (size_t j = 0; j < selected.size(); ++j) {
        for (int i = 0; i < Inputs; ++i)
            expected[j].push_back(selected[j](i));
    }

    constexpr int Threads = 8;
    // More than one round is needed to reach every input. Steps of 5 (t = 2) and 15 (t = 7) share
    // the factor 5 with 400, so one round touches only 80 inputs; adding the round number shifts
    // that set, and five rounds in a row cover all 400.
    constexpr int Rounds = 20;
    // Threads only count mismatches, because QCOMPARE leaves the function it stands in, which here
    // would be just the lambda.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop changes it while earlier threads may still be
        // starting. Everything else is captured by reference and must outlive the threads, which
        // the joins below ensure.
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                for (int k = 0; k < Inputs; ++k) {
                    // Each thread walks the inputs in its own order, so that
                    // different inputs meet on the shared patterns.
                    const int i = (k * (2 * t + 1) + round) % Inputs;
                    // Adding t gives the threads different jobs at the same k when all nine are
                    // selected: k = 4 on thread 7 takes 11 % 9 = 2. With a single job the index is
                    // always 0.
                    const size_t j = size_t(k + t) % selected.size();
                    if (selected[j](i) != expected[j][size_t(i)])
                        ++failures;
                }
            }
        });
    }
    // Joining comes before the check, since the count is final only then, and a failed QCOMPARE
    // returns at once. Destroying a std::thread that is still joinable would end the program.
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

// Documents loaded and painted on several threads at once, and one loaded
// document painted from all of them, give what one thread alone gives.
void TestThreads::documentsOnManyThreads()
{
    const QVector<QByteArray> inputs = documents();
    QVector<QString> expected;
    for (const QByteArray& input : inputs) {
        expected << loadAndPaint(input);
        // Hex text from QString::number has no leading zeros, so a 0 right after the dump means
        // the hash itself is zero. This rejects a tree of just the root and one bare group with
        // such a hash. It stands before the threads start, so returning early leaves none running.
        QVERIFY2(!expected.last().startsWith(QLatin1String("svg 32x32\n  group\n0")),
                 input.constData());
    }
    const COMSvgRead::Document shared = COMSvgRead::Document::fromData(inputs.value(3));
    const QImage sharedImage = COMSvgRead::renderDocument(shared, QSize(32, 32));
    // Two null images compare equal, so without this check the comparison in the threads could
    // pass with nothing painted.
    QVERIFY(!sharedImage.isNull());

    constexpr int Threads = 8;
    constexpr int Rounds = 6;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                for (int k = 0; k < inputs.size(); ++k) {
                    // Threads start at different documents, and each round moves the start on by
                    // one: thread 2 in round 1 visits 3, 4, 5, 0, 1, 2. Each round still covers
                    // every document once.
                    const int i = (k + t + round) % int(inputs.size());
                    if (loadAndPaint(inputs[i]) != expected[i])
                        ++failures;
                }
                // Unlike the loop above, this paints one document object that all threads hold by
                // reference, so it checks painting from a shared tree. It runs once per round, 48
                // times in total, and compares the images themselves and not a hash.
                if (COMSvgRead::renderDocument(shared, QSize(32, 32)) != sharedImage)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

// Text is laid out with fonts, which need the application object.
QTEST_MAIN(TestThreads)
#include "tst_threads.moc"

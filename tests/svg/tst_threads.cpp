// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>

#include <QBrush>
#include <QColor>
#include <QFont>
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

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

QMap<QString, Job> jobs()
{
    return {
        {"GetColor",
         [](int i) {
             static const char* const forms[] = {"rgb(%1,%2,%3)", " rgb (%1 %2, %3) ",
                                                 "rgb(%1.5,%2,%3e0)"};
             const int red = i % 256;
             const int green = (i * 7) % 256;
             const int blue = (i * 13) % 256;
             const QString text =
                 i % 4 == 3 ? QColor(red, green, blue).name()
                            : QString::fromLatin1(forms[i % 4]).arg(red).arg(green).arg(blue);
             const QColor color = GetColor(i % 50 == 0 ? QStringLiteral("none") : text);
             return QString::number(color.rgba(), 16) + QString::number(color.isValid());
         }},
        {"GetBrush",
         [](int i) {
             QXmlAttributes attributes = xmlAttributes(Pairs());
             attributes.append("fill", QString(), QString(),
                               QStringLiteral("rgb(%1 %2 %3)")
                                   .arg(i % 256)
                                   .arg(255 - i % 256)
                                   .arg((i * 3) % 256));
             if (i % 3 != 0)
                 attributes.append("fill-opacity", QString(), QString(),
                                   QString::number((i % 101) / 100.0));
             QBrush brush(Qt::blue, Qt::Dense4Pattern);
             GetBrush(&brush, attributes);
             return QString::number(brush.color().rgba(), 16) + ' ' +
                    QString::number(brush.style());
         }},
        {"GetTransform",
         [](int i) {
             QXmlAttributes attributes = xmlAttributes(Pairs());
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
             return number(transform.m11()) + ' ' + number(transform.m12()) + ' ' +
                    number(transform.m21()) + ' ' + number(transform.m22()) + ' ' +
                    number(transform.dx()) + ' ' + number(transform.dy());
         }},
        {"GetPen",
         [](int i) {
             QXmlAttributes attributes = xmlAttributes(Pairs());
             static const char* const caps[] = {"square", "round", "butt"};
             attributes.append(
                 "stroke", QString(), QString(),
                 QStringLiteral("rgb(%1,%2,%3)").arg(i % 256).arg(i / 2 % 256).arg(i * 5 % 256));
             attributes.append("stroke-opacity", QString(), QString(),
                               QString::number((i % 101) / 100.0));
             attributes.append("stroke-width", QString(), QString(),
                               QStringLiteral("%1.%2mm").arg(i % 9).arg(i % 10));
             attributes.append("stroke-dasharray", QString(), QString(),
                               QStringLiteral("%1,%2").arg(i % 13).arg(i % 4));
             attributes.append("stroke-linecap", QString(), QString(), QLatin1String(caps[i % 3]));
             QPen pen;
             GetPen(&pen, attributes);
             return QString::number(pen.color().rgba(), 16) + ' ' + number(pen.widthF()) + ' ' +
                    number(pen.dashPattern().value(0)) + ' ' + number(pen.dashPattern().value(1)) +
                    ' ' + QString::number(pen.capStyle());
         }},
        {"GetFont",
         [](int i) {
             QXmlAttributes attributes = xmlAttributes(Pairs());
             static const char* const units[] = {"pt", "px", "pc", "mm", "cm", "in", ""};
             static const char* const weights[] = {"normal", "bold", "lighter", "bolder"};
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
             static const char* const units[] = {"", "px", "pc", "pt", "mm", "cm", "in", "em"};
             return number(GetWidth(
                 QStringLiteral("w %1.%2 %3").arg(i).arg(i % 7).arg(QLatin1String(units[i % 8]))));
         }},
        {"GetWidthPt", [](int i) { return number(GetWidthPt(QStringLiteral("%1pc").arg(i * 3))); }},
        {"GetSize",
         [](int i) {
             const QSizeF size =
                 GetSize(QStringLiteral(" %1 %2 %3 %4 ").arg(i).arg(-i).arg(i * 3).arg(i % 11));
             return number(size.width()) + ' ' + number(size.height());
         }},
        {"GetPoints",
         [](int i) {
             QString text;
             for (const QPointF& p :
                  GetPoints(QStringLiteral("%1,%2  %3,%4").arg(i).arg(i + 1).arg(-i).arg(i * 2)))
                 text += GetPoint(p) + ' ';
             return text;
         }},
    };
}

} // namespace

class TestThreads : public QObject
{
    Q_OBJECT

private slots:
    void readersOnManyThreads_data();
    void readersOnManyThreads();
};

void TestThreads::readersOnManyThreads_data()
{
    QTest::addColumn<QString>("name");
    const QMap<QString, Job> all = jobs();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
    QTest::newRow("all at once") << QString();
}

void TestThreads::readersOnManyThreads()
{
    QFETCH(QString, name);
    const QMap<QString, Job> all = jobs();
    std::vector<Job> selected;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (name.isEmpty() || it.key() == name)
            selected.push_back(it.value());
    }

    constexpr int Inputs = 400;
    // Expected results, computed on this thread alone.
    std::vector<std::vector<QString>> expected(selected.size());
    for (size_t j = 0; j < selected.size(); ++j) {
        for (int i = 0; i < Inputs; ++i)
            expected[j].push_back(selected[j](i));
    }

    constexpr int Threads = 8;
    constexpr int Rounds = 20;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < Rounds; ++round) {
                for (int k = 0; k < Inputs; ++k) {
                    // Each thread walks the inputs in its own order, so that
                    // different inputs meet on the shared patterns.
                    const int i = (k * (2 * t + 1) + round) % Inputs;
                    const size_t j = size_t(k + t) % selected.size();
                    if (selected[j](i) != expected[j][size_t(i)])
                        ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(TestThreads)
#include "tst_threads.moc"

#include <basic_tools_shared/svg/comsvgqt.h>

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
        {"GetWidth",
         [](int i) {
             static const char* const units[] = {"", "px", "pc", "pt", "mm", "cm", "in", "em"};
             return number(GetWidth(QStringLiteral("w %1.%2 %3").arg(i).arg(i % 7).arg(
                 QLatin1String(units[i % 8]))));
         }},
        {"GetWidthPt",
         [](int i) { return number(GetWidthPt(QStringLiteral("%1pc").arg(i * 3))); }},
        {"GetSize",
         [](int i) {
             const QSizeF size = GetSize(QStringLiteral(" %1 %2 %3 %4 ").arg(i).arg(-i).arg(
                 i * 3).arg(i % 11));
             return number(size.width()) + ' ' + number(size.height());
         }},
        {"GetPoints",
         [](int i) {
             QString text;
             for (const QPointF& p : GetPoints(QStringLiteral("%1,%2  %3,%4").arg(i).arg(i + 1).arg(
                      -i).arg(i * 2)))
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

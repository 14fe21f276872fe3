// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "survey.h"

#include "render.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#if defined(Q_OS_WIN)
#include <io.h>
// The Windows C runtime names this function with an underscore; the alias lets CompareFolder make
// the same call on both platforms.
#define isatty _isatty
#else
#include <unistd.h>
#endif
#include <vector>

namespace {

using namespace SvgRoundtrip;

constexpr int WorstShown = 10;

// The result for one file in a folder run. A worker thread fills it through CompareForSurvey, and
// the calling thread reads it once RunInOrder reports that index as done.
struct Outcome
{
    bool counted = false; // false: the reference could not paint the file
    // Starts at 100 so that a candidate that fails before any comparison counts as differing in
    // every pixel.
    double percent = 100;
    QString note;         // why the candidate or the reference failed
    QStringList warnings; // the candidate's
};

// Turns a Failure into data instead of letting it out, because it runs as the work of RunInOrder,
// on threads where nothing would catch it. The reference is painted first: without it there is
// nothing to measure against, so the file is left out whatever the candidate would do.
Outcome CompareForSurvey(const QString& path, const ComparisonOptions& options)
{
    Outcome outcome;
    PreparedFile file;
    QImage reference;
    try {
        file = PrepareFile(path, options);
        reference = RenderReference(options.reference, path, file.bytes, file.canvas);
    } catch (const Failure& failure) {
        // A file that PrepareFile cannot read or parse also ends here, with counted still false,
        // and so stays out of the statistics.
        outcome.note = failure.message;
        return outcome;
    }
    outcome.counted = true;
    try {
        const QImage candidate = PaintCandidate(options.candidate, file, &outcome.warnings);
        outcome.percent = ComparePixels(candidate, reference, PixelTolerance).percent();
    } catch (const Failure& failure) {
        // counted is already true and percent still 100, so the file weighs on the median and the
        // worst list. Warnings gathered before the failure are kept.
        outcome.note = failure.message;
    }
    return outcome;
}

QString Percent(double value)
{
    return QString::number(value, 'f', 2) + '%';
}

// Differences in percent: the nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0;
    // Ranks count from 1. For 5 values and a share of 0.9, 4.5 rounds up to rank 5, which is index
    // 4, the largest value. The clamp below keeps the rank within 1 and the size, so a share of 0
    // gives the smallest value.
    const size_t rank = size_t(std::ceil(share * double(sorted.size())));
    return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1];
}

double Median(const std::vector<double>& sorted)
{
    if (sorted.empty())
        return 0;
    // With an even count this is the upper of the two middle values: for 1, 3, 4, 10 it is index
    // 2, and the result is (3 + 4) / 2 = 3.5.
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 != 0 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Bars of the files per range of differing pixels, the threshold's range
// marked.
QImage Histogram(const std::vector<double>& percents, double threshold)
{
    // Each range includes its lower edge and excludes its upper one, so 0.5 falls into the second
    // bar. The last edge lies just above 100 so that a file differing everywhere is still counted.
    const double edges[] = {0, 0.5, 1, 2, 5, 10, 20, 50, 100.0001};
    constexpr int Bins = int(sizeof(edges) / sizeof(edges[0])) - 1;
    int counts[Bins] = {};
    for (double percent : percents) {
        for (int bin = 0; bin < Bins; ++bin) {
            if (percent < edges[bin + 1]) {
                ++counts[bin];
                break;
            }
        }
    }
    // The tallest bar fills the plot and the others scale to it: with 8 files in the fullest
    // range, a range of 2 gets a quarter of the height. At least 1, so that an empty survey does
    // not divide by zero.
    const int most = std::max(1, *std::max_element(counts, counts + Bins));
    const QSize size(720, 360);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    const QRectF plot(50, 40, size.width() - 70, size.height() - 100);
    painter.drawText(QRectF(0, 5, size.width(), 25), Qt::AlignCenter,
                     Counted(qint64(percents.size()), "file", "files") +
                         " by their share of differing pixels");
    const double barWidth = plot.width() / Bins;
    for (int bin = 0; bin < Bins; ++bin) {
        const double height = plot.height() * counts[bin] / most;
        const QRectF bar(plot.left() + bin * barWidth + 4, plot.bottom() - height, barWidth - 8,
                         height);
        // A bar is green when its upper edge does not exceed the threshold: at 2 percent these are
        // the first three. The small addition absorbs rounding in the threshold.
        painter.fillRect(bar, edges[bin + 1] <= threshold + 1e-9 ? QColor(60, 140, 60)
                                                                 : QColor(200, 80, 60));
        painter.drawText(QRectF(bar.left(), bar.top() - 20, bar.width(), 18), Qt::AlignCenter,
                         QString::number(counts[bin]));
        const QString label =
            bin + 1 == Bins ? QString("≥ 50%") : QString("< %1%").arg(edges[bin + 1]);
        painter.drawText(QRectF(bar.left() - 4, plot.bottom() + 6, barWidth, 20), Qt::AlignCenter,
                         label);
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawText(QRectF(0, size.height() - 40, size.width(), 30), Qt::AlignCenter,
                     QString("green: at most the threshold of %1").arg(Percent(threshold)));
    return image;
}

} // namespace

QStringList SvgRoundtrip::SvgFilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {"*.svg", "*.SVG"}, QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order. Sorting makes runs repeatable, and CompareFolder
    // uses the positions in this list as its indices.
    files.sort();
    return files;
}

SvgRoundtrip::PreparedFile SvgRoundtrip::PrepareFile(const QString& path,
                                                     const ComparisonOptions& options)
{
    // Only one of library and dialect is filled, by the candidate; the other stays as constructed.
    // Candidate::Qt takes the library branch as well, because the canvas comes from that reading,
    // so a document the library cannot load fails for Qt too.
    PreparedFile file;
    file.path = path;
    file.bytes = ReadFile(path);
    if (options.candidate == Candidate::Dialect) {
        file.dialect = ParseDocument(file.bytes, path);
        file.canvas = CanvasOf(file.dialect.documentElement());
    } else {
        file.library = LoadLibraryDocument(file.bytes, path, options.load);
        file.canvas = LibraryCanvas(file.library);
    }
    return file;
}

QImage SvgRoundtrip::PaintCandidate(Candidate candidate, const PreparedFile& file,
                                    QStringList* warnings)
{
    // The file must have been prepared for the same candidate, since each case reads the document
    // that PrepareFile filled for it. Only the library case adds warnings, and a null pointer
    // drops them.
    switch (candidate) {
    case Candidate::Library:
        if (warnings)
            *warnings += WarningsOf(file.library);
        return PaintLibrary(file.library, file.canvas, file.path);
    case Candidate::Dialect:
        return RenderDocument(file.dialect, file.canvas);
    case Candidate::Qt:
        break;
    }
    return RenderConfinedWithQt(file.path, file.bytes, file.canvas);
}

SvgRoundtrip::FileComparison SvgRoundtrip::CompareFile(const QString& path,
                                                       const ComparisonOptions& options)
{
    const PreparedFile file = PrepareFile(path, options);
    FileComparison comparison;
    comparison.candidate = PaintCandidate(options.candidate, file, &comparison.warnings);
    // Painted on the candidate's canvas, so that both images share one geometry. Unlike
    // CompareForSurvey, a Failure from either side goes on to the caller.
    comparison.reference = RenderReference(options.reference, path, file.bytes, file.canvas);
    comparison.difference =
        ComparePixels(comparison.candidate, comparison.reference, PixelTolerance);
    return comparison;
}

SvgRoundtrip::FileComparison SvgRoundtrip::CompareDocuments(const QString& first,
                                                            const QString& second,
                                                            Renderer renderer, Renderer reference,
                                                            const LoadOptions& load)
{
    FileComparison comparison;
    // Runs once per document, so the warnings of both gather in one list. Its renderer parameter
    // hides the outer one: the second call passes the reference there.
    const auto paint = [&](const QString& path, Renderer renderer) {
        ComparisonOptions options;
        options.load = load;
        // Qt and rsvg are prepared as Library because they need its canvas, although they paint
        // from the raw bytes.
        options.candidate = renderer == Renderer::Dialect ? Candidate::Dialect : Candidate::Library;
        const PreparedFile file = PrepareFile(path, options);
        switch (renderer) {
        case Renderer::Library:
        case Renderer::Dialect:
            return PaintCandidate(options.candidate, file, &comparison.warnings);
        case Renderer::Qt:
            return RenderConfinedWithQt(path, file.bytes, file.canvas);
        case Renderer::Rsvg:
            break;
        }
        return RenderWithRsvg(path, file.bytes, file.canvas);
    };
    comparison.candidate = paint(first, renderer);
    comparison.reference = paint(second, reference);
    comparison.difference =
        ComparePixels(comparison.candidate, comparison.reference, PixelTolerance);
    return comparison;
}

void SvgRoundtrip::WarnSummed(const QList<QStringList>& warnings)
{
    // Keyed by kind, so the summary comes out sorted by kind, not in the order the warnings arose.
    QMap<QString, QPair<int, int>> skipped; // warning: times, files
    for (const QStringList& file : warnings) {
        for (const QString& warning : file) {
            // "skipping [N] unsupported element[s] <x>...": summed per kind.
            const QStringList words = warning.split(' ');
            const bool one =
                words.size() > 3 && words[0] == "skipping" && words[1] == "unsupported";
            const bool many =
                words.size() > 4 && words[0] == "skipping" && words[2] == "unsupported";
            // The singular form has the element at word 3, the counted form at word 4. "skipping 3
            // unsupported elements <x>" and "skipping unsupported element <x>" thus meet under
            // "<x>" with 4 times. Other warnings are kept whole as their own kind.
            QString kind = one ? words[3] : many ? words[4] : warning;
            // In a list the element is followed by a comma, which would otherwise make a second
            // key for the same kind.
            if (kind.endsWith(','))
                kind.chop(1);
            skipped[kind].first += many ? words[1].toInt() : 1;
            skipped[kind].second += 1;
        }
    }
    for (auto it = skipped.cbegin(); it != skipped.cend(); ++it)
        Warn(QString("%1: %2 in %3")
                 .arg(it.key(),
                      it.value().first == 1 ? QString("once")
                                            : Counted(it.value().first, "time", "times"),
                      Counted(it.value().second, "file", "files")));
}

void SvgRoundtrip::RunInOrder(int count, int jobs, const std::function<void(int)>& work,
                              const std::function<void(int)>& shown)
{
    std::vector<int> starts(size_t(std::max(count, 0)));
    std::iota(starts.begin(), starts.end(), 0);
    RunInOrder(starts, jobs, work, shown);
}

void SvgRoundtrip::RunInOrder(const std::vector<int>& starts, int jobs,
                              const std::function<void(int)>& work,
                              const std::function<void(int)>& shown)
{
    // starts must hold each index below count exactly once: indices address done directly, and the
    // loop below waits for every one of them, so a missing index would block it forever.
    const int count = int(starts.size());
    std::vector<char> done(starts.size(), 0);
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<int> next{0};
    const auto worker = [&]() {
        // The shared counter hands each position to one worker only. A worker ends when it draws a
        // position at or past count.
        for (int k = next++; k < count; k = next++) {
            const int i = starts[size_t(k)];
            work(i);
            // Taken after work, so that long tasks do not block each other. Setting the flag under
            // the mutex also makes what work(i) wrote visible to the thread that then calls
            // shown(i).
            std::lock_guard<std::mutex> lock(mutex);
            done[size_t(i)] = 1;
            // One wake-up is enough, as only the calling thread waits on this condition.
            changed.notify_one();
        }
    };
    std::vector<std::thread> workers;
    // A job count of zero or less still starts one worker; without it the loop below would wait
    // for work nobody does.
    for (int j = 0; j < std::max(1, jobs); ++j)
        workers.emplace_back(worker);
    // A line that cannot be printed stops the work: the workers are stopped
    // and joined before the failure goes on.
    std::optional<Failure> lost;
    try {
        // Waits in index order, whatever order the work ends in. If starts is 1, 2, 0, results 1
        // and 2 stay unshown until 0 is done.
        for (int i = 0; i < count; ++i) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return done[size_t(i)] != 0; });
            }
            // Called with the mutex released, so slow printing does not hold up workers that want
            // to report.
            shown(i);
        }
    } catch (const Failure& failure) {
        lost = failure;
        // Workers draw no further positions; tasks already begun run to their end. The joins below
        // must come before the rethrow, since destroying a joinable std::thread terminates the
        // program.
        next = count;
    }
    for (std::thread& thread : workers)
        thread.join();
    if (lost)
        throw *lost;
}

int SvgRoundtrip::CompareFolder(const QString& folder, const FolderOptions& options)
{
    if (!QFileInfo(folder).isDir())
        throw Failure{QString("cannot read the folder '%1'").arg(folder)};
    const QStringList files = SvgFilesUnder(folder);
    if (files.isEmpty())
        throw Failure{QString("the folder '%1' holds no .svg file").arg(folder)};

    // Sized before the threads start, so each worker writes its own element and nothing is
    // reallocated while others write.
    std::vector<Outcome> outcomes(size_t(files.size()));
    // One line per file, unless the results go to a terminal: the bar is enough there.
    const bool listing = isatty(fileno(ResultStream())) == 0;
    Progress progress(files.size());
    progress.update(0);
    // Names relative to the folder; QDir leaves relative names as they are.
    const QDir base(QFileInfo(folder).absoluteFilePath());
    const auto nameOf = [&base](const QString& file) {
        return base.relativeFilePath(QFileInfo(file).absoluteFilePath());
    };
    // Largest first: a file's bytes stand for its work, and the longest
    // file then does not start last.
    std::vector<int> starts(size_t(files.size()));
    std::iota(starts.begin(), starts.end(), 0);
    // With a single job the order of starts cannot shorten the run, so the files keep their name
    // order. Sizes are read once up front, which gives the sort fixed values and spares a file
    // query per comparison.
    if (options.jobs > 1) {
        std::vector<qint64> sizes;
        sizes.reserve(starts.size());
        for (const QString& file : files)
            sizes.push_back(QFileInfo(file).size());
        std::stable_sort(starts.begin(), starts.end(),
                         [&sizes](int a, int b) { return sizes[size_t(a)] > sizes[size_t(b)]; });
    }
    try {
        RunInOrder(
            starts, options.jobs,
            [&](int i) { outcomes[size_t(i)] = CompareForSurvey(files[i], options.comparison); },
            [&](int i) {
                const Outcome& outcome = outcomes[size_t(i)];
                const QString name = nameOf(files[i]);
                if (listing) {
                    // The bar is taken away before the line is printed and drawn again by the
                    // update below. Both happen on the calling thread, so they need no lock.
                    progress.clear();
                    if (!outcome.counted)
                        Print(QString("left out %1: %2").arg(name, outcome.note));
                    else
                        Print(QString("%1 %2%3")
                                  .arg(Percent(outcome.percent), 7)
                                  .arg(name, outcome.note.isEmpty() ? QString()
                                                                    : " (" + outcome.note + ")"));
                }
                progress.update(i + 1);
            });
    } catch (const Failure&) {
        progress.clear();
        throw;
    }
    progress.clear();

    std::vector<double> percents;
    std::vector<std::pair<double, QString>> ranked;
    QList<QStringList> warnings;
    int leftOut = 0;
    for (int i = 0; i < files.size(); ++i) {
        const Outcome& outcome = outcomes[size_t(i)];
        if (!outcome.counted) {
            ++leftOut;
            continue;
        }
        percents.push_back(outcome.percent);
        ranked.emplace_back(outcome.percent, nameOf(files[i]));
        warnings << outcome.warnings;
    }
    // Percentile and Median rely on this ascending order. ranked runs the other way, and its
    // stable sort leaves equal percentages in name order.
    std::sort(percents.begin(), percents.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const double threshold = options.comparison.threshold;
    const auto atMost = std::count_if(percents.cbegin(), percents.cend(),
                                      [threshold](double p) { return p <= threshold; });
    // Taken over the counted files only: 3 of 4 at most at the threshold give 75, which fails a
    // minimum of 80. With no counted file the share is 0, so any positive minimum fails.
    const double share = percents.empty() ? 0 : 100.0 * double(atMost) / double(percents.size());

    Print(QString("files            %1%2")
              .arg(percents.size())
              .arg(leftOut == 0 ? QString()
                                : QString(" (%1 more left out: the reference cannot paint %2)")
                                      .arg(leftOut)
                                      .arg(leftOut == 1 ? "it" : "them")));
    Print(QString("median           %1 of the pixels differ").arg(Percent(Median(percents))));
    Print(QString("90th percentile  %1").arg(Percent(Percentile(percents, 0.9))));
    Print(QString("at most %1     %2 of the files").arg(Percent(threshold), Percent(share)));
    Print("worst:");
    // Width 7 fits "100.00%", which keeps the names aligned. The name is inserted last, so a
    // percent sign and digit in it are not taken for a placeholder.
    for (int i = 0; i < std::min<int>(WorstShown, int(ranked.size())); ++i)
        Print(QString("  %1  %2")
                  .arg(Percent(ranked[size_t(i)].first), 7)
                  .arg(ranked[size_t(i)].second));
    WarnSummed(warnings);
    if (!options.histogram.isEmpty())
        SaveImage(Histogram(percents, threshold), options.histogram);
    // Decided after the summary and the histogram, so both are produced for a failing folder too.
    return share < options.minimumShare ? 1 : 0;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#ifndef SVG_ROUNDTRIP_SURVEY_H
#define SVG_ROUNDTRIP_SURVEY_H

#include "comparison.h"
#include "document.h"
#include "library.h"
#include "referencerenderers.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <vector>

namespace SvgRoundtrip {

// The .svg files under the folder and its subfolders, sorted, symbolic
// links not followed.
QStringList SvgFilesUnder(const QString& folder);

// The warnings of the files' readings, one line per kind on standard error:
// "<pattern>: 3 times in 2 files".
void WarnSummed(const QList<QStringList>& warnings);

// Runs work(i) for every i from 0 to count - 1, on jobs threads at once,
// and calls shown(i) on this thread for each i in order, once it and those
// before it are done. A Failure thrown by shown stops the work: the threads
// are joined, then it is thrown again. work must not throw.
void RunInOrder(int count, int jobs, const std::function<void(int)>& work,
                const std::function<void(int)>& shown);

// The same, the work started in the order of `starts` (each of 0 to count - 1
// once), shown(i) still called in the order of i: the folder compare starts
// its largest files first, so that one long file does not start last and
// keep the others' threads waiting at the end.
void RunInOrder(const std::vector<int>& starts, int jobs, const std::function<void(int)>& work,
                const std::function<void(int)>& shown);

// What paints the document that is compared with the reference.
enum class Candidate {
    Library, // the library's conformant readers and the cascade
    Dialect, // the library's dialect readers, for documents it wrote itself
    Qt,      // Qt's renderer, to measure it against rsvg-convert
};

struct ComparisonOptions
{
    Candidate candidate = Candidate::Library;
    Reference reference = Reference::Qt;
    double threshold = 2; // percent of the pixels
    LoadOptions load;     // for the library's reading
};

// A file read for its comparison: the canvas is the library's reading of the
// document's size (the dialect's for Candidate::Dialect), on which the
// candidate and the reference both paint.
struct PreparedFile
{
    QString path;
    QByteArray bytes;
    Canvas canvas;
    COMSvgRead::Document library;
    QDomDocument dialect;
};
PreparedFile PrepareFile(const QString& path, const ComparisonOptions& options);

// The candidate's painting of the file; the warnings of the library's
// reading are added to *warnings.
QImage PaintCandidate(Candidate candidate, const PreparedFile& file, QStringList* warnings);

struct FileComparison
{
    QImage candidate;
    QImage reference;
    PixelDifference difference;
    QStringList warnings;
};

// Reads, paints and compares one file; throws a Failure when it does not read
// or a renderer fails.
FileComparison CompareFile(const QString& path, const ComparisonOptions& options);

// What paints both documents of compare --against.
enum class Renderer {
    Library, // the library's conformant readers and the cascade
    Dialect, // the library's dialect readers
    Qt,      // Qt's renderer
    Rsvg,    // rsvg-convert
};

// Paints the first file with the renderer and the second with the
// reference, each on the canvas of its own size as the library reads it (the
// dialect's for Renderer::Dialect), and compares them; the first is the
// comparison's candidate, the second its reference. Throws a Failure when
// either does not read or a renderer fails.
FileComparison CompareDocuments(const QString& first, const QString& second, Renderer renderer,
                                Renderer reference, const LoadOptions& load);

struct FolderOptions
{
    ComparisonOptions comparison;
    double minimumShare = 0; // percent of the files at most at the threshold
    QString histogram;       // an image file to write, or empty
    int jobs = 1;
};

// Compares every SVG file under the folder (its subfolders included,
// symbolic links not followed), printing progress: a bar on a terminal,
// else one line per file in order. Then a summary: files, median, 90th
// percentile, the share at most at the threshold, the worst ten. A file the
// reference cannot paint is left out; one the candidate cannot paint counts
// as differing everywhere. Returns 1 when the share is below the minimum,
// else 0; throws a Failure when the folder holds no SVG file.
int CompareFolder(const QString& folder, const FolderOptions& options);

} // namespace SvgRoundtrip

#endif // SVG_ROUNDTRIP_SURVEY_H

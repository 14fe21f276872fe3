// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// Compares the conformant geometry readers with svgpp on a file of real
// values, one JSON array ["d" | "transform" | "points", value] per line, and
// prints the agreement of each kind. scripts/svgread-corpus makes the file
// from Debian's icon themes and runs this program on it.
//   usage: svgread_corpus VALUES.jsonl [EXAMPLES]   (EXAMPLES: disagreements shown per kind)
#include "svgpporacle.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <map>

using namespace COMSvgRead;

namespace {

struct Tally
{
    long total = 0;
    long same = 0;            // both read it, to the same geometry
    long bothInvalid = 0;     // both report an error
    long samePrefix = 0;      // of those, path data read to the same path
    long sameInSvgppForm = 0; // svgpp refuses an SVG 2 form, reads the same written its way
    long differ = 0;          // both read it, differently
    long onlyOurs = 0;        // svgpp reports an error, we read it
    long onlySvgpp = 0;       // we report an error, svgpp reads it
    int shown = 0;
};

void show(Tally& tally, int examples, const char* what, const QString& kind, const QString& value,
          const QString& detail = QString())
{
    if (tally.shown >= examples)
        return;
    ++tally.shown;
    std::printf("  %s %s: %s%s%s\n", qPrintable(kind), what, qPrintable(value.left(300)),
                detail.isEmpty() ? "" : "\n      ", qPrintable(detail));
}

// Reads `value` with our reader and `forSvgpp` with svgpp; false for an
// unknown kind.
bool compare(const QString& kind, const QString& value, const QByteArray& forSvgpp,
             ReadStatus* status, bool* theirsOk, bool* same, QString* why)
{
    if (kind == "d") {
        const QPainterPath ours = readPathData(value, status);
        QPainterPath partial;
        const std::optional<QPainterPath> theirs = SvgppOracle::path(forSvgpp, &partial);
        *theirsOk = bool(theirs);
        *same = SvgppOracle::samePath(ours, theirs ? *theirs : partial, why);
    } else if (kind == "transform") {
        const QTransform ours = readTransformList(value, status);
        const std::optional<QTransform> theirs = SvgppOracle::transform(forSvgpp);
        *theirsOk = bool(theirs);
        *same = theirs && SvgppOracle::sameTransform(ours, *theirs);
    } else if (kind == "points") {
        const QPolygonF ours = readPoints(value, status);
        const std::optional<QPolygonF> theirs = SvgppOracle::points(forSvgpp);
        *theirsOk = bool(theirs);
        *same = theirs && SvgppOracle::samePoints(ours, *theirs);
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: svgread_corpus VALUES.jsonl [EXAMPLES]\n");
        return 2;
    }
    const int examples = argc > 2 ? std::atoi(argv[2]) : 5;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "svgread_corpus: cannot read %s\n", argv[1]);
        return 2;
    }
    std::map<QString, Tally> tallies;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const QJsonArray entry = QJsonDocument::fromJson(line).array();
        const QString kind = entry.at(0).toString();
        const QString value = entry.at(1).toString();
        const QByteArray bytes = value.toUtf8();
        Tally& tally = tallies[kind];
        ++tally.total;
        ReadStatus status;
        bool theirsOk = false;
        bool same = false;
        QString why;
        if (!compare(kind, value, bytes, &status, &theirsOk, &same, &why))
            continue;
        // Where svgpp refuses a form of SVG 2, the same values as it reads them.
        bool inSvgppForm = false;
        if (status.ok && !theirsOk) {
            const QByteArray form = SvgppOracle::svgppForm(bytes);
            ReadStatus ignored;
            compare(kind, value, form, &ignored, &theirsOk, &same, &why);
            inSvgppForm = theirsOk && same;
        }
        if (inSvgppForm) {
            ++tally.sameInSvgppForm;
        } else if (status.ok && theirsOk && same) {
            ++tally.same;
        } else if (!status.ok && !theirsOk) {
            // Path data read as far as it goes: the same prefix for both.
            ++tally.bothInvalid;
            if (kind == "d" && same)
                ++tally.samePrefix;
        } else if (status.ok && theirsOk) {
            ++tally.differ;
            show(tally, examples, "differs", kind, value, why);
        } else if (status.ok) {
            ++tally.onlyOurs;
            show(tally, examples, "only ours reads", kind, value);
        } else {
            ++tally.onlySvgpp;
            show(tally, examples, "only svgpp reads", kind, value,
                 QString("our error at %1").arg(status.errorOffset));
        }
    }
    std::printf("same: both read it alike; svgpp-form: svgpp refuses an SVG 2 form of it and\n"
                "reads it alike written its way; both-bad: both report an error (same-prefix:\n"
                "path data read alike up to it); agree: same + svgpp-form + both-bad\n");
    std::printf("%-10s %8s %8s %10s %8s %11s %7s %9s %10s %8s\n", "kind", "values", "same",
                "svgpp-form", "both-bad", "same-prefix", "differ", "only-ours", "only-svgpp",
                "agree");
    for (const auto& [kind, t] : tallies) {
        const long agree = t.same + t.sameInSvgppForm + t.bothInvalid;
        std::printf("%-10s %8ld %8ld %10ld %8ld %11ld %7ld %9ld %10ld %7.3f%%\n", qPrintable(kind),
                    t.total, t.same, t.sameInSvgppForm, t.bothInvalid, t.samePrefix, t.differ,
                    t.onlyOurs, t.onlySvgpp,
                    t.total ? 100.0 * double(agree) / double(t.total) : 0.0);
    }
    return 0;
}

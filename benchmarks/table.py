#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
#
# SPDX-License-Identifier: MIT

"""Prints the benchmark table from Google Benchmark JSON files.

Each figure is the median of the repetitions (MB/s of attribute text, or calls
per second for short texts); each row of a group is compared with the group's
reference measured in the same run; the targets follow, and the exit status is
1 when one of them is missed or was not measured.

    usage: table.py RESULT.json...
"""
import json
import sys

# The row that the others of its group are compared with; "Library" elsewhere.
REFERENCES = {"RegExpCopy": "Shared"}

# Variants that are no peer but a bound: the least work the library's result
# needs (the Qt objects built from ready values, every number read by
# fast_float, the output written by std::to_chars), so that the table shows how
# far each reader and writer is from its limit.
BOUNDS = {"fast_float", "QPainterPath", "QTransform", "QPen", "QFont", "QColor::fromRgb", "QBrush",
          "Attributes", "std::to_chars", "std::to_chars_shortest", "NoOp", "QXmlStreamReader", "pugixml", "Bound", "QtObjects"}

# (what, numerator, denominator, kind, limit). "faster": the numerator's speed
# is at least limit times the denominator's. "growth" and "cost": the
# numerator's time is at most limit times the denominator's. "counter": the
# numerator's counter named by the denominator is at most limit. "counter of"
# (numerator, (denominator, counter)): the numerator's counter is at most
# limit times the denominator's.
TARGETS = [
    ("path reader vs QtSvg load, 1 MB", "PathRead/Library/1MB", "PathRead/QtSvg/1MB", "faster", 2.0),
    ("path reader vs QtSvg load, 10 MB", "PathRead/Library/10MB", "PathRead/QtSvg/10MB", "faster", 2.0),
    ("path reader vs svgpp, 1 MB", "PathRead/Library/1MB", "PathRead/svgpp/1MB", "faster", 1.3),
    ("path reader vs svgpp, 10 MB", "PathRead/Library/10MB", "PathRead/svgpp/10MB", "faster", 1.3),
    ("path writer vs QSvgGenerator, 1 MB", "PathWrite/Library/1MB", "PathWrite/QSvgGenerator/1MB", "faster", 3.0),
    ("path writer vs QSvgGenerator, 10 MB", "PathWrite/Library/10MB", "PathWrite/QSvgGenerator/10MB", "faster", 3.0),
    # Within 1.3x of the time std::to_chars takes for its shortest digits of
    # the same numbers, absolute ones only, without choosing any form.
    ("conformant path writer vs std::to_chars shortest, 1 MB", "PathWrite/Conformant/1MB", "PathWrite/std::to_chars_shortest/1MB", "faster", 1 / 1.3),
    ("conformant path writer vs QSvgGenerator, 1 MB", "PathWrite/Conformant/1MB", "PathWrite/QSvgGenerator/1MB", "faster", 3.0),
    # The paint device against QSvgGenerator on the same QPainter calls: the
    # real samples as the library's painter draws them.
    ("paint device vs QSvgGenerator, icons", "PaintWrite/Library/icons", "PaintWrite/QSvgGenerator/icons", "faster", 3.0),
    ("paint device vs QSvgGenerator, drawings", "PaintWrite/Library/drawings", "PaintWrite/QSvgGenerator/drawings", "faster", 3.0),
    # The same with the library's painter drawing each document straight into
    # the writers instead of a recorded picture's playback.
    ("paint device vs QSvgGenerator, painter, icons", "PaintWrite/Library/painter-icons", "PaintWrite/QSvgGenerator/painter-icons", "faster", 3.0),
    ("paint device vs QSvgGenerator, painter, drawings", "PaintWrite/Library/painter-drawings", "PaintWrite/QSvgGenerator/painter-drawings", "faster", 3.0),
    # Its bytes against QSvgGenerator's at QSvgGenerator's six significant digits.
    ("paint device bytes / QSvgGenerator's, icons", "PaintWrite/Library/icons", "size6_vs_qsvggenerator", "counter", 0.5),
    ("paint device bytes / QSvgGenerator's, drawings", "PaintWrite/Library/drawings", "size6_vs_qsvggenerator", "counter", 0.5),
    ("path reader, 10 MB time / 1 MB time", "PathRead/Library/10MB", "PathRead/Library/1MB", "growth", 11.0),
    ("path writer, 10 MB time / 1 MB time", "PathWrite/Library/10MB", "PathWrite/Library/1MB", "growth", 11.0),
    ("transform reader, 10,000 / 1,000 items time", "TransformRead/Library/10000items", "TransformRead/Library/1000items", "growth", 11.0),
    ("conformant transform reader, 10,000 / 1,000 items time", "TransformRead/Conformant/10000items", "TransformRead/Conformant/1000items", "growth", 11.0),
    ("conformant path reader vs svgpp, 1 MB", "SvgReadPath/Library/1MB", "SvgReadPath/svgpp/1MB", "faster", 1.5),
    ("conformant path reader vs svgpp, 10 MB", "SvgReadPath/Library/10MB", "SvgReadPath/svgpp/10MB", "faster", 1.5),
    ("conformant path reader vs svgpp, real sample", "SvgReadPath/Library/sample", "SvgReadPath/svgpp/sample", "faster", 1.5),
    ("conformant path reader vs QtSvg load, 1 MB", "SvgReadPath/Library/1MB", "SvgReadPath/QtSvg/1MB", "faster", 2.0),
    ("conformant path reader vs QtSvg load, 10 MB", "SvgReadPath/Library/10MB", "SvgReadPath/QtSvg/10MB", "faster", 2.0),
    ("conformant path reader vs QtSvg load, sample", "SvgReadPath/Library/sample", "SvgReadPath/QtSvg/sample", "faster", 2.0),
    ("conformant path reader, 10 MB time / 1 MB time", "SvgReadPath/Library/10MB", "SvgReadPath/Library/1MB", "growth", 11.0),
    ("conformant transform reader vs svgpp", "SvgReadTransform/Library/lists", "SvgReadTransform/svgpp/lists", "faster", 1.5),
    # The merge keeps its own table only while it beats QSet by 1.3.
    ("merge vs the same merge on QSet, 10,000", "Merge/Library/10000", "Merge/QSet/10000", "faster", 1.3),
    ("merge vs the same merge on QSet, 100,000", "Merge/Library/100000", "Merge/QSet/100000", "faster", 1.3),
    # Strings of one unseeded hash cost what ordinary ones do.
    ("merge of colliding vs ordinary blocks, 10,000", "Merge/Colliding/10000", "Merge/Blocks/10000", "cost", 1.3),
    ("merge of colliding vs ordinary blocks, 100,000", "Merge/Colliding/100000", "Merge/Blocks/100000", "cost", 1.3),
    ("GetColor \"#rrggbb\" vs QColor(QString)", "GetColor/Library/hex", "GetColor/QColor/hex", "faster", 0.5),
    ("GetColor rgb(...) vs literal QRegExp form", "GetColor/Library/rgb", "GetColor/Literal/rgb", "faster", 3.0),
    ("transform reader vs literal, 1,000 items", "TransformRead/Library/1000items", "TransformRead/Literal/1000items", "faster", 15.0),
    ("transform reader vs literal, 10,000 items", "TransformRead/Library/10000items", "TransformRead/Literal/10000items", "faster", 15.0),
    ("transform reader vs literal, translate", "TransformRead/Library/translate", "TransformRead/Literal/translate", "faster", 3.0),
    ("transform reader vs literal, matrix", "TransformRead/Library/matrix", "TransformRead/Literal/matrix", "faster", 3.0),
    ("pen reader vs literal, one element", "PenRead/Library/element", "PenRead/Literal/element", "faster", 3.0),
    ("font reader vs literal, one element", "FontRead/Library/element", "FontRead/Literal/element", "faster", 3.0),
    ("document load vs QtSvg load, 100 KB", "DocumentRead/Library/100KB", "DocumentRead/QtSvg/100KB", "faster", 2.0),
    ("document load vs QtSvg load, 1 MB", "DocumentRead/Library/1MB", "DocumentRead/QtSvg/1MB", "faster", 2.0),
    ("document load vs QtSvg load, 10 MB", "DocumentRead/Library/10MB", "DocumentRead/QtSvg/10MB", "faster", 2.0),
    ("document load vs QtSvg load, icons", "DocumentRead/Library/icons", "DocumentRead/QtSvg/icons", "faster", 2.0),
    ("document load vs QtSvg load, drawings", "DocumentRead/Library/drawings", "DocumentRead/QtSvg/drawings", "faster", 2.0),
    ("document load vs librsvg, 100 KB", "DocumentRead/Library/100KB", "DocumentRead/librsvg/100KB", "faster", 4.0),
    ("document load vs librsvg, 1 MB", "DocumentRead/Library/1MB", "DocumentRead/librsvg/1MB", "faster", 4.0),
    ("document load vs librsvg, 10 MB", "DocumentRead/Library/10MB", "DocumentRead/librsvg/10MB", "faster", 4.0),
    ("document load vs librsvg, icons", "DocumentRead/Library/icons", "DocumentRead/librsvg/icons", "faster", 4.0),
    ("document load vs librsvg, drawings", "DocumentRead/Library/drawings", "DocumentRead/librsvg/drawings", "faster", 4.0),
    ("document load, 1 MB time / 100 KB time", "DocumentRead/Library/1MB", "DocumentRead/Library/100KB", "growth", 11.0),
    ("document load, 10 MB time / 1 MB time", "DocumentRead/Library/10MB", "DocumentRead/Library/1MB", "growth", 11.0),
] + [
    ("document load's bytes allocated vs QtSvg load's, " + size, "DocumentRead/Library/" + key,
     ("DocumentRead/QtSvg/" + key, "alloc_per_byte"), "counter of", 1.0)
    for size, key in (("100 KB", "100KB"), ("1 MB", "1MB"), ("10 MB", "10MB"), ("icons", "icons"),
                      ("drawings", "drawings"))
] + [
    ("conformant path reader, bytes / its path, 1 MB", "PathRead/Conformant/1MB", "alloc_per_path", "counter", 1.2),
    ("conformant path reader, bytes / its path, 10 MB", "PathRead/Conformant/10MB", "alloc_per_path", "counter", 1.2),
    ("readColor \"#rrggbb\" vs QColor(QString)", "ReadColor/Library/hex", "ReadColor/QColor/hex", "faster", 1.0),
    ("readColor \"#rrggbb\" vs svgpp", "ReadColor/Library/hex", "ReadColor/svgpp/hex", "faster", 1.5),
    ("readColor rgb(r,g,b) vs svgpp", "ReadColor/Library/rgb", "ReadColor/svgpp/rgb", "faster", 1.5),
    ("readColor \"#rgb\" vs svgpp", "ReadColor/Library/short", "ReadColor/svgpp/short", "faster", 1.5),
    ("readColor rgb(r%,g%,b%) vs svgpp", "ReadColor/Library/percent", "ReadColor/svgpp/percent", "faster", 1.5),
    ("readColor keywords vs svgpp", "ReadColor/Library/named", "ReadColor/svgpp/named", "faster", 1.5),
    # Against its bound: the same QPen, QBrush and QFont from ready values.
    ("computed style of an icon element vs its bound", "ComputedStyle/Library/icon", "ComputedStyle/QtObjects/icon", "cost", 3.0),
    # Each guarded object leaves its proxy in constant time.
    ("guarded objects of one proxy destroyed, 100,000 / 10,000 time", "GuardedDestroy/Library/100000", "GuardedDestroy/Library/10000", "growth", 11.0),
] + [
    # A region of 9 times the pixels costs at most 11 times the time.
    ("%s, 3000² / 1000² pixels time" % variant, "PaintRegion/%s/3000px" % variant,
     "PaintRegion/%s/1000px" % variant, "growth", 11.0)
    for variant in ("Turbulence", "DiffuseLighting", "SpecularLighting", "MixBlendLuminosity",
                    "FeBlendHue")
] + [
    ("thread's QRegExp copy, " + pattern, "RegExpCopy/Alternating/" + pattern, "thread_copy_cost", "counter", 1.10)
    # The vocabulary's patterns on the threads' copies: GetSize matches on one,
    # the literal forms on the others (the library scans colours, lengths and
    # transforms without them).
    for pattern in ("length", "four numbers", "translate", "rotate", "scale", "matrix")
]

# (what, bound, peer): how much faster than the peer the bound itself is, for
# targets that lie near or beyond it; printed beside the targets, not checked.
LIMITS = [
    ("document bound vs QtSvg load, " + size, "DocumentRead/Bound/" + key, "DocumentRead/QtSvg/" + key)
    for size, key in (("100 KB", "100KB"), ("1 MB", "1MB"), ("10 MB", "10MB"), ("icons", "icons"),
                      ("drawings", "drawings"))
] + [
    ("icon element's Qt objects vs dialect readers", "ComputedStyle/QtObjects/icon",
     "ComputedStyle/Dialect/icon"),
]

# (what, larger, smaller): the growth of a bound's time with its input, for
# growth targets that the bound itself comes near (one short input read
# again and again runs faster per byte than a long one); printed beside the
# targets, not checked.
BOUND_GROWTHS = [
    ("transform bound " + bound + ", 10,000 / 1,000 items", "TransformRead/%s/10000items" % bound,
     "TransformRead/%s/1000items" % bound)
    for bound in ("QTransform", "fast_float")
]

# Benchmarks named function/argument, as group and variant.
ALIASES = {"libraryMerge": "Merge/Library", "literalMergeOfList": "Merge/Literal",
           "setMergeOfList": "Merge/QSet", "bareSet": "Merge/BareSet",
           "collidingMerge": "Merge/Colliding", "blockMerge": "Merge/Blocks",
           "guardedObjectsDestroyed": "GuardedDestroy/Library"}

TIME_UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(paths):
    """Median aggregate of every run, by run name, in the order of the files."""
    runs, errors, context = {}, {}, None
    for path in paths:
        with open(path) as file:
            text = file.read()
        # A program none of whose benchmarks the filter matched writes nothing.
        if not text.strip():
            continue
        data = json.loads(text)
        context = context or data.get("context", {})
        for entry in data.get("benchmarks", []):
            name = entry.get("run_name", entry["name"])
            function, _, rest = name.partition("/")
            if function in ALIASES:
                name = entry["run_name"] = ALIASES[function] + "/" + rest
            if entry.get("error_occurred"):
                errors[name] = entry.get("error_message", "error")
            elif entry.get("aggregate_name") == "median" or entry.get("run_type") == "iteration":
                entry["time_ns"] = entry["cpu_time"] * TIME_UNITS[entry.get("time_unit", "ns")]
                if entry.get("aggregate_name") == "median" or name not in runs:
                    runs[name] = entry
    return runs, errors, context


def figure(entry):
    if "bytes_per_second" in entry:
        return "%9.1f MB/s " % (entry["bytes_per_second"] / 1e6)
    if "items_per_second" in entry:
        rate = entry["items_per_second"]
        return "%9.2f M/s  " % (rate / 1e6) if rate >= 1e6 else "%9.1f k/s  " % (rate / 1e3)
    return " " * 15


def time_text(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%8.2f %-2s" % (ns / scale, unit)
    return "%8.1f ns" % ns


def reference_of(name):
    # The case may hold "/" itself ("translates/1000items").
    parts = name.split("/", 2)
    if len(parts) != 3:
        return None
    group, variant, case = parts
    reference = REFERENCES.get(group, "Library")
    return None if variant == reference else "/".join((group, reference, case))


GROUPS = ["DocumentRead", "PathRead", "PathWrite", "PaintWrite", "SvgReadPath", "TransformRead",
          "SvgReadTransform", "GetColor", "BrushRead", "BrushWrite", "PenRead", "PenWrite",
          "FontRead", "Merge", "RegExpCopy", "ReadColor",
          "ComputedStyle", "GuardedDestroy", "PaintRegion"]


def order(name):
    """Groups in a fixed order, then cases by their number, the reference first."""
    parts = name.split("/")
    group, variant, case = (parts + ["", ""])[:3]
    digits = "".join(c for c in case if c.isdigit())
    rank = GROUPS.index(group) if group in GROUPS else len(GROUPS)
    return (rank, group, case.lstrip("0123456789"), int(digits or -1), case,
            variant != REFERENCES.get(group, "Library"), variant)


def main(paths):
    runs, errors, context = load(paths)
    repetitions = max((entry.get("repetitions", 1) for entry in runs.values()), default=1)
    print("Medians of %d interleaved repetitions (CPU time); %s, %s CPUs at %s MHz"
          % (repetitions, context.get("date", "?"), context.get("num_cpus", "?"),
             context.get("mhz_per_cpu", "?")))
    print()
    print("%-40s %15s %11s  %s" % ("benchmark", "speed", "time", "reference speed / this"))
    for name, entry in sorted(runs.items(), key=lambda item: order(item[0])):
        reference_name = reference_of(name) or ""
        reference = runs.get(reference_name)
        ratio = ("%6.2fx %s" % (entry["time_ns"] / reference["time_ns"], reference_name.split("/")[1])
                 if reference else "")
        if "thread_copy_cost" in entry:
            ratio = "%6.2fx Shared, alternating in one run" % entry["thread_copy_cost"]
        if name.split("/")[1:2] and name.split("/")[1] in BOUNDS:
            ratio += " (bound)"
        if "alloc_per_byte" in entry:
            ratio += "  allocates %.2f B/byte" % entry["alloc_per_byte"]
        if "tree_per_byte" in entry:
            ratio += ", keeps %.2f" % entry["tree_per_byte"]
        if "alloc_per_char" in entry:
            ratio += "  allocates %.2f B/char" % entry["alloc_per_char"]
            if "alloc_per_path" in entry:
                ratio += ", %.2fx its path" % entry["alloc_per_path"]
        print("%-40s %s %s  %s" % (name, figure(entry), time_text(entry["time_ns"]), ratio))
    for name, message in errors.items():
        print("%-40s failed: %s" % (name, message))

    print()
    print("%-46s %9s  %-10s %s" % ("target", "measured", "needed", ""))
    missed = 0
    for what, numerator, denominator, kind, limit in TARGETS:
        a = runs.get(numerator)
        counter = denominator[1] if kind == "counter of" else None
        b = (a if kind == "counter" else
             runs.get(denominator[0]) if kind == "counter of" else runs.get(denominator))
        if (not a or not b or (kind == "counter" and denominator not in a) or
                (counter and (counter not in a or counter not in b))):
            print("%-46s %9s  %-10s %s" % (what, "n/a", "", "NOT MEASURED"))
            missed += 1
            continue
        if kind == "counter":
            ratio, needed = a[denominator], "<= %.2fx" % limit
            ok = ratio <= limit
        elif kind == "counter of":
            ratio, needed = a[counter] / b[counter], "<= %.2fx" % limit
            ok = ratio <= limit
        elif kind == "faster":
            ratio, needed, ok = b["time_ns"] / a["time_ns"], ">= %.2fx" % limit, None
            ok = ratio >= limit
        else:
            ratio, needed = a["time_ns"] / b["time_ns"], "<= %.2fx" % limit
            ok = ratio <= limit
        print("%-46s %8.3fx  %-10s %s" % (what, ratio, needed, "ok" if ok else "MISSED"))
        missed += 0 if ok else 1
    print()
    print("%d of %d targets met" % (len(TARGETS) - missed, len(TARGETS)))
    shown = [(what, runs.get(a), runs.get(b)) for what, a, b in LIMITS]
    shown = [(what, a, b) for what, a, b in shown if a and b]
    if shown:
        print()
        print("%-46s %9s" % ("limit: the bound's own speed", "bound"))
        for what, a, b in shown:
            print("%-46s %8.3fx" % (what, b["time_ns"] / a["time_ns"]))
    grown = [(what, runs.get(a), runs.get(b)) for what, a, b in BOUND_GROWTHS]
    grown = [(what, a, b) for what, a, b in grown if a and b]
    if grown:
        print()
        print("%-46s %9s" % ("growth of the bound in the same run", "time"))
        for what, a, b in grown:
            print("%-46s %8.3fx" % (what, a["time_ns"] / b["time_ns"]))
    return 1 if missed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// svg-presentation-corpus: reads every presentation value of the SVG files
// under the folders given, in attributes and in style attributes, with the
// conformant readers, computes every element's style with the cascade, and
// prints the share of the values each reader accepts. For surveys of real
// files (scripts/presentation-corpus); not a test.
#include <basic_tools_shared/svg/read/svgreadpresentation.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QXmlStreamReader>

#include <cstdio>
#include <functional>

using namespace COMSvgRead;

namespace {

using Reader = std::function<bool(QStringView)>;

// The tally of one property name, kept by Survey::value. `accepted` stays at or below `values`,
// since each counted value raises `values` once and `accepted` at most once.
struct Count
{
    qint64 values = 0;
    qint64 accepted = 0;
    QStringList rejected; // the first few, to show what is refused
};

// Decides which names are surveyed: value() skips a name that is not in this map. The map is built
// at the first call and returned by reference, so iterators from separate calls belong to the same
// map and can be compared.
const QMap<QString, Reader>& readers()
{
    static const QMap<QString, Reader> map = [] {
        QMap<QString, Reader> m;
        // The readers' results are thrown away; only whether a value came back counts as
        // acceptance.
        const Reader paint = [](QStringView v) { return readPaint(v, Qt::black).has_value(); };
        const Reader color = [](QStringView v) { return readColor(v).has_value(); };
        const Reader opacity = [](QStringView v) { return readOpacity(v).has_value(); };
        for (const char* name : {"fill", "stroke"})
            m.insert(name, paint);
        for (const char* name : {"color", "stop-color", "flood-color", "lighting-color"})
            m.insert(name, color);
        for (const char* name :
             {"opacity", "fill-opacity", "stroke-opacity", "stop-opacity", "flood-opacity"})
            m.insert(name, opacity);
        for (const char* name : {"fill-rule", "clip-rule"})
            m.insert(name, [](QStringView v) { return readFillRule(v).has_value(); });
        m.insert("stroke-width", [](QStringView v) { return readStrokeWidth(v).has_value(); });
        m.insert("stroke-linecap", [](QStringView v) { return readLineCap(v).has_value(); });
        m.insert("stroke-linejoin", [](QStringView v) { return readLineJoin(v).has_value(); });
        m.insert("stroke-miterlimit", [](QStringView v) { return readMiterLimit(v).has_value(); });
        m.insert("stroke-dasharray", [](QStringView v) { return readDashArray(v).has_value(); });
        m.insert("stroke-dashoffset", [](QStringView v) { return readLength(v).has_value(); });
        m.insert("font-family", [](QStringView v) { return readFontFamily(v).has_value(); });
        m.insert("font-size", [](QStringView v) { return readFontSize(v).has_value(); });
        m.insert("font-weight", [](QStringView v) { return readFontWeight(v).has_value(); });
        m.insert("font-style", [](QStringView v) { return readFontStyle(v).has_value(); });
        return m;
    }();
    return map;
}

// Sums over all files given to file(). Attributes and declarations have separate tables, because
// the same property can be written either way and the accepted keywords differ between the two.
struct Survey
{
    QMap<QString, Count> attributes;
    QMap<QString, Count> declarations;
    // Files that could be opened. One that cannot be opened counts only in `unreadable`; one that
    // opens but breaks off with an XML error counts in both.
    qint64 files = 0;
    qint64 unreadable = 0;
    qint64 elements = 0;
    qint64 styleAttributes = 0;

    // Counts one value. `fromStyle` widens the keywords taken without asking the reader: "initial"
    // is accepted in a style attribute, while as an attribute it goes to the property's reader.
    void value(QMap<QString, Count>* counts, const QString& name, QStringView value, bool fromStyle)
    {
        const auto reader = readers().constFind(name);
        if (reader == readers().constEnd())
            return;
        // The entry is made at a name's first value, so the tables list only properties that
        // occurred.
        Count& count = (*counts)[name];
        ++count.values;
        // The trimmed, lower-case copy serves only the keyword test. The reader and the list of
        // rejected texts get the value as it was written.
        const QString word = value.trimmed().toString().toLower();
        // The CSS-wide keywords are the cascade's (inherit also in attributes).
        const bool keyword =
            word == QLatin1String("inherit") ||
            (fromStyle && (word == QLatin1String("initial") || word == QLatin1String("unset")));
        if (keyword || (*reader)(value))
            ++count.accepted;
        else if (count.rejected.size() < 3)
            count.rejected << value.toString();
    }

    // Walks the file once as a stream of XML events, with a stack of computed styles in place of a
    // document tree.
    void file(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ++unreadable;
            return;
        }
        ++files;
        QXmlStreamReader reader(&file);
        // The styles of the open elements, outermost first, above a default style that serves as
        // the root element's parent. For <svg><g/></svg> the size goes 1, 2, 3, 2, 1; the size
        // check at an end tag keeps the bottom entry, so last() has something to return.
        QVector<ComputedStyle> stack{ComputedStyle()};
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isEndElement() && stack.size() > 1) {
                stack.removeLast();
            } else if (reader.isStartElement()) {
                ++elements;
                const QXmlStreamAttributes list = reader.attributes();
                for (const QXmlStreamAttribute& attribute : list) {
                    // Attributes with a namespace prefix, such as xlink:href, are not presentation
                    // attributes and could share a local name with one.
                    if (!attribute.namespaceUri().isEmpty())
                        continue;
                    const QString name = attribute.qualifiedName().toString();
                    if (name == QLatin1String("style")) {
                        ++styleAttributes;
                        for (const StyleDeclaration& d :
                             readStyleDeclarations(attribute.value().toString()))
                            value(&declarations, d.name, d.value, true);
                    } else {
                        // The temporary string lives until the call returns, which is as long as
                        // value() needs its view; a rejected text is copied.
                        value(&attributes, name, attribute.value().toString(), false);
                    }
                }
                // The parent is the top of the stack before the push, so the style must be
                // computed before append() changes what last() means.
                stack.append(computeStyle(list, stack.last()));
                // The results are dropped: the calls are here to run the conversions on every
                // element of real files.
                stack.last().pen();
                stack.last().brush();
                stack.last().font();
            }
        }
        // An XML error also ends the loop, through atEnd(). What was counted before the error
        // stays in the totals.
        if (reader.hasError())
            ++unreadable;
    }
};

// Prints one row per property, in the map's name order, then a row for all of them.
void printTable(const char* title, const QMap<QString, Count>& counts)
{
    std::printf("\n%s\n%-20s %12s %12s %9s\n", title, "property", "values", "accepted", "share");
    qint64 values = 0;
    qint64 accepted = 0;
    for (auto i = counts.begin(); i != counts.end(); ++i) {
        // A property with 3 of 4 values accepted shows 75.000%, followed by its rejected samples
        // on the same row, each cut to 40 characters.
        std::printf("%-20s %12lld %12lld %8.3f%%", qPrintable(i.key()), i->values, i->accepted,
                    i->values ? 100.0 * double(i->accepted) / double(i->values) : 0.0);
        for (const QString& text : i->rejected)
            std::printf("  \"%s\"", qPrintable(text.left(40)));
        std::printf("\n");
        values += i->values;
        accepted += i->accepted;
    }
    // The share of the sums, not the mean of the rows: 1 of 1 and 1 of 3 give 2 of 4, 50%. The
    // zero test matters here, as a survey without any counted value has an empty table.
    std::printf("%-20s %12lld %12lld %8.3f%%\n", "all", values, accepted,
                values ? 100.0 * double(accepted) / double(values) : 0.0);
}

} // namespace

// Returns 2 when no folder is given and 0 otherwise; unreadable files show in the printed totals,
// not in the exit status.
int main(int argc, char** argv)
{
    // Qt's fonts need a QGuiApplication, so it is made before the first file is read.
    QGuiApplication application(argc, argv);
    const QStringList folders = application.arguments().mid(1);
    if (folders.isEmpty()) {
        std::fprintf(stderr, "usage: svg-presentation-corpus FOLDER...\n");
        return 2;
    }
    Survey survey;
    for (const QString& folder : folders) {
        // Folders that are symbolic links are not entered, as FollowSymlinks is not set. A file
        // reached through two of the given folders is counted twice.
        QDirIterator files(folder, {QStringLiteral("*.svg")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            survey.file(files.next());
    }
    std::printf("%lld files (%lld unreadable or not well-formed), %lld elements, %lld style "
                "attributes; every element's computed style, pen, brush and font made\n",
                survey.files, survey.unreadable, survey.elements, survey.styleAttributes);
    printTable("Presentation attributes", survey.attributes);
    printTable("Declarations in style attributes", survey.declarations);
    return 0;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The cascade of one element: the k-th line of the text is the value of the
// k-th presentation attribute (style first), later lines "name=value" pairs.
// QXmlStreamAttributes, QDomElement and COMSvgQt::Attributes give the same
// computed style, its values lie in their ranges, and a child inheriting it
// computes without trouble.
#include "fuzz_support.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadstyle.h>

#include <QDomDocument>
#include <QDomElement>
#include <QXmlStreamAttributes>

#include <cmath>

using namespace COMSvgRead;

namespace {

// Feeds one element's attributes to computeStyle through three containers and compares the
// results. The loop over the lines fills the stream, the list and the DOM element in step, with
// one value per name, so a difference in style can only come from how a container is read. The
// stream's result is the reference: it is compared with the other two, checked for range, then
// used as the parent of a second computation. The order of these names is part of the input
// format, because a line's index selects its entry.
const char* const Names[] = {"style",
                             "fill",
                             "stroke",
                             "stroke-width",
                             "stroke-dasharray",
                             "stroke-dashoffset",
                             "color",
                             "opacity",
                             "fill-opacity",
                             "stroke-opacity",
                             "font-size",
                             "font-family",
                             "font-weight",
                             "font-style",
                             "stroke-linejoin",
                             "stroke-linecap",
                             "stroke-miterlimit",
                             "fill-rule",
                             "transform"};

// Each >= or <= test is false for NaN, so those fields reject NaN without a separate check. The
// dash offset may be negative, which leaves NaN as the one value to exclude. An empty dash list
// has size 0 and passes as even.
bool inRange(const ComputedStyle& s)
{
    const auto unit = [](double v) { return v >= 0 && v <= 1; };
    return unit(s.opacity) && unit(s.fillOpacity) && unit(s.strokeOpacity) && s.strokeWidth >= 0 &&
           s.miterLimit >= 1 && s.fontSize >= 0 && s.fontWeight >= 1 && s.fontWeight <= 1000 &&
           !std::isnan(s.dashOffset) && s.dashArray.lengths.size() % 2 == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(data, size);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QXmlStreamAttributes stream;
    COMSvgQt::Attributes list;
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("e"));
    for (int k = 0; k < lines.size(); ++k) {
        QString name;
        QString value;
        if (k < int(std::size(Names))) {
            if (lines[k].isEmpty())
                continue;
            name = QLatin1String(Names[k]);
            value = lines[k];
        } else {
            const int equals = lines[k].indexOf(QLatin1Char('='));
            // Drops lines without '=' (-1) and lines with an empty name (0), as in "=red".
            if (equals <= 0)
                continue;
            name = lines[k].left(equals);
            value = lines[k].mid(equals + 1);
        }
        // One value per name in every container.
        if (!list.value(name).isNull())
            continue;
        stream.append(name, value);
        list.append(name, value);
        // setAttribute replaces an earlier value while the stream's append adds a second entry, so
        // without the skip above a repeated name would leave the containers with different
        // contents.
        element.setAttribute(name, value);
    }
    ComputedStyle parent;
    parent.color = QColor(10, 20, 30);
    parent.fontSize = 12;
    const ComputedStyle style = computeStyle(stream, parent, 50);
    if (!(computeStyle(list, parent, 50) == style) || !(computeStyle(element, parent, 50) == style))
        Fuzz::Fail("the three attribute containers agree", text);
    if (!inRange(style))
        Fuzz::Fail("computed values lie in their ranges", text);
    // Applies the same attributes again on top of their own result, so the parent now holds values
    // derived from the input instead of the fixed ones above.
    const ComputedStyle child = computeStyle(stream, style, 50);
    if (!inRange(child))
        Fuzz::Fail("a child's computed values lie in their ranges", text);
    // The results are dropped: these conversions run only to expose a crash or a sanitizer report.
    child.pen();
    child.brush();
    child.font();
    return 0;
}

// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

// The transform reader and the conformant readTransformList on short lists,
// on long generated ones (1,000 and 10,000 items, for the growth with size)
// and on long lists of one kind, against the literal form
// (literaltransform.h): the four patterns searched again from each item; and
// against two bounds: composing the QTransform from the ready numbers, and
// fast_float reading every number of the text.
#include "literaltransform.h"
#include "numberbound.h"
#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/read/svgreadgeometry.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QRandomGenerator>
#include <QTransform>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace COMSvgQt::Internal;

namespace {

QTransform libraryTransform(const QXmlAttributes& attributes)
{
    QTransform transform;
    COMSvgQt::GetTransform(&transform, attributes);
    return transform;
}

QXmlAttributes transformAttributes(const QString& text)
{
    return xmlAttributes({{Transform, text}});
}

bool near(const QTransform& a, const QTransform& b)
{
    const double x[] = {a.m11(), a.m12(), a.m21(), a.m22(), a.dx(), a.dy()};
    const double y[] = {b.m11(), b.m12(), b.m21(), b.m22(), b.dx(), b.dy()};
    for (int i = 0; i < 6; ++i) {
        if (std::abs(x[i] - y[i]) > 1e-9 * (1.0 + std::abs(x[i]) + std::abs(y[i])))
            return false;
    }
    return true;
}

// The four kinds in equal shares, with factors near 1 so that the product of
// 10,000 items stays finite; fixed seed.
QString generate(int items)
{
    QRandomGenerator random(static_cast<quint32>(items));
    const auto number = [&random](double low, double high) {
        return QString::number(low + (high - low) * random.generateDouble(), 'f', 2);
    };
    QStringList list;
    for (int i = 0; i < items; ++i) {
        switch (random.bounded(4)) {
        case 0:
            list << Translate +
                        QStringLiteral("(%1,%2)").arg(number(-1000, 1000), number(-1000, 1000));
            break;
        case 1:
            list << (i % 2 ? Rotate + QStringLiteral("(%1)").arg(number(-180, 180))
                           : Rotate + QStringLiteral("(%1 %2 %3)")
                                          .arg(number(-180, 180), number(-1000, 1000),
                                               number(-1000, 1000)));
            break;
        case 2:
            list << Scale + QStringLiteral("(%1 %2)").arg(number(0.99, 1.01), number(0.99, 1.01));
            break;
        default:
            list << Matrix + QStringLiteral("(%1 %2 %3 %4 %5 %6)")
                                 .arg(number(0.99, 1.01), number(-0.01, 0.01), number(-0.01, 0.01),
                                      number(0.99, 1.01), number(-1000, 1000), number(-1000, 1000));
            break;
        }
    }
    return list.join(QStringLiteral(" "));
}

// One item of a list, as its text's numbers read.
struct Item
{
    QChar kind; // the keyword's first letter
    std::vector<double> numbers;
};

struct Input
{
    QString text;
    QXmlAttributes attributes;
    QByteArray latin1;
    std::vector<Item> items;
};

// The items of a list of well-formed items (all that these benchmarks read):
// the keyword, "(", numbers between blanks and commas, ")".
std::vector<Item> items(const QString& text)
{
    std::vector<Item> result;
    for (int open = text.indexOf(QLatin1Char('(')); open >= 0;
         open = text.indexOf(QLatin1Char('('), open + 1)) {
        int start = open;
        while (start > 0 && text.at(start - 1).isLetter())
            --start;
        const int close = text.indexOf(QLatin1Char(')'), open);
        Item item{text.at(start), {}};
        QString inside = text.mid(open + 1, close - open - 1);
        inside.replace(QLatin1Char(','), QLatin1Char(' '));
        for (const QString& number : inside.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            item.numbers.push_back(number.toDouble());
        result.push_back(item);
    }
    return result;
}

// The reader's QTransform calls on ready numbers.
QTransform composed(const std::vector<Item>& list)
{
    QTransform result;
    for (const Item& item : list) {
        const double* n = item.numbers.data();
        switch (item.kind.unicode()) {
        case 'm':
            result = QTransform(n[0], n[1], n[2], n[3], n[4], n[5]) * result;
            break;
        case 't':
            result.translate(n[0], n[1]);
            break;
        case 'r': {
            const bool centred = item.numbers.size() == 3;
            const double cx = centred ? n[1] : 0.0;
            const double cy = centred ? n[2] : 0.0;
            result.translate(cx, cy);
            result.rotate(n[0]);
            result.translate(-cx, -cy);
            break;
        }
        default:
            result.scale(n[0], n[1]);
            break;
        }
    }
    return result;
}

using Reader = QTransform (*)(const Input& input);

QTransform readLibrary(const Input& input)
{
    return libraryTransform(input.attributes);
}

QTransform readLiteral(const Input& input)
{
    return literalTransform(input.text);
}

// The conformant reader of the same texts (SVG 2's grammar, which the
// dialect's generated lists keep to).
QTransform readConformant(const Input& input)
{
    return COMSvgRead::readTransformList(input.text);
}

QTransform readComposed(const Input& input)
{
    return composed(input.items);
}

QTransform readFastFloat(const Input& input)
{
    double sum = 0;
    const int count = fastFloatNumbers(input.latin1, &sum);
    return QTransform::fromTranslate(sum, count);
}

// Short texts count calls, long ones their size. Long texts are made on first
// use: the vocabulary they are written with is not built before main.
void registerText(const std::string& name, std::function<QString()> makeText, bool countBytes,
                  Reader reader)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        static std::map<std::string, Input> inputs;
        auto found = inputs.find(name);
        if (found == inputs.end()) {
            const QString text = makeText();
            found = inputs
                        .emplace(name, Input{text, transformAttributes(text), text.toLatin1(),
                                             items(text)})
                        .first;
        }
        const Input& input = found->second;
        if (!near(libraryTransform(input.attributes), literalTransform(input.text))) {
            state.SkipWithError("GetTransform differs from the literal form");
            return;
        }
        if (!near(libraryTransform(input.attributes), composed(input.items))) {
            state.SkipWithError("GetTransform differs from the items composed");
            return;
        }
        if (reader == readConformant && !near(readConformant(input), composed(input.items))) {
            state.SkipWithError("readTransformList differs from the items composed");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(reader(input));
        if (countBytes)
            state.SetBytesProcessed(std::int64_t(state.iterations()) * input.text.size());
        else
            state.SetItemsProcessed(state.iterations());
    });
}

void registerReaders(const std::string& what, const std::function<QString()>& makeText,
                     bool countBytes)
{
    registerText("TransformRead/Library/" + what, makeText, countBytes, readLibrary);
    registerText("TransformRead/Literal/" + what, makeText, countBytes, readLiteral);
    registerText("TransformRead/Conformant/" + what, makeText, countBytes, readConformant);
    registerText("TransformRead/QTransform/" + what, makeText, countBytes, readComposed);
    registerText("TransformRead/fast_float/" + what, makeText, countBytes, readFastFloat);
}

[[maybe_unused]] const bool Registered = [] {
    const std::map<std::string, const char*> shortTexts = {
        {"translate", "translate(10,20)"},
        {"rotate about", "rotate(30 10 20)"},
        {"matrix", "matrix(1.00 0.00 0.00 1.00 5.00 5.00)"},
        {"three items", "translate(10,0) rotate(90) scale(2,2)"},
    };
    for (const auto& entry : shortTexts) {
        registerReaders(
            entry.first, [entry] { return QString::fromLatin1(entry.second); }, false);
    }
    for (const int items : {1000, 10000}) {
        registerReaders(
            std::to_string(items) + "items", [items] { return generate(items); }, true);
    }
    // One kind only: the literal form searches the other three kinds to the
    // end of the text from every item.
    for (const int items : {1000, 3000}) {
        registerReaders(
            "translates/" + std::to_string(items) + "items",
            [items] { return (Translate + QStringLiteral("(1,2) ")).repeated(items); }, true);
    }
    return true;
}();

} // namespace

// The transform reader on short lists, on long generated ones (1,000 and
// 10,000 items, for the growth with size) and on long lists of one kind,
// against the literal form (literaltransform.h): the four patterns searched
// again from each item.
#include "literaltransform.h"
#include "xmlattributes.h"

#include <basic_tools_shared/svg/comsvgqt.h>
#include <basic_tools_shared/svg/vocabulary_p.h>

#include <QRandomGenerator>
#include <QTransform>

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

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

using Reader = QTransform (*)(const QString& text, const QXmlAttributes& attributes);

QTransform readLibrary(const QString&, const QXmlAttributes& attributes)
{
    return libraryTransform(attributes);
}

QTransform readLiteral(const QString& text, const QXmlAttributes&)
{
    return literalTransform(text);
}

// Short texts count calls, long ones their size. Long texts are made on first
// use: the vocabulary they are written with is not built before main.
void registerText(const std::string& name, std::function<QString()> makeText, bool countBytes,
                  Reader reader)
{
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        static std::map<std::string, QString> texts;
        auto found = texts.find(name);
        if (found == texts.end())
            found = texts.emplace(name, makeText()).first;
        const QString& text = found->second;
        const QXmlAttributes attributes = transformAttributes(text);
        if (!near(libraryTransform(attributes), literalTransform(text))) {
            state.SkipWithError("GetTransform differs from the literal form");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(reader(text, attributes));
        if (countBytes)
            state.SetBytesProcessed(std::int64_t(state.iterations()) * text.size());
        else
            state.SetItemsProcessed(state.iterations());
    });
}

[[maybe_unused]] const bool Registered = [] {
    const std::map<std::string, const char*> shortTexts = {
        {"translate", "translate(10,20)"},
        {"rotate about", "rotate(30 10 20)"},
        {"matrix", "matrix(1.00 0.00 0.00 1.00 5.00 5.00)"},
        {"three items", "translate(10,0) rotate(90) scale(2,2)"},
    };
    for (const auto& entry : shortTexts) {
        const auto text = [entry] { return QString::fromLatin1(entry.second); };
        registerText("TransformRead/Library/" + entry.first, text, false, readLibrary);
        registerText("TransformRead/Literal/" + entry.first, text, false, readLiteral);
    }
    for (const int items : {1000, 10000}) {
        const auto text = [items] { return generate(items); };
        const std::string size = std::to_string(items) + "items";
        registerText("TransformRead/Library/" + size, text, true, readLibrary);
        registerText("TransformRead/Literal/" + size, text, true, readLiteral);
    }
    // One kind only: the literal form searches the other three kinds to the
    // end of the text from every item.
    for (const int items : {1000, 3000}) {
        const auto text = [items] {
            return (Translate + QStringLiteral("(1,2) ")).repeated(items);
        };
        const std::string size = "translates/" + std::to_string(items) + "items";
        registerText("TransformRead/Library/" + size, text, true, readLibrary);
        registerText("TransformRead/Literal/" + size, text, true, readLiteral);
    }
    return true;
}();

} // namespace

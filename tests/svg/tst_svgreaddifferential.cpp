// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include "randomsvgtext.h"
#include "svgpporacle.h"

#include <basic_tools_shared/svg/read/svgreadgeometry.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace COMSvgRead;

// The conformant path, transform and points readers against svgpp, on
// generated texts that use every form of the grammars and on a sample of
// real values from icon themes. Where svgpp departs from SVG 2, the row says
// so and checks the reading that SVG 2 asks for.
class TestSvgReadDifferential : public QObject
{
    Q_OBJECT

private slots:
    void generatedPaths();
    void generatedTransforms();
    void generatedPoints();
    void realValues();
    void svgppDepartures_data();
    void svgppDepartures();
};

namespace {

QString shown(const QByteArray& text)
{
    return QString::fromLatin1(text.left(3000));
}

} // namespace

// Our reading of the compact text is svgpp's reading of the plain one, and
// our reading of the plain text is the same path.
void TestSvgReadDifferential::generatedPaths()
{
    RandomSvgText::Generator generator(20261224u);
    for (int n = 0; n < 1500; ++n) {
        const RandomSvgText::Text text = generator.pathData(1 + int(generator.next() % 30));
        ReadStatus status;
        const QPainterPath ours = readPathData(QString::fromLatin1(text.compact), &status);
        QVERIFY2(status.ok, qPrintable(shown(text.compact)));
        QCOMPARE(readPathData(QString::fromLatin1(text.plain)), ours);
        const std::optional<QPainterPath> theirs = SvgppOracle::path(text.plain);
        QVERIFY2(theirs, qPrintable(shown(text.plain)));
        QString why;
        QVERIFY2(SvgppOracle::samePath(ours, *theirs, &why),
                 qPrintable(why + ": " + shown(text.plain)));
    }
}

void TestSvgReadDifferential::generatedTransforms()
{
    RandomSvgText::Generator generator(20261225u);
    for (int n = 0; n < 3000; ++n) {
        const RandomSvgText::Text text = generator.transformList(1 + int(generator.next() % 5));
        ReadStatus status;
        const QTransform ours = readTransformList(QString::fromLatin1(text.compact), &status);
        QVERIFY2(status.ok, qPrintable(shown(text.compact)));
        QCOMPARE(readTransformList(QString::fromLatin1(text.plain)), ours);
        const std::optional<QTransform> theirs = SvgppOracle::transform(text.plain);
        QVERIFY2(theirs, qPrintable(shown(text.plain)));
        QVERIFY2(SvgppOracle::sameTransform(ours, *theirs), qPrintable(shown(text.plain)));
    }
}

void TestSvgReadDifferential::generatedPoints()
{
    RandomSvgText::Generator generator(20261226u);
    for (int n = 0; n < 3000; ++n) {
        const RandomSvgText::Text text = generator.points(1 + int(generator.next() % 20));
        ReadStatus status;
        const QPolygonF ours = readPoints(QString::fromLatin1(text.compact), &status);
        QVERIFY2(status.ok, qPrintable(shown(text.compact)));
        QCOMPARE(readPoints(QString::fromLatin1(text.plain)), ours);
        const std::optional<QPolygonF> theirs = SvgppOracle::points(text.plain);
        QVERIFY2(theirs, qPrintable(shown(text.plain)));
        QVERIFY2(SvgppOracle::samePoints(ours, *theirs), qPrintable(shown(text.plain)));
    }
}

// Each line of the sample is ["d" | "transform" | "points", value], taken
// from the SVG files of Debian's icon themes (scripts/svgread-corpus). Every
// value reads as svgpp reads it, or as svgpp reads it written in the forms
// it knows where it refuses one of SVG 2; path data with an error reads as
// far as svgpp reads it.
void TestSvgReadDifferential::realValues()
{
    QFile file(QStringLiteral(GEOMETRY_SAMPLE));
    QVERIFY2(file.open(QIODevice::ReadOnly), GEOMETRY_SAMPLE);
    int lines = 0;
    int invalid = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        ++lines;
        const QJsonArray entry = QJsonDocument::fromJson(line).array();
        QCOMPARE(entry.size(), 2);
        const QString kind = entry.at(0).toString();
        const QString value = entry.at(1).toString();
        QByteArray bytes = value.toUtf8();
        if (!(kind == "d"           ? bool(SvgppOracle::path(bytes))
              : kind == "transform" ? bool(SvgppOracle::transform(bytes))
                                    : bool(SvgppOracle::points(bytes))))
            bytes = SvgppOracle::svgppForm(bytes);
        ReadStatus status;
        if (kind == "d") {
            const QPainterPath ours = readPathData(value, &status);
            QPainterPath partial;
            const std::optional<QPainterPath> theirs = SvgppOracle::path(bytes, &partial);
            QCOMPARE(status.ok, bool(theirs));
            invalid += status.ok ? 0 : 1;
            QString why;
            QVERIFY2(SvgppOracle::samePath(ours, theirs ? *theirs : partial, &why),
                     qPrintable(why + ": " + shown(bytes)));
        } else if (kind == "transform") {
            const QTransform ours = readTransformList(value, &status);
            const std::optional<QTransform> theirs = SvgppOracle::transform(bytes);
            QVERIFY2(status.ok && theirs && SvgppOracle::sameTransform(ours, *theirs),
                     qPrintable(shown(bytes)));
        } else {
            QCOMPARE(kind, QStringLiteral("points"));
            const QPolygonF ours = readPoints(value, &status);
            const std::optional<QPolygonF> theirs = SvgppOracle::points(bytes);
            QVERIFY2(status.ok && theirs && SvgppOracle::samePoints(ours, *theirs),
                     qPrintable(shown(bytes)));
        }
    }
    QVERIFY(lines > 100);
    QVERIFY(invalid > 0);
}

// Texts where svgpp's reading is not SVG 2's: svgpp rejects them (else the
// row is no departure any more) and ours is the reading of the same values
// written as svgpp reads them.
void TestSvgReadDifferential::svgppDepartures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("asSvgppReadsIt");

    // SVG 2, basic data types: "0.5.5" is two numbers; svgpp's list
    // parsers want a separator (its path parser does not).
    QTest::newRow("points 1.5.5 2")
        << "points" << QByteArray("1.5.5 2 3") << QByteArray("1.5 .5 2 3");
    // SVG 2 / CSS Transforms 1: comma-wsp between numbers is optional where
    // the next number cannot continue the last; svgpp follows SVG 1.1.
    QTest::newRow("matrix(1 2 3 4-5 6)")
        << "transform" << QByteArray("matrix(1 2 3 4-5 6)") << QByteArray("matrix(1 2 3 4 -5 6)");
    QTest::newRow("translate(.5.5)")
        << "transform" << QByteArray("translate(.5.5)") << QByteArray("translate(.5 .5)");
    // SVG 2, basic data types: "12." is a number; svgpp wants a digit after the dot.
    QTest::newRow("M 12. 5") << "d" << QByteArray("M 12. 5 L 1 1") << QByteArray("M 12 5 L 1 1");
    // SVG 2, path data: radii are numbers, negative ones taken as their
    // absolute values (SVG 1.1 F.6.6); svgpp's grammar wants them unsigned.
    QTest::newRow("A-5 5 0 0 1 10 0")
        << "d" << QByteArray("M0 0A-5 5 0 0 1 10 0") << QByteArray("M0 0A5 5 0 0 1 10 0");
    QTest::newRow("A+5 5 0 0 1 10 0")
        << "d" << QByteArray("M0 0A+5 5 0 0 1 10 0") << QByteArray("M0 0A5 5 0 0 1 10 0");
}

void TestSvgReadDifferential::svgppDepartures()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, asSvgppReadsIt);
    ReadStatus status;
    if (kind == "d") {
        QVERIFY(!SvgppOracle::path(text));
        const QPainterPath ours = readPathData(QString::fromLatin1(text), &status);
        const std::optional<QPainterPath> theirs = SvgppOracle::path(asSvgppReadsIt);
        QVERIFY(theirs);
        QVERIFY(SvgppOracle::samePath(ours, *theirs));
    } else if (kind == "transform") {
        QVERIFY(!SvgppOracle::transform(text));
        const QTransform ours = readTransformList(QString::fromLatin1(text), &status);
        const std::optional<QTransform> theirs = SvgppOracle::transform(asSvgppReadsIt);
        QVERIFY(theirs);
        QVERIFY(SvgppOracle::sameTransform(ours, *theirs));
    } else {
        QVERIFY(!SvgppOracle::points(text));
        const QPolygonF ours = readPoints(QString::fromLatin1(text), &status);
        const std::optional<QPolygonF> theirs = SvgppOracle::points(asSvgppReadsIt);
        QVERIFY(theirs);
        QVERIFY(SvgppOracle::samePoints(ours, *theirs));
    }
    QVERIFY(status.ok);
}

QTEST_GUILESS_MAIN(TestSvgReadDifferential)
#include "tst_svgreaddifferential.moc"

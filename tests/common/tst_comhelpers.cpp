// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/common/comhelpers.h>

#include <QBitmap>
#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRegExp>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

#include <cmath>
#include <limits>

// Checks the helpers of comhelpers.h by calling them on fixed inputs and comparing with results
// written out in tables or built with Qt itself. Qt Test finds the private slots through the
// meta-object and calls a slot ending in _data first, then the slot of the same name once for each
// row, where QFETCH takes the values by column name and type. A column's name and type must
// therefore agree in both slots. The tests share no state: each builds its own input, so their
// order does not matter.
class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    void findClosestValue_data();
    void findClosestValue();
    void colorPtrToColor();
    void dateTimeMoreRecentThan_data();
    void dateTimeMoreRecentThan();
    void unicodeTextStream();
    void sharedLibraryFileName_data();
    void sharedLibraryFileName();
    void sharedLibraryFileNameOfThisLibrary();
    void imageToPixmap_data();
    void imageToPixmap();
    void reverseStringList_data();
    void reverseStringList();
    void matchInList_data();
    void matchInList();
    void matchInListStopsAtFirstMatch();
};

void TestHelpers::findClosestValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("closest");

    QTest::newRow("7 5") << 7.0 << 5.0 << 5.0;
    QTest::newRow("8 5") << 8.0 << 5.0 << 10.0;
    // Halfway goes to the lower multiple.
    QTest::newRow("7.5 5") << 7.5 << 5.0 << 5.0;
    // A value already on a multiple stays as it is: 5 times 2.5 is 12.5.
    QTest::newRow("12.5 2.5") << 12.5 << 2.5 << 12.5;
    // 1.13 is 0.13 above 1.00 and 0.12 below 1.25, so the upper multiple wins narrowly.
    QTest::newRow("1.13 0.25") << 1.13 << 0.25 << 1.25;
    QTest::newRow("0 5") << 0.0 << 5.0 << 0.0;
    // Negative values: the remainder is never above half a step, so toward zero.
    QTest::newRow("-7 5") << -7.0 << 5.0 << -5.0;
    // The remainder of -8 by 5 is -3, which is not above 2.5, so it is only taken off: -8 + 3 is
    // -5, although -10 is nearer.
    QTest::newRow("-8 5") << -8.0 << 5.0 << -5.0;
    QTest::newRow("-3 5") << -3.0 << 5.0 << 0.0;
    // The same rule with a negative step: the remainder 2 is above half the step, -2.5, so one
    // step is added to 5, and 5 + -5 gives 0.
    QTest::newRow("7 -5") << 7.0 << -5.0 << 0.0;
    // A zero step has no multiples to choose from; the expected answer is NaN, not the value
    // itself.
    QTest::newRow("1 0") << 1.0 << 0.0 << std::numeric_limits<double>::quiet_NaN();
}

void TestHelpers::findClosestValue()
{
    QFETCH(double, value);
    QFETCH(double, step);
    QFETCH(double, closest);
    const double result = COM::FindClosestValue(value, step);
    // NaN is not equal to itself, so whether each side is NaN is compared first. This also fails a
    // row where only one side is NaN.
    QCOMPARE(std::isnan(result), std::isnan(closest));
    // QCOMPARE on doubles allows a tiny relative error, which leaves no room when the expected
    // value is 0.
    if (!std::isnan(closest))
        QCOMPARE(result, closest);
}

void TestHelpers::colorPtrToColor()
{
    const QColor blue(Qt::blue);
    QCOMPARE(ColorPtrToColor(&blue, Qt::red), QColor(Qt::blue));
    QCOMPARE(ColorPtrToColor(nullptr, Qt::red), QColor(Qt::red));
    // An invalid colour is still a colour given: the fallback is not taken.
    const QColor invalid;
    const QColor result = ColorPtrToColor(&invalid, Qt::red);
    QVERIFY(!result.isValid());
}

void TestHelpers::dateTimeMoreRecentThan_data()
{
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("second");
    QTest::addColumn<bool>("moreRecent");

    const QDateTime noon(QDate(2020, 6, 1), QTime(12, 0), Qt::UTC);
    QTest::newRow("later") << noon.addMSecs(1) << noon << true;
    QTest::newRow("earlier") << noon << noon.addSecs(60) << false;
    // The comparison is strict: equal instants are not more recent in either order.
    QTest::newRow("equal") << noon << noon << false;
    // Instants are compared, not clock readings: 14:00 at UTC+2 is noon UTC.
    const QDateTime noonElsewhere(QDate(2020, 6, 1), QTime(14, 0), Qt::OffsetFromUTC, 2 * 3600);
    QTest::newRow("same instant, other offset") << noonElsewhere << noon << false;
    // 13:59:59 at UTC+2 is 11:59:59 UTC, one second before noon, though its clock reads later.
    QTest::newRow("later clock, earlier instant") << noonElsewhere.addSecs(-1) << noon << false;
    // 11:00 at UTC-2 is 13:00 UTC, an hour after noon.
    const QDateTime elevenWest(QDate(2020, 6, 1), QTime(11, 0), Qt::OffsetFromUTC, -2 * 3600);
    QTest::newRow("earlier clock, later instant") << elevenWest << noon << true;
}

void TestHelpers::dateTimeMoreRecentThan()
{
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, second);
    QFETCH(bool, moreRecent);
    QCOMPARE(QDateTimeMoreRecentThan(first, second), moreRecent);
}

void TestHelpers::unicodeTextStream()
{
    // The four characters take 1, 2, 3 and 4 bytes in UTF-8. The last lies outside the 16-bit
    // range, so QString holds it as a surrogate pair and the text's length is 5.
    const QString text = QString::fromUtf8("a\u00e9\u20ac\U0001F600");
    QByteArray bytes;
    {
        // The stream buffers what it is given and flushes when it is destroyed, so the bytes are
        // compared only after this block ends.
        QTextStream stream(&bytes, QIODevice::WriteOnly);
        // Start from an encoding that cannot hold the text, so the switch shows.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        stream.setEncoding(QStringConverter::Latin1);
#else
        stream.setCodec("ISO 8859-1");
#endif
        stream.setFieldWidth(6);
        stream.setFieldAlignment(QTextStream::AlignRight);
        SetUnicodeTextStream(stream);
        // Switching the encoding must leave the stream's other settings alone.
        QCOMPARE(stream.fieldWidth(), 6);
        stream << text;
    }
    // The field is 6 wide and the text counts as 5 UTF-16 units, so right alignment puts one space
    // before it. The padding does not follow the ten encoded bytes.
    QCOMPARE(bytes, QByteArray(" ") + text.toUtf8());

    QTextStream input(text.toUtf8());
    SetUnicodeTextStream(input);
    QCOMPARE(input.readAll(), text);
}

void TestHelpers::sharedLibraryFileName_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("fileName");

#if defined(Q_OS_WIN)
    QTest::newRow("tools") << "tools"
                           << "tools.dll";
    QTest::newRow("a.dll") << "a.dll"
                           << "a.dll.dll";
    QTest::newRow("empty") << ""
                           << ".dll";
    QTest::newRow("Tools") << "Tools"
                           << "Tools.dll";
#elif defined(Q_OS_DARWIN)
    QTest::newRow("tools") << "tools"
                           << "libtools.dylib";
    QTest::newRow("a.dylib") << "a.dylib"
                             << "liba.dylib.dylib";
    QTest::newRow("empty") << ""
                           << "lib.dylib";
    QTest::newRow("Tools") << "Tools"
                           << "libTools.dylib";
#else
    QTest::newRow("tools") << "tools"
                           << "libtools.so";
    // The name is taken as given: no ending or prefix is recognised.
    QTest::newRow("a.so") << "a.so"
                          << "liba.so.so";
    QTest::newRow("libtools") << "libtools"
                              << "liblibtools.so";
    QTest::newRow("empty") << ""
                           << "lib.so";
    QTest::newRow("Tools") << "Tools"
                           << "libTools.so";
#endif
}

void TestHelpers::sharedLibraryFileName()
{
    QFETCH(QString, baseName);
    QFETCH(QString, fileName);
    QCOMPARE(getSharedLibraryFileName(baseName), fileName);
}

void TestHelpers::sharedLibraryFileNameOfThisLibrary()
{
    // The name the platform's linker gives this very library.
    const QString path = QStringLiteral(BTS_LIBRARY_DIR) + QLatin1Char('/') +
                         getSharedLibraryFileName(QStringLiteral(BTS_LIBRARY_BASE_NAME));
    // The directory and base name come from the build as macros, so this ties the helper's naming
    // to a file that really exists. On failure the path tried is printed.
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
}

void TestHelpers::imageToPixmap_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("bitmap");

    // Formats of one bit per pixel are expected to become a QBitmap; the 8-bit indexed format,
    // though it has a colour table too, becomes an ordinary pixmap.
    QTest::newRow("Format_Mono") << QImage::Format_Mono << true;
    QTest::newRow("Format_MonoLSB") << QImage::Format_MonoLSB << true;
    QTest::newRow("Format_Indexed8") << QImage::Format_Indexed8 << false;
    QTest::newRow("Format_RGB32") << QImage::Format_RGB32 << false;
    QTest::newRow("Format_ARGB32") << QImage::Format_ARGB32 << false;
}

void TestHelpers::imageToPixmap()
{
    QFETCH(QImage::Format, format);
    QFETCH(bool, bitmap);

    // Drawn in ARGB32 and converted afterwards, because setPixel on an indexed format takes an
    // index into the colour table and not a colour. The checkerboard is black and white only,
    // which one-bit formats can hold.
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
    image = image.convertToFormat(format);

    const QPixmap pixmap = COM::ImageToPixmap(image);
    const QPixmap expected = bitmap ? QBitmap::fromImage(image, Qt::AutoColor)
                                    : QPixmap::fromImage(image, Qt::AutoColor);
    QCOMPARE(pixmap.size(), image.size());
    // The depth of an ordinary pixmap depends on the platform, so it is compared with Qt's own
    // conversion; only a bitmap's depth is fixed, at 1.
    QCOMPARE(pixmap.depth(), expected.depth());
    if (bitmap)
        QCOMPARE(pixmap.depth(), 1);
    // QColor made from a QRgb ignores alpha, so the loop compares red, green and blue only.
    const QImage back = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(QColor(back.pixel(x, y)), QColor(image.pixel(x, y)));
    }
}

void TestHelpers::reverseStringList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("reversed");

    QTest::newRow("[]") << QStringList() << QStringList();
    QTest::newRow("[a]") << QStringList{"a"} << QStringList{"a"};
    QTest::newRow("[a, b, a]") << QStringList{"a", "b", "a"} << QStringList{"a", "b", "a"};
    QTest::newRow("[x, y, z]") << QStringList{"x", "y", "z"} << QStringList{"z", "y", "x"};
    // QString's comparison treats null and empty as equal, so this row checks that neither is
    // dropped, not which of the two comes back where.
    QTest::newRow("[, null, q]") << QStringList{"", QString(), "q"}
                                 << QStringList{"q", QString(), ""};
}

void TestHelpers::reverseStringList()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, reversed);
    // Kept to show that the caller's list is not reversed in place.
    const QStringList before = list;
    QCOMPARE(COM::ReverseStringList(list), reversed);
    QCOMPARE(list, before);
}

void TestHelpers::matchInList_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");
    QTest::addColumn<bool>("exactMatch");

    // A match may lie anywhere in a string; an exact match must cover the whole of it.
    QTest::newRow("[abc] b") << QStringList{"abc"} << "b" << true << false;
    QTest::newRow("[] b") << QStringList() << "b" << false << false;
    // The first string matches only in part, so the exact match has to come from the second.
    QTest::newRow("[abc, b] b") << QStringList{"abc", "b"} << "b" << true << true;
    QTest::newRow("[xyz] b") << QStringList{"xyz"} << "b" << false << false;
    QTest::newRow("[ABC] b") << QStringList{"ABC"} << "b" << false << false;
    // An empty string is matched entirely by "x*".
    QTest::newRow("[, y] x*") << QStringList{"", "y"} << "x*" << true << true;
    QTest::newRow("[ab] ^b") << QStringList{"ab"} << "^b" << false << false;
    // The whole string, not the first alternative that matches at its start.
    QTest::newRow("[ab] a|ab") << QStringList{"ab"} << "a|ab" << true << true;
    QTest::newRow("[xab] a|ab") << QStringList{"xab"} << "a|ab" << true << false;
    QTest::newRow("[a1, b] [ab]\\d?") << QStringList{"a1", "b"} << "[ab]\\d?" << true << true;
    // An invalid pattern matches nothing.
    QTest::newRow("[a(] a(") << QStringList{"a("} << "a(" << false << false;
}

void TestHelpers::matchInList()
{
    QFETCH(QStringList, list);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    QFETCH(bool, exactMatch);
    QCOMPARE(IsMatchInList(list, QRegExp(pattern)), match);
    QCOMPARE(IsExactMatchInList(list, QRegExp(pattern)), exactMatch);
    // Every row's pattern means the same in both syntaxes.
    const QRegularExpression expression(pattern);
    QCOMPARE(IsMatchInList(list, expression), match);
    QCOMPARE(IsExactMatchInList(list, expression), exactMatch);
}

void TestHelpers::matchInListStopsAtFirstMatch()
{
    // The expression's captures describe the string that matched, so no later
    // string was tried.
    const QStringList list{"none", "a1", "a2", "none"};
    // QRegExp records the captures of its last match even when it is const. Stopping at "a1"
    // leaves "1" here; going on to "a2" would leave "2".
    const QRegExp search("a(\\d)");
    QVERIFY(IsMatchInList(list, search));
    QCOMPARE(search.cap(1), QStringLiteral("1"));

    const QRegExp exact("a(\\d)");
    QVERIFY(IsExactMatchInList(list, exact));
    QCOMPARE(exact.cap(1), QStringLiteral("1"));
}

// QPixmap needs a GUI application object, which the main function made here creates before the
// tests run. The moc output is included below because the Q_OBJECT class is declared in a source
// file, not a header.
QTEST_MAIN(TestHelpers)
#include "tst_comhelpers.moc"

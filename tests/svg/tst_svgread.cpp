// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/svg/read/svgread.h>
#include <basic_tools_shared/svg/read/svgscan_p.h>

#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace COMSvgRead;

// Numbers and lengths of the conformant reading. Each row names its rule.
class TestSvgRead : public QObject
{
    Q_OBJECT

private slots:
    void number_data();
    void number();
    void numberAgreesWithCorrectRounding();
    void fastNumberAgreesWithGeneral();
    void pxIsTheNumberItself();
    void length_data();
    void length();
};

void TestSvgRead::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("errorOffset");

    // SVG 2, basic data types: sign? (digits "." digits? | "." digits | digits) exponent?
    QTest::newRow("12") << "12" << true << 12.0 << -1;
    QTest::newRow("+.5") << "+.5" << true << 0.5 << -1;
    QTest::newRow("-1.") << "-1." << true << -1.0 << -1;
    QTest::newRow("1e2") << "1e2" << true << 100.0 << -1;
    QTest::newRow("1E+2") << "1E+2" << true << 100.0 << -1;
    QTest::newRow("2.5e-3") << "2.5e-3" << true << 0.0025 << -1;
    QTest::newRow(" 7 (surrounding whitespace)") << " \t7\n" << true << 7.0 << -1;
    QTest::newRow("0.000000000000000000000000001")
        << "0.000000000000000000000000001" << true << 1e-27 << -1;
    QTest::newRow("many digits") << "3.14159265358979323846264338327950288" << true << M_PI << -1;
    QTest::newRow("1e-400 underflows to zero") << "1e-400" << true << 0.0 << -1;
    // An "e" without digits is not part of the number.
    QTest::newRow("1e") << "1e" << false << 0.0 << 1;
    QTest::newRow("1e+") << "1e+" << false << 0.0 << 1;
    QTest::newRow("0.5.5") << "0.5.5" << false << 0.0 << 3;
    QTest::newRow(".") << "." << false << 0.0 << 0;
    QTest::newRow("+.") << "+." << false << 0.0 << 0;
    QTest::newRow("empty") << "" << false << 0.0 << 0;
    QTest::newRow("0x10 (no hexadecimal)") << "0x10" << false << 0.0 << 1;
    QTest::newRow("inf (no words)") << "inf" << false << 0.0 << 0;
    // U+00A0 is no SVG whitespace.
    QTest::newRow("1 + no-break space") << QString("1") + QChar(0xA0) << false << 0.0 << 1;
    // Browsers reject a value that overflows.
    QTest::newRow("1e309") << "1e309" << false << 0.0 << 0;
}

void TestSvgRead::number()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, expected);
    QFETCH(int, errorOffset);

    ReadStatus status;
    const std::optional<double> value = readNumber(text, &status);
    QCOMPARE(status.ok, ok);
    QCOMPARE(status.errorOffset, qsizetype(errorOffset));
    QCOMPARE(value.has_value(), ok);
    if (ok)
        QCOMPARE(*value, expected);
}

// The fast conversion gives the correctly rounded double: the one strtod
// gives in the C locale, over generated decimal texts of every shape.
void TestSvgRead::numberAgreesWithCorrectRounding()
{
    // strtod reads "." as the decimal point only in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    QRandomGenerator random(20261224);
    for (int i = 0; i < 200000; ++i) {
        QString text;
        if (random.bounded(2))
            text += random.bounded(2) ? '-' : '+';
        const int integerDigits = random.bounded(12);
        for (int d = 0; d < integerDigits; ++d)
            text += QChar('0' + random.bounded(10));
        const int fractionDigits = random.bounded(integerDigits == 0 ? 1 : 0, 20);
        if (fractionDigits > 0 || random.bounded(2)) {
            text += '.';
            for (int d = 0; d < fractionDigits; ++d)
                text += QChar('0' + random.bounded(10));
        }
        if (integerDigits == 0 && fractionDigits == 0)
            text += '0';
        if (random.bounded(3) == 0)
            text += QString("e%1").arg(random.bounded(-30, 31));
        const std::optional<double> value = readNumber(text);
        QVERIFY2(value.has_value(), qPrintable(text));
        const double reference = std::strtod(text.toLatin1().constData(), nullptr);
        if (*value != reference)
            QFAIL(qPrintable(QString("%1 read as %2, correctly rounded %3")
                                 .arg(text)
                                 .arg(*value, 0, 'g', 17)
                                 .arg(reference, 0, 'g', 17)));
    }
}

// scanNumber's fast path for short numbers stops where the general scan
// stops and gives the same double, bit for bit (signed zeros included), over
// generated texts of number characters, near-misses and units.
void TestSvgRead::fastNumberAgreesWithGeneral()
{
    using Internal::Char;
    static const char Alphabet[] = "0123456789000111....++--eeEEpxm x";
    QRandomGenerator random(20261225);
    for (int i = 0; i < 300000; ++i) {
        QString text;
        const int length = random.bounded(24);
        for (int c = 0; c < length; ++c)
            text += QLatin1Char(Alphabet[random.bounded(int(sizeof Alphabet) - 1)]);
        const Char* b = reinterpret_cast<const Char*>(text.utf16());
        const Char* e = b + text.size();
        double fast = 1234.5;
        double general = 1234.5;
        const Char* fastEnd = Internal::scanNumber(b, e, &fast);
        const Char* generalEnd = Internal::scanGeneralNumber(b, e, &general);
        QVERIFY2(fastEnd == generalEnd, qPrintable(text));
        if (fastEnd)
            QVERIFY2(std::memcmp(&fast, &general, sizeof fast) == 0, qPrintable(text));
    }
}

// "px" in any case takes a short path past the unit table: the length is the
// number itself, bit for bit, as with no unit, over generated numbers; a
// letter more or less is still an error.
void TestSvgRead::pxIsTheNumberItself()
{
    static const char* const Units[] = {"px", "PX", "pX", "Px"};
    QRandomGenerator random(20261229);
    for (int i = 0; i < 20000; ++i) {
        const double number =
            (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-8, 9));
        const QString text = QString::number(number, 'g', random.bounded(1, 18));
        const std::optional<double> plain = readLength(text);
        const std::optional<double> px = readLength(text + QLatin1String(Units[i % 4]));
        QVERIFY2(plain && px, qPrintable(text));
        QVERIFY2(std::memcmp(&*plain, &*px, sizeof(double)) == 0, qPrintable(text));
        QVERIFY(!readLength(text + QLatin1String("pxx")));
        QVERIFY(!readLength(text + QLatin1String("p")));
    }
}

void TestSvgRead::length_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("px");

    // CSS Values 3, absolute lengths: 96 px per inch.
    QTest::newRow("10") << "10" << true << 10.0;
    QTest::newRow("10px") << "10px" << true << 10.0;
    QTest::newRow("1in") << "1in" << true << 96.0;
    QTest::newRow("2.54cm") << "2.54cm" << true << 96.0;
    QTest::newRow("25.4mm") << "25.4mm" << true << 96.0;
    QTest::newRow("101.6Q") << "101.6Q" << true << 96.0;
    QTest::newRow("72pt") << "72pt" << true << 96.0;
    QTest::newRow("6pc") << "6pc" << true << 96.0;
    // Units are ASCII case-insensitive.
    QTest::newRow("1IN") << "1IN" << true << 96.0;
    // CSS Values 3, font-relative lengths: ex is half an em without x-height.
    QTest::newRow("2em") << "2em" << true << 32.0;
    QTest::newRow("1e1em (exponent, then unit)") << "1e1em" << true << 160.0;
    QTest::newRow("2ex") << "2ex" << true << 16.0;
    QTest::newRow("50%") << "50%" << true << 50.0;
    QTest::newRow("-3px") << "-3px" << true << -3.0;
    // The unit follows the number directly.
    QTest::newRow("2 em") << "2 em" << false << 0.0;
    QTest::newRow("2furlongs") << "2furlongs" << false << 0.0;
    QTest::newRow("px") << "px" << false << 0.0;
}

void TestSvgRead::length()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, px);

    ReadStatus status;
    const std::optional<double> value = readLength(text, LengthContext(), &status);
    QCOMPARE(status.ok, ok);
    QCOMPARE(value.has_value(), ok);
    if (ok)
        QVERIFY2(qAbs(*value - px) < 1e-12, qPrintable(QString::number(*value, 'g', 17)));
}

QTEST_GUILESS_MAIN(TestSvgRead)
#include "tst_svgread.moc"

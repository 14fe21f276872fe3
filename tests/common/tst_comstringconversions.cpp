// SPDX-FileCopyrightText: 2026 basic_tools_shared contributors
//
// SPDX-License-Identifier: MIT

#include <basic_tools_shared/common/comstringconversions.h>

#include <QLocale>
#include <QRegExp>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace COMStringConversions;

// Checks the conversions between numbers and text and the small match predicates of
// COMStringConversions. Most conversions run from tables of input and expected result, which pin
// down rounding, the fixed two decimals and the zero returned for text that is not a number. The
// locale test changes a process-wide setting and has to put it back. The match tests cover the
// overloads for a position, a QRegExp and a QRegularExpression, each of which answers whether
// something was found.
class TestStringConversions : public QObject
{
    Q_OBJECT

private slots:
    void realToStr_data();
    void realToStr();
    void realToStrIgnoresLocale();
    void strToReal_data();
    void strToReal();
    void strToInt_data();
    void strToInt();
    void intToStr();
    void positionPredicates_data();
    void positionPredicates();
    void textMatch();
    void textMatchRegularExpression();
};

void TestStringConversions::realToStr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("3") << 3.0 << "3.00";
    QTest::newRow("0.5") << 0.5 << "0.50";
    QTest::newRow("-2.25") << -2.25 << "-2.25";
    QTest::newRow("1/3") << 1.0 / 3 << "0.33";
    QTest::newRow("2/3") << 2.0 / 3 << "0.67";
    QTest::newRow("0.004") << 0.004 << "0.00";
    QTest::newRow("0.0000001") << 0.0000001 << "0.00";
    // No group separators appear in the digits before the point.
    QTest::newRow("1234567.891") << 1234567.891 << "1234567.89";
    // Never an exponent, however large the value.
    QTest::newRow("1e20") << 1e20 << "100000000000000000000.00";
    // Qt rounds exact binary ties away from zero.
    QTest::newRow("0.125") << 0.125 << "0.13";
    QTest::newRow("-0.125") << -0.125 << "-0.13";
    // Qt keeps the sign of a negative value rounded to zero, but not of -0.0 itself.
    QTest::newRow("-0.004") << -0.004 << "-0.00";
    QTest::newRow("-0.0") << -0.0 << "0.00";
}

void TestStringConversions::realToStr()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(RealToStr(value), text);
}

void TestStringConversions::realToStrIgnoresLocale()
{
    const QLocale saved;
    // Under a German default, locale-aware formatting would use a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = RealToStr(1234.5);
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the German default to later tests.
    QLocale::setDefault(saved);
    QCOMPARE(text, QStringLiteral("1234.50"));
}

void TestStringConversions::strToReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("1.5") << "1.5" << 1.5;
    QTest::newRow("1e3") << "1e3" << 1000.0;
    QTest::newRow("-.5") << "-.5" << -0.5;
    // The path reader relies on blanks around a number being accepted.
    QTest::newRow("' 2.5 '") << " 2.5 " << 2.5;
    // Text that cannot be read gives 0.0, so a caller cannot tell it from a real zero.
    QTest::newRow("abc") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Trailing characters spoil the whole text; the leading 2 is not salvaged.
    QTest::newRow("2px") << "2px" << 0.0;
}

void TestStringConversions::strToReal()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(StrToReal(text), value);
}

void TestStringConversions::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("42") << "42" << 42;
    QTest::newRow("-7") << "-7" << -7;
    // A fraction is refused, not cut down to 4.
    QTest::newRow("4.2") << "4.2" << 0;
    QTest::newRow("x") << "x" << 0;
    QTest::newRow("empty") << "" << 0;
    // Only decimal notation is read, so the prefix does not turn this into 16.
    QTest::newRow("0x10") << "0x10" << 0;
    // One above the largest 32-bit int: the result is 0, neither clamped nor wrapped to a negative
    // number.
    QTest::newRow("out of range") << "2147483648" << 0;
}

void TestStringConversions::strToInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text), value);
}

void TestStringConversions::intToStr()
{
    QCOMPARE(IntToStr(-7), QStringLiteral("-7"));
    QCOMPARE(IntToStr(0), QStringLiteral("0"));
    // The smallest int has no positive counterpart, so a conversion that negated it first would
    // overflow.
    QCOMPARE(IntToStr(std::numeric_limits<int>::min()), QStringLiteral("-2147483648"));
    QCOMPARE(StrToInt(IntToStr(123456)), 123456);
}

void TestStringConversions::positionPredicates_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("valid");

    QTest::newRow("-1") << -1 << false;
    QTest::newRow("0") << 0 << true;
    // Only -1 means "not found"; other negative positions count as valid, so the test is not for
    // position >= 0.
    QTest::newRow("-2") << -2 << true;
    QTest::newRow("17") << 17 << true;
}

void TestStringConversions::positionPredicates()
{
    QFETCH(int, position);
    QFETCH(bool, valid);
    QCOMPARE(isValid(position), valid);
    QCOMPARE(isMatch(position), valid);
}

void TestStringConversions::textMatch()
{
    QVERIFY(isMatch(QStringLiteral("abc"), QRegExp(QStringLiteral("b"))));
    QVERIFY(!isMatch(QStringLiteral("abc"), QRegExp(QStringLiteral("d"))));

    // The caller's expression records no captures of the search.
    QRegExp regExp(QStringLiteral("(b)"));
    QVERIFY(isMatch(QStringLiteral("abc"), regExp));
    // QRegExp keeps the state of its last search inside the object, even when that is const. A
    // search run directly on regExp would leave a length of 1 and the capture "b" here.
    QCOMPARE(regExp.matchedLength(), -1);
    QCOMPARE(regExp.cap(1), QString());

    // Its own case sensitivity applies.
    QVERIFY(!isMatch(QStringLiteral("ABC"), QRegExp(QStringLiteral("b"))));
    QVERIFY(isMatch(QStringLiteral("ABC"), QRegExp(QStringLiteral("b"), Qt::CaseInsensitive)));
}

void TestStringConversions::textMatchRegularExpression()
{
    QVERIFY(isMatch(QStringLiteral("abc"), QRegularExpression(QStringLiteral("b"))));
    QVERIFY(!isMatch(QStringLiteral("abc"), QRegularExpression(QStringLiteral("d"))));
    QVERIFY(!isMatch(QStringLiteral("ABC"), QRegularExpression(QStringLiteral("b"))));
    QVERIFY(isMatch(
        QStringLiteral("ABC"),
        QRegularExpression(QStringLiteral("b"), QRegularExpression::CaseInsensitiveOption)));
    // A search, not an exact match; and an invalid pattern matches nothing.
    QVERIFY(isMatch(QStringLiteral("xaby"), QRegularExpression(QStringLiteral("^x|b"))));
    // The text contains the pattern literally, so falling back to a plain text search would
    // wrongly report a match.
    QVERIFY(!isMatch(QStringLiteral("a("), QRegularExpression(QStringLiteral("a("))));
}

QTEST_GUILESS_MAIN(TestStringConversions)
#include "tst_comstringconversions.moc"

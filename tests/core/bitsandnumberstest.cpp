#include "bytebits.h"
#include "numbertext.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace station;

class BitsAndNumbersTest : public QObject
{
    Q_OBJECT

private slots:
    void byteBits_data();
    void byteBits();
    void binaryTextOrders();
    void numberText_data();
    void numberText();
    void numberTextUsesTheLocaleSeparator_data();
    void numberTextUsesTheLocaleSeparator();
    void leadingNumber_data();
    void leadingNumber();
    void roundsHalfToEven();
};

void BitsAndNumbersTest::byteBits_data()
{
    QTest::addColumn<long long>("value");
    QTest::addColumn<QString>("lsbFirst");
    QTest::newRow("0") << 0LL << " 0 0 0 0 0 0 0 0";
    QTest::newRow("255") << 255LL << " 1 1 1 1 1 1 1 1";
    QTest::newRow("1") << 1LL << " 1 0 0 0 0 0 0 0";
    QTest::newRow("128") << 128LL << " 0 0 0 0 0 0 0 1";
    QTest::newRow("256 drops the high bits") << 256LL << " 0 0 0 0 0 0 0 0";
    QTest::newRow("300 as 44") << 300LL << " 0 0 1 1 0 1 0 0";
    QTest::newRow("-1") << -1LL << " 1 1 1 1 1 1 1 1";
    QTest::newRow("-128") << -128LL << " 0 0 0 0 0 0 0 1";
    QTest::newRow("-28 as 228") << -28LL << " 0 0 1 0 0 1 1 1";
    QTest::newRow("165") << 165LL << " 1 0 1 0 0 1 0 1";
}

void BitsAndNumbersTest::byteBits()
{
    QFETCH(long long, value);
    QFETCH(QString, lsbFirst);
    const QString text = binaryText(ByteBits(value), BitOrder::LsbFirst);
    QCOMPARE(text, lsbFirst);
    QCOMPARE(text.size(), 16);
}

void BitsAndNumbersTest::binaryTextOrders()
{
    QCOMPARE(binaryText(ByteBits(6), BitOrder::LsbFirst), QStringLiteral(" 0 1 1 0 0 0 0 0"));
    QCOMPARE(binaryText(ByteBits(6), BitOrder::MsbFirst), QStringLiteral(" 0 0 0 0 0 1 1 0"));
    QCOMPARE(binaryText(ByteBits(200), BitOrder::MsbFirst), QStringLiteral(" 1 1 0 0 1 0 0 0"));
    QCOMPARE(ByteBits(5).flag(1), 1);
    QCOMPARE(ByteBits(5).flag(2), 0);
    QCOMPARE(ByteBits(5).flag(3), 1);
}

void BitsAndNumbersTest::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("whole") << 32.0 << "32";
    QTest::newRow("tenth") << 12.3 << "12.3";
    QTest::newRow("below one keeps its 0") << 0.5 << "0.5";
    QTest::newRow("fifteen digits") << 20.0 + 5.0 / 6.0 << "20.8333333333333";
    QTest::newRow("binary fraction noise cut") << 68.45 << "68.45";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("no exponent for small") << 0.00001 << "0.00001";
    QTest::newRow("no exponent for large") << 1e20 << "100000000000000000000";
    QTest::newRow("no group separator") << 1234567.0 << "1234567";
    QTest::newRow("kelvin") << 293.25 << "293.25";
    // A value exactly halfway between two fifteen-digit numbers rounds up, odd or even neighbour.
    QTest::newRow("half up from even") << 763287067388048.5 << "763287067388049";
    QTest::newRow("half up from odd") << 308589308733471.5 << "308589308733472";
    QTest::newRow("half up, negative") << -3053740267208765.0 << "-3053740267208770";
    QTest::newRow("half carries into a new digit") << 999999999999999.5 << "1000000000000000";
    QTest::newRow("just below a half rounds down") << 0.1 + 0.2 << "0.3";
    QTest::newRow("seventeen digits round") << 255.0 / 3.3 << "77.2727272727273";
    QTest::newRow("smallest") << 5e-324 << "0." + QString(323, QLatin1Char('0')) + "494065645841247";
}

void BitsAndNumbersTest::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(station::numberText(value), text);
}

void BitsAndNumbersTest::numberTextUsesTheLocaleSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("Italian") << QLocale(QLocale::Italian, QLocale::Italy) << "-12,3";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "-12,3";
    QTest::newRow("C") << QLocale::c() << "-12.3";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "-12.3";
}

void BitsAndNumbersTest::numberTextUsesTheLocaleSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    QCOMPARE(station::numberText(-12.3), text);
    QCOMPARE(station::numberText(1234567.5), QStringLiteral("1234567") + locale.decimalPoint() + QStringLiteral("5"));
}

void BitsAndNumbersTest::leadingNumber_data()
{
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("plain") << "255" << true << 255.0;
    QTest::newRow("zero") << "0" << true << 0.0;
    QTest::newRow("blanks around") << "  12  " << true << 12.0;
    QTest::newRow("tabs and line feeds ignored") << "\t1\n2" << true << 12.0;
    QTest::newRow("decimal point") << "25.9" << true << 25.9;
    QTest::newRow("comma stops") << "25,9" << true << 25.0;
    QTest::newRow("negative") << "-2.5" << true << -2.5;
    QTest::newRow("plus sign") << "+7" << true << 7.0;
    QTest::newRow("letters first") << "abc" << false << 0.0;
    QTest::newRow("letters after") << "12abc" << true << 12.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("D exponent") << "1D2" << true << 100.0;
    QTest::newRow("dangling exponent") << "3e" << true << 3.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("sign before letters") << "+x1" << false << 0.0;
    QTest::newRow("above a byte") << "300" << true << 300.0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << true << std::numeric_limits<double>::max();
    QTest::newRow("beyond a double") << "1e400" << true << infinity;
    QTest::newRow("beyond a double, negative") << "-1e400" << true << -infinity;
    QTest::newRow("four hundred digits") << QString(400, QLatin1Char('9')) << true << infinity;
    QTest::newRow("too small to tell from 0") << "1e-400" << true << 0.0;
}

void BitsAndNumbersTest::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(double, value);
    const std::optional<double> number = station::leadingNumber(text);
    QCOMPARE(number.has_value(), found);
    if (found)
        QCOMPARE(*number, value);
}

void BitsAndNumbersTest::roundsHalfToEven()
{
    QCOMPARE(roundHalfEven(12.5), 12LL);
    QCOMPARE(roundHalfEven(13.5), 14LL);
    QCOMPARE(roundHalfEven(12.4), 12LL);
    QCOMPARE(roundHalfEven(-0.5), 0LL);
}

QTEST_GUILESS_MAIN(BitsAndNumbersTest)
#include "bitsandnumberstest.moc"

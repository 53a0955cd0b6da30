#include "boardwindowfixture.h"

#include "digitcells.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

using namespace station;
using boardwindow::test::WindowBench;

class FacesTest : public QObject
{
    Q_OBJECT

private slots:
    void indicatorFollowsTheBytes_data();
    void indicatorFollowsTheBytes();
    void everyElementIsNamed_data();
    void everyElementIsNamed();
    void clickedSwitchIsReadOnPortB();
    void switchesFollowTheConsole();
    void temperatureSetIsTheSensorByte();
    void temperatureAndDriftFollowTheCardUnlessEdited();
    void voltageSetIsMeasuredInTheSelectedRange();
    void voltageSliderReachesEveryRange_data();
    void voltageSliderReachesEveryRange();
    void segmentsAreLabelledOnTheFace();
    void valuesAreReadOut_data();
    void valuesAreReadOut();
    void windowIsAFrame();
    void powerSupplyMeterShowsTheByteWritten_data();
    void powerSupplyMeterShowsTheByteWritten();
    void titleNamesCardAndLine();
};

void FacesTest::indicatorFollowsTheBytes_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("description");

    QTest::newRow("LED A0 lit") << "rt2041" << QStringList{} << QList<int>{0, 255, 4, 1} << "LED A0" << "acceso";
    QTest::newRow("LED A1 dark beside it") << "rt2041" << QStringList{} << QList<int>{0, 255, 4, 1} << "LED A1" << "spento";
    QTest::newRow("LED A7 lit") << "rt2041" << QStringList{} << QList<int>{0, 255, 4, 128} << "LED A7" << "acceso";
    QTest::newRow("LED of an input line is dark") << "rt2041" << QStringList{} << QList<int>{0, 127, 4, 255} << "LED A7"
                                                  << "spento";
    QTest::newRow("lamp 1 is bit 0") << "rt2043" << QStringList{} << QList<int>{0, 255, 4, 1} << "Lampada 1" << "acceso";
    QTest::newRow("lamp 8 is bit 7") << "rt2043" << QStringList{} << QList<int>{0, 255, 4, 128} << "Lampada 8" << "acceso";
    QTest::newRow("segment a is bit 0") << "rt2043" << QStringList{} << QList<int>{0, 255, 4, 1} << "Segmento a" << "acceso";
    QTest::newRow("segment g is bit 6") << "rt2043" << QStringList{} << QList<int>{0, 255, 4, 63} << "Segmento g" << "spento";
    QTest::newRow("the point is bit 7") << "rt2043" << QStringList{} << QList<int>{0, 255, 4, 128} << "Segmento punto"
                                        << "acceso";
    QTest::newRow("relay on port B bit 0") << "rt2045" << QStringList{} << QList<int>{1, 255, 5, 1} << "Relè" << "acceso";
    QTest::newRow("relay released") << "rt2045" << QStringList{} << QList<int>{1, 255, 5, 1, 5, 0} << "Relè" << "spento";
    QTest::newRow("relay contacts when activated") << "rt2045" << QStringList{} << QList<int>{1, 255, 5, 1}
                                                   << "Contatti del relè" << "chiusi C e NA";
    QTest::newRow("relay contacts at rest") << "rt2045" << QStringList{} << QList<int>{1, 255, 5, 0} << "Contatti del relè"
                                            << "chiusi C e NC";
    QTest::newRow("overrange at 255") << "rt2047" << QStringList{"volt 50"} << QList<int>{1, 255, 5, 11} << "Fuori scala"
                                      << "acceso";
    QTest::newRow("within the range") << "rt2047" << QStringList{"volt 5"} << QList<int>{1, 255, 5, 11} << "Fuori scala"
                                      << "spento";
}

void FacesTest::indicatorFollowsTheBytes()
{
    QFETCH(QString, card);
    QFETCH(QStringList, commands);
    QFETCH(QList<int>, bytes);
    QFETCH(QString, element);
    QFETCH(QString, description);
    WindowBench bench(card);
    for (const QString &line : commands)
        bench.type(line);
    bench.send(bytes);
    QWidget *indicator = bench.element(element);
    QVERIFY2(indicator, qPrintable(element));
    QCOMPARE(indicator->accessibleDescription(), description);
}

void FacesTest::everyElementIsNamed_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QStringList>("names");

    QStringList digitalIo;
    for (int i = 0; i < 8; ++i)
        digitalIo << QStringLiteral("LED A%1").arg(i) << QStringLiteral("Interruttore %1").arg(i + 1);
    QStringList lamps;
    for (int i = 0; i < 8; ++i)
        lamps << QStringLiteral("Lampada %1").arg(i + 1);
    for (const char *segment : {"a", "b", "c", "d", "e", "f", "g", "punto"})
        lamps << QStringLiteral("Segmento %1").arg(QLatin1String(segment));
    QTest::newRow("rt2041") << "rt2041" << (digitalIo << "Monitor");
    QTest::newRow("rt2043") << "rt2043" << (lamps << "Monitor");
    QTest::newRow("rt2045") << "rt2045" << QStringList{"Temperatura", "Deriva", "Relè", "Monitor"};
    QTest::newRow("rt2047") << "rt2047" << QStringList{"Tensione", "Fuori scala", "Monitor"};
    QTest::newRow("rt2049") << "rt2049" << QStringList{"Tensione d'uscita", "Monitor"};
}

void FacesTest::everyElementIsNamed()
{
    QFETCH(QString, card);
    QFETCH(QStringList, names);
    WindowBench bench(card);
    for (const QString &name : names)
        QVERIFY2(bench.element(name), qPrintable(name));
}

void FacesTest::clickedSwitchIsReadOnPortB()
{
    WindowBench bench(QStringLiteral("rt2041"));
    auto *third = bench.element<QAbstractButton>(QStringLiteral("Interruttore 3"));
    auto *eighth = bench.element<QAbstractButton>(QStringLiteral("Interruttore 8"));
    QVERIFY(third && eighth);
    QVERIFY(third->isCheckable());
    QTest::mouseClick(third, Qt::LeftButton);
    QCOMPARE(bench.send({1, 0, 3}), QList<int>{4});
    QTest::mouseClick(eighth, Qt::LeftButton);
    QCOMPARE(bench.send({3}), QList<int>{132});
    QTest::mouseClick(third, Qt::LeftButton);
    QCOMPARE(bench.send({3}), QList<int>{128});
    QVERIFY(!third->isChecked() && eighth->isChecked());
}

void FacesTest::switchesFollowTheConsole()
{
    WindowBench bench(QStringLiteral("rt2041"));
    bench.type(QStringLiteral("switches 165"));
    QStringList checked;
    for (int i = 1; i <= 8; ++i) {
        if (bench.element<QAbstractButton>(QStringLiteral("Interruttore %1").arg(i))->isChecked())
            checked << QString::number(i);
    }
    QCOMPARE(checked, (QStringList{"1", "3", "6", "8"}));
    // As the programs show it: bit 0 (switch 1) first, each bit's number under its digit.
    QCOMPARE(bench.element<QLabel>(QStringLiteral("Numero decimale"))->text(), QStringLiteral("165"));
    QCOMPARE(bench.element<QLabel>(QStringLiteral("Numero binario"))->text(), QStringLiteral("1 0 1 0 0 1 0 1"));
    QCOMPARE(bench.element<QLabel>(QStringLiteral("Numeri dei bit"))->text(), QStringLiteral("0 1 2 3 4 5 6 7"));
    bench.type(QStringLiteral("switches 3"));
    QCOMPARE(bench.element<QLabel>(QStringLiteral("Numero binario"))->text(), QStringLiteral("1 1 0 0 0 0 0 0"));
}

void FacesTest::temperatureSetIsTheSensorByte()
{
    WindowBench bench(QStringLiteral("rt2045"));
    bench.type(QStringLiteral("drift 0"));
    auto *temperature = bench.element<QDoubleSpinBox>(QStringLiteral("Temperatura"));
    QVERIFY(temperature);
    QCOMPARE(temperature->singleStep(), 0.5);
    temperature->setValue(25.5);
    QCOMPARE(bench.send({0, 0, 2}), QList<int>{179});
    // Typed at the console, the window follows, in the sensor's steps.
    bench.type(QStringLiteral("temp -10"));
    QCOMPARE(temperature->value(), -10.0);
    QCOMPARE(bench.send({2}), QList<int>{108});
}

void FacesTest::temperatureAndDriftFollowTheCardUnlessEdited()
{
    WindowBench bench(QStringLiteral("rt2045"));
    bench.window->show();
    QVERIFY(QTest::qWaitForWindowActive(&*bench.window));
    auto *temperature = bench.element<QDoubleSpinBox>(QStringLiteral("Temperatura"));
    auto *drift = bench.element<QDoubleSpinBox>(QStringLiteral("Deriva"));
    QVERIFY(temperature && drift);
    bench.type(QStringLiteral("drift -1.25"));
    QCOMPARE(drift->value(), -1.25);
    bench.type(QStringLiteral("drift 0"));
    QCOMPARE(drift->value(), 0.0);

    // With the focus alone the box follows the card.
    temperature->setFocus();
    QVERIFY(temperature->hasFocus());
    bench.type(QStringLiteral("temp 30"));
    QCOMPARE(temperature->value(), 30.0);
    // Once the user types in it, the card leaves it alone until Enter.
    QTest::keyClick(temperature, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(temperature, QStringLiteral("12"));
    bench.type(QStringLiteral("temp 40"));
    QCOMPARE(temperature->cleanText(), QStringLiteral("12"));
    QTest::keyClick(temperature, Qt::Key_Return);
    QCOMPARE(bench.send({0, 0, 2}), QList<int>{152});
    QCOMPARE(temperature->value(), 12.0);
}

void FacesTest::voltageSetIsMeasuredInTheSelectedRange()
{
    WindowBench bench(QStringLiteral("rt2047"));
    auto *voltage = bench.element<QDoubleSpinBox>(QStringLiteral("Tensione"));
    QVERIFY(voltage);
    voltage->setValue(5.0);
    QCOMPARE(bench.send({1, 255, 5, 11, 0, 0, 2}), QList<int>{128});
    bool rangeShown = false;
    for (QLabel *label : bench.window->findChildren<QLabel *>())
        rangeShown = rangeShown || label->text() == QLatin1String("Portata: 10 V");
    QVERIFY(rangeShown);
    bench.type(QStringLiteral("volt 7.2"));
    QCOMPARE(voltage->value(), 7.2);
    QCOMPARE(bench.send({2}), QList<int>{184});
}

// The slider counts decades from 0.01 V to the top full scale, 50 steps each: every range can
// be set with it, and the console's voltage puts it back in its place.
void FacesTest::voltageSliderReachesEveryRange_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("rangeCode");
    QTest::addColumn<double>("volts");
    QTest::addColumn<int>("measured");
    QTest::newRow("far left") << 0 << 7 << 0.01 << 3;
    QTest::newRow("half of 1 V") << 85 << 7 << 0.501 << 128;
    QTest::newRow("half of 10 V") << 135 << 11 << 5.01 << 128;
    QTest::newRow("half of 100 V") << 185 << 13 << 50.1 << 128;
    QTest::newRow("half of 1000 V") << 235 << 14 << 501.0 << 128;
    QTest::newRow("far right") << 250 << 14 << 1000.0 << 255;
}

void FacesTest::voltageSliderReachesEveryRange()
{
    QFETCH(int, position);
    QFETCH(int, rangeCode);
    QFETCH(double, volts);
    QFETCH(int, measured);
    WindowBench bench(QStringLiteral("rt2047"));
    auto *slider = bench.element<QSlider>(QStringLiteral("Tensione, cursore"));
    auto *voltage = bench.element<QDoubleSpinBox>(QStringLiteral("Tensione"));
    QVERIFY(slider && voltage);
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 250);
    // From the other end, so that the slider moves.
    slider->setValue(position == 0 ? slider->maximum() : 0);
    slider->setValue(position);
    QCOMPARE(voltage->value(), volts);
    QCOMPARE(bench.send({1, 255, 5, rangeCode, 0, 0, 2}), QList<int>{measured});
    QCOMPARE(slider->value(), position);
    bench.type(QStringLiteral("volt 2000"));
    bench.type(QStringLiteral("volt %1").arg(volts));
    QCOMPARE(slider->value(), position);
}

void FacesTest::segmentsAreLabelledOnTheFace()
{
    WindowBench bench(QStringLiteral("rt2043"));
    QStringList shown;
    for (const QLabel *label : bench.window->findChildren<QLabel *>())
        shown << label->text();
    for (const char *letter : {"a", "b", "c", "d", "e", "f", "g", "dp"})
        QVERIFY2(shown.contains(QLatin1String(letter)), letter);
}

void FacesTest::valuesAreReadOut_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("value");
    QTest::newRow("switches in decimal") << "rt2041" << "switches 3" << QList<int>{} << "Numero decimale" << "3";
    QTest::newRow("switches in binary") << "rt2041" << "switches 3" << QList<int>{} << "Numero binario"
                                        << "1 1 0 0 0 0 0 0";
    QTest::newRow("digit lit") << "rt2043" << "" << QList<int>{0, 255, 4, 7} << "Display" << "segmenti accesi: a b c";
    QTest::newRow("digit dark") << "rt2043" << "" << QList<int>{0, 255, 4, 0} << "Display" << "spento";
}

void FacesTest::valuesAreReadOut()
{
    QFETCH(QString, card);
    QFETCH(QString, command);
    QFETCH(QList<int>, bytes);
    QFETCH(QString, element);
    QFETCH(QString, value);
    WindowBench bench(card);
    if (!command.isEmpty())
        bench.type(command);
    bench.send(bytes);
    QWidget *shown = bench.element(element);
    QVERIFY(shown);
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(read);
    QCOMPARE(read->text(QAccessible::Name), element);
    QCOMPARE(read->text(QAccessible::Description), value);
}

void FacesTest::windowIsAFrame()
{
    WindowBench bench(QStringLiteral("rt2041"));
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&*bench.window);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
}

void FacesTest::powerSupplyMeterShowsTheByteWritten_data()
{
    using artwork::digitSegments;
    using artwork::Segment;
    using artwork::Segments;
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<Segments>>("cells");
    QTest::newRow("zero") << 0 << "0.0 V" << QList<Segments>{Segments(), digitSegments(0) | Segment::Point, digitSegments(0)};
    QTest::newRow("12.3 V") << 123 << "12.3 V"
                            << QList<Segments>{digitSegments(1), digitSegments(2) | Segment::Point, digitSegments(3)};
    QTest::newRow("top") << 255 << "25.5 V"
                         << QList<Segments>{digitSegments(2), digitSegments(5) | Segment::Point, digitSegments(5)};
}

void FacesTest::powerSupplyMeterShowsTheByteWritten()
{
    QFETCH(int, byte);
    QFETCH(QString, shown);
    QFETCH(QList<artwork::Segments>, cells);
    WindowBench bench(QStringLiteral("rt2049"));
    bench.send({0, 255, 4, byte});
    QWidget *meter = bench.element(QStringLiteral("Tensione d'uscita"));
    QVERIFY(meter);
    QCOMPARE(meter->accessibleDescription(), shown);
    auto *digits = qobject_cast<boardwindow::DigitCells *>(meter);
    QVERIFY(digits);
    QCOMPARE(digits->cells(), cells);
    bool byteShown = false;
    for (QLabel *label : bench.window->findChildren<QLabel *>())
        byteShown = byteShown || label->text() == QStringLiteral("Byte scritto: %1").arg(byte);
    QVERIFY(byteShown);
}

void FacesTest::titleNamesCardAndLine()
{
    WindowBench bench(QStringLiteral("rt2047"));
    QVERIFY(bench.window->windowTitle().contains(QLatin1String("rt2047")));
    QVERIFY(bench.window->windowTitle().contains(QLatin1String("/dev/pts/test")));
}

QTEST_MAIN(FacesTest)
#include "facestest.moc"

#include "cardregistry.h"
#include "messagecheck.h"

#include <QTest>

using namespace station;

Q_DECLARE_METATYPE(station::CardReading)

// What the programs publish passes the teacher's checks, from the first pass on.
class MessageCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPassAProgramSendsFits_data();
    void everyPassAProgramSendsFits();
};

void MessageCheckTest::everyPassAProgramSendsFits_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<CardReading>("pass");
    const PassStamp stamp{QStringLiteral("2026-03-02T09:00:00.000+01:00"), 0.25};
    QTest::newRow("thermometer, before its first mean")
        << Program::RT2045 << CardReading(TemperaturePass{stamp, ThermometerMode::Thermometer, 173, {}, {}, RelayState::None});
    QTest::newRow("thermostat")
        << Program::RT2045
        << CardReading(TemperaturePass{stamp, ThermometerMode::Thermostat, 174, ShownTemperature{22.75, 72.95, 295.75}, 22.0,
                                       RelayState::Activated});
    QTest::newRow("voltmeter, before its first mean") << Program::RT2047 << CardReading(VoltPass{stamp, 255, 1, 1, QString()});
    QTest::newRow("voltmeter") << Program::RT2047 << CardReading(VoltPass{stamp, 123, 10, 10 * 123 / 255.0, QStringLiteral(" 4.823")});
}

void MessageCheckTest::everyPassAProgramSendsFits()
{
    QFETCH(Program, program);
    QFETCH(CardReading, pass);
    QJsonObject message{{QStringLiteral("seq"), 1}};
    for (const auto &[key, value] : messageFields(pass))
        message.insert(key, value);
    QCOMPARE(messageProblem(cardName(program), MessageKind::Reading, message), QString());
}

QTEST_APPLESS_MAIN(MessageCheckTest)
#include "messagechecktest.moc"

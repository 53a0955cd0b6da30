#include "cardregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>

using namespace station;

Q_DECLARE_METATYPE(station::CardReading)

namespace {

// A message's fields as the JSON object they are written as, in their order.
QString messageText(const MessageFields &fields)
{
    QStringList members;
    for (const auto &[key, value] : fields) {
        const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        members << QStringLiteral("\"%1\":%2").arg(key, QString::fromUtf8(array.mid(1, array.size() - 2)));
    }
    return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString pointText(const ChartPoint &point)
{
    const char *const relays[] = {"none", "released", "activated"};
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::number(point.value, 'g', QLocale::FloatingPointShortest))
        .arg(point.threshold ? QString::number(*point.threshold) : QStringLiteral("-"))
        .arg(QLatin1String(relays[int(point.relay)]), point.range);
}

const Program MeasuringPrograms[] = {Program::RT2045, Program::RT2047};

const PassStamp Stamp{QStringLiteral("2026-03-02T09:00:00.000+01:00"), 1.5};

} // namespace

class RegistryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyListedProgramIsACard();
    void aPassOnEachRecord_data();
    void aPassOnEachRecord();
    void onlyMeasuringCardsHaveReadings();
};

void RegistryTest::initTestCase()
{
    // Rows and messages write the point; tiles the user's separators.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

void RegistryTest::everyListedProgramIsACard()
{
    QCOMPARE(cardEntries().size(), qsizetype(std::size(ListedPrograms)));
    for (const CardEntry &card : cardEntries()) {
        QCOMPARE(card.caption, card.name.toUpper());
        QVERIFY(!card.drives.isEmpty());
        QCOMPARE(cardNamed(card.name), &card);
        QCOMPARE(&cardEntry(card.program), &card);
        QCOMPARE(cardName(card.program), card.name);
    }
    QCOMPARE(cardNames().size(), cardEntries().size());
    QVERIFY(!cardNamed(u"rt2048"));
    QVERIFY(!cardNamed(u"RT2045"));
}

void RegistryTest::onlyMeasuringCardsHaveReadings()
{
    for (const CardEntry &card : cardEntries()) {
        const bool measures = std::find(std::begin(MeasuringPrograms), std::end(MeasuringPrograms), card.program)
            != std::end(MeasuringPrograms);
        QCOMPARE(card.reading != nullptr, measures);
        if (!card.reading)
            continue;
        QCOMPARE(card.reading->keys.first().key, QStringLiteral("time"));
        const auto charted = std::find_if(card.reading->keys.cbegin(), card.reading->keys.cend(),
                                          [&card](const MessageKey &key) { return key.key == card.reading->valueKey; });
        QVERIFY(charted != card.reading->keys.cend());
        QCOMPARE(charted->unit.isEmpty(), false);
        // The chart's title says the same unit, which the chart window reads from it.
        QCOMPARE(card.reading->valueUnit(), charted->unit);
        QVERIFY(card.reading->layout.chartValueTitle.endsWith(QStringLiteral("(%1)").arg(charted->unit)));
    }
}

void RegistryTest::aPassOnEachRecord_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<CardReading>("pass");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tile");

    const QString time = Stamp.localTime;
    QTest::newRow("thermometer, block not yet formed")
        << Program::RT2045 << CardReading(TemperaturePass{Stamp, ThermometerMode::Thermometer, 173, {}, {}, RelayState::None})
        << QStringList{time, "1.500", "termometro", "173", "45", "", "", "", "", ""} << "22.5 - none "
        << R"({"time":"2026-03-02T09:00:00.000+01:00","seconds":1.5,"mode":"termometro","byte":173,"celsius":22.5,)"
           R"("shown_celsius":null,"shown_fahrenheit":null,"shown_kelvin":null,"threshold_c":null,"relay":null})"
        << QStringLiteral("22,5 °C");
    QTest::newRow("thermostat, relay activated")
        << Program::RT2045
        << CardReading(TemperaturePass{Stamp, ThermometerMode::Thermostat, 174, ShownTemperature{22.75, 72.95, 295.75}, 22.0,
                                       RelayState::Activated})
        << QStringList{time, "1.500", "termostato", "174", "46", "22.75", "72.95", "295.75", "22", "Attivato"}
        << "23 22 activated "
        << R"({"time":"2026-03-02T09:00:00.000+01:00","seconds":1.5,"mode":"termostato","byte":174,"celsius":23,)"
           R"("shown_celsius":22.75,"shown_fahrenheit":72.95,"shown_kelvin":295.75,"threshold_c":22,"relay":true})"
        << QStringLiteral("22,75 °C, relè attivato");
    QTest::newRow("thermostat below zero, relay released")
        << Program::RT2045
        << CardReading(TemperaturePass{Stamp, ThermometerMode::Thermostat, 117, ShownTemperature{-5.0625, 22.8875, 267.9375},
                                       100000.0, RelayState::Released})
        << QStringList{time, "1.500", "termostato", "117", "-11", "-5.0625", "22.8875", "267.9375", "100000", "Non Attivato"}
        << "-5.5 100000 released "
        << R"({"time":"2026-03-02T09:00:00.000+01:00","seconds":1.5,"mode":"termostato","byte":117,"celsius":-5.5,)"
           R"("shown_celsius":-5.0625,"shown_fahrenheit":22.8875,"shown_kelvin":267.9375,"threshold_c":100000,"relay":false})"
        << QStringLiteral("-5,0625 °C, relè non attivato");
    // The volts of the byte as the row writes them: 15 significant digits, the point.
    QTest::newRow("voltmeter, display shown")
        << Program::RT2047 << CardReading(VoltPass{Stamp, 123, 10, 10 * 123 / 255.0, QStringLiteral(" 4.823")})
        << QStringList{time, "1.500", "123", "10", "4.82352941176471", "4.823"} << "4.823529411764706 - none 10 V"
        << R"({"time":"2026-03-02T09:00:00.000+01:00","seconds":1.5,"byte":123,"range_v":10,"volts":4.82352941176471,"display":4.823})"
        << QStringLiteral("4,823 V (portata 10 V)");
    QTest::newRow("voltmeter, no 0 before the point")
        << Program::RT2047 << CardReading(VoltPass{Stamp, 32, 1, 32 / 255.0, QStringLiteral(" .125")})
        << QStringList{time, "1.500", "32", "1", "0.125490196078431", ".125"} << "0.12549019607843137 - none 1 V"
        << R"({"time":"2026-03-02T09:00:00.000+01:00","seconds":1.5,"byte":32,"range_v":1,"volts":0.125490196078431,"display":0.125})"
        << QStringLiteral("0,125 V (portata 1 V)");
    QTest::newRow("voltmeter at full scale, before the first block")
        << Program::RT2047 << CardReading(VoltPass{Stamp, 255, 1000, 1000, QString()})
        << QStringList{time, "1.500", "255", "1000", "1000", ""} << "1000 - none 1000 V"
        << R"({"time":"2026-03-02T09:00:00.000+01:00","seconds":1.5,"byte":255,"range_v":1000,"volts":1000,"display":null})"
        << QStringLiteral("0 V (portata 1.000 V)");
}

void RegistryTest::aPassOnEachRecord()
{
    QFETCH(Program, program);
    QFETCH(CardReading, pass);
    QFETCH(QStringList, row);
    QFETCH(QString, message);

    QCOMPARE(recordRow(pass), row);
    QTEST(pointText(chartPoint(pass)), "point");
    const MessageFields fields = messageFields(pass);
    QCOMPARE(messageText(fields), message);
    QTEST(tileReading(pass), "tile");

    // The pass as the class hears it: the same row for its record, the same point and tile.
    const ReadingKind &kind = *cardEntry(program).reading;
    QJsonObject object;
    for (const auto &[key, value] : fields)
        object.insert(key, value);
    const CardReading heard = kind.ofMessage(QJsonDocument::fromJson(QJsonDocument(object).toJson()).object());
    QCOMPARE(recordRow(heard), row);
    QCOMPARE(messageText(messageFields(heard)), message);
    QTEST(tileReading(heard), "tile");
    // And as its record's row tells it again.
    QCOMPARE(kind.layout.columns.size(), row.size());
    const CardReading read = kind.ofRow(row);
    QCOMPARE(recordRow(read), row);
    QCOMPARE(messageText(messageFields(read)), message);
    QCOMPARE(chartPoint(read).relay, chartPoint(pass).relay);
    QCOMPARE(chartPoint(read).range, chartPoint(pass).range);
    QCOMPARE(kind.keys.size(), fields.size());
    for (qsizetype at = 0; at < fields.size(); ++at)
        QCOMPARE(kind.keys.at(at).key, fields.at(at).first);
}

QTEST_APPLESS_MAIN(RegistryTest)
#include "registrytest.moc"

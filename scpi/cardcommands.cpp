// The commands of each card; the common ones are in instrument.cpp.
#include "instrument.h"

#include "rangetable.h"
#include "segmenttable.h"
#include "supplyvolts.h"
#include "thermometerscale.h"

#include <cmath>
#include <limits>

namespace station::scpi {

namespace {

constexpr int MostAverages = 100; // 100 passes of 60 ms: the line is another client's again within seconds
constexpr double Overload = 9.9e37; // what a SCPI meter answers for a reading beyond its range
const QString Volts = QStringLiteral("V");
// What a query of an output answers before this server has set it: SCPI's not-a-number.
constexpr double NotKnown = std::numeric_limits<double>::quiet_NaN();

QByteArray answerOf(const std::optional<int> &value)
{
    return value ? QByteArray::number(*value) : numberAnswer(NotKnown);
}

QList<std::pair<QString, double>> minMax(double low, double high)
{
    return {{QStringLiteral("MIN"), low}, {QStringLiteral("MINIMUM"), low}, {QStringLiteral("MAX"), high}, {QStringLiteral("MAXIMUM"), high}};
}

// A range parameter: the lowest range that holds the volts given; none for AUTO or DEF where the
// range may be chosen for each reading.
std::optional<double> rangeOf(const Parameter &parameter, bool automatic)
{
    if (automatic && parameter.kind == Parameter::Kind::Word
        && (parameter.text == QLatin1String("AUTO") || parameter.text == QLatin1String("DEF") || parameter.text == QLatin1String("DEFAULT")))
        return std::nullopt;
    const double top = rangeRow(TopRangeIndex)->rangeScale;
    const double volts = numberOf(parameter, Volts, minMax(rangeRow(1)->rangeScale, top));
    for (int index = 1; index <= TopRangeIndex; ++index) {
        if (volts >= 0 && volts <= rangeRow(index)->rangeScale)
            return rangeRow(index)->rangeScale;
    }
    throw ScpiError{ErrorCode::DataOutOfRange, QStringLiteral("%1: the ranges are 1, 10, 100 and 1000 V").arg(parameter.typed)};
}

double inUnit(double celsius, TemperatureUnit unit)
{
    switch (unit) {
    case TemperatureUnit::Fahrenheit:
        return fahrenheitOf(celsius);
    case TemperatureUnit::Kelvin:
        return kelvinOf(celsius);
    case TemperatureUnit::Celsius:
        break;
    }
    return celsius;
}

} // namespace

void Instrument::addDigitalIO()
{
    m_resetOutputs = [this] {
        m_digital.write(0);
        m_outputs = 0;
    };
    m_table.add(QStringLiteral("SOURce:DIGital:DATA"), Form::Command, 1, 1, [this](const Call &call) {
        const int value = wholeNumberOf(call.parameter(0), 0, 255);
        onLine([&] { m_digital.write(value); });
        m_outputs = value;
    });
    m_table.add(QStringLiteral("SOURce:DIGital:DATA"), Form::Query, 0, 0, [this](const Call &call) { call.answer(answerOf(m_outputs)); });
    m_table.add(QStringLiteral("[SENSe:]DIGital:DATA"), Form::Query, 0, 0, [this](const Call &call) {
        int switches = 0;
        onLine([&] { switches = m_digital.read(); });
        call.answer(QByteArray::number(switches));
    });
}

void Instrument::addLamps()
{
    m_resetOutputs = [this] {
        m_lamps.lamps(0);
        m_outputs = 0;
    };
    m_table.add(QStringLiteral("LAMPs"), Form::Command, 1, 1, [this](const Call &call) {
        const int value = wholeNumberOf(call.parameter(0), 0, 255);
        onLine([&] { m_lamps.lamps(value); });
        m_outputs = value;
    });
    m_table.add(QStringLiteral("LAMPs"), Form::Query, 0, 0, [this](const Call &call) { call.answer(answerOf(m_outputs)); });
    m_table.add(QStringLiteral("LAMPs:SHOW"), Form::Command, 1, 1, [this](const Call &call) {
        const int show = wholeNumberOf(call.parameter(0), 1, 10);
        onLine([&] { m_lamps.show(show); });
        m_outputs = 0;
    });
    m_table.add(QStringLiteral("DISPlay:DIGit"), Form::Command, 1, 2, [this](const Call &call) {
        const int digit = wholeNumberOf(call.parameter(0), 0, 9);
        const bool point = call.has(1) && booleanOf(call.parameter(1));
        onLine([&] { m_lamps.digit(digit, point ? DecimalPointLit::Yes : DecimalPointLit::No); });
        m_outputs = segmentTable().at(size_t(digit)).segmentCode | (point ? segmentTable().at(DecimalPoint).segmentCode : 0);
    });
}

void Instrument::addThermometer()
{
    m_resetOutputs = [this] {
        m_thermometer.relay(RelaySwitch::Off);
        m_relay = false;
    };
    const auto measure = [this](const Call &call) { measureTemperature(call); };
    m_table.add(QStringLiteral("MEASure:TEMPerature"), Form::Query, 0, 0, measure);
    m_table.add(QStringLiteral("READ"), Form::Query, 0, 0, measure);
    m_table.add(QStringLiteral("UNIT:TEMPerature"), Form::Command, 1, 1, [this](const Call &call) {
        const QString unit = wordOf(call.parameter(0), {QStringLiteral("C"), QStringLiteral("CEL"), QStringLiteral("F"),
                                                        QStringLiteral("FAR"), QStringLiteral("K")});
        m_client->unit = unit.startsWith(QLatin1Char('C'))   ? TemperatureUnit::Celsius
                         : unit.startsWith(QLatin1Char('F')) ? TemperatureUnit::Fahrenheit
                                                             : TemperatureUnit::Kelvin;
    });
    m_table.add(QStringLiteral("UNIT:TEMPerature"), Form::Query, 0, 0, [this](const Call &call) {
        const TemperatureUnit unit = m_client->unit;
        call.answer(unit == TemperatureUnit::Celsius ? "C" : unit == TemperatureUnit::Fahrenheit ? "F" : "K");
    });
    m_table.add(QStringLiteral("[SENSe:]AVERage:COUNt"), Form::Command, 1, 1, [this](const Call &call) {
        const Parameter &parameter = call.parameter(0);
        const double count = numberOf(parameter, {}, minMax(1, MostAverages));
        if (count != std::floor(count) || count < 1 || count > MostAverages)
            throw ScpiError{ErrorCode::DataOutOfRange, QStringLiteral("%1: 1 to %2 readings").arg(parameter.typed).arg(MostAverages)};
        m_client->averages = int(count);
    });
    m_table.add(QStringLiteral("[SENSe:]AVERage:COUNt"), Form::Query, 0, 0,
                [this](const Call &call) { call.answer(QByteArray::number(m_client->averages)); });
    m_table.add(QStringLiteral("OUTPut[:STATe]"), Form::Command, 1, 1, [this](const Call &call) {
        const bool on = booleanOf(call.parameter(0));
        onLine([&] { m_thermometer.relay(on ? RelaySwitch::On : RelaySwitch::Off); });
        m_relay = on;
    });
    m_table.add(QStringLiteral("OUTPut[:STATe]"), Form::Query, 0, 0, [this](const Call &call) {
        call.answer(m_relay ? QByteArray(*m_relay ? "1" : "0") : numberAnswer(NotKnown));
    });
}

void Instrument::measureTemperature(const Call &call)
{
    TemperatureReading reading;
    onLine([&] { reading = m_thermometer.read(m_client->averages); });
    call.answer(numberAnswer(inUnit(reading.celsius, m_client->unit)));
}

void Instrument::addVoltmeter()
{
    m_table.add(QStringLiteral("MEASure:VOLTage[:DC]"), Form::Query, 0, 1, [this](const Call &call) {
        m_client->fixedRange = call.has(0) ? rangeOf(call.parameter(0), true) : std::nullopt;
        measureVolts(call);
    });
    m_table.add(QStringLiteral("CONFigure:VOLTage[:DC]"), Form::Command, 0, 1, [this](const Call &call) {
        m_client->fixedRange = call.has(0) ? rangeOf(call.parameter(0), true) : std::nullopt;
    });
    m_table.add(QStringLiteral("READ"), Form::Query, 0, 0, [this](const Call &call) { measureVolts(call); });
    m_table.add(QStringLiteral("[SENSe:]VOLTage[:DC]:RANGe"), Form::Command, 1, 1,
                [this](const Call &call) { m_client->fixedRange = rangeOf(call.parameter(0), false); });
    m_table.add(QStringLiteral("[SENSe:]VOLTage[:DC]:RANGe"), Form::Query, 0, 0,
                [this](const Call &call) { call.answer(numberAnswer(m_client->fixedRange.value_or(m_lastRange))); });
    m_table.add(QStringLiteral("[SENSe:]VOLTage[:DC]:RANGe:AUTO"), Form::Command, 1, 1, [this](const Call &call) {
        if (booleanOf(call.parameter(0)))
            m_client->fixedRange.reset();
        else
            m_client->fixedRange = m_client->fixedRange.value_or(m_lastRange);
    });
    m_table.add(QStringLiteral("[SENSe:]VOLTage[:DC]:RANGe:AUTO"), Form::Query, 0, 0,
                [this](const Call &call) { call.answer(m_client->fixedRange ? "0" : "1"); });
}

void Instrument::measureVolts(const Call &call)
{
    VoltReading reading;
    onLine([&] { reading = m_client->fixedRange ? m_voltmeter->read(*m_client->fixedRange) : m_voltmeter->read(); });
    m_lastRange = reading.rangeScale;
    call.answer(numberAnswer(reading.overrange() ? Overload : reading.volts));
}

void Instrument::addSupply()
{
    m_resetOutputs = [this] {
        m_supply.set(0);
        m_outputs = 0;
    };
    const double top = supplyVolts(255);
    m_table.add(QStringLiteral("[SOURce:]VOLTage[:LEVel][:IMMediate][:AMPLitude]"), Form::Command, 1, 1, [this, top](const Call &call) {
        const Parameter &parameter = call.parameter(0);
        const std::optional<int> value = supplyValue(numberOf(parameter, Volts, minMax(0, top)));
        if (!value)
            throw ScpiError{ErrorCode::DataOutOfRange, QStringLiteral("%1: 0 to 25.5 V in steps of 0.1 V").arg(parameter.typed)};
        onLine([&] { m_supply.set(*value); });
        m_outputs = *value;
    });
    m_table.add(QStringLiteral("[SOURce:]VOLTage[:LEVel][:IMMediate][:AMPLitude]"), Form::Query, 0, 1, [this, top](const Call &call) {
        if (call.has(0)) {
            call.answer(numberAnswer(wordOf(call.parameter(0), {QStringLiteral("MINimum"), QStringLiteral("MAXimum")})
                                             == QLatin1String("MINimum")
                                         ? 0
                                         : top));
            return;
        }
        call.answer(m_outputs ? numberAnswer(supplyVolts(*m_outputs)) : numberAnswer(NotKnown));
    });
}

} // namespace station::scpi

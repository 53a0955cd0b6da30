#pragma once

#include "readingvalues.h"

#include <QJsonObject>

#include <optional>
#include <variant>

namespace station {

// The columns of the thermometer's record and of the voltmeter's: one layout for the programs'
// CSV files, the spreadsheets made of them, the class's record and the windowless tools.
RecordLayout temperatureLayout();
RecordLayout voltLayout();

// A key of a card's reading messages, and the unit of its value (empty for none).
struct MessageKey
{
    QString key;
    QString unit;
};

// The keys of each card's reading messages, in the order a message writes them.
QList<MessageKey> temperatureMessageKeys();
QList<MessageKey> voltMessageKeys();

enum class ThermometerMode { Thermometer, Thermostat };

// The temperatures a window shows, from the mean of the mode's last block.
struct ShownTemperature
{
    double celsius = 0;
    double fahrenheit = 0;
    double kelvin = 0;
};

// One pass of the thermometer, as the program took and showed it.
struct TemperaturePass
{
    PassStamp stamp;
    ThermometerMode mode = ThermometerMode::Thermometer;
    int byte = 0;
    std::optional<ShownTemperature> shown; // none until the mode's first block is averaged
    std::optional<double> threshold;       // the thermostat's
    RelayState relay = RelayState::None;
    NewMean mean = NewMean::No;

    // The sample of this pass's byte, in half degrees, and its temperature.
    int sample() const;
    double celsius() const;
};

// One pass of the voltmeter: the byte read on a range, and what the display shows.
struct VoltPass
{
    PassStamp stamp;
    int byte = 0;
    double rangeScale = 1; // volts at full scale
    double volts = 0;      // that the byte stands for on the range
    QString display;       // as the display shows the mean; empty until the first block is averaged
    NewMean mean = NewMean::No;
};

// A pass of either measuring card.
using CardReading = std::variant<TemperaturePass, VoltPass>;

// What a pass is on each record, each made here once: the CSV row; the chart's point; the class's
// message (English keys, numbers as the row writes them, an empty field as null); the tile's text
// in the user's decimal separator ("22,5 °C, relè attivato", "0,482 V (portata 1 V)").
QStringList recordRow(const CardReading &reading);
ChartPoint chartPoint(const CardReading &reading);
MessageFields messageFields(const CardReading &reading);
QString tileReading(const CardReading &reading);
// When the pass was taken, and whether it put a new mean on the window.
const PassStamp &passStamp(const CardReading &reading);
NewMean newMean(const CardReading &reading);

// A pass as a message or a row of a record tells it.
TemperaturePass temperaturePassOf(const QJsonObject &message);
VoltPass voltPassOf(const QJsonObject &message);
TemperaturePass temperaturePassOfRow(const QStringList &row);
VoltPass voltPassOfRow(const QStringList &row);
// The chart point of a row, as the chart showed it at the pass.
ChartPoint temperaturePointOfRow(const QStringList &row);
ChartPoint voltPointOfRow(const QStringList &row);

} // namespace station

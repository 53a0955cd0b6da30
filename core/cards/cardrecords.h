#pragma once

#include "classfeed.h"
#include "passchart.h"

#include <QJsonObject>
#include "readinglog.h"

#include <optional>

namespace station {

// The columns of the thermometer's record and of the voltmeter's, and their rows: one layout for
// the programs' CSV files, the spreadsheets made of them and the windowless tools.
RecordLayout temperatureLayout();
RecordLayout voltLayout();

enum class ThermometerMode { Thermometer, Thermostat };

// One pass of the thermometer on record. The temperatures are texts as the window shows them.
struct TemperaturePass
{
    ThermometerMode mode = ThermometerMode::Thermometer;
    int byte = 0;
    QString celsius;
    QString fahrenheit;
    QString kelvin;
    std::optional<double> threshold; // the thermostat's
    RelayState relay = RelayState::None;
};

QStringList temperatureRow(const PassStamp &stamp, const TemperaturePass &pass);

// One reading of the voltmeter: the byte, the range's full scale and what the display shows.
QStringList voltRow(const PassStamp &stamp, int byte, double rangeScale, const QString &display);

// A row of either record as the class's message: its values under English keys, numbers as
// numbers, an empty field as null. And back: the row a message stands for, as the station's
// own record has it.
MessageFields temperatureFields(const QStringList &row);
MessageFields voltFields(const QStringList &row);
QStringList temperatureRowOf(const QJsonObject &message);
QStringList voltRowOf(const QJsonObject &message);

// The chart point that a row of either record stands for, as the chart showed it at the pass.
ChartPoint temperaturePointOfRow(const QStringList &row);
ChartPoint voltPointOfRow(const QStringList &row);

} // namespace station

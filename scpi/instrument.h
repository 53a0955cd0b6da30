#pragma once

#include "commandtable.h"
#include "digitalio.h"
#include "lamps.h"
#include "powersupply.h"
#include "programlist.h"
#include "thermometer.h"
#include "voltmeter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace station {
class CardSession;
}

namespace station::scpi {

enum class TemperatureUnit { Celsius, Fahrenheit, Kelvin };

// One connection's own part of the instrument: its errors and its measuring settings, so that
// one client's UNIT or range never changes another's readings.
struct Client
{
    ErrorQueue errors;
    TemperatureUnit unit = TemperatureUnit::Celsius;
    int averages = 1;
    std::optional<double> fixedRange; // volts at full scale; none: the range is chosen for each reading
};

// What *IDN? names: the card, the station (its serial number) and the version.
struct Identity
{
    QString card;
    QString station;
    QString version;
};

// One card as a SCPI instrument: the common commands and the card's own, each sending the bytes
// and pauses the programs send, through the card classes of the scripts.
class Instrument
{
public:
    Instrument(CardSession &session, Program card, Identity identity);

    // Runs a program message (a line without its end) for the client; gives the answers of its
    // queries joined by ";", or nothing when it had none.
    QByteArray execute(Client &client, const QByteArray &line);

private:
    void addCommon();
    void addDigitalIO();
    void addLamps();
    void addThermometer();
    void addVoltmeter();
    void addSupply();
    // Runs an operation on the line, opening it again if it was lost; a line fault is a hardware error.
    void onLine(const std::function<void()> &operation);
    void measureVolts(const Call &call);
    void measureTemperature(const Call &call);

    CardSession &m_session;
    Identity m_identity;
    CommandTable m_table;
    Client *m_client = nullptr; // whose message runs
    std::function<void()> m_resetOutputs;
    DigitalIO m_digital;
    Lamps m_lamps;
    Thermometer m_thermometer;
    PowerSupply m_supply;
    std::optional<Voltmeter> m_voltmeter; // made anew after a line fault: the card may have lost its range
    double m_lastRange = 1;
    // What this server last put on the card's outputs (port A, the relay); none until it did.
    std::optional<int> m_outputs;
    std::optional<bool> m_relay;
};

} // namespace station::scpi

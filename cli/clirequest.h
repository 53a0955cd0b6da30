#pragma once

#include "cardsession.h"
#include "lamps.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace station::cli {

enum class Action {
    DigitalWrite, // rt2041 write VALUE
    DigitalRead,  // rt2041 read
    Lamps,        // rt2043 lamps VALUE
    Digit,        // rt2043 digit N [--point]
    Show,         // rt2043 show N
    Temperature,  // rt2045 read [--samples N]
    Relay,        // rt2045 relay on|off
    Volts,        // rt2047 read [--range R]
    Supply,       // rt2049 set VOLTS
};

enum class OutputFormat { Plain, Json, Csv };

// Whether an action reads and has something to print.
bool isRead(Action action);

// What the command line asks for, checked in full before anything is sent.
struct Request
{
    LineChoice line = LineChoice::port(0);
    double replyTimeout = DefaultReplyTimeout;
    Action action = Action::DigitalRead;
    int value = 0; // the byte, digit, show or relay position (1 = on) of the action
    DecimalPointLit point = DecimalPointLit::No;
    int samples = 1;
    std::optional<double> rangeScale; // a fixed voltmeter range
    OutputFormat format = OutputFormat::Plain;
    std::optional<double> everySeconds;
    std::optional<long long> count; // none: as many as the interval gives until stopped
};

struct UsageError
{
    QString message;
};

// The parsed options and arguments (from QCommandLineParser) as a request or a usage error.
struct ParsedLine
{
    QStringList positional;
    std::optional<QString> device, port, timeout, every, count, samples, range;
    QStringList switches; // those of json, csv and point that were given
};

std::variant<Request, UsageError> requestOf(const ParsedLine &line);

// One line for each command, for the help text.
QStringList synopses();

} // namespace station::cli

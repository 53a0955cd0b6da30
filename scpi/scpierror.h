#pragma once

#include <QByteArray>
#include <QString>

#include <deque>

namespace station::scpi {

// The standard SCPI error numbers this instrument reports.
enum class ErrorCode {
    SyntaxError = -102,
    DataTypeError = -104,
    ParameterNotAllowed = -108,
    MissingParameter = -109,
    UndefinedHeader = -113,
    NumericDataError = -120,
    InvalidSuffix = -131,
    InvalidStringData = -151,
    DataOutOfRange = -222,
    IllegalParameterValue = -224,
    HardwareError = -240,
    QueueOverflow = -350,
    InputBufferOverrun = -363,
};

// What went wrong with a command: its number, and what to add to the standard text.
struct ScpiError
{
    ErrorCode code;
    QString detail;
};

// The standard text of the number.
QString errorText(ErrorCode code);
// Command errors (-100 to -199) end the rest of the message; the others do not.
bool isCommandError(ErrorCode code);

// A client's error queue and its standard event status register (IEEE 488.2).
class ErrorQueue
{
public:
    static constexpr int Capacity = 20;

    // Queued at the end; a full queue keeps its first entries and ends with -350.
    void push(const ScpiError &error);
    // The oldest, as SYST:ERR? answers it: -113,"Undefined header;FOO". 0,"No error" when empty.
    QByteArray pop();
    int count() const { return int(m_entries.size()); }
    // *ESR? answers the register and clears it.
    int takeEventStatus();
    void clear();

private:
    std::deque<QByteArray> m_entries;
    int m_eventStatus = 0;
};

} // namespace station::scpi

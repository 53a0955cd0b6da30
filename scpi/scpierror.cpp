#include "scpierror.h"

namespace station::scpi {

namespace {

// The bits of the standard event status register that errors set.
constexpr int CommandErrorBit = 1 << 5;
constexpr int ExecutionErrorBit = 1 << 4;
constexpr int DeviceErrorBit = 1 << 3;
// What of a client's own text an error repeats.
constexpr qsizetype LongestDetail = 80;

QByteArray entry(int code, const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QByteArray::number(code) + ",\"" + quoted.toUtf8() + '"';
}

// A detail fit to stand in the answer: printable, quoted and short.
QString shownDetail(const QString &detail)
{
    QString shown;
    for (const QChar c : detail.left(LongestDetail))
        shown += c.isPrint() ? c : QChar(u'?');
    if (detail.size() > LongestDetail)
        shown += QStringLiteral("...");
    return shown;
}

} // namespace

QString errorText(ErrorCode code)
{
    switch (code) {
    case ErrorCode::SyntaxError:
        return QStringLiteral("Syntax error");
    case ErrorCode::DataTypeError:
        return QStringLiteral("Data type error");
    case ErrorCode::ParameterNotAllowed:
        return QStringLiteral("Parameter not allowed");
    case ErrorCode::MissingParameter:
        return QStringLiteral("Missing parameter");
    case ErrorCode::UndefinedHeader:
        return QStringLiteral("Undefined header");
    case ErrorCode::NumericDataError:
        return QStringLiteral("Numeric data error");
    case ErrorCode::InvalidSuffix:
        return QStringLiteral("Invalid suffix");
    case ErrorCode::InvalidStringData:
        return QStringLiteral("Invalid string data");
    case ErrorCode::DataOutOfRange:
        return QStringLiteral("Data out of range");
    case ErrorCode::IllegalParameterValue:
        return QStringLiteral("Illegal parameter value");
    case ErrorCode::HardwareError:
        return QStringLiteral("Hardware error");
    case ErrorCode::QueueOverflow:
        return QStringLiteral("Queue overflow");
    case ErrorCode::InputBufferOverrun:
        return QStringLiteral("Input buffer overrun");
    }
    return {};
}

bool isCommandError(ErrorCode code)
{
    return int(code) <= -100 && int(code) > -200;
}

void ErrorQueue::push(const ScpiError &error)
{
    const int code = int(error.code);
    m_eventStatus |= code > -200 ? CommandErrorBit : code > -300 ? ExecutionErrorBit : DeviceErrorBit;
    if (count() >= Capacity)
        return;
    if (count() == Capacity - 1) {
        m_entries.push_back(entry(int(ErrorCode::QueueOverflow), errorText(ErrorCode::QueueOverflow)));
        return;
    }
    const QString text = error.detail.isEmpty() ? errorText(error.code)
                                                : errorText(error.code) + QLatin1Char(';') + shownDetail(error.detail);
    m_entries.push_back(entry(code, text));
}

QByteArray ErrorQueue::pop()
{
    if (m_entries.empty())
        return entry(0, QStringLiteral("No error"));
    QByteArray oldest = std::move(m_entries.front());
    m_entries.pop_front();
    return oldest;
}

int ErrorQueue::takeEventStatus()
{
    return std::exchange(m_eventStatus, 0);
}

void ErrorQueue::clear()
{
    m_entries.clear();
    m_eventStatus = 0;
}

} // namespace station::scpi

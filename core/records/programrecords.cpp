#include "programrecords.h"

namespace station {

ProgramRecords::ProgramRecords(RecordChoices choices) : m_choices(std::move(choices))
{
}

QString ProgramRecords::open()
{
    if (!m_choices.traceFile.isEmpty()) {
        m_traceFile.setFileName(m_choices.traceFile);
        // Unbuffered: each line reaches the file as its byte moves, so a crash or a kill loses none.
        if (!m_traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return QStringLiteral("cannot write the trace %1: %2").arg(m_choices.traceFile, m_traceFile.errorString());
    }
    return {};
}

SerialLine &ProgramRecords::line(SerialLine &real)
{
    if (!m_traceFile.isOpen())
        return real;
    if (!m_tracing)
        m_tracing = std::make_unique<TracingLine>(real, m_traceFile);
    return *m_tracing;
}

} // namespace station

#pragma once

#include "recordoptions.h"
#include "tracingline.h"

#include <QFile>

#include <memory>

namespace station {

// The records a program has switched on, for the whole of its run.
class ProgramRecords
{
public:
    explicit ProgramRecords(RecordChoices choices);

    // Opens the files asked for. Gives why the program cannot start with them, or an empty text.
    QString open();
    // The line the program is to use: the real one, traced when a trace was asked for.
    SerialLine &line(SerialLine &real);

private:
    RecordChoices m_choices;
    QFile m_traceFile;
    std::unique_ptr<TracingLine> m_tracing;
};

} // namespace station

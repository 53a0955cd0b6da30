#include "programrecords.h"

#include "chartmodule.h"
#include "csvrecord.h"

#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace station {

ProgramRecords::ProgramRecords(QString programName, RecordChoices choices)
    : m_programName(std::move(programName)), m_choices(std::move(choices))
{
}

// Defined here, where the types held by the unique pointers are complete, as their deletion
// requires.
ProgramRecords::~ProgramRecords() = default;

QString ProgramRecords::openTrace()
{
    if (!m_choices.traceFile.isEmpty()) {
        m_traceFile.setFileName(m_choices.traceFile);
        // Unbuffered: each line reaches the file as its byte moves, so a crash or a kill loses none.
        if (!m_traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return QStringLiteral("cannot write the trace %1: %2").arg(m_choices.traceFile, m_traceFile.errorString());
    }
    return {};
}

// Runs ahead of the window, so a chart module that cannot load ends the program early. With the
// chart off the module stays null and openReadings() makes no chart.
QString ProgramRecords::openChartModule()
{
    if (m_choices.chart == ChartChoice::Off)
        return {};
    m_chartModule = std::make_unique<ChartModule>();
    return m_chartModule->open();
}

QString ProgramRecords::openReadings(const RecordLayout &layout)
{
    if (!m_choices.recordFile.isEmpty()) {
        m_csv = std::make_unique<CsvRecord>(m_choices.recordFile, layout.columns);
        // A file that cannot be written is told in the window at the first pass; the program measures on.
        if (m_csv->open() == CsvOpening::ForeignColumns) {
            QMessageBox::critical(nullptr, QStringLiteral("Registrazione"),
                                  QStringLiteral("Il file %1 ha altre colonne: non vi aggiungo le letture.\n"
                                                 "Scegli un altro file.").arg(m_choices.recordFile));
            return QStringLiteral("%1 has other columns than the record's: not appended to; name another file")
                .arg(m_choices.recordFile);
        }
    }
    if (m_chartModule)
        m_chart = m_chartModule->makeChart(layout.chartValueTitle);
    if (m_csv || m_chart)
        m_log = std::make_unique<ReadingLog>(m_csv.get(), m_chart.get());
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

void ProgramRecords::attach(QWidget &window)
{
    if (m_csv) {
        const QString file = m_choices.recordFile;
        QPointer<QWidget> parent(&window);
        m_csv->setFailureAlert([parent, file](const QString &why) {
            // Not modal: the measuring goes on while the message stands.
            auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Registrazione"),
                                        QStringLiteral("Non riesco a scrivere le letture in %1: %2\n"
                                                       "La misura continua senza registrarle.").arg(file, why),
                                        QMessageBox::Ok, parent);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->show();
        });
    }
    // The program's window owns the chart from now on, so that both go together.
    if (m_chart)
        m_chart.release()->showBeside(window);
}

void ProgramRecords::finish()
{
    if (m_finished || !m_csv)
        return;
    m_finished = true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_programName), qPrintable(m_csv->summary()));
    std::fflush(stderr);
}

} // namespace station

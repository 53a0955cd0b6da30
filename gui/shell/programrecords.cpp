#include "programrecords.h"

#include "chartmodule.h"
#include "classlessonstation.h"
#include "classnotice.h"
#include "commandline.h"
#include "csvrecord.h"
#include "handinmessage.h"
#include "recordrun.h"
#include "stationpublisher.h"

#include <QDateTime>
#include <QFile>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace station {

namespace {

// Not modal: the program goes on while the message stands.
void showFailure(QWidget *parent, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Registrazione"), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace

ProgramRecords::ProgramRecords(QString programName, RecordChoices choices, const QString &started)
    : m_programName(std::move(programName)), m_choices(std::move(choices)), m_traceFile(m_choices.traceFile)
{
    if (m_choices.publish) {
        const StationIdentity identity{m_choices.publish->station, m_programName, stationVersion(),
                                       started.isEmpty() ? localTimeField() : started};
        m_publisher = std::make_unique<StationPublisher>(m_choices.publish->broker, identity, m_choices.publish->discovery);
    }
}

ProgramRecords::~ProgramRecords() = default;

QString ProgramRecords::openTrace()
{
    // Each line reaches the file as its byte moves, so a crash or a kill loses none.
    if (!m_choices.traceFile.isEmpty() && m_traceFile.open(LineFile::Start::Empty) != LineFile::Opening::Opened)
        return QStringLiteral("cannot write the trace %1: %2").arg(m_choices.traceFile, m_traceFile.errorString());
    return {};
}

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
        m_csv = std::make_unique<CsvRecord>(m_choices.recordFile, layout.columns, m_choices.recordFormat);
        // A file that cannot be written is told in the window at the first pass; the program measures on.
        const CsvOpening opening = m_csv->open();
        if (opening == CsvOpening::Refused)
            return QStringLiteral("cannot write the record %1: %2").arg(m_choices.recordFile, m_csv->openFailure());
        if (opening == CsvOpening::ForeignColumns) {
            QMessageBox::critical(nullptr, QStringLiteral("Registrazione"),
                                  QStringLiteral("Il file %1 ha altre colonne: non vi aggiungo le letture.\n"
                                                 "Scegli un altro file.").arg(m_choices.recordFile));
            return QStringLiteral("%1 has other columns than the record's: not appended to; name another file")
                .arg(m_choices.recordFile);
        }
        if (opening == CsvOpening::OtherFormat) {
            const bool semicolon = m_choices.recordFormat == CsvFormat::Semicolon;
            QMessageBox::critical(nullptr, QStringLiteral("Registrazione"),
                                  QStringLiteral("Il file %1 è registrato nell'altro formato (%2): non vi aggiungo "
                                                 "le letture.\nScegli un altro file.")
                                      .arg(m_choices.recordFile,
                                           semicolon ? QStringLiteral("virgole, punto decimale")
                                                     : QStringLiteral("punto e virgola, virgola decimale")));
            return QStringLiteral("%1 is recorded in the %2 format, not %3: not appended to; name another file")
                .arg(m_choices.recordFile, csvFormatName(semicolon ? CsvFormat::Comma : CsvFormat::Semicolon),
                     csvFormatName(m_choices.recordFormat));
        }
    }
    if (m_chartModule) {
        m_chart = m_chartModule->makeChart(layout.chartValueTitle);
        if (m_choices.chartSpanMinutes > 0)
            m_chart->setSpanMinutes(m_choices.chartSpanMinutes);
        m_chart->setSource(m_csv ? m_choices.recordFile : QString(),
                           m_choices.publish ? m_choices.publish->station : QString());
    }
    if (m_csv)
        m_run = std::make_unique<RecordRun>(m_choices.recordEvery, m_choices.run);
    if (m_csv || m_chart || m_publisher)
        m_log = std::make_unique<ReadingLog>(m_csv.get(), m_chart.get(), m_publisher.get(), m_run.get());
    return {};
}

ClassFeed *ProgramRecords::feed()
{
    return m_publisher.get();
}

SerialLine &ProgramRecords::line(SerialLine &real)
{
    if (m_publisher)
        m_publisher->setPortSource([&real] { return real.isOpen() ? real.deviceName() : QString(); });
    if (!m_traceFile.isOpen())
        return real;
    if (!m_tracing)
        m_tracing = std::make_unique<TracingLine>(real, m_traceFile);
    return *m_tracing;
}

void ProgramRecords::followClass(QWidget &window, QStringList arguments,
                                 std::function<QString(const QString &, const QStringList &)> restart,
                                 std::function<void()> endRun)
{
    if (!m_publisher || m_choices.publish->classLessons != ClassLessons::Followed)
        return;
    m_classLessons =
        std::make_unique<ClassLessonStation>(window, std::move(arguments), std::move(restart), std::move(endRun));
    m_publisher->followLessons([lessons = m_classLessons.get()](const QByteArray &payload) { lessons->take(payload); });
}

void ProgramRecords::handInToClass(const QString &path)
{
    if (!m_classLessons)
        return;
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.read(LargestHandIn + 1);
    if (content.isEmpty() || content.size() > LargestHandIn) {
        m_classLessons->tellHandIn(content.isEmpty() ? QStringLiteral("non riesco a leggere %1").arg(path)
                                                     : QStringLiteral("%1 è più grande di %2 MiB").arg(path).arg(LargestHandIn >> 20));
        return;
    }
    const HandInKind kind = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? HandInKind::Csv : HandInKind::Workbook;
    m_publisher->handIn(handInMessage({m_classLessons->runningId(), QDateTime::currentDateTime(), kind, content}),
                        [lessons = m_classLessons.get()](Delivery delivery) {
                            lessons->tellHandIn(delivery == Delivery::Accepted ? QString()
                                                                               : QStringLiteral("il broker l'ha rifiutata"));
                        });
}

void ProgramRecords::attach(QWidget &window)
{
    QPointer<QWidget> parent(&window);
    if (m_csv) {
        m_csv->setFailureAlert([parent, file = m_choices.recordFile](const QString &why) {
            showFailure(parent, QStringLiteral("Non riesco a scrivere le letture in %1: %2\n"
                                               "La misura continua senza registrarle.").arg(file, why));
        });
    }
    if (m_tracing) {
        m_tracing->setFailureAlert([parent, file = m_choices.traceFile](const QString &why) {
            showFailure(parent, QStringLiteral("Non riesco a scrivere la traccia in %1: %2\n"
                                               "Il programma continua; le righe perse sono contate.").arg(file, why));
        });
    }
    if (m_publisher) {
        // Among the windows of a class, each says which station it is.
        window.setWindowTitle(QStringLiteral("%1 — %2").arg(window.windowTitle(), m_publisher->stationName()));
        m_classNotice = std::make_unique<ClassNotice>(window, m_publisher->brokerUrl());
        m_publisher->setTroubleAlert(
            [notice = m_classNotice.get()](BrokerTrouble kind, const QString &why) { notice->tell(kind, why); });
        m_publisher->start();
    }
    // The program's window owns the chart from now on, so that both go together.
    if (m_chart)
        m_chart.release()->showBeside(window);
}

void ProgramRecords::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_csv)
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_programName), qPrintable(m_csv->summary()));
    if (m_publisher)
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_programName), qPrintable(m_publisher->finish()));
    if (m_tracing) {
        const WriteTally &tally = m_tracing->tally();
        std::fprintf(stderr, "%s: %d trace lines written to %s%s\n", qPrintable(m_programName), tally.writtenCount(),
                     qPrintable(m_choices.traceFile), qPrintable(tally.lossText()));
    }
    std::fflush(stderr);
}

} // namespace station

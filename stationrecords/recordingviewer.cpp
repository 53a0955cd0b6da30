#include "recordingviewer.h"

#include "chartwindow.h"
#include "recordingkind.h"
#include "recordnotes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace station {

std::vector<RecordingViewer::Run> RecordingViewer::firstRun(const QString &path)
{
    std::vector<Run> runs;
    runs.push_back({std::make_unique<RecordReader>(path), 0});
    return runs;
}

RecordingViewer::RecordingViewer(const QString &path) : m_runs(firstRun(path)), m_reader(*m_runs.front().reader) {}

RecordingViewer::~RecordingViewer() = default;

QString RecordingViewer::open()
{
    // The header alone first: no row is drawn before the columns are known.
    if (const QString problem = unreadableText(m_reader, m_reader.readMore(nullptr, ReadUntil::Header)); !problem.isEmpty())
        return problem;
    m_kind = kindOfHeader(m_reader.header());
    if (!m_kind)
        return unknownHeaderText(m_reader.path(), m_reader.header());
    m_chart = std::make_unique<ChartWindow>(m_kind->layout.chartValueTitle, ChartUse::Recording);
    m_chart->setWindowTitle(QStringLiteral("Grafico - %1").arg(QFileInfo(m_reader.path()).fileName()));
    m_chart->setSource(m_reader.path(), stationOfFile(m_reader.path(), m_kind->program));
    m_notesSeen = notesStamp();
    connect(m_chart.get(), &ChartWindow::runAsked, this, &RecordingViewer::askRecording);
    if (const QString problem = unreadableText(m_reader, m_reader.readMore([this](const QStringList &fields) { addRow(0, fields); }));
        !problem.isEmpty())
        return problem;
    m_chart->redraw();
    tell();
    connect(&m_timer, &QTimer::timeout, this, &RecordingViewer::follow);
    m_timer.start(FollowMs);
    return {};
}

// Each row becomes the chart's point as it is read: no row is kept.
bool RecordingViewer::addRow(int run, const QStringList &fields)
{
    const CardReading pass = m_kind->passOfRow(fields);
    const QDateTime at = stampTime(passStamp(pass).localTime);
    if (!at.isValid())
        return false;
    m_chart->addPoint(run, at.toMSecsSinceEpoch(), chartPoint(pass));
    return true;
}

QString RecordingViewer::addRecording(const QString &path)
{
    auto reader = std::make_unique<RecordReader>(path);
    if (const QString problem = unreadableText(*reader, reader->readMore(nullptr, ReadUntil::Header)); !problem.isEmpty())
        return problem;
    const RecordingKind *kind = kindOfHeader(reader->header());
    if (!kind)
        return unknownHeaderText(path, reader->header());
    // One value axis: the runs must measure the same thing.
    if (kind != m_kind)
        return QStringLiteral("%1 è una registrazione di %2, non di %3 come %4: non possono stare nello stesso grafico")
            .arg(path, kind->program, m_kind->program, m_reader.path());
    m_runs.push_back({std::move(reader), m_chart->addRun(QFileInfo(path).fileName())});
    Run &run = m_runs.back();
    const ReadOutcome outcome = run.reader->readMore([this, &run](const QStringList &fields) { addRow(run.run, fields); });
    if (const QString problem = unreadableText(*run.reader, outcome); !problem.isEmpty())
        return problem;
    m_chart->redraw();
    tell();
    return {};
}

void RecordingViewer::askRecording()
{
    const QString path = QFileDialog::getOpenFileName(m_chart.get(), QStringLiteral("Aggiungi una registrazione"),
                                                      QFileInfo(m_reader.path()).absolutePath(),
                                                      QStringLiteral("Registrazioni CSV (*.csv);;Tutti i file (*)"));
    if (path.isEmpty())
        return;
    if (const QString failure = addRecording(path); !failure.isEmpty())
        QMessageBox::warning(m_chart.get(), QStringLiteral("Registrazioni"),
                             QStringLiteral("Non riesco ad aggiungere %1.\n\n%2").arg(path, failure));
}

std::pair<QDateTime, qint64> RecordingViewer::notesStamp() const
{
    const QFileInfo notes(notesPathOf(m_reader.path()));
    return {notes.exists() ? notes.lastModified() : QDateTime(), notes.size()};
}

bool RecordingViewer::followRun(Run &run)
{
    bool added = false;
    const auto draw = [this, &run, &added](const QStringList &fields) { added = addRow(run.run, fields) || added; };
    if (run.following == Following::Rows && run.reader->readMore(draw) == ReadOutcome::Restarted) {
        // What was drawn came from a file that is no longer there.
        m_chart->clearRun(run.run);
        run.following = Following::Header;
        added = true;
    }
    if (run.following == Following::Header) {
        if (run.reader->readMore(nullptr, ReadUntil::Header) == ReadOutcome::Failed || !run.reader->hasHeader())
            return added;
        if (kindOfHeader(run.reader->header()) != m_kind) {
            run.following = Following::Stopped;
            return true;
        }
        run.following = Following::Rows;
        run.reader->readMore(draw);
    }
    return added;
}

void RecordingViewer::follow()
{
    bool added = false;
    for (Run &run : m_runs)
        added = followRun(run) || added;
    // Notes the program's chart adds while the recording grows.
    if (const auto stamp = notesStamp(); stamp != m_notesSeen) {
        m_notesSeen = stamp;
        m_chart->reloadNotes();
    }
    if (added)
        m_chart->redraw();
    tell();
}

void RecordingViewer::tell()
{
    QStringList parts{QStringLiteral("%1 righe").arg(m_reader.rows())};
    if (m_reader.rowsSkipped() > 0)
        parts << QStringLiteral("%1 righe scartate perché hanno un altro numero di campi (la prima è la riga %2)")
                     .arg(m_reader.rowsSkipped())
                     .arg(m_reader.firstSkippedRow());
    if (m_reader.bytesLeftOut() > 0)
        parts << QStringLiteral("%1 byte alla fine non formano una riga intera e sono esclusi").arg(m_reader.bytesLeftOut());
    if (!m_reader.failure().isEmpty())
        parts << QStringLiteral("non riesco a leggere il file: %1").arg(m_reader.failure());
    for (const Run &run : m_runs) {
        if (run.following == Following::Stopped)
            parts << QStringLiteral("%1 è stato sostituito da un file con altre colonne: non lo seguo più")
                         .arg(QFileInfo(run.reader->path()).fileName());
    }
    for (size_t i = 1; i < m_runs.size(); ++i) {
        const RecordReader &other = *m_runs[i].reader;
        parts << QStringLiteral("%1: %2 righe").arg(QFileInfo(other.path()).fileName()).arg(other.rows());
        if (!other.failure().isEmpty())
            parts << QStringLiteral("non riesco a leggere %1: %2").arg(other.path(), other.failure());
    }
    m_chart->setStatus(parts.join(QStringLiteral("; ")));
}

} // namespace station

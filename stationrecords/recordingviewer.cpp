#include "recordingviewer.h"

#include "chartwindow.h"
#include "recordingkind.h"

#include <QFileInfo>

namespace station {

RecordingViewer::RecordingViewer(const QString &path) : m_reader(path) {}

RecordingViewer::~RecordingViewer() = default;

QString RecordingViewer::open()
{
    // The header alone first: no row is drawn before the columns are known.
    if (m_reader.readMore(nullptr, ReadUntil::Header) == ReadOutcome::Failed)
        return QStringLiteral("cannot read %1: %2").arg(m_reader.path(), m_reader.failure());
    if (!m_reader.hasHeader())
        return QStringLiteral("%1 holds no header: it is not a recording").arg(m_reader.path());
    m_kind = kindOfHeader(m_reader.header());
    if (!m_kind)
        return unknownHeaderText(m_reader.path(), m_reader.header());
    m_chart = std::make_unique<ChartWindow>(m_kind->layout.chartValueTitle, ChartUse::Recording);
    m_chart->setWindowTitle(QStringLiteral("Grafico - %1").arg(QFileInfo(m_reader.path()).fileName()));
    m_chart->setSource(m_reader.path(), stationOfFile(m_reader.path(), m_kind->program));
    if (m_reader.readMore([this](const QStringList &fields) { addRow(fields); }) == ReadOutcome::Failed)
        return QStringLiteral("cannot read %1: %2").arg(m_reader.path(), m_reader.failure());
    m_chart->redraw();
    tell();
    connect(&m_timer, &QTimer::timeout, this, &RecordingViewer::follow);
    m_timer.start(FollowMs);
    return {};
}

// Each row becomes the chart's point as it is read: no row is kept.
bool RecordingViewer::addRow(const QStringList &fields)
{
    const QDateTime at = rowTime(fields.value(0));
    if (!at.isValid())
        return false;
    m_chart->addPoint(at.toMSecsSinceEpoch(), m_kind->pointOfRow(fields));
    return true;
}

void RecordingViewer::follow()
{
    bool added = false;
    const auto draw = [this, &added](const QStringList &fields) { added = addRow(fields) || added; };
    if (m_reader.readMore(draw) == ReadOutcome::Restarted) {
        // What was drawn came from a file that is no longer there.
        m_chart->clear();
        m_reader.readMore(draw);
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
    m_chart->setStatus(parts.join(QStringLiteral("; ")));
}

} // namespace station

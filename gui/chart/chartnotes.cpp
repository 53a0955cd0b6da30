// The chart window's notes: typed by the user at a moment, kept beside the record.
#include "chartwindow.h"

#include "analysistext.h"
#include "chartanalysis.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QStatusBar>

namespace station {

void ChartWindow::setSource(const QString &recordPath, const QString &station)
{
    m_recordPath = recordPath;
    m_station = station;
    m_notesPath = recordPath.isEmpty() ? QString() : notesPathOf(recordPath);
    // A record appended to keeps the notes it had.
    reloadNotes();
}

void ChartWindow::reloadNotes()
{
    if (m_notesPath.isEmpty())
        return;
    NotesReading reading = readNotes(m_notesPath);
    if (!reading.failure.isEmpty())
        setStatus(QStringLiteral("Non riesco a leggere le note: %1").arg(reading.failure));
    m_analysis->setNotes(std::move(reading.notes));
}

QString ChartWindow::addNote(const Note &note)
{
    m_analysis->addNote(note);
    if (m_notesPath.isEmpty())
        return {};
    return writeNotes(m_notesPath, m_analysis->notes());
}

void ChartWindow::askNote()
{
    const std::optional<qint64> at = m_analysis->noteMoment();
    if (!at) {
        statusBar()->showMessage(QStringLiteral("Non ci sono letture a cui mettere una nota."), MessageMs);
        return;
    }
    bool given = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Nota"),
                                               QStringLiteral("Nota alle %1:").arg(clockText(*at)),
                                               QLineEdit::Normal, {}, &given).trimmed();
    if (!given || text.isEmpty())
        return;
    if (const QString failure = addNote(Note{*at, text}); !failure.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Grafico"),
                             QStringLiteral("Non riesco a scrivere la nota in %1: %2\nLa nota resta sul grafico.")
                                 .arg(m_notesPath, failure));
    else if (!m_notesPath.isEmpty())
        statusBar()->showMessage(QStringLiteral("Nota scritta in %1").arg(m_notesPath), MessageMs);
}

} // namespace station

#pragma once

#include "recordreader.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

namespace station {

class ChartWindow;
struct RecordingKind;

// A recording on the chart window, followed as it grows: what its writer adds is read every
// FollowMs, a file started over is read again from its start. Other recordings of the same
// program can be added beside it, each a run of the chart, followed the same way.
class RecordingViewer : public QObject
{
    Q_OBJECT

public:
    static constexpr int FollowMs = 500;

    explicit RecordingViewer(const QString &path);
    ~RecordingViewer() override;

    // Reads the file's start. Gives why it cannot be shown, or an empty text.
    QString open();
    // Adds another recording of the same program, read and followed like the first. Gives why it
    // cannot be shown, or an empty text.
    QString addRecording(const QString &path);
    // Reads what was added since and draws it.
    void follow();
    ChartWindow &chart() { return *m_chart; }

private:
    enum class Following { Rows, Header, Stopped };

    struct Run
    {
        std::unique_ptr<RecordReader> reader;
        int run = 0; // on the chart
        // Header: the file was replaced, and its new header is still to be checked; Stopped: the
        // new file has other columns, whose rows would be read with the old ones' meaning.
        Following following = Following::Rows;
    };

    static std::vector<Run> firstRun(const QString &path);
    // Gives whether the row was drawn: one without a time is not.
    bool addRow(int run, const QStringList &fields);
    // Reads what a run's file added; gives whether anything was drawn.
    bool followRun(Run &run);
    void askRecording();
    // When the notes beside the first recording changed last, and their size.
    std::pair<QDateTime, qint64> notesStamp() const;
    void tell();

    std::vector<Run> m_runs; // the first is the window's own
    RecordReader &m_reader;
    std::pair<QDateTime, qint64> m_notesSeen;
    const RecordingKind *m_kind = nullptr;
    std::unique_ptr<ChartWindow> m_chart;
    QTimer m_timer;
};

} // namespace station

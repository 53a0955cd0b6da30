#pragma once

#include "recordreader.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace station {

class ChartWindow;
struct RecordingKind;

// A recording on the chart window, followed as it grows: what its writer adds is read every
// FollowMs, a file started over is read again from its start.
class RecordingViewer : public QObject
{
    Q_OBJECT

public:
    static constexpr int FollowMs = 500;

    explicit RecordingViewer(const QString &path);
    ~RecordingViewer() override;

    // Reads the file's start. Gives why it cannot be shown, or an empty text.
    QString open();
    // Reads what was added since and draws it.
    void follow();
    ChartWindow &chart() { return *m_chart; }

private:
    // Gives whether the row was drawn: one without a time is not.
    bool addRow(const QStringList &fields);
    void tell();

    RecordReader m_reader;
    const RecordingKind *m_kind = nullptr;
    std::unique_ptr<ChartWindow> m_chart;
    QTimer m_timer;
};

} // namespace station

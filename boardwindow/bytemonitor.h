#pragma once

#include <QTimer>
#include <QWidget>

class QListView;
class QPushButton;

namespace station::board {
class BoardFeed;
}

namespace station::boardwindow {

class MonitorModel;

// Every byte each way, as it passes: the lines come into view in batches on a timer, so a
// flood of bytes never keeps the window from answering. Pause holds the view (bytes are
// still kept), Cancella empties it, Salva writes it to a text file.
class ByteMonitor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BatchIntervalMs = 100;

    explicit ByteMonitor(board::BoardFeed &feed, QWidget *parent = nullptr);

    MonitorModel &model() const { return *m_model; }
    // Writes every line to path; false with *error telling why.
    bool save(const QString &path, QString *error) const;

private:
    void showBatch();
    void askAndSave();

    MonitorModel *m_model = nullptr;
    QListView *m_view = nullptr;
    QPushButton *m_pause = nullptr;
    QTimer m_batches;
};

} // namespace station::boardwindow

#pragma once

#include "boardmodel.h"

#include <QAbstractListModel>

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace station::boardwindow {

// The byte monitor's lines: the newest Capacity bytes each way, in a ring. Bytes come in at
// any rate and are taken into the view in batches (takeBatch), so the view changes at the
// pace of a timer, not of the line.
class MonitorModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int Capacity = 100000;
    // A stray byte and a lost reply are what the board did wrong on purpose.
    enum class Direction : std::uint8_t { Received, Sent, SentStray, Lost };

    explicit MonitorModel(QObject *parent = nullptr, int capacity = Capacity);

    void received(std::chrono::nanoseconds sinceStart, std::uint8_t byte, board::ByteMeaning meaning);
    void sent(std::chrono::nanoseconds sinceStart, std::uint8_t byte);
    void sentStray(std::chrono::nanoseconds sinceStart, std::uint8_t byte);
    void lost(std::chrono::nanoseconds sinceStart, std::uint8_t byte);
    // Moves the bytes that came since the last batch into the lines; false when none came.
    bool takeBatch();
    void clear();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A line as shown: "   1204.167 ms  rx    4  0x04  WRITE_A", "... tx  168  0xA8  READ_A → 168",
    // "... tx   85  0x55  disturbo (apposta)", "... --  168  0xA8  READ_A → 168 persa (apposta)".
    QString line(int row) const;

private:
    struct Entry
    {
        std::int64_t microseconds;
        std::uint8_t byte;
        Direction direction;
        board::ByteMeaning meaning;
        std::uint8_t command; // the command the byte belongs to; 255 for none
    };

    const Entry &entry(int row) const;
    void add(const Entry &entry);
    // The read a reply answers, the oldest that has none yet.
    std::uint8_t answeredRead();

    int m_capacity;
    std::vector<Entry> m_ring;
    std::size_t m_first = 0; // index in m_ring of row 0
    int m_count = 0;
    std::vector<Entry> m_waiting;
    std::uint8_t m_lastCommand = 255;
    std::deque<std::uint8_t> m_readsUnanswered;
};

} // namespace station::boardwindow

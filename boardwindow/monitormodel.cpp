/*
 * Keeps the latest bytes of the line as rows for a list view, each with the command it belongs to.
 * received, sent, sentStray and lost only append to m_waiting; takeBatch moves the entries into
 * m_ring, and only then are they rows. A row's slot is counted from m_first, so dropping old rows
 * moves no entries. Reads queue in m_readsUnanswered, and each reply, sent or lost, takes the
 * oldest one.
 */
#include "monitormodel.h"

#include "bytedecoder.h"

#include <algorithm>

namespace station::boardwindow {

namespace {
constexpr std::uint8_t NoCommand = 255;
// Reads still waiting for a reply that are remembered; beyond it the oldest are forgotten.
constexpr std::size_t UnansweredLimit = 64;

QLatin1String directionText(MonitorModel::Direction direction)
{
    switch (direction) {
    case MonitorModel::Direction::Received:
        return QLatin1String("rx");
    case MonitorModel::Direction::Lost:
        return QLatin1String("--");
    case MonitorModel::Direction::Sent:
    case MonitorModel::Direction::SentStray:
        break;
    }
    return QLatin1String("tx");
}
} // namespace

MonitorModel::MonitorModel(QObject *parent, int capacity) : QAbstractListModel(parent), m_capacity(capacity)
{
    m_ring.reserve(static_cast<std::size_t>(capacity));
}

void MonitorModel::received(std::chrono::nanoseconds sinceStart, std::uint8_t byte, board::ByteMeaning meaning)
{
    std::uint8_t command = NoCommand;
    if (meaning == board::ByteMeaning::Command) {
        command = byte;
        m_lastCommand = byte;
        // Only commands without an argument are queued as reads; queueing others would shift every
        // later reply to the wrong command.
        if (!wire::takesArgument(byte)) {
            m_readsUnanswered.push_back(byte);
            if (m_readsUnanswered.size() > UnansweredLimit)
                m_readsUnanswered.pop_front();
        }
    } else if (meaning == board::ByteMeaning::Argument) {
        // An argument byte does not say what it belongs to, so it takes the command received last.
        command = m_lastCommand;
    }
    add({std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count(), byte, Direction::Received, meaning,
         command});
}

std::uint8_t MonitorModel::answeredRead()
{
    if (m_readsUnanswered.empty())
        return NoCommand;
    const std::uint8_t command = m_readsUnanswered.front();
    m_readsUnanswered.pop_front();
    return command;
}

void MonitorModel::add(const Entry &entry)
{
    // Bounds what gathers while nobody calls takeBatch, as during a pause. takeBatch relies on it:
    // a batch larger than m_capacity would not fit the ring even with every old row dropped.
    m_waiting.push_back(entry);
    if (m_waiting.size() > static_cast<std::size_t>(m_capacity))
        m_waiting.erase(m_waiting.begin(), m_waiting.begin() + (m_waiting.size() - m_capacity));
}

void MonitorModel::sent(std::chrono::nanoseconds sinceStart, std::uint8_t byte)
{
    // The meaning is a mere filler here, as line reads it only for received bytes.
    add({std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count(), byte, Direction::Sent,
         board::ByteMeaning::Command, answeredRead()});
}

void MonitorModel::sentStray(std::chrono::nanoseconds sinceStart, std::uint8_t byte)
{
    // It answers no read: the next reply is still the oldest read's.
    add({std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count(), byte, Direction::SentStray,
         board::ByteMeaning::Ignored, NoCommand});
}

void MonitorModel::lost(std::chrono::nanoseconds sinceStart, std::uint8_t byte)
{
    // A lost reply still uses up its read, or the next reply would be shown under this one's
    // command.
    add({std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count(), byte, Direction::Lost,
         board::ByteMeaning::Command, answeredRead()});
}

bool MonitorModel::takeBatch()
{
    if (m_waiting.empty())
        return false;
    const int incoming = static_cast<int>(m_waiting.size());
    // The oldest lines make room for the new ones.
    const int dropped = std::min(m_count, std::max(0, m_count + incoming - m_capacity));
    // With a capacity of 1000, 990 rows and 25 incoming, 15 are dropped, leaving 975 and then
    // 1000. Removal comes first so that m_count never exceeds the capacity.
    if (dropped > 0) {
        beginRemoveRows({}, 0, dropped - 1);
        m_first = (m_first + static_cast<std::size_t>(dropped)) % static_cast<std::size_t>(m_capacity);
        m_count -= dropped;
        endRemoveRows();
    }
    beginInsertRows({}, m_count, m_count + incoming - 1);
    for (const Entry &entry : m_waiting) {
        const std::size_t at = (m_first + static_cast<std::size_t>(m_count)) % static_cast<std::size_t>(m_capacity);
        // Until the ring has reached its capacity, at is at most m_ring.size(), so push_back lands
        // in exactly that slot; afterwards old slots are overwritten.
        if (at < m_ring.size())
            m_ring[at] = entry;
        else
            m_ring.push_back(entry);
        ++m_count;
    }
    endInsertRows();
    m_waiting.clear();
    return true;
}

void MonitorModel::clear()
{
    // m_readsUnanswered and m_lastCommand stay, so a reply still to come for an earlier read is
    // shown with its command.
    beginResetModel();
    m_ring.clear();
    m_first = 0;
    m_count = 0;
    m_waiting.clear();
    endResetModel();
}

int MonitorModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : m_count;
}

QVariant MonitorModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_count)
        return {};
    return line(index.row());
}

const MonitorModel::Entry &MonitorModel::entry(int row) const
{
    // Row 0 is the oldest line. With m_first at 990 and a capacity of 1000, row 15 is slot 1005 %
    // 1000 = 5.
    return m_ring[(m_first + static_cast<std::size_t>(row)) % static_cast<std::size_t>(m_capacity)];
}

QString MonitorModel::line(int row) const
{
    const Entry &e = entry(row);
    QString decoded;
    const QString name = e.command == NoCommand ? QString() : wire::commandName(e.command);
    // Without a known command the reply is shown by a general word.
    const QString reply = name.isEmpty() ? QStringLiteral("risposta") : QStringLiteral("%1 → %2").arg(name).arg(e.byte);
    switch (e.direction) {
    case Direction::Sent:
        decoded = reply;
        break;
    case Direction::Lost:
        decoded = reply + QStringLiteral(" persa (apposta)");
        break;
    case Direction::SentStray:
        decoded = QStringLiteral("disturbo (apposta)");
        break;
    case Direction::Received:
        if (e.meaning == board::ByteMeaning::Argument)
            decoded = QStringLiteral("%1 %2").arg(name).arg(e.byte);
        else if (e.meaning == board::ByteMeaning::Command)
            decoded = name;
        else
            decoded = QStringLiteral("ignorato: non è un comando");
        break;
    }
    // 1234567 microseconds print as 1234.567, padded to 11 characters to keep the columns aligned.
    // Only the hexadecimal digits are put in upper case, so byte 10 reads 0x0A.
    return QStringLiteral("%1 ms  %2  %3  0x%4  %5")
        .arg(e.microseconds / 1000.0, 11, 'f', 3)
        .arg(directionText(e.direction))
        .arg(e.byte, 3)
        .arg(QStringLiteral("%1").arg(e.byte, 2, 16, QLatin1Char('0')).toUpper())
        .arg(decoded);
}

} // namespace station::boardwindow

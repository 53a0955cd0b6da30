#include "monitormodel.h"

#include "bytedecoder.h"

#include <algorithm>

namespace station::boardwindow {

namespace {
constexpr std::uint8_t NoCommand = 255;
// Reads still waiting for a reply that are remembered; beyond it the oldest are forgotten.
constexpr std::size_t UnansweredLimit = 64;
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
        if (!wire::takesArgument(byte)) {
            m_readsUnanswered.push_back(byte);
            if (m_readsUnanswered.size() > UnansweredLimit)
                m_readsUnanswered.pop_front();
        }
    } else if (meaning == board::ByteMeaning::Argument) {
        command = m_lastCommand;
    }
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count();
    m_waiting.push_back({us, byte, Direction::Received, meaning, command});
    if (m_waiting.size() > static_cast<std::size_t>(m_capacity))
        m_waiting.erase(m_waiting.begin(), m_waiting.begin() + (m_waiting.size() - m_capacity));
}

void MonitorModel::sent(std::chrono::nanoseconds sinceStart, std::uint8_t byte)
{
    std::uint8_t command = NoCommand;
    if (!m_readsUnanswered.empty()) {
        command = m_readsUnanswered.front();
        m_readsUnanswered.pop_front();
    }
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count();
    m_waiting.push_back({us, byte, Direction::Sent, board::ByteMeaning::Command, command});
    if (m_waiting.size() > static_cast<std::size_t>(m_capacity))
        m_waiting.erase(m_waiting.begin(), m_waiting.begin() + (m_waiting.size() - m_capacity));
}

bool MonitorModel::takeBatch()
{
    if (m_waiting.empty())
        return false;
    const int incoming = static_cast<int>(m_waiting.size());
    // The oldest lines make room for the new ones.
    const int dropped = std::min(m_count, std::max(0, m_count + incoming - m_capacity));
    if (dropped > 0) {
        beginRemoveRows({}, 0, dropped - 1);
        m_first = (m_first + static_cast<std::size_t>(dropped)) % static_cast<std::size_t>(m_capacity);
        m_count -= dropped;
        endRemoveRows();
    }
    beginInsertRows({}, m_count, m_count + incoming - 1);
    for (const Entry &entry : m_waiting) {
        const std::size_t at = (m_first + static_cast<std::size_t>(m_count)) % static_cast<std::size_t>(m_capacity);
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
    beginResetModel();
    m_ring.clear();
    m_first = 0;
    m_count = 0;
    m_waiting.clear();
    endResetModel();
}

int MonitorModel::rowCount(const QModelIndex &parent) const
{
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
    return m_ring[(m_first + static_cast<std::size_t>(row)) % static_cast<std::size_t>(m_capacity)];
}

QString MonitorModel::line(int row) const
{
    const Entry &e = entry(row);
    QString decoded;
    const QString name = e.command == NoCommand ? QString() : wire::commandName(e.command);
    if (e.direction == Direction::Sent)
        decoded = name.isEmpty() ? QStringLiteral("risposta") : QStringLiteral("%1 → %2").arg(name).arg(e.byte);
    else if (e.meaning == board::ByteMeaning::Argument)
        decoded = QStringLiteral("%1 %2").arg(name).arg(e.byte);
    else if (e.meaning == board::ByteMeaning::Command)
        decoded = name;
    else
        decoded = QStringLiteral("ignorato: non è un comando");
    return QStringLiteral("%1 ms  %2  %3  0x%4  %5")
        .arg(e.microseconds / 1000.0, 11, 'f', 3)
        .arg(e.direction == Direction::Received ? QLatin1String("rx") : QLatin1String("tx"))
        .arg(e.byte, 3)
        .arg(QStringLiteral("%1").arg(e.byte, 2, 16, QLatin1Char('0')).toUpper())
        .arg(decoded);
}

} // namespace station::boardwindow

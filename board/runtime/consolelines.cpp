#include "consolelines.h"

#include <utility>

namespace station::board {

QList<ConsoleLines::Line> ConsoleLines::take(QByteArrayView bytes)
{
    QList<Line> lines;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        if (m_state == State::Collecting) {
            if (m_line.size() + piece.size() > MaxLength) {
                m_line.clear();
                m_state = State::Dropping;
                lines.append({Line::Kind::TooLong, {}});
            } else {
                m_line.append(piece);
            }
        }
        if (end < 0)
            break;
        if (m_state == State::Collecting)
            lines.append({Line::Kind::Complete, std::exchange(m_line, {})});
        m_state = State::Collecting;
        bytes = bytes.sliced(end + 1);
    }
    return lines;
}

QList<ConsoleLines::Line> ConsoleLines::finish()
{
    QList<Line> lines;
    if (m_state == State::Collecting && !m_line.isEmpty())
        lines.append({Line::Kind::Complete, std::exchange(m_line, {})});
    m_state = State::Collecting;
    return lines;
}

} // namespace station::board

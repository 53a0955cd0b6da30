#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace station::board {

// Splits what is typed on standard input into lines. Each byte is looked at once, however the
// input is cut up, and a line longer than the limit is dropped whole (its start and its rest).
class ConsoleLines
{
public:
    static constexpr qsizetype MaxLength = 4096;

    struct Line
    {
        enum class Kind { Complete, TooLong };
        Kind kind = Kind::Complete;
        QByteArray text; // empty for a line that was too long
    };

    // The lines that the bytes complete; a too-long line is reported once, when it passes the limit.
    QList<Line> take(QByteArrayView bytes);
    // At the end of input: the unfinished last line, if any.
    QList<Line> finish();

private:
    enum class State { Collecting, Dropping };

    QByteArray m_line;
    State m_state = State::Collecting;
};

} // namespace station::board

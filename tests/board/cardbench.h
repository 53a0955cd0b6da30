#pragma once

#include "boardmodel.h"
#include "protocol.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace station::board::test {

using wire::byteOf;
using wire::Command;

// Bytes into the board as a program sends them; the replies that come back.
inline QByteArray feed(BoardModel &board, const QList<int> &bytes)
{
    QByteArray replies;
    for (int byte : bytes) {
        if (const auto reply = board.receive(static_cast<std::uint8_t>(byte)))
            replies.append(static_cast<char>(*reply));
    }
    return replies;
}

// A board with one of the real cards, driven from a test.
struct CardBench
{
    explicit CardBench(const QString &card) : board(makeCard(card)) {}

    QByteArray send(const QList<int> &bytes) { return feed(board, bytes); }
    // The card's reply to a typed command, or "<unknown>" when the card refuses it.
    QString command(const QString &line)
    {
        QString reply;
        return board.card().command(line, &reply) ? reply : QStringLiteral("<unknown>");
    }
    int readA() { return static_cast<unsigned char>(send({byteOf(Command::READ_A)}).at(0)); }
    QString show() const { return board.card().show(); }

    BoardModel board;
};

} // namespace station::board::test

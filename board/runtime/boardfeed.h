#pragma once

#include "boardmodel.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace station::board {

// What views of the running board (its window) see of it and do to it: the model to read,
// a signal whenever what the card shows may have changed, every byte each way, and the
// console's commands to change the card's inputs.
class BoardFeed : public QObject
{
    Q_OBJECT

public:
    using Command = std::function<void(const QString &)>;

    explicit BoardFeed(BoardModel &model, QObject *parent = nullptr);

    BoardModel &model() const { return m_model; }
    // Who carries out the views' commands (the running board; a test's own).
    void setCommand(Command command) { m_command = std::move(command); }
    // A console command ("switches 5", "temp 25.5"), as if typed.
    void command(const QString &line);

signals:
    void changed();
    void byteReceived(std::chrono::nanoseconds sinceStart, std::uint8_t byte, station::board::ByteMeaning meaning);
    void byteSent(std::chrono::nanoseconds sinceStart, std::uint8_t byte);
    // What the board did wrong on purpose: a byte that answers nothing, a reply that never left.
    void strayByteSent(std::chrono::nanoseconds sinceStart, std::uint8_t byte);
    void replyLost(std::chrono::nanoseconds sinceStart, std::uint8_t byte);

private:
    BoardModel &m_model;
    Command m_command;
};

} // namespace station::board

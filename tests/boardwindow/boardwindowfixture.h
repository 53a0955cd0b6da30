#pragma once

#include "boardfeed.h"
#include "boardmodel.h"
#include "boardwindow.h"
#include "consolecommands.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace station::boardwindow::test {

// A board window over an in-memory board: bytes go into the model as from a program, console
// commands as if typed, and the feed tells the window after each.
struct WindowBench
{
    explicit WindowBench(const QString &card) : model(board::makeCard(card)), feed(model), commands(model)
    {
        feed.setCommand([this](const QString &line) { type(line); });
        window.emplace(feed, QStringLiteral("/dev/pts/test"));
    }

    // The replies of the bytes' reads.
    QList<int> send(const QList<int> &bytes)
    {
        QList<int> replies;
        for (int byte : bytes) {
            const auto reply = model.receive(static_cast<std::uint8_t>(byte));
            emit feed.byteReceived(std::chrono::milliseconds(replies.size()), static_cast<std::uint8_t>(byte), model.lastMeaning());
            if (reply) {
                replies << *reply;
                emit feed.byteSent(std::chrono::milliseconds(replies.size()), *reply);
            }
        }
        emit feed.changed();
        return replies;
    }
    void type(const QString &line)
    {
        commands.handle(line);
        emit feed.changed();
    }
    // The window's element with that accessible name; null when there is none or more than one.
    template <typename Widget = QWidget>
    Widget *element(const QString &name) const
    {
        Widget *found = nullptr;
        for (Widget *widget : window->findChildren<Widget *>()) {
            if (widget->accessibleName() == name) {
                if (found)
                    return nullptr;
                found = widget;
            }
        }
        return found;
    }

    board::BoardModel model;
    board::BoardFeed feed;
    board::ConsoleCommands commands;
    std::optional<BoardWindow> window;
};

} // namespace station::boardwindow::test

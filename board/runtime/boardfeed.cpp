#include "boardfeed.h"

namespace station::board {

BoardFeed::BoardFeed(BoardModel &model, QObject *parent) : QObject(parent), m_model(model)
{
}

void BoardFeed::command(const QString &line)
{
    if (m_command)
        m_command(line);
}

} // namespace station::board

#pragma once

#include <QString>

namespace station::board {

// A symbolic link at a fixed path to the pseudo-terminal's slave, so that a program can be
// pointed at the same name in every run. It replaces only a link that a board could own and no
// live board holds (one left by a board that was killed), never anything else, and it is
// removed when the board ends unless another board has taken the path over meanwhile.
class SlaveLink
{
public:
    enum class Placement { Placed, Refused, Failed };

    SlaveLink(QString path, QString target);
    ~SlaveLink();
    SlaveLink(const SlaveLink &) = delete;
    SlaveLink &operator=(const SlaveLink &) = delete;

    // Placed, or Refused (something else stands at the path) or Failed, with *error telling why.
    Placement place(QString *error);

private:
    enum class Holder { Nobody, Board, Program };

    bool claimTarget(QString *error);
    Placement replace(const QString &old, QString *error);
    static Holder holderOf(const QString &slave);

    QString m_path;
    QString m_target;
    // The slave, opened and locked: how other boards tell that a live board holds it.
    int m_claim = -1;
    bool m_placed = false;
};

} // namespace station::board

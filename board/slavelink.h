#pragma once

#include <QString>

namespace station::board {

// A symbolic link at a fixed path to the pseudo-terminal's slave, so that a program can be
// pointed at the same name in every run. Removed again when the board ends, unless another
// board has taken the path over meanwhile.
class SlaveLink
{
public:
    SlaveLink(QString path, QString target);
    ~SlaveLink();
    SlaveLink(const SlaveLink &) = delete;
    SlaveLink &operator=(const SlaveLink &) = delete;

    // Places the link, replacing whatever file has the path. False with *error telling why.
    bool place(QString *error);

private:
    QString m_path;
    QString m_target;
    bool m_placed = false;
};

} // namespace station::board

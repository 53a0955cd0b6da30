#pragma once

#include <QMainWindow>

namespace station::board {
class BoardFeed;
}

namespace station::boardwindow {

class ByteMonitor;
class CardFace;

// The board's window: the face of its card above, the byte monitor below. Its title names the
// card and the line it serves. A main window, so that assistive technology meets it as a frame.
class BoardWindow : public QMainWindow
{
    Q_OBJECT

public:
    BoardWindow(board::BoardFeed &feed, const QString &linePath, QWidget *parent = nullptr);

    CardFace &face() const { return *m_face; }
    ByteMonitor &monitor() const { return *m_monitor; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeAtTopRight();

    bool m_placed = false;
    CardFace *m_face = nullptr;
    ByteMonitor *m_monitor = nullptr;
};

} // namespace station::boardwindow

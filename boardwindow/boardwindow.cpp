#include "boardwindow.h"

#include "boardfeed.h"
#include "bytemonitor.h"
#include "cardface.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace station::boardwindow {

BoardWindow::BoardWindow(board::BoardFeed &feed, const QString &linePath, QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Scheda virtuale %1 — %2").arg(feed.model().card().name(), linePath));
    auto *content = new QWidget(this);
    m_face = makeCardFace(feed, content);
    m_monitor = new ByteMonitor(feed, content);
    auto *column = new QVBoxLayout(content);
    // Where the window is made smaller, the monitor gives up its rows; the face stays whole.
    m_face->setMinimumSize(m_face->sizeHint());
    column->addWidget(m_face);
    column->addWidget(m_monitor, 1);
    setCentralWidget(content);
}

void BoardWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Where the program can place its windows (X11), the board keeps out of the program's way:
    // the program opens at the top left, the board at the top right. Elsewhere the compositor places it.
    if (!m_placed && QGuiApplication::platformName() == QLatin1String("xcb"))
        placeAtTopRight();
    m_placed = true;
}

void BoardWindow::placeAtTopRight()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const int frame = frameGeometry().width() - width();
    move(std::max(room.left(), room.right() + 1 - width() - frame - 40), room.top() + 40);
}

} // namespace station::boardwindow

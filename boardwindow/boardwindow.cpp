#include "boardwindow.h"

#include "boardfeed.h"
#include "bytemonitor.h"
#include "cardface.h"

#include <QVBoxLayout>

namespace station::boardwindow {

BoardWindow::BoardWindow(board::BoardFeed &feed, const QString &linePath, QWidget *parent)
    : QWidget(parent), m_face(makeCardFace(feed, this)), m_monitor(new ByteMonitor(feed, this))
{
    setWindowTitle(QStringLiteral("Scheda virtuale %1 — %2").arg(feed.model().card().name(), linePath));
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_face);
    column->addWidget(m_monitor, 1);
}

} // namespace station::boardwindow

// Loaded into a program with LD_PRELOAD by the class load bench (classload.py). On Qt's offscreen
// platform no key or click can come from outside, so this does inside the process what a user
// does to start a measurement: once the window is up it chooses the menu item named by
// STATION_START_ITEM, then presses Return on each box that asks for the port (Yes, then the
// number the box offers). After that it does nothing more: a pass costs what it costs without it.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// The port question and the box of the port number.
constexpr int PortBoxes = 2;
constexpr int LookEveryMs = 20;

QAction *startItem(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *item = window->findChild<QAction *>(name); item && window->isVisible())
            return item;
    }
    return nullptr;
}

void pressReturn(QWidget *box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QCoreApplication::sendEvent(box, &release);
}

void startMeasuring()
{
    // The programs read their command line under a plain QCoreApplication first: no window there.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QString name = qEnvironmentVariable("STATION_START_ITEM");
    if (!application || name.isEmpty())
        return;
    auto *look = new QTimer(application);
    look->setInterval(LookEveryMs);
    auto chosen = std::make_shared<bool>(false);
    auto answered = std::make_shared<int>(0);
    QObject::connect(look, &QTimer::timeout, look, [look, name, chosen, answered] {
        if (!*chosen) {
            if (QAction *item = startItem(name)) {
                *chosen = true;
                // The measurement runs inside the item's handler: queued, so that this look returns
                // and the next ones come from the boxes' own event loops.
                QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
            }
            return;
        }
        if (QWidget *box = QApplication::activeModalWidget()) {
            pressReturn(box);
            if (++*answered == PortBoxes)
                look->deleteLater();
        }
    });
    look->start();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startMeasuring)

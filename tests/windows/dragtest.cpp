/*
 * Drags each window by its background with synthetic mouse events and checks where it ends up. The
 * data function gives one row per window, each with a factory that builds the window on the
 * bench's seams. The test then presses, moves twice, releases, and moves once more without a
 * button; the position is compared after the release and again after that last move.
 */
#include "rt2041window.h"
#include "rt2043window.h"
#include "rt2049window.h"
#include "testbench.h"

#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <memory>

using namespace station;
using namespace station::test;

namespace {

using MakeWindow = std::function<std::unique_ptr<PanelView>(Seams)>;

template <typename Window>
MakeWindow maker()
{
    return [](Seams seams) { return std::make_unique<Window>(seams); };
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    // Mapped afresh for each event: once the window has moved, the same global point has another
    // local one.
    const QPointF local = widget->mapFromGlobal(global);
    // A move event names no button as its cause; the held ones are in buttons.
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

enum class Moves { ByBackground, Never };

} // namespace

// QTest columns hold their values in QVariant, so both types must be metatypes; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(MakeWindow)
Q_DECLARE_METATYPE(Moves)

// The windows without border move when their background is dragged. Where the window system
// cannot move a window (here, the offscreen platform), the window follows the pointer itself.
class DragTest : public QObject
{
    Q_OBJECT

private slots:
    void backgroundDragMovesABorderlessWindow_data();
    void backgroundDragMovesABorderlessWindow();
};

void DragTest::backgroundDragMovesABorderlessWindow_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<MakeWindow>("make");
    QTest::addColumn<Moves>("moves");
    QTest::newRow("rt2043") << "rt2043" << maker<Rt2043Window>() << Moves::ByBackground;
    QTest::newRow("rt2049") << "rt2049" << maker<Rt2049Window>() << Moves::ByBackground;
    QTest::newRow("rt2041 has a border") << "rt2041" << maker<Rt2041Window>() << Moves::Never;
}

void DragTest::backgroundDragMovesABorderlessWindow()
{
    QFETCH(QString, card);
    QFETCH(MakeWindow, make);
    QFETCH(Moves, moves);
    TestBench bench(card);
    const std::unique_ptr<PanelView> window = make(bench.seams());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget *surface = window->surface();
    const QPoint start = window->pos();
    // Fixed in global coordinates before the drag, since the surface moves with its window.
    const QPoint grip = surface->mapToGlobal(QPoint(4, surface->height() - 4));

    sendMouse(surface, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    sendMouse(surface, QEvent::MouseMove, grip + QPoint(5, 3), Qt::LeftButton);
    sendMouse(surface, QEvent::MouseMove, grip + QPoint(40, 25), Qt::LeftButton);
    sendMouse(surface, QEvent::MouseButtonRelease, grip + QPoint(40, 25), Qt::NoButton);
    // Both moves count from the grip, so the window ends 40, 25 from its start, not the sum 45,
    // 28.
    QCOMPARE(window->pos(), moves == Moves::ByBackground ? start + QPoint(40, 25) : start);

    // Once let go, the pointer moves on alone.
    sendMouse(surface, QEvent::MouseMove, grip + QPoint(90, 90), Qt::NoButton);
    QCOMPARE(window->pos(), moves == Moves::ByBackground ? start + QPoint(40, 25) : start);
}

QTEST_MAIN(DragTest)
#include "dragtest.moc"

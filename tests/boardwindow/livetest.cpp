#include "boardmodel.h"
#include "boardserver.h"
#include "boardwindow.h"
#include "pseudoterminal.h"
#include "rt2041window.h"
#include "scripteddialogs.h"
#include "stopsignals.h"

#include "qtserialline.h"
#include "dialogs.h"
#include "qtplatform.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace station;

namespace {
template <typename Widget>
Widget *named(const QWidget &window, const QString &name)
{
    for (Widget *widget : window.findChildren<Widget *>()) {
        if (widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}
} // namespace

// rt2041's input test against the running board, with its switches clicked in the board's
// window. Both windows live in this process, so the test can click the board's; the program
// reaches the board over the real pseudo-terminal and serial port, and both are served by the
// one event loop, as the board's window is in station-board --window.
class LiveTest : public QObject
{
    Q_OBJECT

private slots:
    void switchesClickedInTheBoardWindowReachTheInputTest();
    void driftTypedAtTheConsoleShowsInTheWindow();
};

void LiveTest::switchesClickedInTheBoardWindowReachTheInputTest()
{
    const board::StopSignals stops;
    board::PseudoTerminal terminal;
    QString error;
    QVERIFY2(terminal.open(&error), qPrintable(error));
    board::BoardModel model(board::makeCard(QStringLiteral("rt2041")));
    board::BoardServer server(model, terminal, stops, board::Pacing::Immediate, board::Tracing::Off);
    server.start();
    boardwindow::BoardWindow boardWindow(server.feed(), terminal.slavePath());
    boardWindow.show();

    qputenv("STATION_COM2", terminal.slavePath().toLocal8Bit());
    QtSerialLine line;
    test::ScriptedDialogs dialogs;
    dialogs.answerMessage(Answer::Yes);
    dialogs.answerInput(QStringLiteral("2"));
    QtPlatform platform;
    Rt2041Window program(Seams{line, dialogs, platform});
    program.show();

    for (int number : {1, 3, 6, 8}) {
        auto *button = named<QAbstractButton>(boardWindow, QStringLiteral("Interruttore %1").arg(number));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QTest::mouseClick(program.findChild<QPushButton *>(QStringLiteral("dialbottone")), Qt::LeftButton);
    QCOMPARE(program.findChild<QLineEdit *>(QStringLiteral("Text2"))->text(), QStringLiteral("165"));
    // The program copies the switches onto the LEDs: the board's window shows them.
    for (int bit = 0; bit < 8; ++bit) {
        QWidget *led = named<QWidget>(boardWindow, QStringLiteral("LED A%1").arg(bit));
        QVERIFY(led);
        QTRY_COMPARE_WITH_TIMEOUT(led->accessibleDescription(),
                                  (165 >> bit) & 1 ? QStringLiteral("acceso") : QStringLiteral("spento"), 5000);
    }
    line.setPortOpen(false);
}

// A drift changes nothing the card's line shows at once; the window follows it all the same.
void LiveTest::driftTypedAtTheConsoleShowsInTheWindow()
{
    const board::StopSignals stops;
    board::PseudoTerminal terminal;
    QString error;
    QVERIFY2(terminal.open(&error), qPrintable(error));
    board::BoardModel model(board::makeCard(QStringLiteral("rt2045")));
    board::BoardServer server(model, terminal, stops, board::Pacing::Immediate, board::Tracing::Off);
    server.start();
    boardwindow::BoardWindow boardWindow(server.feed(), terminal.slavePath());
    auto *drift = named<QDoubleSpinBox>(boardWindow, QStringLiteral("Deriva"));
    QVERIFY(drift);
    server.command(QStringLiteral("drift 0.5"));
    QCOMPARE(drift->value(), 0.5);
}

QTEST_MAIN(LiveTest)
#include "livetest.moc"

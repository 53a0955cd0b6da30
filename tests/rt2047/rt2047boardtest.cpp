#include "rt2047window.h"
#include "livebench.h"
#include "dialogs.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace station;
using namespace station::test;

// The real window and serial port against the virtual board on a pseudo-terminal.
class Rt2047BoardTest : public QObject
{
    Q_OBJECT

private slots:
    void overrangeIsRaisedAndMeasuredOnTenVolt();
};

void Rt2047BoardTest::overrangeIsRaisedAndMeasuredOnTenVolt()
{
    LiveBench live;
    QVERIFY(live.start(QStringLiteral("rt2047"), {}));
    BoardProcess &board = live.board;
    ScriptedDialogs &dialogs = live.dialogs;
    board.command(QStringLiteral("volt 3.2"));
    Rt2047Window window(live.seams());
    QLineEdit *range = window.findChild<QLineEdit *>(QStringLiteral("Text1"));
    QLineEdit *reading = window.findChild<QLineEdit *>(QStringLiteral("Text5"));
    // 3.2 volt overranges 1 volt: the first raise selects 1 volt again, the second 10 volt.
    dialogs.answerMessage(Answer::Retry);
    dialogs.answerMessage(Answer::Retry);

    // Watches from inside the loop's waits, and ends the loop by taking the board away once the
    // reading is there, or at the deadline; a port that is still open after that is closed.
    const QString expected = QStringLiteral(" 3.215");
    const QDeadlineTimer deadline(20000);
    std::optional<QDeadlineTimer> stopped;
    QString boardShown;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!stopped && (reading->text() == expected || deadline.hasExpired())) {
            boardShown = board.output().join(QLatin1Char('\n'));
            board.stop();
            stopped = QDeadlineTimer(5000);
        } else if (stopped && stopped->hasExpired() && live.line.isOpen()) {
            live.line.setPortOpen(false);
        }
    });
    watch.start(20);
    runHandler([&window] { window.panel().clickAtrange(); });
    watch.stop();

    QCOMPARE(reading->text(), expected);
    QCOMPARE(range->text(), QStringLiteral("10 volt"));
    QVERIFY2(boardShown.contains(QStringLiteral("portata 10 V")), qPrintable(boardShown));
    QList<MessageStyle> overranges;
    int lost = 0;
    for (const ShownBox &box : dialogs.shown()) {
        if (box.prompt == QLatin1String("Sei in OVERRANGE "))
            overranges << box.style;
        lost += box.prompt.contains(QStringLiteral("Collegamento perso")) ? 1 : 0;
    }
    QCOMPARE(overranges, (QList<MessageStyle>{MessageStyle::RetryCancel, MessageStyle::RetryCancel}));
    QCOMPARE(lost, 1);
    QVERIFY(!live.line.isOpen());
}

QTEST_MAIN(Rt2047BoardTest)
#include "rt2047boardtest.moc"

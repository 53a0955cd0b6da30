#include "rt2043window.h"
#include "livebench.h"
#include "dialogs.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace station;
using namespace station::test;

namespace {

constexpr int Wait = 10000; // ms; every wait of this test is bounded by it

// The port-A values among the bytes the board took: each write is 1 128 5 0 0 255 4 v.
QList<int> portAValues(const QList<int> &bytes)
{
    static const QList<int> head = {1, 128, 5, 0, 0, 255, 4};
    QList<int> values;
    for (qsizetype at = 0; at + 8 <= bytes.size(); at += 8) {
        if (bytes.mid(at, 7) != head)
            return {};
        values << bytes.at(at + 7);
    }
    return values;
}

qsizetype lampLines(const QStringList &lines)
{
    return std::count_if(lines.begin(), lines.end(), [](const QString &line) { return line.startsWith(QLatin1String("lampade")); });
}

} // namespace

// The real window and serial port against the virtual board with the lamp card.
class Rt2043BoardTest : public QObject
{
    Q_OBJECT

private slots:
    void showStoppedByAccendiLampadeEndsAllOff();
};

void Rt2043BoardTest::showStoppedByAccendiLampadeEndsAllOff()
{
    LiveBench live;
    QVERIFY(live.start(QStringLiteral("rt2043")));
    BoardProcess &board = live.board;
    Rt2043Window window(live.seams());
    window.findChild<QScrollBar *>(QStringLiteral("HScroll1"))->setValue(200);

    // The show runs inside the timer's handler and pumps events at every step; the watcher
    // runs there and clicks Accendi Lampade once the board has shown a few steps, or at the
    // deadline, so that the show always ends.
    bool showEnded = false;
    QTimer::singleShot(0, &window, [&] {
        QTest::mouseClick(window.findChild<QAbstractButton *>(QStringLiteral("Command7")), Qt::LeftButton);
        showEnded = true;
    });
    const QDeadlineTimer deadline(Wait / 2);
    QTimer watcher;
    watcher.setInterval(20);
    connect(&watcher, &QTimer::timeout, &window, [&] {
        if (lampLines(board.output()) >= 4 || deadline.hasExpired()) {
            watcher.stop();
            QTest::mouseClick(window.findChild<QAbstractButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        }
    });
    watcher.start();
    QTRY_VERIFY_WITH_TIMEOUT(showEnded, Wait);
    QVERIFY(!deadline.hasExpired());

    // The steps of F1 in order, then the button's 200, the step in progress, and the all-off 0.
    const auto endsAllOff = [&] { return board.receivedBytes().mid(board.receivedBytes().size() - 2) == QList<int>({4, 0}); };
    QTRY_VERIFY_WITH_TIMEOUT(endsAllOff(), Wait);
    const QList<int> values = portAValues(board.receivedBytes());
    QVERIFY2(values.size() >= 5, qPrintable(QString::number(values.size())));
    const QList<int> f1 = {128, 16, 32, 4, 1, 8, 64, 2};
    const QList<int> steps = values.first(values.size() - 3);
    for (qsizetype step = 0; step < steps.size(); ++step)
        QCOMPARE(steps.at(step), f1.at(step % f1.size()));
    QCOMPARE(values.at(values.size() - 3), 200);
    QCOMPARE(values.at(values.size() - 2), f1.at(steps.size() % f1.size()));
    QCOMPARE(values.last(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(board.output().last().contains(QStringLiteral("(0)")), Wait);
    QVERIFY(live.dialogs.allAnswered());
    live.line.setPortOpen(false);
}

QTEST_MAIN(Rt2043BoardTest)
#include "rt2043boardtest.moc"

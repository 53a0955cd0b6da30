#include "rt2045window.h"
#include "livebench.h"
#include "dialogs.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace station;
using namespace station::test;

namespace {

// The values written with WRITE_B, each change once: the relay's way.
QList<int> relayChanges(const QList<int> &bytes)
{
    QList<int> values;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int command = bytes.at(i);
        if (command == 2 || command == 3 || i + 1 == bytes.size())
            continue;
        const int argument = bytes.at(++i);
        if (command == 5 && (values.isEmpty() || values.last() != argument))
            values << argument;
    }
    return values;
}

} // namespace

// The real window and serial port against the virtual board's thermometer card on a pseudo-terminal.
class Rt2045BoardTest : public QObject
{
    Q_OBJECT

private slots:
    void thermostatFollowsTheBoardTemperature();

private:
    enum class Step { FirstBlock, UpToThePoint, BelowThePoint, BoardStopped };

    void advance();
    QString lastShown() { return m_live.board.output().isEmpty() ? QString() : m_live.board.output().last(); }
    QString text(const char *name) { return m_window->findChild<QLineEdit *>(QLatin1String(name))->text(); }

    LiveBench m_live;
    std::unique_ptr<Rt2045Window> m_window;
    Step m_step = Step::FirstBlock;
    QStringList m_relayTexts;
};

// Runs at the thermostat's reply waits: moves the board's temperature across the switching point.
void Rt2045BoardTest::advance()
{
    switch (m_step) {
    case Step::FirstBlock:
        if (text("Text2") != QLatin1String("20"))
            return;
        m_relayTexts << text("Text5");
        m_live.board.command(QStringLiteral("temp 22"));
        m_step = Step::UpToThePoint;
        return;
    case Step::UpToThePoint:
        if (!lastShown().endsWith(QStringLiteral("relè attivato")))
            return;
        m_relayTexts << text("Text5");
        m_live.board.command(QStringLiteral("temp 21.5"));
        m_step = Step::BelowThePoint;
        return;
    case Step::BelowThePoint:
        if (!lastShown().endsWith(QStringLiteral("relè non attivato")))
            return;
        m_relayTexts << text("Text5");
        m_step = Step::BoardStopped;
        m_live.board.stop();
        return;
    case Step::BoardStopped:
        return;
    }
}

void Rt2045BoardTest::thermostatFollowsTheBoardTemperature()
{
    QVERIFY(m_live.start(QStringLiteral("rt2045")));
    m_live.board.command(QStringLiteral("temp 20"));
    m_window = std::make_unique<Rt2045Window>(m_live.seams());
    m_window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("25"));

    QTimer steps;
    connect(&steps, &QTimer::timeout, this, &Rt2045BoardTest::advance);
    steps.start(20);
    // Whatever happens, the board goes away in the end, and with it the measuring loop.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] { m_live.board.stop(); });
    deadline.start(60000);

    // The loop runs here until the link is lost.
    runHandler([this] { m_window->panel().clickTstat(); });

    QCOMPARE(m_step, Step::BoardStopped);
    QCOMPARE(m_relayTexts, (QStringList{"Non Attivato", "Attivato", "Non Attivato"}));
    QCOMPARE(relayChanges(m_live.board.receivedBytes()), (QList<int>{0, 1, 0}));
    QCOMPARE(m_live.board.receivedBytes().mid(0, 5), (QList<int>{1, 255, 0, 0, 2}));
    // The vanished board is told once, and the port is closed.
    QCOMPARE(m_live.dialogs.shown().size(), 3);
    QVERIFY(m_live.dialogs.shown().last().prompt.startsWith(QStringLiteral("Collegamento perso")));
    QVERIFY(!m_live.line.isOpen());
}

QTEST_MAIN(Rt2045BoardTest)
#include "rt2045boardtest.moc"

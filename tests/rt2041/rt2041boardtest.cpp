/*
 * Clicks the buttons of the RT2041 window while a separately running board answers over a serial
 * line, then checks both ends: the boxes in the window, and the bytes and LED and DIP lines that
 * the board reports. LiveBench starts the board and supplies the window's seams, and each test
 * gets a new board and window from init(). The board runs at its own pace, so its side is awaited
 * with a timeout, while the window is checked as soon as the click returns.
 */
#include "bytebits.h"
#include "picturebox.h"
#include "rt2041window.h"
#include "livebench.h"
#include "dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace station;
using namespace station::test;

namespace {

// Bit 0 comes first, as in the board's own lines: 200 gives "0 0 0 1 0 0 1 1".
QString bitRow(int value)
{
    QStringList bits;
    for (int bit = 0; bit < 8; ++bit)
        bits << QString::number((value >> bit) & 1);
    return bits.join(QLatin1Char(' '));
}

} // namespace

// The real window and serial port against the virtual board with the digital I/O card.
class Rt2041BoardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void switchesAreCopiedOntoTheLeds_data();
    void switchesAreCopiedOntoTheLeds();
    void outputTestLightsTheLeds();

private:
    // Clicks the button; a board that never answers is stopped, so that the wait ends.
    void click(const char *button);
    QString text(const char *name) { return m_window->findChild<QLineEdit *>(QLatin1String(name))->text(); }
    bool boardShows(const QString &line) { return m_live.board.output().contains(line); }

    LiveBench m_live;
    std::unique_ptr<Rt2041Window> m_window;
};

void Rt2041BoardTest::init()
{
    QVERIFY(m_live.start(QStringLiteral("rt2041")));
    m_window = std::make_unique<Rt2041Window>(m_live.seams());
}

void Rt2041BoardTest::cleanup()
{
    // The port is closed first, so that neither the end of the window nor the stop of the board
    // meets an open line.
    m_live.line.setPortOpen(false);
    m_window.reset();
    m_live.board.stop();
}

void Rt2041BoardTest::click(const char *button)
{
    // The timer is local: a click that returns in time takes the watchdog with it, and the board
    // keeps running for the checks.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [this] { m_live.board.stop(); });
    watchdog.start(10000);
    QTest::mouseClick(m_window->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

void Rt2041BoardTest::switchesAreCopiedOntoTheLeds_data()
{
    QTest::addColumn<int>("switches");
    QTest::newRow("1") << 1;
    QTest::newRow("165") << 165;
    QTest::newRow("255") << 255;
}

void Rt2041BoardTest::switchesAreCopiedOntoTheLeds()
{
    QFETCH(int, switches);
    const QString dip = QStringLiteral("DIP bit 0-7: %1  (%2)").arg(bitRow(switches)).arg(switches);
    m_live.board.command(QStringLiteral("switches %1").arg(switches));
    // The board must have taken the new switches before the click, or the window could read the
    // old ones.
    QTRY_VERIFY_WITH_TIMEOUT(boardShows(dip), 5000);

    click("dialbottone");
    QCOMPARE(text("Text2"), QString::number(switches));
    QCOMPARE(text("Text1"), binaryText(ByteBits(switches), BitOrder::LsbFirst));
    // Image5 shows bit 0, which is set in all three rows, since 1, 165 and 255 are odd.
    QCOMPARE(m_window->findChild<PictureBox *>(QStringLiteral("Image5"))->pictureFile(), QStringLiteral("ledc1.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(m_live.board.receivedBytes(), (QList<int>{1, 0, 0, 255, 3, 4, switches}), 5000);
    const QString leds = QStringLiteral("LED bit 0-7: %1  (%2)   ").arg(bitRow(switches)).arg(switches) + dip;
    QTRY_VERIFY_WITH_TIMEOUT(boardShows(leds), 5000);
}

void Rt2041BoardTest::outputTestLightsTheLeds()
{
    m_window->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("200"));
    click("DialButton");
    QTRY_COMPARE_WITH_TIMEOUT(m_live.board.receivedBytes(), (QList<int>{0, 255, 4, 200}), 5000);
    // The switches were not set in this test, so the DIP half of the line stays at 0.
    QTRY_VERIFY_WITH_TIMEOUT(boardShows(QStringLiteral("LED bit 0-7: %1  (200)   DIP bit 0-7: 0 0 0 0 0 0 0 0  (0)").arg(bitRow(200))), 5000);
}

QTEST_MAIN(Rt2041BoardTest)
#include "rt2041boardtest.moc"

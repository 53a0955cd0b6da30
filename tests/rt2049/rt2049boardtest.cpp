#include "rt2049window.h"
#include "livebench.h"
#include "dialogs.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSerialPort>
#include <QTest>

using namespace station;
using namespace station::test;

// The real window and serial port against the virtual board on a pseudo-terminal.
class Rt2049BoardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void clickPutsTheValueOnTheWire();
    void boardGoneGivesOneMessageAndNoBusyLoop();
    void portInUseIsNamedAndNothingIsSent();

private:
    void startWindow();
    void click() { QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton); }

    LiveBench m_live;
    std::unique_ptr<Rt2049Window> m_window;
};

void Rt2049BoardTest::init()
{
    QVERIFY(m_live.start(QStringLiteral("rt2049")));
    m_window = std::make_unique<Rt2049Window>(m_live.seams());
}

void Rt2049BoardTest::clickPutsTheValueOnTheWire()
{
    m_window->findChild<QScrollBar *>(QStringLiteral("HScroll1"))->setValue(123);
    click();
    QTRY_COMPARE_WITH_TIMEOUT(m_live.board.receivedBytes(), (QList<int>{0, 255, 4, 123}), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_live.board.output().join(QLatin1Char('\n')).contains(QStringLiteral("12.3")), 5000);
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral(" 0 1 1 1 1 0 1 1"));
    m_live.line.setPortOpen(false);
}

void Rt2049BoardTest::boardGoneGivesOneMessageAndNoBusyLoop()
{
    click();
    QTRY_COMPARE_WITH_TIMEOUT(m_live.board.receivedBytes().size(), 4, 5000);
    m_live.dialogs.clear();
    m_live.board.stop();

    // The vanished device is noticed and reported once; the port is closed, so nothing spins.
    QTRY_VERIFY_WITH_TIMEOUT(!m_live.line.isOpen(), 5000);
    QTest::qWait(300);
    QCOMPARE(m_live.dialogs.shown().size(), 1);
    QVERIFY(m_live.dialogs.shown().first().prompt.contains(m_live.board.devicePath()));
    QVERIFY(m_live.dialogs.shown().first().prompt.contains(QStringLiteral("Collegamento perso")));

    // The next click tries to reopen the vanished device: one message naming it, nothing sent.
    click();
    QCOMPARE(m_live.dialogs.shown().size(), 2);
    QVERIFY(m_live.dialogs.shown().last().prompt.contains(m_live.board.devicePath()));
    QVERIFY(!m_live.line.isOpen());
}

void Rt2049BoardTest::portInUseIsNamedAndNothingIsSent()
{
    // Another program on the same device, by its own path as every program here opens it.
    QSerialPort other(QFileInfo(m_live.board.devicePath()).canonicalFilePath());
    QVERIFY(other.open(QIODevice::ReadWrite));
    m_live.dialogs.clear();
    click();
    QCOMPARE(m_live.dialogs.shown().size(), 3); // the port question, the port input, the message
    const QString message = m_live.dialogs.shown().last().prompt;
    QVERIFY2(message.contains(m_live.board.devicePath()) && message.contains(QStringLiteral("già in uso")), qPrintable(message));
    QVERIFY(!m_live.line.isOpen());
    QTest::qWait(100);
    QVERIFY(m_live.board.receivedBytes().isEmpty());
}

QTEST_MAIN(Rt2049BoardTest)
#include "rt2049boardtest.moc"

#include "rt2049window.h"
#include "dialogs.h"
#include "twips.h"
#include "windowfixture.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace station;
using namespace station::test;

namespace {

struct Rt2049Fixture : WindowFixture<Rt2049Window>
{
    Rt2049Fixture() : WindowFixture(QStringLiteral("rt2049")) {}

    QScrollBar *scrollBar() { return find<QScrollBar>(QStringLiteral("HScroll1")); }
    QString label(const char *name) { return find<QLabel>(QLatin1String(name))->text(); }
    void click() { WindowFixture::click(QStringLiteral("Command1")); }
};

} // namespace

class Rt2049Test : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void startsEmptyWithNothingSent();
    void scrollBarShowsValueAndVolts_data();
    void scrollBarShowsValueAndVolts();
    void clickWritesTheValue_data();
    void clickWritesTheValue();
    void clickBeforeTheScrollBarMovedWritesZero();
    void movingAfterAClickKeepsTheWrittenValue();
    void firstClickAsksForThePortFirst();
    void noToThePortQuestionSendsNothing();
    void failedWriteLeavesTheWrittenValue_data();
    void failedWriteLeavesTheWrittenValue();
    void voltsKeepTheirCentre();
    void setupOpensThePortOnce();
    void controlsStandWhereTheyBelong();
};

void Rt2049Test::startsEmptyWithNothingSent()
{
    Rt2049Fixture f;
    QCOMPARE(f.text("Text1"), QString());
    QCOMPARE(f.text("Text2"), QString());
    QCOMPARE(f.label("Label2"), QStringLiteral("0"));
    QCOMPARE(f.scrollBar()->value(), 0);
    QCOMPARE(f.bench.line.openCount(), 0);
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Versione 32 bit RT2049"));
}

void Rt2049Test::scrollBarShowsValueAndVolts_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("volts");
    QTest::newRow("1") << 1 << "0.1";
    QTest::newRow("5") << 5 << "0.5";
    QTest::newRow("100") << 100 << "10";
    QTest::newRow("123") << 123 << "12.3";
    QTest::newRow("255") << 255 << "25.5";
}

void Rt2049Test::scrollBarShowsValueAndVolts()
{
    QFETCH(int, value);
    QFETCH(QString, volts);
    Rt2049Fixture f;
    f.scrollBar()->setValue(value);
    QCOMPARE(f.text("Text2"), QString::number(value));
    QCOMPARE(f.label("Label2"), volts);
    QCOMPARE(f.text("Text1"), QString());
    QCOMPARE(f.bench.line.openCount(), 0);
}

void Rt2049Test::clickWritesTheValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("binary");
    QTest::newRow("0") << 0 << " 0 0 0 0 0 0 0 0";
    QTest::newRow("1") << 1 << " 0 0 0 0 0 0 0 1";
    QTest::newRow("123") << 123 << " 0 1 1 1 1 0 1 1";
    QTest::newRow("200") << 200 << " 1 1 0 0 1 0 0 0";
    QTest::newRow("255") << 255 << " 1 1 1 1 1 1 1 1";
}

void Rt2049Test::clickWritesTheValue()
{
    QFETCH(int, value);
    QFETCH(QString, binary);
    Rt2049Fixture f;
    f.scrollBar()->setValue(value);
    f.bench.choosePort("2");
    f.click();
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 255 4 %1 P600000").arg(value));
    QCOMPARE(f.text("Text1"), binary);
    QCOMPARE(int(f.bench.line.board().portA().driven()), value);
}

void Rt2049Test::clickBeforeTheScrollBarMovedWritesZero()
{
    Rt2049Fixture f;
    f.bench.choosePort("2");
    f.click();
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 255 4 0 P600000"));
    QCOMPARE(f.text("Text1"), QStringLiteral(" 0 0 0 0 0 0 0 0"));
}

void Rt2049Test::movingAfterAClickKeepsTheWrittenValue()
{
    Rt2049Fixture f;
    f.bench.choosePort("2");
    f.scrollBar()->setValue(200);
    f.click();
    f.scrollBar()->setValue(7);
    QCOMPARE(f.text("Text2"), QStringLiteral("7"));
    QCOMPARE(f.label("Label2"), QStringLiteral("0.7"));
    QCOMPARE(f.text("Text1"), QStringLiteral(" 1 1 0 0 1 0 0 0"));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 255 4 200 P600000"));
}

void Rt2049Test::firstClickAsksForThePortFirst()
{
    Rt2049Fixture f;
    f.bench.choosePort("2");
    f.click();
    QCOMPARE(f.bench.dialogs.shown().size(), 2);
    QCOMPARE(f.bench.dialogs.shown().first().prompt, QStringLiteral("Non hai selezionato la porta"));
    QCOMPARE(f.bench.line.commPort(), 2);
    f.bench.dialogs.clear();
    f.click();
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 255 4 0 P600000 0 255 4 0 P600000"));
}

void Rt2049Test::noToThePortQuestionSendsNothing()
{
    Rt2049Fixture f;
    f.bench.dialogs.answerMessage(Answer::No);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.window.panel().clickCommand1());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("end"));
}

void Rt2049Test::failedWriteLeavesTheWrittenValue_data()
{
    QTest::addColumn<int>("goodWrites");
    QTest::addColumn<QString>("failed");
    QTest::newRow("first byte") << 0 << "lost";
    QTest::newRow("value's write") << 1 << "0 255 lost";
}

void Rt2049Test::failedWriteLeavesTheWrittenValue()
{
    QFETCH(int, goodWrites);
    QFETCH(QString, failed);
    Rt2049Fixture f;
    f.bench.choosePort("2");
    f.scrollBar()->setValue(9);
    f.click();
    f.bench.trace.clear();
    f.bench.dialogs.clear();
    f.scrollBar()->setValue(77);
    f.bench.line.failWriteAfter(goodWrites);
    f.click();
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    QVERIFY(f.bench.dialogs.shown().first().prompt.contains(QStringLiteral("Collegamento perso")));
    QCOMPARE(f.text("Text1"), QStringLiteral(" 0 0 0 0 1 0 0 1"));
    QCOMPARE(f.bench.trace.text(), failed);

    // The next click reopens the port and writes.
    f.click();
    QCOMPARE(f.bench.line.openCount(), 2);
    QCOMPARE(f.bench.trace.text(), failed + QStringLiteral(" 0 255 4 77 P600000"));
    QCOMPARE(f.text("Text1"), QStringLiteral(" 0 1 0 0 1 1 0 1"));
}

void Rt2049Test::voltsKeepTheirCentre()
{
    Rt2049Fixture f;
    auto *volts = f.find<QLabel>(QStringLiteral("Label2"));
    const QRect place = twipsRect(1770, 2040, 435, 840);
    const int doubleCentre = 2 * place.x() + place.width();
    const QRect panel = f.find(QStringLiteral("Shape1"))->geometry();
    QHash<QString, QRect> firstSeen;
    // Texts of odd and even widths, in an order that revisits each many times.
    for (int change = 1; change <= 300; ++change) {
        f.scrollBar()->setValue((change * 37) % 256);
        const QRect at = volts->geometry();
        QVERIFY2(std::abs(2 * at.x() + at.width() - doubleCentre) <= 1, qPrintable(volts->text()));
        QVERIFY(panel.contains(at));
        const QRect first = firstSeen.value(volts->text(), at);
        QCOMPARE(at, first);
        firstSeen.insert(volts->text(), at);
    }
    QVERIFY(firstSeen.size() > 200);
}

void Rt2049Test::setupOpensThePortOnce()
{
    Rt2049Fixture f;
    f.bench.choosePort("1");
    f.window.findChild<QAction *>(QStringLiteral("aggiorna"))->trigger();
    QVERIFY(f.bench.line.isOpen());
    QCOMPARE(f.bench.line.commPort(), 1);
    f.bench.dialogs.clear();
    f.window.findChild<QAction *>(QStringLiteral("aggiorna"))->trigger();
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.line.openCount(), 1);
}

void Rt2049Test::controlsStandWhereTheyBelong()
{
    Rt2049Fixture f;
    const auto at = [&](const char *name) { return f.window.findChild<QWidget *>(QLatin1String(name))->geometry(); };
    QCOMPARE(at("HScroll1"), QRect(80, 248, 193, 17));
    QCOMPARE(at("Command1"), QRect(328, 232, 129, 35));
    QCOMPARE(at("Image4"), QRect(344, 112, 92, 107));
    QCOMPARE(f.window.centralWidget()->size(), QSize(476, 311));
    QCOMPARE(f.window.findChild<QWidget *>(QStringLiteral("Image4"))->toolTip(), QStringLiteral("Credit"));
    QVERIFY(f.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Borderless, and still a window of its own in the taskbar (no tool window).
    QCOMPARE(f.window.windowType(), Qt::Window);
    // A screen reader names the boxes by their headings.
    QCOMPARE(f.window.findChild<QLabel *>(QStringLiteral("Label6"))->buddy(), f.window.findChild<QWidget *>(QStringLiteral("Text2")));
    QCOMPARE(f.window.findChild<QLabel *>(QStringLiteral("Label3"))->buddy(), f.window.findChild<QWidget *>(QStringLiteral("Text1")));
}

QTEST_MAIN(Rt2049Test)
#include "rt2049test.moc"

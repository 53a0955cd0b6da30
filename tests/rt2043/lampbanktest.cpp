#include "rt2043fixture.h"

#include "dialogs.h"

#include <QLabel>

using namespace station;
using namespace station::test;

namespace {
const QString Legend = QStringLiteral(" 0 <-                ->255");
}

class LampBankTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void scrollBarPreviewsWithoutSending_data();
    void scrollBarPreviewsWithoutSending();
    void accendiLampadeWritesTheScrollValue_data();
    void accendiLampadeWritesTheScrollValue();
    void accendiLampadeLeavesTheLampRowAsItWas();
    void firstSendAsksForThePortBeforeAnyByte();
    void noToThePortQuestionEndsBeforeAnyByte();
    void attivagiochiWritesWithoutTouchingText1OrTheLamps();
    void lostLinkIsReportedOnceAndReopenedByTheNextSend();
    void textsFollowTheValueByte_data();
    void textsFollowTheValueByte();
};

void LampBankTest::scrollBarPreviewsWithoutSending_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("5") << 5;
    QTest::newRow("128") << 128;
    QTest::newRow("255") << 255;
}

void LampBankTest::scrollBarPreviewsWithoutSending()
{
    QFETCH(int, position);
    Rt2043Fixture f;
    // Away and back, so that the Change runs also for the start position 0.
    f.scrollBar()->setValue(position == 0 ? 1 : 0);
    f.scrollBar()->setValue(position);
    QCOMPARE(f.text(QStringLiteral("Text1")), QString::number(position));
    QCOMPARE(f.lampRow(), lampRowOf(position));
    QCOMPARE(f.text(QStringLiteral("Text2")), bitsOf(position));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label2"))->text(), QString());
    QCOMPARE(f.bench.trace.text(), QString());
    QCOMPARE(f.bench.line.openCount(), 0);
    QCOMPARE(f.panel().state().stopFlag, StopFlag::Clear);
}

void LampBankTest::accendiLampadeWritesTheScrollValue_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("binary");
    QTest::newRow("never moved") << -1 << " 0 0 0 0 0 0 0 0";
    QTest::newRow("200") << 200 << " 0 0 0 1 0 0 1 1";
    QTest::newRow("255") << 255 << " 1 1 1 1 1 1 1 1";
}

void LampBankTest::accendiLampadeWritesTheScrollValue()
{
    QFETCH(int, position);
    QFETCH(QString, binary);
    Rt2043Fixture f;
    if (position >= 0)
        f.scrollBar()->setValue(position);
    const int value = std::max(position, 0);
    f.bench.choosePort();
    f.click(QStringLiteral("Command1"));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 128 5 0 0 255 4 %1 P600000").arg(value));
    QCOMPARE(f.text(QStringLiteral("Text1")), QString::number(value));
    QCOMPARE(f.text(QStringLiteral("Text2")), binary);
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label2"))->text(), Legend);
    QCOMPARE(f.panel().state().stopFlag, StopFlag::Raised);
    // The card: all of port A driven with the value, only bit 7 of port B an output, at 0.
    QCOMPARE(int(f.bench.line.board().portA().driven()), value);
    QCOMPARE(int(f.bench.line.board().portB().direction), 128);
    QCOMPARE(int(f.bench.line.board().portB().latch), 0);
}

void LampBankTest::accendiLampadeLeavesTheLampRowAsItWas()
{
    Rt2043Fixture f;
    f.scrollBar()->setValue(9);
    f.click(QStringLiteral("Image3")); // the digit 0: code 63 on the lamp row
    f.bench.choosePort();
    f.click(QStringLiteral("Command1"));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 128 5 0 0 255 4 9 P600000"));
    QCOMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("9"));
    QCOMPARE(f.text(QStringLiteral("Text2")), bitsOf(9));
    QCOMPARE(f.lampRow(), lampRowOf(63));
}

void LampBankTest::firstSendAsksForThePortBeforeAnyByte()
{
    Rt2043Fixture f;
    QString traceWhileAsked = QStringLiteral("not asked");
    f.bench.dialogs.whileNextMessageOpen([&] { traceWhileAsked = f.bench.trace.text(); });
    f.bench.choosePort();
    f.click(QStringLiteral("Command1"));
    QCOMPARE(traceWhileAsked, QString());
    QCOMPARE(f.bench.dialogs.prompts(), (QStringList{QStringLiteral("Non hai selezionato la porta"),
                                                     QStringLiteral("Selz.Porta COM1 COM2")}));
    QCOMPARE(f.bench.line.commPort(), 2);
    QCOMPARE(f.bench.line.settings(), QStringLiteral("2400,N,8,1"));

    f.bench.dialogs.clear();
    f.click(QStringLiteral("Command1"));
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.line.openCount(), 1);
}

void LampBankTest::noToThePortQuestionEndsBeforeAnyByte()
{
    Rt2043Fixture f;
    f.bench.dialogs.answerMessage(Answer::No);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.panel().clickCommand1());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("end"));
}

void LampBankTest::attivagiochiWritesWithoutTouchingText1OrTheLamps()
{
    Rt2043Fixture f;
    f.scrollBar()->setValue(3);
    f.bench.choosePort();
    f.panel().lampBank().attivagiochi(96);
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 128 5 0 0 255 4 96 P600000"));
    QCOMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("3"));
    QCOMPARE(f.lampRow(), lampRowOf(3));
    QCOMPARE(f.text(QStringLiteral("Text2")), bitsOf(96));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label2"))->text(), Legend);
}

void LampBankTest::lostLinkIsReportedOnceAndReopenedByTheNextSend()
{
    Rt2043Fixture f;
    f.bench.choosePort();
    f.click(QStringLiteral("Command1"));
    f.bench.trace.clear();
    f.bench.dialogs.clear();
    f.bench.line.failNextWrite();
    f.click(QStringLiteral("Command1"));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("lost"));
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    QVERIFY(f.bench.dialogs.shown().first().prompt.contains(QStringLiteral("Collegamento perso")));

    f.bench.trace.clear();
    f.click(QStringLiteral("Command1"));
    QCOMPARE(f.bench.line.openCount(), 2);
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 128 5 0 0 255 4 0 P600000"));
}

void LampBankTest::textsFollowTheValueByte_data()
{
    QTest::addColumn<int>("goodWrites");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("shown");
    QTest::newRow("sent") << -1 << "1 128 5 0 0 255 4 77 [77] [%1] P600000" << "77" << 77;
    QTest::newRow("first byte fails") << 0 << "lost" << "63" << 63;
    QTest::newRow("value's write fails") << 3 << "1 128 5 0 0 255 lost" << "63" << 63;
}

void LampBankTest::textsFollowTheValueByte()
{
    QFETCH(int, goodWrites);
    QFETCH(QString, trace);
    QFETCH(QString, decimal);
    QFETCH(int, shown);
    Rt2043Fixture f;
    f.scrollBar()->setValue(77);
    // The digit 0 puts its segment code into both boxes.
    f.click(QStringLiteral("Image3"));
    f.bench.choosePort();
    for (const char *name : {"Text1", "Text2"})
        QObject::connect(f.find<QLineEdit>(QLatin1String(name)), &QLineEdit::textChanged,
                         [&f](const QString &text) { f.bench.trace.addNote(QLatin1Char('[') + text + QLatin1Char(']')); });
    if (goodWrites >= 0)
        f.bench.line.failWriteAfter(goodWrites);
    f.click(QStringLiteral("Command1"));
    QCOMPARE(f.bench.trace.text(), trace.arg(bitsOf(77)));
    QCOMPARE(f.text(QStringLiteral("Text1")), decimal);
    QCOMPARE(f.text(QStringLiteral("Text2")), bitsOf(shown));
}

QTEST_MAIN(LampBankTest)
#include "lampbanktest.moc"

#include "rt2047fixture.h"

#include <QPushButton>

using namespace station;
using namespace station::test;

// The range logic: overrange questions and their answers, the return to 1 volt, and the end.
class Rt2047RangeTest : public QObject
{
    Q_OBJECT

private slots:
    void overrangeQuestions_data();
    void overrangeQuestions();
    void returnToOneVolt_data();
    void returnToOneVolt();
    void esciDuringTheWaitEnds();
};

void Rt2047RangeTest::overrangeQuestions_data()
{
    QTest::addColumn<int>("raises");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QList<MessageStyle>>("styles");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("rangeIndex");
    QTest::addColumn<QString>("range");

    const MessageStyle ari = MessageStyle::AbortRetryIgnore;
    const MessageStyle rc = MessageStyle::RetryCancel;
    const QString ended = QStringLiteral("closed end");
    using Answers = QList<Answer>;
    using Styles = QList<MessageStyle>;
    // From the start state the first raise selects the 1 volt range again.
    QTest::newRow("start, Retry") << 0 << Answers{Answer::Retry} << Styles{rc} << StartBytes + ' ' + PassBytes << 1
                                  << "1 volt";
    QTest::newRow("1 volt, Retry") << 1 << Answers{Answer::Retry} << Styles{rc} << "1 255 5 11 P600000 0 0 2" << 2
                                   << "10 volt";
    QTest::newRow("10 volt, Retry") << 2 << Answers{Answer::Retry} << Styles{rc} << "1 255 5 13 P600000 0 0 2" << 3
                                    << "100 volt";
    QTest::newRow("100 volt, Retry") << 3 << Answers{Answer::Retry} << Styles{rc} << "1 255 5 14 P600000 0 0 2" << 4
                                     << "1000 volt";
    QTest::newRow("10 volt, Cancel") << 2 << Answers{Answer::Cancel} << Styles{rc} << ended << 2 << "10 volt";
    // On the top range the Abort/Retry/Ignore question comes first.
    QTest::newRow("1000 volt, Retry") << 4 << Answers{Answer::Retry} << Styles{ari} << PassBytes << 4 << "1000 volt";
    QTest::newRow("1000 volt, Abort") << 4 << Answers{Answer::Abort} << Styles{ari} << ended << 4 << "1000 volt";
    QTest::newRow("1000 volt, Ignore, Cancel") << 4 << Answers{Answer::Ignore, Answer::Cancel} << Styles{ari, rc} << ended
                                               << 4 << "1000 volt";
    // Beyond the top, cambiaPorta asks; only Ignore writes the range again.
    QTest::newRow("beyond the top, Ignore") << 4 << Answers{Answer::Ignore, Answer::Retry, Answer::Ignore}
                                            << Styles{ari, rc, ari} << "1 255 5 14 P600000 0 0 2" << 5 << "1000 volt";
    QTest::newRow("beyond the top, Retry") << 4 << Answers{Answer::Ignore, Answer::Retry, Answer::Retry}
                                           << Styles{ari, rc, ari} << PassBytes << 5 << "1000 volt";
    QTest::newRow("beyond the top, Abort") << 4 << Answers{Answer::Ignore, Answer::Retry, Answer::Abort}
                                           << Styles{ari, rc, ari} << ended << 5 << "1000 volt";
}

void Rt2047RangeTest::overrangeQuestions()
{
    QFETCH(int, raises);
    QFETCH(QList<Answer>, answers);
    QFETCH(QList<MessageStyle>, styles);
    QFETCH(QString, sent);
    QFETCH(int, rangeIndex);
    QFETCH(QString, range);
    Rt2047Fixture f;
    f.readings({{255, raises + 1}});
    f.bench.choosePort();
    f.answer(QList<Answer>(raises, Answer::Retry) + answers);
    // Watch only the pass that reads the overrange under test, and stop in the wait of the next.
    f.bench.platform.atPump(raises + 1, [&f] {
        f.bench.trace.clear();
        f.bench.dialogs.clear();
    });
    f.stopAtPump(raises + 2);
    try {
        f.panel().clickAtrange();
        QFAIL("the measurement ended by itself");
    } catch (const StopMeasuring &) {
        QVERIFY(!f.bench.platform.ended());
        QVERIFY(f.bench.line.isOpen());
    } catch (const ProgramEnded &) {
        QVERIFY(!f.bench.line.isOpen());
    }
    QCOMPARE(f.bench.trace.text(), sent);
    QList<MessageStyle> shownStyles;
    for (const ShownBox &box : f.bench.dialogs.shown()) {
        QCOMPARE(box.prompt, QStringLiteral("Sei in OVERRANGE "));
        QCOMPARE(box.title, QStringLiteral("Portata Volt"));
        QCOMPARE(box.helpFile, QString());
        shownStyles << box.style;
    }
    QCOMPARE(shownStyles, styles);
    QVERIFY(f.bench.dialogs.allAnswered());
    QCOMPARE(f.panel().rangeIndex(), rangeIndex);
    QCOMPARE(f.text("Text1"), range);
    // Every row has accepted a raise by now.
    QCOMPARE(f.panel().rangeRaised(), RangeRaised::Yes);
    // A reading of 255 never reaches the display.
    QCOMPARE(f.text("Text3"), QString());
    QCOMPARE(f.text("Text5"), QStringLiteral("0"));
}

void Rt2047RangeTest::returnToOneVolt_data()
{
    QTest::addColumn<int>("raises");
    QTest::addColumn<QList<Answer>>("beyondTop");
    QTest::addColumn<bool>("fineMisura");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("rangeIndex");

    const QString back = StartBytes + ' ' + PassBytes;
    using Answers = QList<Answer>;
    // Passes below 1 volt while raised keep the range.
    QTest::newRow("10 volt, raised") << 2 << Answers{} << false << PassBytes << "10 volt" << 2;
    QTest::newRow("10 volt, fine misura") << 2 << Answers{} << true << back << "1 volt" << 1;
    QTest::newRow("100 volt, fine misura") << 3 << Answers{} << true << back << "1 volt" << 1;
    QTest::newRow("1000 volt, raised") << 4 << Answers{} << false << PassBytes << "1000 volt" << 4;
    QTest::newRow("1000 volt, fine misura") << 4 << Answers{} << true << back << "1 volt" << 1;
    // Beyond the top nothing brings the range back but a new start.
    QTest::newRow("beyond the top, fine misura")
        << 4 << Answers{Answer::Ignore, Answer::Retry, Answer::Retry} << true << PassBytes << "1000 volt" << 5;
}

void Rt2047RangeTest::returnToOneVolt()
{
    QFETCH(int, raises);
    QFETCH(QList<Answer>, beyondTop);
    QFETCH(bool, fineMisura);
    QFETCH(QString, sent);
    QFETCH(QString, range);
    QFETCH(int, rangeIndex);
    Rt2047Fixture f;
    const int overranges = raises + (beyondTop.isEmpty() ? 0 : 1);
    // No voltage after the overranges: once the means hold no reading of before the last raise,
    // the average is below 1 volt on every range.
    f.readings({{255, overranges}, {0, 100}});
    f.bench.choosePort();
    f.answer(QList<Answer>(raises, Answer::Retry) + beyondTop);
    const int clickPump = overranges + 80;
    QString beforeClick;
    f.bench.platform.atPump(clickPump, [&f, &beforeClick, fineMisura] {
        beforeClick = f.bench.trace.text();
        f.bench.trace.clear();
        if (fineMisura)
            QTest::mouseClick(f.window.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    f.stopAtPump(clickPump + 1);
    f.runUntilStopped();
    // The start and the raise from the start state are the only two selections of 1 volt before.
    QCOMPARE(beforeClick.count(StartBytes), 2);
    QCOMPARE(f.text("Text5"), QStringLiteral(" 0"));
    QCOMPARE(f.bench.trace.text(), sent);
    QCOMPARE(f.text("Text1"), range);
    QCOMPARE(f.panel().rangeIndex(), rangeIndex);
    QCOMPARE(f.panel().rangeRaised(), fineMisura ? RangeRaised::No : RangeRaised::Yes);
}

void Rt2047RangeTest::esciDuringTheWaitEnds()
{
    Rt2047Fixture f;
    f.bench.choosePort();
    f.bench.platform.atPump(3, [&f] {
        f.bench.trace.clear();
        f.window.shell().clickEsci();
    });
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.panel().clickAtrange());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("closed end"));
}

QTEST_MAIN(Rt2047RangeTest)
#include "rt2047rangetest.moc"

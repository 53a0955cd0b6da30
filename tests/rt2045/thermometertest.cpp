/*
 * Checks the thermometer window's measuring mode, from the bytes it sends to the numbers and the
 * column it shows. The mode loops without end: a pass sends a read, waits at an event pump for one
 * reply byte and stores it as a sample, and a block of 24 samples is averaged for the texts and
 * the column. A test therefore leaves the loop by an exception thrown at a chosen pump, set up by
 * runPasses or by the test itself. Replies are scripted bytes or follow the simulated card's
 * temperature, and events during a wait are staged before the mode starts.
 */
#include "rt2045fixture.h"
#include "dialogs.h"

#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

using namespace station;
using namespace station::test;

namespace {

// What a pixel of the scale can be: Wiped is left by box A, which clears the range above the base
// line, Fill is the inside of box B, the measured column, and Edge is that column's outline.
const QColor Wiped(50, 0, 0);
const QColor Fill(255, 128, 128);
const QColor Edge(Qt::black);

// The column's inner pixel column on the window surface (x 6675..6715 twips is pixels 445..448).
constexpr int ColumnInside = 446;

QList<int> repeated(int byte, int count) { return QList<int>(count, byte); }

} // namespace

class ThermometerTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs ahead of each test and data row, so the Italian locale that one test sets does not leak
    // into the next.
    void init() { QLocale::setDefault(QLocale::c()); }
    void windowHasItsControls();
    void startsEmptyWithNothingSent();
    void thermometerModeSendsItsBytes();
    void blockOf24_data();
    void blockOf24();
    void textsUseTheLocaleSeparator();
    void first23PassesShowZero();
    void secondBlockFollowsTheBoard();
    void modeStartedAgainAveragesAfresh();
    void eachSampleIsItsOwnReadsReply_data();
    void eachSampleIsItsOwnReadsReply();
    void silentBoardIsToldInTheStatusLine();
    void column_data();
    void column();
    void columnBelowZeroIsNotWiped();
    void boxesDuringTheWaitGoOnWaiting_data();
    void boxesDuringTheWaitGoOnWaiting();
    void esciDuringTheWaitEndsTheProgram();
    void noToThePortQuestionEndsBeforeSending();

private:
    // grab() renders the surface with its child widgets into a pixmap, so the window need not be
    // shown. Only the row varies; the pixel column is fixed between the column's side edges.
    static QColor surfacePixel(Rt2045Fixture &f, int y) { return f.window.surface()->grab().toImage().pixelColor(ColumnInside, y); }
};

void ThermometerTest::windowHasItsControls()
{
    Rt2045Fixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Versione 32 bit  RT2045"));
    QCOMPARE(f.window.surface()->size(), QSize(539, 419));

    QStringList menu;
    for (QAction *item : f.window.menuBar()->actions())
        menu << item->objectName() + QLatin1Char('=') + item->text();
    QCOMPARE(menu, (QStringList{"aggiorna=Setup", "uscire=Esci", "aiuto=Help", "ProRele=Test Relé", "termo=Termometro",
                                "Tstat=Termostato"}));

    const QList<std::pair<QString, QString>> labels = {
        {"Label3", "Soglia Termostato C°"}, {"Label4", "stato relè"},          {"Label1", " temperatura C°"},
        {"Label2", "temperatura  F°"},      {"Label6", "temperatura K°"},      {"Label5", "Numero Binario    "},
        {"Label7", "0 1 2 3 4 5 6 7    "}};
    for (const auto &[name, caption] : labels)
        QCOMPARE(f.find<QLabel>(name)->text(), caption);
    // A screen reader names each box by its heading.
    QCOMPARE(f.find<QLabel>("Label3")->buddy(), f.find("Text1"));
    QCOMPARE(f.find<QLabel>("Label1")->buddy(), f.find("Text2"));
    QCOMPARE(f.find<QLabel>("Label5")->buddy(), f.find("Text7"));

    QCOMPARE(f.find("Text1")->geometry(), QRect(408, 120, 81, 19));
    QCOMPARE(f.find("Text7")->geometry(), QRect(424, 360, 89, 25));
    QCOMPARE(f.find("Image2")->geometry(), QRect(432, 160, 29, 176));
    QCOMPARE(f.find("Image3")->geometry(), QRect(112, 96, 295, 220));
    QCOMPARE(f.find("Image4")->geometry(), QRect(16, 144, 92, 107));
    QCOMPARE(f.find<PictureBox>("Image2")->pictureFile(), QStringLiteral("thermometer"));
    QCOMPARE(f.find<PictureBox>("Image3")->pictureFile(), QStringLiteral("card-rt2045"));
    QCOMPARE(f.find<PictureBox>("Image1")->pictureFile(), QStringLiteral("logo"));
    // The column lies above the thermometer picture.
    QVERIFY(f.find("column")->geometry().intersects(f.find("Image2")->geometry()));
    QVERIFY(f.window.surface()->children().indexOf(f.find("column")) > f.window.surface()->children().indexOf(f.find("Image2")));

    QCOMPARE(f.window.focusWidget(), f.find("Text1"));
}

void ThermometerTest::startsEmptyWithNothingSent()
{
    Rt2045Fixture f;
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(f.text(QStringLiteral("Text%1").arg(i)), QString());
    QCOMPARE(f.bench.line.openCount(), 0);
    QCOMPARE(f.bench.trace.text(), QString());
}

void ThermometerTest::thermometerModeSendsItsBytes()
{
    Rt2045Fixture f;
    f.setText("Text1", "25");
    f.bench.choosePort();
    // Two passes mean three reads: the Stop comes in the third wait, after its 2 has been sent,
    // which is why the trace ends with a bare 2. The two zeros at the head are sent once, not with
    // each pass.
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 2));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 0 2 P9000 P600000 2 P9000 P600000 2"));
    QCOMPARE(f.bench.dialogs.prompts(), (QStringList{"Non hai selezionato la porta", "Scegli Porta COM1 COM2 "}));
    QCOMPARE(f.bench.line.commPort(), 2);
    QCOMPARE(f.bench.line.settings(), QStringLiteral("2400,N,8,1"));
    QCOMPARE(f.text("Text1"), QString());
}

// A byte less 128 is the sample in half degrees, and the temperatures come from the average of 24.
// First row: 168 and 169 give 40 and 41, average 40.5, so 20.25 C; times 1.8 plus 32 is 68.45 F;
// plus 273 is 293.25 K. Sample and bits belong to the last byte alone, here 41.
void ThermometerTest::blockOf24_data()
{
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("celsius");
    QTest::addColumn<QString>("fahrenheit");
    QTest::addColumn<QString>("kelvin");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("bits");
    QTest::newRow("twelve 40, twelve 41") << repeated(168, 12) + repeated(169, 12) << "20.25" << "68.45" << "293.25"
                                          << "41" << " 1 0 0 1 0 1 0 0";
    QTest::newRow("twenty and five sixths") << repeated(170, 16) + repeated(169, 8) << "20.8333333333333" << "69.5"
                                            << "293.833333333333" << "41" << " 1 0 0 1 0 1 0 0";
    QTest::newRow("highest") << repeated(255, 24) << "63.5" << "146.3" << "336.5" << "127" << " 1 1 1 1 1 1 1 0";
    // Bits are two's complement, lowest first: -128 has only the eighth one set, and -5 in the
    // next row, which is 251 as a byte, lacks only bit 2.
    QTest::newRow("lowest") << repeated(0, 24) << "-64" << "-83.2" << "209" << "-128" << " 0 0 0 0 0 0 0 1";
    QTest::newRow("minus five") << repeated(123, 24) << "-2.5" << "27.5" << "270.5" << "-5" << " 1 1 0 1 1 1 1 1";
    QTest::newRow("thirty-two Fahrenheit") << repeated(138, 12) + repeated(118, 12) << "0" << "32" << "273" << "-10"
                                           << " 0 1 1 0 1 1 1 1";
}

void ThermometerTest::blockOf24()
{
    QFETCH(QList<int>, bytes);
    Rt2045Fixture f;
    f.bench.choosePort();
    f.scriptSamples(bytes);
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 24));
    QTEST(f.text("Text2"), "celsius");
    QTEST(f.text("Text3"), "fahrenheit");
    QTEST(f.text("Text4"), "kelvin");
    QTEST(f.text("Text6"), "sample");
    QTEST(f.text("Text7"), "bits");
    QCOMPARE(f.text("Text7").size(), 16);
    // The narrow box shows a long number from its first digits.
    QCOMPARE(f.find<QLineEdit>("Text2")->cursorPosition(), 0);
    // Samples lie in the table in the order they arrived. Each row brings exactly 24 bytes, which
    // the copy relies on: std::transform does not check the room in its target.
    SampleTable expected;
    std::transform(bytes.begin(), bytes.end(), expected.begin(), [](int byte) { return byte - 128; });
    QCOMPARE(f.panel().sampleTable(), expected);
}

void ThermometerTest::textsUseTheLocaleSeparator()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    Rt2045Fixture f;
    f.bench.choosePort();
    f.scriptSamples(repeated(168, 12) + repeated(169, 12));
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 24));
    QCOMPARE(f.text("Text2"), QStringLiteral("20,25"));
    QCOMPARE(f.text("Text3"), QStringLiteral("68,45"));
    QCOMPARE(f.text("Text4"), QStringLiteral("293,25"));
}

void ThermometerTest::first23PassesShowZero()
{
    Rt2045Fixture f;
    f.bench.choosePort();
    // 36 degrees make the sample 72, which Text6 and Text7 show without waiting for the block. The
    // three temperatures stand for an average of 0 until the block is full: 0 C, 32 F and 273 K.
    f.setTemperature(36);
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 23));
    QCOMPARE(f.text("Text2"), QStringLiteral("0"));
    QCOMPARE(f.text("Text3"), QStringLiteral("32"));
    QCOMPARE(f.text("Text4"), QStringLiteral("273"));
    QCOMPARE(f.text("Text6"), QStringLiteral("72"));
    QCOMPARE(f.text("Text7"), QStringLiteral(" 0 0 0 1 0 0 1 0"));
    // Box B has no height: its edge is a line on the base.
    QCOMPARE(surfacePixel(f, 323), Edge);
    QCOMPARE(surfacePixel(f, 322), Wiped);
}

void ThermometerTest::secondBlockFollowsTheBoard()
{
    Rt2045Fixture f;
    f.bench.choosePort();
    f.setTemperature(20);
    QString atPass30;
    // At pump 24 the 24th read has been sent and its reply made, so 20 degrees still hold for the
    // whole first block and 25.5 for the whole second one.
    f.bench.platform.atPump(24, [&f] { f.setTemperature(25.5); });
    f.bench.platform.atPump(30, [&] { atPass30 = f.text("Text2"); });
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 48));
    QCOMPARE(atPass30, QStringLiteral("20"));
    QCOMPARE(f.text("Text2"), QStringLiteral("25.5"));
    QCOMPARE(f.text("Text3"), QStringLiteral("77.9"));
    QCOMPARE(f.text("Text4"), QStringLiteral("298.5"));
    QCOMPARE(f.text("Text6"), QStringLiteral("51"));
}

void ThermometerTest::modeStartedAgainAveragesAfresh()
{
    Rt2045Fixture f;
    f.bench.choosePort();
    f.setTemperature(30);
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 24));
    QCOMPARE(f.text("Text2"), QStringLiteral("30"));

    // Started again, the mode drops the reply still owed to the last READ_A: its first sample is
    // its own READ_A's. The table holds the old block where the new passes have not written yet.
    f.setTemperature(10);
    // runPasses counts from the fixture's first pump and cannot serve a second run. The offset of
    // 3 ends the third wait, with two samples taken.
    f.bench.platform.atPump(f.bench.platform.pumps() + 3, [] { throw Stop{}; });
    QVERIFY_THROWS_EXCEPTION(Stop, f.panel().clickTermo());
    QCOMPARE(f.text("Text2"), QStringLiteral("0"));
    QCOMPARE(f.text("Text3"), QStringLiteral("32"));
    QCOMPARE(f.text("Text6"), QStringLiteral("20"));
    QCOMPARE(f.panel().sampleTable().at(0), 20);
    QCOMPARE(f.panel().sampleTable().at(1), 20);
    QCOMPARE(f.panel().sampleTable().at(2), 60);
}

using Staging = std::function<void(Rt2045Fixture &)>;

void ThermometerTest::eachSampleIsItsOwnReadsReply_data()
{
    QTest::addColumn<Staging>("staging");
    QTest::addColumn<QStringList>("samples");
    // Replies 160, 170, 180, 190...: samples 32, 42, 52, 62.
    QTest::newRow("Termometro again during the wait") << Staging([](Rt2045Fixture &f) {
        // The second click comes while the first read waits: 160 answers the abandoned read and is
        // dropped, so the first sample is 170 less 128, that is 42.
        f.bench.platform.atPump(1, [&f] { f.menuItem("termo")->trigger(); });
    }) << QStringList{"42", "52", "62"};
    // The stray byte is the second pass's sample; its reply, come after, is no later pass's.
    QTest::newRow("stray byte ahead of a reply") << Staging([](Rt2045Fixture &f) {
        f.bench.repliesTravel();
        // The stray 255 becomes the sample 127. The reply 170 that belonged to this read is
        // dropped when it comes, and 180 gives the third sample, 52; if it were kept, the third
        // sample would be 42.
        f.bench.platform.atPump(3, [&f] { f.bench.line.preload(QByteArray(1, '\xff')); });
    }) << QStringList{"32", "127", "52"};
    // The empty entry stands for a lost reply: no sample is made of it and the read is sent again,
    // so the next byte gives 42.
    QTest::newRow("reply lost") << Staging([](Rt2045Fixture &f) {
        f.bench.repliesTravel();
        f.bench.line.scriptReplies({QByteArray(1, '\xa0'), QByteArray(), QByteArray(1, '\xaa'), QByteArray(1, '\xb4')});
    }) << QStringList{"32", "42", "52"};
}

void ThermometerTest::eachSampleIsItsOwnReadsReply()
{
    QFETCH(Staging, staging);
    QFETCH(QStringList, samples);
    Rt2045Fixture f;
    f.bench.choosePort();
    f.scriptSamples({160, 170, 180, 190, 200});
    staging(f);
    QStringList shown;
    // textChanged is silent when the text stays the same, so the expected samples of a row must
    // differ from one to the next.
    QObject::connect(f.find<QLineEdit>("Text6"), &QLineEdit::textChanged, [&shown](const QString &text) { shown << text; });
    f.bench.platform.everyPump([&] {
        if (shown.size() == samples.size())
            throw Stop{};
    });
    QVERIFY_THROWS_EXCEPTION(Stop, f.panel().clickTermo());
    QCOMPARE(shown, samples);
}

void ThermometerTest::silentBoardIsToldInTheStatusLine()
{
    Rt2045Fixture f;
    f.bench.choosePort();
    // isVisible() is false for a child of a hidden window, so the status line can only be judged
    // with the window shown.
    f.window.show();
    const QSize size = f.window.size();
    f.bench.repliesTravel();
    f.bench.line.scriptReplies({QByteArray(), QByteArray(), QByteArray(), QByteArray(1, '\xa0')});
    QStringList seen;
    f.bench.platform.everyPump([&] {
        const auto *line = f.window.findChild<QStatusBar *>(QStringLiteral("statusLine"));
        seen << (line && line->isVisible() ? line->currentMessage() : QString());
        if (f.text("Text6") == QLatin1String("32"))
            throw Stop{};
    });
    QVERIFY_THROWS_EXCEPTION(Stop, f.panel().clickTermo());
    seen.removeDuplicates();
    QCOMPARE(seen, (QStringList{"", "Nessuna risposta dalla scheda su /dev/ttyS1: è collegata e accesa?"}));
    // No box: the wait went on, and the line went with the byte.
    QCOMPARE(f.bench.dialogs.shown().size(), 2);
    QVERIFY(!f.window.findChild<QStatusBar *>(QStringLiteral("statusLine"))->isVisible());
    QCOMPARE(f.window.size(), size);
    // Three unanswered reads leave 2 R1000 each and the fourth gets its byte: only an answered
    // read goes on to the two pauses. The last 2 is the next pass's read.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 0 2 R1000 2 R1000 2 R1000 2 P9000 P600000 2"));
}

// 0 degrees is the base line at y 4850, a degree is 20 twips and a pixel 15. 20 degrees: 4850 -
// 400 = 4450, pixel 296.7, so row 297. 63.5 degrees: 4850 - 1270 = 3580, so row 239.
void ThermometerTest::column_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("top"); // pixel row of the column's top edge
    QTest::newRow("20 degrees") << 168 << 297;
    QTest::newRow("63.5 degrees, top at 3580") << 255 << 239;
    QTest::newRow("0 degrees, a line on the base") << 128 << 323;
}

void ThermometerTest::column()
{
    QFETCH(int, byte);
    QFETCH(int, top);
    Rt2045Fixture f;
    f.bench.choosePort();
    f.scriptSamples(repeated(byte, 24));
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 24));

    // Box A from 100 degrees (y 2850, pixel 190) to the base line (y 4850, pixel 323), box B over it.
    QCOMPARE(surfacePixel(f, 190), Wiped);
    QCOMPARE(surfacePixel(f, top - 1), Wiped);
    QCOMPARE(surfacePixel(f, top), Edge);
    QCOMPARE(surfacePixel(f, 323), Edge);
    // There is an inside to test only if the column has height: at 0 degrees top is 323 and the
    // box is a single line. For 20 degrees the middle row is 310.
    if (top < 322)
        QCOMPARE(surfacePixel(f, (top + 323) / 2), Fill);
    QCOMPARE_NE(surfacePixel(f, 324), Fill);
    QCOMPARE_NE(surfacePixel(f, 189), Wiped);
}

void ThermometerTest::columnBelowZeroIsNotWiped()
{
    Rt2045Fixture f;
    f.bench.choosePort();
    f.scriptSamples(repeated(0, 24) + repeated(168, 24));
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 24));
    // -64 degrees: from the base line down to y 6130, pixel 409.
    QCOMPARE(surfacePixel(f, 323), Edge);
    QCOMPARE(surfacePixel(f, 340), Fill);
    QCOMPARE(surfacePixel(f, 405), Fill);
    QCOMPARE(surfacePixel(f, 409), Edge);
    QCOMPARE(surfacePixel(f, 300), Wiped);

    // Box A does not reach below the base line: a later column leaves the lower part.
    f.bench.platform.atPump(f.bench.platform.pumps() + 25, [] { throw Stop{}; });
    QVERIFY_THROWS_EXCEPTION(Stop, f.panel().clickTermo());
    QCOMPARE(f.text("Text2"), QStringLiteral("20"));
    QCOMPARE(surfacePixel(f, 310), Fill);
    // Left over from the -64 degree column: the new one reaches only from row 297 to row 323.
    QCOMPARE(surfacePixel(f, 405), Fill);
    QCOMPARE(surfacePixel(f, 409), Edge);
    // And the window shows it again after a repaint.
    f.window.surface()->repaint();
    QCOMPARE(surfacePixel(f, 310), Fill);
}

void ThermometerTest::boxesDuringTheWaitGoOnWaiting_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("Help") << "aiuto" << "help";
    QTest::newRow("credits") << "Image4" << "info";
    QTest::newRow("Setup") << "aggiorna" << "Set";
}

void ThermometerTest::boxesDuringTheWaitGoOnWaiting()
{
    QFETCH(QString, item);
    Rt2045Fixture f;
    f.bench.choosePort();
    if (item == QLatin1String("aggiorna"))
        f.bench.choosePort("1"); // Yes to the Setup question, then port 1
    f.scriptSamples(repeated(150, 24));
    f.bench.platform.atPump(1, [&] {
        // Forgets the boxes of the port choice, so that the last one shown below is the one opened
        // during the wait.
        f.bench.dialogs.clear();
        // The credits picture is no menu item: no QAction has its name, so the search gives null
        // and the picture is clicked instead.
        if (auto *action = f.window.findChild<QAction *>(item))
            action->trigger();
        else
            f.find<PictureBox>(item)->click();
    });
    QVERIFY(f.runPasses(&Rt2045Panel::clickTermo, 24));
    QTEST(f.bench.dialogs.shown().last().title, "title");
    QVERIFY(f.bench.dialogs.allAnswered());
    QCOMPARE(f.bench.line.openCount(), 1);
    // The interrupted pass went on with its reply and the block completed.
    QCOMPARE(f.text("Text2"), QStringLiteral("11"));
    QVERIFY(f.bench.trace.text().startsWith(QStringLiteral("0 0 2 P9000 P600000 2")));
}

void ThermometerTest::esciDuringTheWaitEndsTheProgram()
{
    Rt2045Fixture f;
    f.bench.choosePort();
    f.bench.platform.atPump(2, [&f] { f.window.shell().clickEsci(); });
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.panel().clickTermo());
    // The second 2 is out but no pauses follow it: Esci leaves during the wait, before a reply is
    // taken.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 0 2 P9000 P600000 2 closed end"));
}

void ThermometerTest::noToThePortQuestionEndsBeforeSending()
{
    Rt2045Fixture f;
    f.setText("Text1", "25");
    f.bench.dialogs.answerMessage(Answer::No);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.panel().clickTermo());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("end"));
    // The threshold box is emptied ahead of the port question, so it is empty even when the answer
    // ends the program.
    QCOMPARE(f.text("Text1"), QString());
}

QTEST_MAIN(ThermometerTest)
#include "thermometertest.moc"

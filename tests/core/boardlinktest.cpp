#include "protocol.h"
#include "operationabandoned.h"
#include "qtserialline.h"
#include "takeoverrun.h"
#include "programprofile.h"
#include "testbench.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace station;
using namespace station::test;

namespace {

using namespace std::chrono_literals;

// The power supply card answers reads with its port levels; good enough for link tests.
struct LinkFixture
{
    LinkFixture() { boxes.setStatusLine([this](const QString &text) { statusLine << text; }); }

    // Replies travel: each lands after cardTime, or the wait times out when none is on its way.
    void answerAfter(std::chrono::milliseconds cardTime)
    {
        bench.line.setReplies(MemoryLine::Replies::OnTheWay);
        bench.platform.whenIdle([this, cardTime] {
            bench.platform.passTime(cardTime);
            if (!bench.line.land())
                bench.platform.passTimeToDeadline();
        });
    }

    TestBench bench{QStringLiteral("rt2049")};
    LinkBoxes boxes{bench.dialogs, programProfile(Program::RT2049).portQuestion};
    BoardLink link{bench.line, boxes, bench.platform};
    QStringList statusLine;
};

const QString Silent = QStringLiteral("Nessuna risposta dalla scheda su /dev/ttyS1: è collegata e accesa?");

OperationAbandoned::Reason abandonReason(const std::function<void()> &action)
{
    try {
        action();
    } catch (const OperationAbandoned &abandoned) {
        return abandoned.reason();
    }
    throw std::logic_error("the operation was not abandoned");
}

} // namespace

class BoardLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void firstUseAsksAndOpensAtTheLineSettings();
    void openLinkAsksNothing();
    void givenPortOpensWithoutBoxes();
    void wrongPortAnswerAbandonsAndAsksAgain_data();
    void wrongPortAnswerAbandonsAndAsksAgain();
    void noToThePortQuestionEnds();
    void portThatDoesNotOpen_data();
    void portThatDoesNotOpen();
    void pathThatIsNoSerialPort_data();
    void pathThatIsNoSerialPort();
    void noSerialPortWithoutVariable();
    void missingPortMessageListsThePresentOnes_data();
    void missingPortMessageListsThePresentOnes();
    void staleInputIsDiscardedOnOpen();
    void sendByteSendsExactlyOneByte();
    void readReplyTakesTheFirstByte();
    void readReplyPumpsBeforeTesting();
    void unansweredReadIsSentAgain_data();
    void unansweredReadIsSentAgain();
    void silentLineIsShownUntilAByteComes();
    void everyReadingIsItsOwnReadsReply_data();
    void everyReadingIsItsOwnReadsReply();
    void strayByteShiftsNoLaterReading_data();
    void strayByteShiftsNoLaterReading();
    void aWriterHeldUpAfterItsReadTakesTheReplyAtOnce();
    void lostDeviceDuringAWaitEndsItWithOneMessage();
    void failedWriteIsNeverReportedAsSent();
    void commandGoesOutWholeOrNotAtAll_data();
    void commandGoesOutWholeOrNotAtAll();
    void takenOverWaitLeaves();
    void newerStartTakesTheRunOver_data();
    void newerStartTakesTheRunOver();
    void busyPauseHandlesNoEvents();
};

void BoardLinkTest::firstUseAsksAndOpensAtTheLineSettings()
{
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    QVERIFY(f.link.PortOpen());
    QCOMPARE(f.bench.line.commPort(), 2);
    QCOMPARE(f.bench.line.settings(), QStringLiteral("2400,N,8,1"));
    QCOMPARE(f.link.portNumber(), QStringLiteral("2"));
    const QList<ShownBox> &boxes = f.bench.dialogs.shown();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].prompt, QStringLiteral("Non hai selezionato la porta"));
    QCOMPARE(boxes[0].style, MessageStyle::YesNoStop);
    QCOMPARE(boxes[0].title, QStringLiteral("Attenzione"));
    QCOMPARE(boxes[0].helpFile, QStringLiteral("demo.hlp"));
    QCOMPARE(boxes[0].helpContext, 1000);
    QCOMPARE(boxes[1].prompt, QStringLiteral("Selz.Porta COM1 COM2"));
    QCOMPARE(boxes[1].title, QStringLiteral("Inserisci COM"));
    QCOMPARE(boxes[1].defaultText, QStringLiteral("2"));
}

void BoardLinkTest::openLinkAsksNothing()
{
    LinkFixture f;
    f.bench.choosePort("1");
    f.link.apri_linea();
    f.bench.dialogs.clear();
    f.link.apri_linea();
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.line.openCount(), 1);
    QCOMPARE(f.bench.line.commPort(), 1);
}

void BoardLinkTest::givenPortOpensWithoutBoxes()
{
    LinkFixture f;
    f.link.givePort(1);
    f.link.apri_linea();
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.line.commPort(), 1);
    QCOMPARE(f.bench.line.settings(), QStringLiteral("2400,N,8,1"));

    // A given port that does not open is cleared as an answered one: the next opening asks.
    LinkFixture failing;
    failing.link.givePort(2);
    failing.bench.line.failNextOpen(LineFault::NotFound);
    QCOMPARE(abandonReason([&] { failing.link.apri_linea(); }), OperationAbandoned::Reason::PortNotOpened);
    QVERIFY(failing.link.portNumber().isEmpty());
    failing.bench.dialogs.clear();
    failing.bench.choosePort("2");
    failing.link.apri_linea();
    QCOMPARE(failing.bench.dialogs.prompts().first(), QStringLiteral("Non hai selezionato la porta"));

    // Anything but 1 and 2 gives none.
    LinkFixture none;
    none.link.givePort(3);
    QVERIFY(none.link.portNumber().isEmpty());
}

void BoardLinkTest::wrongPortAnswerAbandonsAndAsksAgain_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("COM1") << "COM1";
    QTest::newRow("blank before") << " 1";
    QTest::newRow("3") << "3";
    QTest::newRow("Cancel") << "";
}

void BoardLinkTest::wrongPortAnswerAbandonsAndAsksAgain()
{
    QFETCH(QString, answer);
    LinkFixture f;
    f.bench.choosePort(answer);
    QCOMPARE(abandonReason([&] { f.link.apri_linea(); }), OperationAbandoned::Reason::PortNotOpened);
    QVERIFY(!f.link.PortOpen());
    QVERIFY(f.link.portNumber().isEmpty());
    QCOMPARE(f.bench.line.openCount(), 0);
    QVERIFY(f.bench.dialogs.shown().last().prompt.contains(QStringLiteral("scrivere 1 per COM1 o 2 per COM2")));

    f.bench.dialogs.clear();
    f.bench.choosePort("2");
    f.link.apri_linea();
    QCOMPARE(f.bench.dialogs.shown().first().prompt, QStringLiteral("Non hai selezionato la porta"));
    QVERIFY(f.link.PortOpen());
    QVERIFY(f.bench.trace.bytes().isEmpty());
}

void BoardLinkTest::noToThePortQuestionEnds()
{
    LinkFixture f;
    f.bench.dialogs.answerMessage(Answer::No);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.link.apri_linea());
    QCOMPARE(f.bench.line.openCount(), 0);
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
}

void BoardLinkTest::portThatDoesNotOpen_data()
{
    QTest::addColumn<LineFault>("fault");
    QTest::addColumn<QString>("remedy");
    QTest::newRow("absent") << LineFault::NotFound << "STATION_COM2";
    QTest::newRow("in use") << LineFault::Busy << "già in uso";
    QTest::newRow("not permitted") << LineFault::NoPermission << "dialout";
}

void BoardLinkTest::portThatDoesNotOpen()
{
    QFETCH(LineFault, fault);
    QFETCH(QString, remedy);
    LinkFixture f;
    f.bench.line.failNextOpen(fault);
    f.bench.choosePort("2");
    QCOMPARE(abandonReason([&] { f.link.apri_linea(); }), OperationAbandoned::Reason::PortNotOpened);
    const QString message = f.bench.dialogs.shown().last().prompt;
    QVERIFY2(message.contains(QStringLiteral("/dev/ttyS1")), qPrintable(message));
    QVERIFY2(message.contains(remedy), qPrintable(message));
    QVERIFY(f.link.portNumber().isEmpty());
    QVERIFY(f.bench.trace.bytes().isEmpty());
    QVERIFY_THROWS_EXCEPTION(OperationAbandoned, f.link.sendByte(0));
    QVERIFY(f.bench.trace.bytes().isEmpty());
}

void BoardLinkTest::pathThatIsNoSerialPort_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("path"); // in the temporary folder unless absolute
    QTest::addColumn<LineFault>("fault");
    QTest::addColumn<QString>("said");
    QTest::newRow("/dev/null") << "2" << "/dev/null" << LineFault::NotSerial
                               << "Il percorso /dev/null non è una porta seriale: lo ha scelto la variabile STATION_COM2.";
    QTest::newRow("regular file") << "2" << "file" << LineFault::NotSerial << "non è una porta seriale";
    QTest::newRow("folder") << "1" << "" << LineFault::NotSerial << "lo ha scelto la variabile STATION_COM1.";
    QTest::newRow("absent path") << "2" << "absent" << LineFault::NotFound << "non esiste";
}

// The real line on paths a user may set by mistake.
void BoardLinkTest::pathThatIsNoSerialPort()
{
    QFETCH(QString, port);
    QFETCH(QString, path);
    QFETCH(LineFault, fault);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString device = path.startsWith('/') ? path : path.isEmpty() ? folder.path() : folder.filePath(path);
    const QByteArray variable = "STATION_COM" + port.toLatin1();
    qputenv(variable.constData(), QFile::encodeName(device));
    const auto unset = qScopeGuard([&variable] { qunsetenv(variable.constData()); });

    TestBench bench{QStringLiteral("rt2049")};
    QtSerialLine line;
    LinkBoxes boxes{bench.dialogs, programProfile(Program::RT2049).portQuestion};
    BoardLink link{line, boxes, bench.platform};
    bench.choosePort(port);
    QCOMPARE(abandonReason([&] { link.apri_linea(); }), OperationAbandoned::Reason::PortNotOpened);
    QCOMPARE(line.fault(), fault);
    const QString message = bench.dialogs.shown().last().prompt;
    QVERIFY2(message.contains(device) && message.contains(said), qPrintable(message));
    QVERIFY(link.portNumber().isEmpty());
    QVERIFY(!link.PortOpen());
}

void BoardLinkTest::noSerialPortWithoutVariable()
{
    const QString message = faultMessage(LineFault::NotSerial, QStringLiteral("/dev/ttyS1"));
    QVERIFY2(message.startsWith(QStringLiteral("Il percorso /dev/ttyS1 non è una porta seriale.")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("STATION_COM1 o STATION_COM2")), qPrintable(message));
}

void BoardLinkTest::missingPortMessageListsThePresentOnes_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("line");
    QTest::newRow("two") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}
                         << "Porte seriali presenti: /dev/ttyS0, /dev/ttyUSB0 (elenco completo con station-ports).";
    QTest::newRow("none") << QStringList{} << "Nessuna porta seriale presente su questo computer.";
}

void BoardLinkTest::missingPortMessageListsThePresentOnes()
{
    QFETCH(QStringList, present);
    QFETCH(QString, line);
    const QStringList lines = faultMessage(LineFault::NotFound, "/dev/ttyUSB3", {}, present).split(LineBreak);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("La porta /dev/ttyUSB3 non esiste."));
    QCOMPARE(lines.at(1), line);
    // Only a missing port lists them.
    QVERIFY(!faultMessage(LineFault::Busy, "/dev/ttyUSB3", {}, present).contains("presenti"));
}

void BoardLinkTest::staleInputIsDiscardedOnOpen()
{
    LinkFixture f;
    f.bench.line.preload(QByteArray("\x07\x09", 2));
    f.bench.choosePort("2");
    f.link.apri_linea();
    QCOMPARE(f.bench.line.inBufferCount(), 0);
}

void BoardLinkTest::sendByteSendsExactlyOneByte()
{
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    for (int value : {0, 255, 4, 128})
        f.link.sendByte(value);
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 255 4 128"));
}

void BoardLinkTest::readReplyTakesTheFirstByte()
{
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.line.scriptReplies({QByteArray("\xff\x05", 2), QByteArray(1, '\0'), QByteArray()});
    f.link.sendByte(wire::byteOf(wire::Command::READ_A));
    QCOMPARE(f.link.readReply(), 255);
    QCOMPARE(f.bench.line.inBufferCount(), 0); // the second byte is dropped
    f.link.sendByte(wire::byteOf(wire::Command::READ_A));
    QCOMPARE(f.link.readReply(), 0);
}

void BoardLinkTest::readReplyPumpsBeforeTesting()
{
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.link.sendByte(wire::byteOf(wire::Command::DIR_A));
    f.link.sendByte(0);
    f.link.sendByte(wire::byteOf(wire::Command::READ_A));
    const int pumpsBefore = f.bench.platform.pumps();
    QCOMPARE(f.link.readReply(), 0);
    QCOMPARE(f.bench.platform.pumps(), pumpsBefore + 1);
}

void BoardLinkTest::unansweredReadIsSentAgain_data()
{
    QTest::addColumn<std::chrono::milliseconds>("cardTime");
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QStringList>("statusLine");
    QTest::addColumn<int>("reading");
    const QByteArray lost;
    const QByteArray answer(1, '\x2a');
    // A card slower than any the programs drive is still never asked twice.
    QTest::newRow("card answering in 500 ms") << 500ms << QList{answer} << "2" << QStringList{} << 42;
    QTest::newRow("card answering in 999 ms") << 999ms << QList{answer} << "2" << QStringList{} << 42;
    QTest::newRow("one reply lost") << 4ms << QList{lost, answer} << "2 R1000 2" << QStringList{} << 42;
    QTest::newRow("three replies lost") << 4ms << QList{lost, lost, lost, answer} << "2 R1000 2 R1000 2 R1000 2"
                                        << QStringList{Silent, QString()} << 42;
}

void BoardLinkTest::unansweredReadIsSentAgain()
{
    QFETCH(std::chrono::milliseconds, cardTime);
    QFETCH(QList<QByteArray>, replies);
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.answerAfter(cardTime);
    f.bench.line.scriptReplies(replies);
    QTEST(f.link.read(Port::A), "reading");
    QTEST(f.bench.trace.text(), "trace");
    QTEST(f.statusLine, "statusLine");
    QCOMPARE(f.bench.dialogs.shown().size(), 2); // the port question and its input only
}

void BoardLinkTest::silentLineIsShownUntilAByteComes()
{
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.line.scriptReplies({QByteArray()});
    f.link.sendByte(wire::byteOf(wire::Command::READ_A));
    // readReply knows no read to send again: it waits, and tells once that it does.
    QStringList seen;
    f.bench.platform.whenIdle([&] {
        seen << f.statusLine.join(QLatin1Char('|'));
        if (f.bench.platform.now() >= Platform::Clock::time_point(5s))
            f.bench.line.preload(QByteArray(1, '\x11'));
        else
            f.bench.platform.passTime(1500ms);
    });
    QCOMPARE(f.link.readReply(), 0x11);
    QCOMPARE(seen, (QStringList{"", "", Silent, Silent, Silent}));
    QCOMPARE(f.statusLine, (QStringList{Silent, QString()}));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("2"));
}

using Staging = std::function<void(LinkFixture &)>;

void BoardLinkTest::everyReadingIsItsOwnReadsReply_data()
{
    QTest::addColumn<Staging>("staging");
    QTest::addColumn<QList<int>>("readings");
    QTest::addColumn<QString>("trace");
    // -1: the pass's wait was taken over.
    QTest::newRow("restart during the wait") << Staging([](LinkFixture &f) {
        f.bench.platform.atPump(1, [&f] { f.link.takeOverWaits(); });
    }) << QList{-1, 20, 30} << "0 0 2 0 0 2 0 0 2";
    QTest::newRow("restart, its reply landing after the restart's first bytes") << Staging([](LinkFixture &f) {
        f.bench.repliesTravel();
        f.bench.platform.atPump(1, [&f] { f.link.takeOverWaits(); });
    }) << QList{-1, 20, 30} << "0 0 2 0 0 2 0 0 2";
    // The stray byte is taken for the first reading, which is then that read's only one.
    QTest::newRow("stray byte ahead of a reply") << Staging([](LinkFixture &f) {
        f.bench.repliesTravel();
        f.bench.platform.atPump(1, [&f] { f.bench.line.preload(QByteArray(1, '\x55')); });
    }) << QList{0x55, 20, 30} << "0 0 2 0 0 2 0 0 2";
    QTest::newRow("stray bytes before a read") << Staging([](LinkFixture &f) {
        f.bench.line.preload(QByteArray("\xff\x00", 2));
    }) << QList{10, 20, 30} << "0 0 2 0 0 2 0 0 2";
    QTest::newRow("reply lost") << Staging([](LinkFixture &f) {
        f.bench.repliesTravel();
        f.bench.line.scriptReplies({QByteArray(1, '\x0a'), QByteArray(), QByteArray(1, '\x14'), QByteArray(1, '\x1e')});
    }) << QList{10, 20, 30} << "0 0 2 0 0 2 R1000 2 0 0 2";
    // Its late reply and the second read's both come: the second is owed, and dropped.
    QTest::newRow("reply later than a second") << Staging([](LinkFixture &f) {
        f.bench.line.setReplies(MemoryLine::Replies::OnTheWay);
        f.bench.line.scriptReplyBytes({10, 99, 20, 30});
        // The first reply lands as the read goes out again, the others at once.
        f.bench.platform.whenIdle([&f] {
            if (f.bench.platform.now() < Platform::Clock::time_point(1s))
                f.bench.platform.passTimeToDeadline();
            else
                f.bench.line.land();
        });
    }) << QList{10, 20, 30} << "0 0 2 R1000 2 0 0 2 0 0 2";
}

void BoardLinkTest::everyReadingIsItsOwnReadsReply()
{
    QFETCH(Staging, staging);
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.line.scriptReplyBytes({10, 20, 30});
    staging(f);
    QList<int> readings;
    for (int pass = 0; pass < 3; ++pass) {
        try {
            f.link.setDirection(Port::A, AllInput);
            readings << f.link.read(Port::A);
        } catch (const OperationAbandoned &) {
            readings << -1;
        }
    }
    QTEST(readings, "readings");
    QTEST(f.bench.trace.text(), "trace");
}

void BoardLinkTest::strayByteShiftsNoLaterReading_data()
{
    QTest::addColumn<Platform::Clock::duration>("byteTime");
    QTest::addColumn<Platform::Clock::duration>("latency");
    QTest::addColumn<int>("strayPass");
    QTest::addColumn<int>("rightFrom"); // the first pass from which every reading must be its own
    QTest::addColumn<int>("dropped");   // bytes held back and dropped as too soon
    const Platform::Clock::duration paced = LineTiming::ByteTime;
    const Platform::Clock::duration none{};
    // The genuine reply lands one byte time after the stray one, after the next read has gone.
    QTest::newRow("line of 2400 baud") << paced << none << 40 << 1 << 1;
    QTest::newRow("line of 2400 baud, an adapter 16 ms late") << paced << Platform::Clock::duration(16ms) << 40 << 1 << 1;
    // Before the line is known to keep its time the readings are a pass late; then no more.
    QTest::newRow("line of 2400 baud, a stray byte at once") << paced << none << 3 << 36 << 1;
    // Both bytes land together: the stray one is taken, the reply goes with it.
    QTest::newRow("board that does not pace") << none << none << 40 << 1 << 0;
    // A line 10 ms late but not paced first looks like one that keeps its time.
    QTest::newRow("board that does not pace, 10 ms late") << none << Platform::Clock::duration(10ms) << 40 << 1 << 0;
}

void BoardLinkTest::strayByteShiftsNoLaterReading()
{
    QFETCH(Platform::Clock::duration, byteTime);
    QFETCH(Platform::Clock::duration, latency);
    QFETCH(int, strayPass);
    QFETCH(int, rightFrom);
    constexpr int Passes = 60;
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.repliesTimed(byteTime, latency);
    QList<QByteArray> replies;
    for (int pass = 1; pass <= Passes; ++pass)
        replies << (pass == strayPass ? QByteArray("\x55", 1) : QByteArray()) + QByteArray(1, static_cast<char>(pass));
    f.bench.line.scriptReplies(replies);
    QList<int> readings;
    for (int pass = 1; pass <= Passes; ++pass) {
        f.link.setDirection(Port::A, AllInput);
        readings << f.link.read(Port::A);
    }
    QList<int> own;
    for (int pass = rightFrom; pass <= Passes; ++pass)
        own << (pass == strayPass ? 0x55 : pass);
    QCOMPARE(readings.mid(rightFrom - 1), own);
    const QString trace = f.bench.trace.text();
    QVERIFY2(!trace.contains(QLatin1Char('R')), qPrintable(trace)); // no read was sent again
    QTEST(static_cast<int>(trace.count(QStringLiteral("D1"))), "dropped");
}

void BoardLinkTest::aWriterHeldUpAfterItsReadTakesTheReplyAtOnce()
{
    using Clock = Platform::Clock;
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.repliesTimed(LineTiming::ByteTime, Clock::duration{});
    constexpr int Passes = 60;
    constexpr int HeldPass = 45; // the line known to keep its time by then
    QList<QByteArray> replies;
    for (int pass = 1; pass <= Passes; ++pass)
        replies << (pass == HeldPass + 5 ? QByteArray("\x55", 1) : QByteArray()) + QByteArray(1, static_cast<char>(pass));
    f.bench.line.scriptReplies(replies);
    QList<int> readings;
    Clock::duration heldRead{};
    Clock::duration plainRead{};
    // As the thermometer reads: the direction once, then a read each pass, nothing else queued.
    f.link.setDirection(Port::A, AllInput);
    for (int pass = 1; pass <= Passes; ++pass) {
        f.bench.platform.passTime(60ms);
        const Clock::time_point begun = f.bench.platform.now();
        if (pass == HeldPass) // the process held up for 3 ms right after the read's byte went out
            f.bench.line.afterNextOutput([&f] { f.bench.platform.passTime(3ms); });
        readings << f.link.read(Port::A);
        (pass == HeldPass ? heldRead : plainRead) = f.bench.platform.now() - begun;
    }
    // The reply came at its time and was taken then, not held for 100 ms.
    QVERIFY2(heldRead <= plainRead, qPrintable(QString::number(std::chrono::duration<double, std::milli>(heldRead).count())));
    // And the line is still taken as one that keeps time: a stray byte later is still left out.
    QList<int> own;
    for (int pass = 1; pass <= Passes; ++pass)
        own << (pass == HeldPass + 5 ? 0x55 : pass);
    QCOMPARE(readings, own);
    QCOMPARE(static_cast<int>(f.bench.trace.text().count(QStringLiteral("D1"))), 1);
}

void BoardLinkTest::lostDeviceDuringAWaitEndsItWithOneMessage()
{
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.dialogs.clear();
    f.bench.line.scriptReplies({QByteArray()}); // the board never answers
    f.link.sendByte(wire::byteOf(wire::Command::READ_A));
    f.bench.platform.whenIdle([&] { f.bench.line.loseDevice(); });
    QCOMPARE(abandonReason([&] { f.link.readReply(); }), OperationAbandoned::Reason::LinkLost);
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    QVERIFY(f.bench.dialogs.shown().first().prompt.contains(QStringLiteral("/dev/ttyS1")));
    QVERIFY(!f.link.PortOpen());

    // The next operation reopens the same port without asking.
    f.bench.dialogs.clear();
    f.link.apri_linea();
    QVERIFY(f.link.PortOpen());
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.line.openCount(), 2);
}

void BoardLinkTest::failedWriteIsNeverReportedAsSent()
{
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.dialogs.clear();
    f.bench.line.failNextWrite();
    QCOMPARE(abandonReason([&] { f.link.sendByte(0); }), OperationAbandoned::Reason::LinkLost);
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    QVERIFY_THROWS_EXCEPTION(OperationAbandoned, f.link.sendByte(255));
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    QVERIFY(f.bench.trace.bytes().isEmpty());
}

void BoardLinkTest::commandGoesOutWholeOrNotAtAll_data()
{
    QTest::addColumn<int>("goodWrites");
    QTest::addColumn<QString>("trace");
    QTest::newRow("all sent") << -1 << "1 255 5 77 1 0 3";
    QTest::newRow("the direction fails") << 0 << "lost";
    QTest::newRow("the write fails") << 1 << "1 255 lost";
    QTest::newRow("the direction and read fail") << 2 << "1 255 5 77 lost";
    QTest::newRow("a fourth write would fail") << 3 << "1 255 5 77 1 0 3";
}

void BoardLinkTest::commandGoesOutWholeOrNotAtAll()
{
    QFETCH(int, goodWrites);
    QFETCH(QString, trace);
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.dialogs.clear();
    if (goodWrites >= 0)
        f.bench.line.failWriteAfter(goodWrites);
    f.bench.line.scriptReplyBytes({42});
    int done = 0;
    try {
        f.link.setDirection(Port::B, AllOutput);
        ++done;
        f.link.write(Port::B, 77);
        ++done;
        QCOMPARE(f.link.readAsInput(Port::B), 42);
        ++done;
    } catch (const OperationAbandoned &abandoned) {
        QCOMPARE(abandoned.reason(), OperationAbandoned::Reason::LinkLost);
        QCOMPARE(f.bench.dialogs.shown().size(), 1);
    }
    // Each operation's bytes leave in one write: never a command without its argument, nor a
    // direction set for a read that was not sent.
    QCOMPARE(f.bench.trace.text(), trace);
    QCOMPARE(done, goodWrites < 0 ? 3 : std::min(goodWrites, 3));
}

void BoardLinkTest::takenOverWaitLeaves()
{
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    f.bench.line.scriptReplies({QByteArray(1, '\x10')});
    f.link.sendByte(wire::byteOf(wire::Command::READ_A));
    f.bench.platform.atPump(f.bench.platform.pumps() + 1, [&] { f.link.takeOverWaits(); });
    QCOMPARE(abandonReason([&] { f.link.readReply(); }), OperationAbandoned::Reason::WaitTakenOver);
    QVERIFY(f.link.PortOpen());
}

void BoardLinkTest::newerStartTakesTheRunOver_data()
{
    QTest::addColumn<bool>("duringAWait");
    QTest::addColumn<QStringList>("runs");
    // In a wait, the old run leaves at once; elsewhere (a message box, say) it ends its pass first.
    QTest::newRow("during a wait") << true << QStringList{"first", "second"};
    QTest::newRow("outside a wait") << false << QStringList{"first", "first ends its pass", "second"};
}

void BoardLinkTest::newerStartTakesTheRunOver()
{
    QFETCH(bool, duringAWait);
    QFETCH(QStringList, runs);
    LinkFixture f;
    f.bench.choosePort("2");
    f.link.apri_linea();
    TakeOverRun run(f.link);
    QStringList log;
    int depth = 0;
    const auto second = [&] { log << QStringLiteral("second"); };
    run.start([&] {
        log << QStringLiteral("first");
        ++depth;
        const auto unwound = qScopeGuard([&] { --depth; });
        if (duringAWait) {
            f.bench.platform.atPump(f.bench.platform.pumps() + 1, [&] { run.start(second); });
            f.link.readReply();
            log << QStringLiteral("first read a reply");
        } else {
            run.start(second);
            QVERIFY(run.takenOver());
            log << QStringLiteral("first ends its pass");
        }
    });
    QCOMPARE(log, runs);
    QCOMPARE(depth, 0);
    QVERIFY(!run.takenOver());

    // However the last run left, the next start runs at once.
    f.bench.line.loseDevice();
    QVERIFY_THROWS_EXCEPTION(OperationAbandoned, run.start([&] { f.link.sendByte(wire::byteOf(wire::Command::READ_A)); }));
    log.clear();
    run.start(second);
    QCOMPARE(log, QStringList{"second"});
}

void BoardLinkTest::busyPauseHandlesNoEvents()
{
    LinkFixture f;
    const int pumpsBefore = f.bench.platform.pumps();
    f.link.busyPause(600000);
    QCOMPARE(f.bench.platform.pumps(), pumpsBefore);
    QCOMPARE(f.bench.trace.text(), QStringLiteral("P600000"));
}

QTEST_GUILESS_MAIN(BoardLinkTest)
#include "boardlinktest.moc"

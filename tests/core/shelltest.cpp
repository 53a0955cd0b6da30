/*
 * Clicks the buttons of a StationShell and checks how the programs differ in their dialogs, port
 * handling and way of ending. ShellFixture joins a shell, built from a program's profile, to a
 * TestBench that supplies dialogs, serial line and platform. A test prepares its answers on the
 * bench, clicks, and then reads the boxes shown, the state of the line and the trace. Answers must
 * be prepared first, because a click runs through its boxes before it returns. The end of a
 * program arrives here as a ProgramEnded exception.
 */
#include "dialogs.h"
#include "stationshell.h"
#include "testbench.h"

#include <QTest>

using namespace station;
using namespace station::test;

Q_DECLARE_METATYPE(station::Program)

namespace {

struct ShellFixture
{
    explicit ShellFixture(Program program)
        : bench(programProfile(program).name.toLower()), shell(programProfile(program), bench.seams())
    {
    }
    // Members are built in the order of declaration and shell takes its seams from bench, so bench
    // must stay first. It is also destroyed last, after the shell that uses it.
    TestBench bench;
    StationShell shell;
};

// Puts LineBreak between the parts and none after the last; a text that ends with one has to
// append it.
QString lines(const QStringList &parts)
{
    return parts.join(LineBreak);
}

} // namespace

class ShellTest : public QObject
{
    Q_OBJECT

private slots:
    void setupAsksAndOpens_data();
    void setupAsksAndOpens();
    void setupWithThePortOpen_data();
    void setupWithThePortOpen();
    void setupAnsweredNoEnds();
    void esciBeforeAnyPortEndsWithoutTouchingIt();
    void esciClosesTheOpenPort();
    void help_data();
    void help();
    void credits_data();
    void credits();
};

void ShellTest::setupAsksAndOpens_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("opens");
    // With opens false, Setup stores the chosen number and leaves the port closed until the first
    // operation.
    QTest::newRow("RT2041") << Program::RT2041 << "Scegli la Porta COM1 o COM2" << "Inserisci COM" << false;
    QTest::newRow("RT2043") << Program::RT2043 << "Scegli la Porta COM1 o COM2" << "Inserisci COM" << true;
    QTest::newRow("RT2045") << Program::RT2045 << "Scegli Porta COM1 COM2" << "Set" << false;
    QTest::newRow("RT2049") << Program::RT2049 << "Scegli la Porta COM1 o COM2" << "Inserisci COM" << true;
}

void ShellTest::setupAsksAndOpens()
{
    QFETCH(Program, program);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(bool, opens);
    ShellFixture f(program);
    f.bench.choosePort("1");
    f.shell.clickSetup();
    const QList<ShownBox> &boxes = f.bench.dialogs.shown();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].prompt, QStringLiteral("selezione Porta RS232"));
    QCOMPARE(boxes[0].style, MessageStyle::YesNoStop);
    QCOMPARE(boxes[0].title, QStringLiteral("Attenzione"));
    QCOMPARE(boxes[0].helpFile, QStringLiteral("demo.hlp"));
    QCOMPARE(boxes[1].prompt, prompt);
    QCOMPARE(boxes[1].title, title);
    QCOMPARE(boxes[1].defaultText, QStringLiteral("2"));
    // The box offers "2" and the answer was "1", so this shows that the answer was stored and not
    // the default.
    QCOMPARE(f.shell.link().portNumber(), QStringLiteral("1"));
    QCOMPARE(f.shell.link().PortOpen(), opens);
    if (opens)
        QCOMPARE(f.bench.line.commPort(), 1);

    // Where Setup only chooses, the next operation opens without asking.
    f.bench.dialogs.clear();
    f.shell.link().apri_linea();
    // This also covers the programs whose Setup has opened the port: a further apri_linea shows no
    // box and stays on port 1.
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.line.commPort(), 1);
}

void ShellTest::setupWithThePortOpen_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<int>("boxes");
    // The number counts the boxes of one click: 2 for the question and the port input, 0 where an
    // open port makes Setup do nothing.
    QTest::newRow("RT2041 asks again") << Program::RT2041 << 2;
    QTest::newRow("RT2043 does nothing") << Program::RT2043 << 0;
    QTest::newRow("RT2045 asks again") << Program::RT2045 << 2;
    QTest::newRow("RT2049 does nothing") << Program::RT2049 << 0;
}

void ShellTest::setupWithThePortOpen()
{
    QFETCH(Program, program);
    QFETCH(int, boxes);
    ShellFixture f(program);
    f.bench.choosePort("2");
    f.shell.link().apri_linea();
    f.bench.dialogs.clear();
    // A choice is prepared just for the programs that will ask; the others show no box that could
    // use it.
    if (boxes > 0)
        f.bench.choosePort("1");
    f.shell.clickSetup();
    QCOMPARE(f.bench.dialogs.shown().size(), boxes);
    // The open port stays in use; only the stored number may change.
    QVERIFY(f.shell.link().PortOpen());
    QCOMPARE(f.bench.line.commPort(), 2);
    // The one opening is that of apri_linea above; a reopening by Setup would make it 2.
    QCOMPARE(f.bench.line.openCount(), 1);
    // For RT2041 the stored number becomes "1" while the line stays open on port 2. For RT2043
    // both remain 2.
    QCOMPARE(f.shell.link().portNumber(), QString(boxes > 0 ? "1" : "2"));
}

void ShellTest::setupAnsweredNoEnds()
{
    ShellFixture f(Program::RT2041);
    f.bench.choosePort("2");
    f.shell.link().apri_linea();
    f.bench.dialogs.answerMessage(Answer::No);
    // Read after the port was opened, so that the difference below covers the click alone.
    const int pumps = f.bench.platform.pumps();
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.shell.clickSetup());
    QCOMPARE(f.bench.platform.pumps(), pumps + 1);
    QVERIFY(!f.bench.line.isOpen());
    // The order of the words matters: the port is closed before the program ends.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("closed end"));
}

void ShellTest::esciBeforeAnyPortEndsWithoutTouchingIt()
{
    ShellFixture f(Program::RT2049);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.shell.clickEsci());
    QCOMPARE(f.bench.line.openCount(), 0);
    // With no port opened, the trace has no "closed" before the end.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("end"));
}

void ShellTest::esciClosesTheOpenPort()
{
    ShellFixture f(Program::RT2041);
    f.bench.choosePort("2");
    f.shell.link().apri_linea();
    const int pumps = f.bench.platform.pumps();
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.shell.clickEsci());
    QVERIFY(!f.bench.line.isOpen());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("closed end"));
    QCOMPARE(f.bench.platform.pumps(), pumps + 1); // RT2041 pumps before it ends
}

void ShellTest::help_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<MessageStyle>("style");
    QTest::addColumn<QString>("text");
    QTest::newRow("RT2041") << Program::RT2041 << MessageStyle::Information
                            << lines({"1]selez.Setup", "2]Test Uscite Out LED scorrere la barra [start]",
                                      "3]Test Ingressi Swicht [IN/OUT]"});
    // The trailing spaces and the spelling are part of the compared text; tidying them here makes
    // the row fail.
    QTest::newRow("RT2043") << Program::RT2043 << MessageStyle::Information
                            << lines({"1]selez.Setup = com1 o com2", "2]Test Uscite muovere Scroll-Barr 0-255",
                                      "3]Premi accendi lampade ", "4]Test Simula Display - premi Numero ",
                                      "5]Premi accendi Display ", "6]Premi F1-F10 sequenze programmate"});
    // RT2045 has the two styles the other way round from the other programs: its help is plain and
    // its credits carry the information icon.
    QTest::newRow("RT2045") << Program::RT2045 << MessageStyle::Ok
                            << lines({"Setup = gest.COM", "Test Relè = Prova Relè ", "Termometro = solo termometro",
                                      "Termostato = solo termostato"});
    QTest::newRow("RT2047") << Program::RT2047 << MessageStyle::Information
                            << lines({"1]selez.Setup", "2]Fate la misura", "3]Se Overrange Riprova",
                                      "4]Premere fine misura portata 1Volt"});
    // lines() adds no break at the end, so the empty last line is appended separately.
    QTest::newRow("RT2049 ends with an empty line")
        << Program::RT2049 << MessageStyle::Information
        << lines({"1]selez.Setup", "2]Scroll-Bar regola Tensione Uscita ", "3]Set volt Uscita  azione"}) + LineBreak;
}

void ShellTest::help()
{
    QFETCH(Program, program);
    QFETCH(MessageStyle, style);
    QFETCH(QString, text);
    ShellFixture f(program);
    f.shell.clickHelp();
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    const ShownBox box = f.bench.dialogs.shown().first();
    QCOMPARE(box.prompt, text);
    QCOMPARE(box.style, style);
    QCOMPARE(box.title, QStringLiteral("help"));
}

void ShellTest::credits_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<MessageStyle>("style");
    QTest::addColumn<QString>("secondLinePrefix");
    // An empty prefix means that the second line starts directly with the mail address.
    QTest::newRow("RT2041") << Program::RT2041 << MessageStyle::Ok << "";
    QTest::newRow("RT2043") << Program::RT2043 << MessageStyle::Ok << "";
    QTest::newRow("RT2045 with its information icon") << Program::RT2045 << MessageStyle::Information << "E-Mail ";
    QTest::newRow("RT2047") << Program::RT2047 << MessageStyle::Ok << "";
    QTest::newRow("RT2049") << Program::RT2049 << MessageStyle::Ok << "";
}

void ShellTest::credits()
{
    QFETCH(Program, program);
    QFETCH(MessageStyle, style);
    QFETCH(QString, secondLinePrefix);
    ShellFixture f(program);
    f.shell.clickCredits();
    const ShownBox box = f.bench.dialogs.shown().first();
    QCOMPARE(box.style, style);
    QCOMPARE(box.title, QStringLiteral("info"));
    const QStringList parts = box.prompt.split(LineBreak);
    // The credits are checked by their number of lines and how the last two begin, not by their
    // full text.
    QCOMPARE(parts.size(), 3);
    QVERIFY(parts[1].startsWith(secondLinePrefix + QStringLiteral("info@")));
    // Comparing two truth values tests both directions: RT2045 must have the telephone line third,
    // and the other programs must not.
    QCOMPARE(parts[2].startsWith(QStringLiteral("Tel.")), program == Program::RT2045);
}

QTEST_GUILESS_MAIN(ShellTest)
#include "shelltest.moc"

/*
 * Clicks two buttons of an Rt2041Window whose line runs through a TracingLine to the board, then
 * compares the trace file with the lines the board kept. What one end sends the other receives, so
 * the directions are swapped and the time stamps cut off before comparing.
 */
#include "tracingline.h"

#include "livebench.h"
#include "rt2041window.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

using namespace station;
using namespace station::test;

namespace {

// The byte lines of a trace without their time stamps, directions as the board sees them.
QStringList asTheBoardSaw(const QStringList &lines)
{
    QStringList seen;
    for (const QString &line : lines) {
        // Drops the 13 characters of the stamp. "rx 165  risposta" then turns into "tx 165
        // risposta"; lines of neither direction, such as the opening of the port, are left out.
        QString rest = line.mid(13);
        if (rest.startsWith(QLatin1String("tx")))
            seen << rest.replace(0, 2, QStringLiteral("rx"));
        else if (rest.startsWith(QLatin1String("rx")))
            seen << rest.replace(0, 2, QStringLiteral("tx"));
    }
    return seen;
}

QStringList unstamped(const QStringList &lines)
{
    QStringList rests;
    for (const QString &line : lines)
        rests << line.mid(13);
    return rests;
}

} // namespace

// The program's trace on the real serial line against the virtual board's own trace.
class TraceLiveTest : public QObject
{
    Q_OBJECT

private slots:
    void programAndBoardTraceTheSameBytes();
};

void TraceLiveTest::programAndBoardTraceTheSameBytes()
{
    LiveBench live;
    QVERIFY(live.start(QStringLiteral("rt2041")));
    live.board.command(QStringLiteral("switches 165"));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("trace.txt")));
    // Unbuffered, so the second QFile below can read everything while this one is still open.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    TracingLine traced(live.line, file);
    {
        Rt2041Window window(Seams{traced, live.dialogs, live.platform});
        for (const char *button : {"DialButton", "dialbottone"})
            QTest::mouseClick(window.findChild<QAbstractButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        // Closed while the window still lives, so that the trace has its last line before it is
        // read.
        traced.setPortOpen(false);
    }
    QFile reader(file.fileName());
    QVERIFY(reader.open(QIODevice::ReadOnly));
    const QStringList programLines = QString::fromUtf8(reader.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(programLines.first().contains(QStringLiteral("porta aperta ") + live.board.devicePath()));
    QVERIFY(programLines.last().endsWith(QStringLiteral("porta chiusa")));

    const QStringList expected = asTheBoardSaw(programLines);
    // Without this, two empty traces would pass as equal.
    QVERIFY(expected.contains(QStringLiteral("tx 165  risposta")));
    // The board's lines may come later than the program's, so they are fetched again for up to
    // five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(unstamped(live.board.traceLines()), expected, 5000);
}

QTEST_MAIN(TraceLiveTest)
#include "tracelivetest.moc"

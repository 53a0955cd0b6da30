#include "recordnotes.h"

#include "filebytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

class RecordNotesTest : public QObject
{
    Q_OBJECT

private slots:
    void placeBesideTheRecording_data();
    void placeBesideTheRecording();
    void writtenAndReadBack();
    void fileAsASpreadsheetSavesIt();
    void missingForeignAndUnwritable();
};

void RecordNotesTest::placeBesideTheRecording_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("notes");
    QTest::newRow("csv") << "/data/lezione.csv" << "/data/lezione.note.csv";
    QTest::newRow("upper case") << "/data/LEZIONE.CSV" << "/data/LEZIONE.note.csv";
    QTest::newRow("dots in the name") << "/data/a.b.csv" << "/data/a.b.note.csv";
    QTest::newRow("another suffix") << "/data/misura.txt" << "/data/misura.txt.note.csv";
}

void RecordNotesTest::placeBesideTheRecording()
{
    QFETCH(QString, record);
    QFETCH(QString, notes);
    QCOMPARE(notesPathOf(record), notes);
}

void RecordNotesTest::writtenAndReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lezione.note.csv"));
    const qint64 start = QDateTime(QDate(2027, 1, 4), QTime(8, 55, 8, 911)).toMSecsSinceEpoch();
    const std::vector<Note> notes{{start + 60'000, QStringLiteral("acceso il fornello, \"piano\"")},
                                  {start, QStringLiteral("acqua a 18 °C; inizio")},
                                  {start + 90'000, QStringLiteral("due\nrighe")}};
    QCOMPARE(writeNotes(path, notes), QString());
    const QByteArray bytes = test::contents(path);
    QVERIFY2(bytes.startsWith("ora,nota\r\n"), bytes.constData());
    QVERIFY(bytes.contains("\"acceso il fornello, \"\"piano\"\"\""));
    const NotesReading reading = readNotes(path);
    QCOMPARE(reading.failure, QString());
    QCOMPARE(reading.rowsSkipped, 0);
    QCOMPARE(reading.notes.size(), size_t(3));
    // Oldest first, each at its millisecond.
    QCOMPARE(reading.notes[0].at, start);
    QCOMPARE(reading.notes[0].text, QStringLiteral("acqua a 18 °C; inizio"));
    QCOMPARE(reading.notes[1].text, QStringLiteral("acceso il fornello, \"piano\""));
    QCOMPARE(reading.notes[2].text, QStringLiteral("due righe"));
    QCOMPARE(reading.notes[2].at, start + 90'000);
}

void RecordNotesTest::fileAsASpreadsheetSavesIt()
{
    // Saved again by a spreadsheet set for Italian: byte order mark, semicolons, a row it spoiled.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.note.csv"));
    test::write(path, "\xEF\xBB\xBFora;nota\r\n2027-01-04T08:55:08.911+01:00;inizio\r\nieri;persa\r\n");
    const NotesReading reading = readNotes(path);
    QCOMPARE(reading.failure, QString());
    QCOMPARE(reading.notes.size(), size_t(1));
    QCOMPARE(reading.notes[0].text, QStringLiteral("inizio"));
    QCOMPARE(reading.rowsSkipped, 1);
}

void RecordNotesTest::missingForeignAndUnwritable()
{
    QTemporaryDir dir;
    const NotesReading missing = readNotes(dir.filePath(QStringLiteral("none.note.csv")));
    QVERIFY(missing.notes.empty());
    QCOMPARE(missing.failure, QString());
    const QString foreign = dir.filePath(QStringLiteral("foreign.note.csv"));
    test::write(foreign, "time,temperature (C)\r\n2027-01-04T08:55:08.911+01:00,21.5\r\n");
    const NotesReading reading = readNotes(foreign);
    QVERIFY(reading.notes.empty());
    QVERIFY2(reading.failure.contains(QStringLiteral("not a file of notes")), qPrintable(reading.failure));
    QVERIFY(!writeNotes(dir.filePath(QStringLiteral("no/such/folder/x.note.csv")), {{0, QStringLiteral("a")}}).isEmpty());
}

QTEST_APPLESS_MAIN(RecordNotesTest)
#include "recordnotestest.moc"

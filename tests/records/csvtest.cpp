#include "csvrecord.h"

#include "filebytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace station;
using namespace station::test;

namespace {

const QStringList Header{"ora", "valore (V)"};

} // namespace

class CsvTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreQuoted_data();
    void fieldsAreQuoted();
    void opening_data();
    void opening();
    void foreignFileIsLeftAlone_data();
    void foreignFileIsLeftAlone();
    void headerFields_data();
    void headerFields();
    void semicolonLines_data();
    void semicolonLines();
    void twoRecordsShareOneNewFile();
    void fileChangedUnderTheRecord_data();
    void fileChangedUnderTheRecord();
    void deletedFileIsToldOnce();
    void failuresAreToldOnceAndCounted_data();
    void failuresAreToldOnceAndCounted();
};

void CsvTest::fieldsAreQuoted_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("plain") << QStringList{"1", "20.25", "termometro"} << QByteArray("1,20.25,termometro\r\n");
    QTest::newRow("empty fields") << QStringList{"a", "", ""} << QByteArray("a,,\r\n");
    QTest::newRow("comma") << QStringList{"campione (0,5 °C)"} << QByteArray("\"campione (0,5 °C)\"\r\n");
    QTest::newRow("quote") << QStringList{"dell'avvio \"s\""} << QByteArray("\"dell'avvio \"\"s\"\"\"\r\n");
    QTest::newRow("line break") << QStringList{"a\nb", "c\rd"} << QByteArray("\"a\nb\",\"c\rd\"\r\n");
}

void CsvTest::fieldsAreQuoted()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, line);
    QCOMPARE(csvLine(fields), line);
}

void CsvTest::opening_data()
{
    QTest::addColumn<QByteArray>("before"); // absent when null
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file gets the header") << QByteArray() << QByteArray("ora,valore (V)\r\n1,2\r\n");
    QTest::newRow("empty file gets the header") << QByteArray("") << QByteArray("ora,valore (V)\r\n1,2\r\n");
    QTest::newRow("same columns: appended, no second header")
        << QByteArray("ora,valore (V)\r\n0,1\r\n") << QByteArray("ora,valore (V)\r\n0,1\r\n1,2\r\n");
    QTest::newRow("same columns with plain line feeds: rows keep them")
        << QByteArray("ora,valore (V)\n0,1\n") << QByteArray("ora,valore (V)\n0,1\n1,2\n");
    QTest::newRow("header with a byte order mark")
        << QByteArray("\xEF\xBB\xBFora,valore (V)\r\n0,1\r\n")
        << QByteArray("\xEF\xBB\xBFora,valore (V)\r\n0,1\r\n1,2\r\n");
    QTest::newRow("quoted header fields, as a spreadsheet saves them")
        << QByteArray("\xEF\xBB\xBF\"ora\",\"valore (V)\"\n0,1\n")
        << QByteArray("\xEF\xBB\xBF\"ora\",\"valore (V)\"\n0,1\n1,2\n");
    QTest::newRow("last row cut short starts a new line")
        << QByteArray("ora,valore (V)\r\n0,") << QByteArray("ora,valore (V)\r\n0,\r\n1,2\r\n");
}

void CsvTest::opening()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letture.csv"));
    if (!before.isNull())
        write(path, before);
    CsvRecord record(path, Header);
    QCOMPARE(record.open(), CsvOpening::Ready);
    record.writeRow({"1", "2"});
    QCOMPARE(contents(path), after);
    QCOMPARE(record.rowsWritten(), 1);
    QCOMPARE(record.rowsLost(), 0);
    QCOMPARE(record.summary(), QStringLiteral("1 rows written to %1").arg(path));
}

void CsvTest::foreignFileIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("foreign");
    QTest::newRow("other columns") << QByteArray("nome,cognome\r\nAda,Rossi\r\n");
    QTest::newRow("one column more") << QByteArray("ora,valore (V),nota\r\n");
    QTest::newRow("a comma inside a quoted field") << QByteArray("\"ora,valore (V)\"\r\n");
}

void CsvTest::foreignFileIsLeftAlone()
{
    QFETCH(QByteArray, foreign);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("altro.csv"));
    write(path, foreign);
    CsvRecord record(path, Header);
    QCOMPARE(record.open(), CsvOpening::ForeignColumns);
    QCOMPARE(contents(path), foreign);
}

void CsvTest::headerFields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("plain") << QByteArray("a,b\r\n") << QStringList{"a", "b"};
    QTest::newRow("empty fields") << QByteArray(",\n") << QStringList{"", ""};
    QTest::newRow("quoted, with comma and quote") << QByteArray("\"a,b\",\"c \"\"d\"\"\"") << QStringList{"a,b", "c \"d\""};
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFtempo (s)\r\n") << QStringList{"tempo (s)"};
}

void CsvTest::headerFields()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, fields);
    QCOMPARE(csvFields(line), fields);
    QCOMPARE(csvFields(csvLine(fields)), fields);
}

void CsvTest::semicolonLines_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("readBack");

    QTest::newRow("header") << QStringList{"ora locale (ISO 8601)", "lettura (V)"}
                            << QByteArray("ora locale;scarto da UTC;lettura (V)\r\n")
                            << QStringList{"ora locale (ISO 8601)", "lettura (V)"};
    QTest::newRow("time with an offset") << QStringList{"2027-01-04T08:55:08.911+01:00", "0.125"}
                                         << QByteArray("2027-01-04 08:55:08,911;+01:00;0,125\r\n")
                                         << QStringList{"2027-01-04T08:55:08.911+01:00", "0.125"};
    QTest::newRow("time in UTC") << QStringList{"2027-01-04T08:55:08.911Z", "3"}
                                 << QByteArray("2027-01-04 08:55:08,911;+00:00;3\r\n")
                                 << QStringList{"2027-01-04T08:55:08.911+00:00", "3"};
    QTest::newRow("display without its 0") << QStringList{"2027-01-04T08:55:08-05:30", ".020", "-.5", "12"}
                                           << QByteArray("2027-01-04 08:55:08;-05:30;0,020;-0,5;12\r\n")
                                           << QStringList{"2027-01-04T08:55:08-05:30", "0.020", "-0.5", "12"};
    QTest::newRow("a time only first") << QStringList{"termometro", "2027-01-04T08:55:08Z"}
                                       << QByteArray("termometro;2027-01-04T08:55:08Z\r\n")
                                       << QStringList{"termometro", "2027-01-04T08:55:08Z"};
    QTest::newRow("text that looks half a time") << QStringList{"2027-01-04 08:55:08", "nota"}
                                                 << QByteArray("2027-01-04 08:55:08;nota\r\n")
                                                 << QStringList{"2027-01-04 08:55:08", "nota"};
}

void CsvTest::semicolonLines()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, line);
    QFETCH(QStringList, readBack);
    QCOMPARE(csvLine(fields, "\r\n", CsvFormat::Semicolon), line);
    QCOMPARE(csvFields(line, CsvFormat::Semicolon), readBack);
    // The comma format writes them as they are.
    QCOMPARE(csvFields(csvLine(fields)), fields);
}

void CsvTest::twoRecordsShareOneNewFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letture.csv"));
    CsvRecord first(path, Header);
    QCOMPARE(first.open(), CsvOpening::Ready);
    first.writeRow({"1", "a"});
    CsvRecord second(path, Header);
    QCOMPARE(second.open(), CsvOpening::Ready);
    for (int row = 2; row < 5; ++row) {
        first.writeRow({QString::number(row), "a"});
        second.writeRow({QString::number(row), "b"});
    }
    QCOMPARE(contents(path), QByteArray("ora,valore (V)\r\n1,a\r\n2,a\r\n2,b\r\n3,a\r\n3,b\r\n4,a\r\n4,b\r\n"));
    QCOMPARE(first.rowsWritten() + second.rowsWritten(), 7);
}

void CsvTest::fileChangedUnderTheRecord_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("emptied, as copytruncate does") << QStringLiteral("truncate");
    QTest::newRow("moved away and made anew") << QStringLiteral("replace");
    QTest::newRow("deleted, then made anew") << QStringLiteral("delete");
}

void CsvTest::fileChangedUnderTheRecord()
{
    QFETCH(QString, change);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letture.csv"));
    CsvRecord record(path, Header);
    QCOMPARE(record.open(), CsvOpening::Ready);
    record.writeRow({"1", "2"});
    if (change == QLatin1String("truncate"))
        QVERIFY(QFile::resize(path, 0));
    else if (change == QLatin1String("replace"))
        QVERIFY(QFile::rename(path, path + QStringLiteral(".1")));
    else
        QVERIFY(QFile::remove(path));
    if (change != QLatin1String("truncate"))
        write(path, "");
    record.writeRow({"3", "4"});
    QCOMPARE(contents(path), QByteArray("ora,valore (V)\r\n3,4\r\n"));
    QCOMPARE(record.rowsLost(), 0);
}

void CsvTest::deletedFileIsToldOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letture.csv"));
    CsvRecord record(path, Header);
    QStringList alerts;
    record.setFailureAlert([&alerts](const QString &why) { alerts << why; });
    QCOMPARE(record.open(), CsvOpening::Ready);
    record.writeRow({"1", "2"});
    QVERIFY(QFile::remove(path));
    record.writeRow({"3", "4"});
    record.writeRow({"5", "6"});
    QCOMPARE(alerts, QStringList{QStringLiteral("il file %1 non esiste più").arg(path)});
    QCOMPARE(record.rowsLost(), 2);
    QVERIFY2(!record.summary().contains(QLatin1String("written to")), qPrintable(record.summary()));
    QVERIFY2(record.summary().contains(QStringLiteral("%1 no longer exists").arg(path)), qPrintable(record.summary()));
}

void CsvTest::failuresAreToldOnceAndCounted_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("cause"); // empty: the system's own words
    QTest::newRow("disk full") << QStringLiteral("/dev/full") << QStringLiteral("disco pieno");
    QTest::newRow("folder that does not exist") << QStringLiteral("/nonexistent-folder/letture.csv") << QString();
}

void CsvTest::failuresAreToldOnceAndCounted()
{
    QFETCH(QString, path);
    QFETCH(QString, cause);
    if (path == QLatin1String("/dev/full") && !QFile::exists(path))
        QSKIP("no /dev/full here");

    CsvRecord record(path, Header);
    QStringList alerts;
    record.setFailureAlert([&alerts](const QString &why) { alerts << why; });
    QCOMPARE(record.open(), CsvOpening::Unwritable);
    QVERIFY(alerts.isEmpty()); // told at the first row, when the window measures
    for (int row = 0; row < 3; ++row)
        record.writeRow({QString::number(row), "x"});
    QCOMPARE(alerts.size(), 1);
    QVERIFY(!alerts.first().isEmpty());
    if (!cause.isEmpty())
        QCOMPARE(alerts.first(), cause);
    QCOMPARE(record.rowsWritten(), 0);
    QCOMPARE(record.rowsLost(), 3);
    QVERIFY2(record.summary().contains(QStringLiteral("3 lost; first failure: ") + alerts.first()),
             qPrintable(record.summary()));
}

QTEST_MAIN(CsvTest)
#include "csvtest.moc"

#include "csvrecord.h"

#include <QTemporaryDir>
#include <QTest>

using namespace station;

namespace {

const QStringList Header{"ora", "valore (V)"};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class CsvTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldsAreQuoted_data();
    void fieldsAreQuoted();
    void opening_data();
    void opening();
    void foreignFileIsLeftAlone();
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
    QTest::newRow("same columns with plain line feeds")
        << QByteArray("ora,valore (V)\n0,1\n") << QByteArray("ora,valore (V)\n0,1\n1,2\r\n");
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

void CsvTest::foreignFileIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("altro.csv"));
    const QByteArray foreign("nome,cognome\r\nAda,Rossi\r\n");
    write(path, foreign);
    CsvRecord record(path, Header);
    QCOMPARE(record.open(), CsvOpening::ForeignColumns);
    QCOMPARE(contents(path), foreign);
}

void CsvTest::failuresAreToldOnceAndCounted_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("disk full") << QStringLiteral("/dev/full");
    QTest::newRow("folder that does not exist") << QStringLiteral("/nonexistent-folder/letture.csv");
}

void CsvTest::failuresAreToldOnceAndCounted()
{
    QFETCH(QString, path);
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
    QCOMPARE(record.rowsWritten(), 0);
    QCOMPARE(record.rowsLost(), 3);
    QVERIFY2(record.summary().contains(QStringLiteral("3 lost; first failure: ") + alerts.first()),
             qPrintable(record.summary()));
}

QTEST_MAIN(CsvTest)
#include "csvtest.moc"

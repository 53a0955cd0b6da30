#include "chartanalysis.h"
#include "chartwindow.h"
#include "csvrows.h"
#include "recordings.h"
#include "xlsxconversion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace station;
using namespace station::test;

namespace {

// The workbook as openpyxl reads it.
QJsonObject readBack(const QString &xlsx)
{
    QProcess reader;
    reader.start(QStringLiteral(STATION_OPENPYXL_PYTHON), {QStringLiteral(STATION_WORKBOOK_READER), xlsx});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning("%s", reader.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

QJsonObject sheetNamed(const QJsonObject &book, const QString &title)
{
    for (const QJsonValue sheet : book.value(QStringLiteral("sheets")).toArray())
        if (sheet.toObject().value(QStringLiteral("title")).toString() == title)
            return sheet.toObject();
    return {};
}

// The second column of a sheet of pairs, by the first.
QMap<QString, QJsonValue> pairsOf(const QJsonObject &sheet)
{
    QMap<QString, QJsonValue> pairs;
    for (const QJsonValue row : sheet.value(QStringLiteral("rows")).toArray())
        pairs.insert(row[0][QStringLiteral("value")].toString(), row[1]);
    return pairs;
}

QJsonObject cell(const QString &type, const QJsonValue &value)
{
    return QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("value"), value}};
}

// The cell a field of the CSV is to become: numbers as numbers, texts as texts, nothing as nothing.
QJsonValue expectedCell(const QString &field)
{
    if (field.isEmpty())
        return QJsonValue::Null;
    bool number = false;
    const double value = field.toDouble(&number);
    return number ? cell(QStringLiteral("number"), value) : cell(QStringLiteral("text"), field);
}

// A time field's wall clock and offset, as the text of the field has them.
QJsonValue expectedTime(const QString &field)
{
    return cell(QStringLiteral("date"), field.left(23));
}
QString expectedOffset(const QString &field)
{
    return field.endsWith(QLatin1Char('Z')) ? QStringLiteral("+00:00") : field.right(6);
}

} // namespace

// A recording as a spreadsheet, read back by openpyxl.
class WorkbookTest : public QObject
{
    Q_OBJECT

private slots:
    void recordingOfEachProgram_data();
    void recordingOfEachProgram();
    void damagedRecording();
    void fieldsASheetCannotHoldAsTheyAre();
    void refusals_data();
    void refusals();
    void commandLine();
    void analysisSheet();
    void analysisOfTheChart();
};

void WorkbookTest::recordingOfEachProgram_data()
{
    QTest::addColumn<Recorder>("record");
    QTest::addColumn<QString>("program");
    QTest::newRow("rt2045 thermostat") << Recorder(&recordThermostat) << "rt2045";
    QTest::newRow("rt2047 autorange") << Recorder(&recordAutorange) << "rt2047";
}

void WorkbookTest::recordingOfEachProgram()
{
    QFETCH(Recorder, record);
    QFETCH(QString, program);
    QTemporaryDir dir;
    // Named as in a class's record folder: the station, then the program.
    const QString csv = dir.filePath(QStringLiteral("lab3-%1.csv").arg(program));
    record(csv);
    const QList<QStringList> rows = csvRows(csv);
    QVERIFY(rows.size() > 20);
    const QString xlsx = dir.filePath(QStringLiteral("out.xlsx"));
    const ConversionReport report = convertToWorkbook(csv, xlsx);
    QCOMPARE(report.failure, QString());
    QCOMPARE(report.rows, rows.size() - 1);

    const QJsonObject book = readBack(xlsx);
    const QJsonObject readings = sheetNamed(book, QStringLiteral("Letture"));
    QCOMPARE(readings.value(QStringLiteral("freeze")).toString(), QStringLiteral("A2"));
    QVERIFY(readings.value(QStringLiteral("boldFirstRow")).toBool());
    const QJsonArray cells = readings.value(QStringLiteral("rows")).toArray();
    QCOMPARE(cells.size(), rows.size());
    QStringList header{QStringLiteral("ora locale"), QStringLiteral("scarto da UTC")};
    header << rows.first().mid(1);
    const QJsonArray widths = readings.value(QStringLiteral("widths")).toArray();
    for (int column = 0; column < header.size(); ++column) {
        QCOMPARE(cells[0][column], cell(QStringLiteral("text"), header[column]));
        QVERIFY2(widths[column].toDouble() >= header[column].size(), qPrintable(header[column]));
    }
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        const QJsonArray got = cells[r].toArray();
        QCOMPARE(got.size(), row.size() + 1);
        QCOMPARE(got[0], expectedTime(row[0]));
        QCOMPARE(got[1], cell(QStringLiteral("text"), expectedOffset(row[0])));
        for (int column = 1; column < row.size(); ++column)
            QCOMPARE(got[column + 1], expectedCell(row[column]));
    }

    const QMap<QString, QJsonValue> session = pairsOf(sheetNamed(book, QStringLiteral("Sessione")));
    QCOMPARE(session.value(QStringLiteral("programma")), cell(QStringLiteral("text"), program));
    QCOMPARE(session.value(QStringLiteral("postazione")), cell(QStringLiteral("text"), QStringLiteral("lab3")));
    QCOMPARE(session.value(QStringLiteral("righe")), cell(QStringLiteral("number"), rows.size() - 1));
    QCOMPARE(session.value(QStringLiteral("prima ora")), expectedTime(rows[1][0]));
    QCOMPARE(session.value(QStringLiteral("ultima ora")), expectedTime(rows.last()[0]));
    QCOMPARE(session.value(QStringLiteral("versione")), cell(QStringLiteral("text"), QStringLiteral(STATION_VERSION)));
}

void WorkbookTest::damagedRecording()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("v.csv"));
    const QByteArray header = "ora locale (ISO 8601),tempo dall'avvio (s),byte letto (0-255),portata (V),lettura (V),display (V)\r\n";
    // A row cut by a full disk and glued to the next, and a last row still being written.
    writeFile(csv, header + "2026-03-01T10:00:00.000+01:00,0.000,51,1,0.2,0.2\r\n"
                            "2026-03-01T10:00:00.100+01:00,0.1002026-03-01T10:00:00.200+01:00,0.200,51,1,0.2,0.2\r\n"
                            "2026-03-01T10:00:00.300+01:00,0.300,102,1,0.4,0.4\r\n"
                            "2026-03-01T10:00:00.4");
    const QString xlsx = dir.filePath(QStringLiteral("v.xlsx"));
    const ConversionReport report = convertToWorkbook(csv, xlsx);
    QCOMPARE(report.failure, QString());
    QCOMPARE(report.rows, 2);
    QCOMPARE(report.rowsSkipped, 1);
    QCOMPARE(report.bytesLeftOut, 21);
    const QJsonObject book = readBack(xlsx);
    const QJsonArray cells = sheetNamed(book, QStringLiteral("Letture")).value(QStringLiteral("rows")).toArray();
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells[2][3], cell(QStringLiteral("number"), 102));
    const QMap<QString, QJsonValue> session = pairsOf(sheetNamed(book, QStringLiteral("Sessione")));
    QCOMPARE(session.value(QStringLiteral("righe scartate (campi sbagliati)")), cell(QStringLiteral("number"), 1));
    QCOMPARE(session.value(QStringLiteral("byte esclusi alla fine (riga incompleta)")), cell(QStringLiteral("number"), 21));
    QCOMPARE(session.value(QStringLiteral("postazione")), cell(QStringLiteral("text"), QStringLiteral("non registrata nel file")));
}

void WorkbookTest::fieldsASheetCannotHoldAsTheyAre()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("v.csv"));
    const QByteArray header = "ora locale (ISO 8601),tempo dall'avvio (s),byte letto (0-255),portata (V),lettura (V),display (V)";
    // Lines ended by a carriage return alone, as an old spreadsheet saves them.
    writeFile(csv, header + "\r2026-03-01T10:00:00.000+01:00,0.000,51,1,1e400,0.2\r"
                            "0001-01-01T00:00:00.000+00:00,0.100,51,1," + QByteArray(40000, 'x') + ",0.2\r");
    const QString xlsx = dir.filePath(QStringLiteral("v.xlsx"));
    writeFile(xlsx, "an older workbook");
    QVERIFY(QFile::setPermissions(xlsx, QFile::ReadOwner | QFile::WriteOwner));
    const ConversionReport report = convertToWorkbook(csv, xlsx);
    QCOMPARE(report.failure, QString());
    QCOMPARE(report.rows, 2);
    QCOMPARE(report.textsCut, 1);
    const QFile::Permissions anyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(xlsx) & anyone, QFile::ReadOwner | QFile::WriteOwner);
    const QJsonArray cells = sheetNamed(readBack(xlsx), QStringLiteral("Letture")).value(QStringLiteral("rows")).toArray();
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells[1][5], cell(QStringLiteral("text"), QStringLiteral("inf")));
    QCOMPARE(cells[2][0], cell(QStringLiteral("text"), QStringLiteral("0001-01-01 00:00:00.000")));
    QCOMPARE(cells[2][5], cell(QStringLiteral("text"), QString(32767, QLatin1Char('x'))));
}

void WorkbookTest::refusals_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("failure");
    QTest::newRow("other columns") << QByteArray("a,b\r\n1,2\r\n") << "out.xlsx"
                                   << "attese le colonne di uno di questi:\n  rt2045: ora locale (ISO 8601) | ";
    QTest::newRow("empty file") << QByteArray() << "out.xlsx" << "non ha un'intestazione: non è una registrazione";
    QTest::newRow("no such file") << QByteArray("-") << "out.xlsx" << "non riesco a leggere ";
    QTest::newRow("output is the recording") << QByteArray("a\r\n") << "in.csv" << "è la registrazione stessa";
    QTest::newRow("output folder missing") << QByteArray("a\r\n") << "none/out.xlsx" << "non riesco a scrivere nella cartella di ";
}

void WorkbookTest::refusals()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, output);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv"));
    if (contents != "-")
        writeFile(csv, contents);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const ConversionReport report = convertToWorkbook(csv, dir.filePath(output));
    QVERIFY2(report.failure.contains(failure), qPrintable(report.failure));
    // Nothing is left behind, and the recording is untouched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    if (contents != "-") {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }
}

void WorkbookTest::commandLine()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("t.csv"));
    recordThermostat(csv);
    QProcess tool;
    tool.start(QStringLiteral(STATION_RECORDS_PROGRAM), {QStringLiteral("xlsx"), csv});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("t.xlsx"))).size() > 0);
    QVERIFY(tool.readAllStandardError().contains("30 righe scritte in "));

    tool.start(QStringLiteral(STATION_RECORDS_PROGRAM), {QStringLiteral("xlsx")});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 2);
    tool.start(QStringLiteral(STATION_RECORDS_PROGRAM), {QStringLiteral("xlsx"), dir.filePath(QStringLiteral("none.csv"))});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(tool.readAllStandardError().startsWith("station-records: non riesco a leggere "));
}

namespace {

// The sheet "Analisi" by its first column: the value cell, and the text of the last.
QMap<QString, QJsonArray> analysisOf(const QJsonObject &book)
{
    QMap<QString, QJsonArray> rows;
    for (const QJsonValue row : sheetNamed(book, QStringLiteral("Analisi")).value(QStringLiteral("rows")).toArray())
        rows.insert(row[0][QStringLiteral("value")].toString(), row.toArray());
    return rows;
}

double numberIn(const QMap<QString, QJsonArray> &rows, const QString &what)
{
    const QJsonValue value = rows.value(what).at(1);
    [&] { QCOMPARE(value[QStringLiteral("type")].toString(), QStringLiteral("number")); }();
    return value[QStringLiteral("value")].toDouble();
}

} // namespace

// The statistics and line of a whole recording as numbers, worked out here from the same rows.
void WorkbookTest::analysisSheet()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("lezione.csv"));
    QByteArray text = "ora locale (ISO 8601),tempo dall'avvio (s),byte letto (0-255),portata (V),lettura (V),display (V)\r\n";
    const QList<double> volts{1.0, 1.5, 1.5, 2.5, 3.0, 3.5};
    for (qsizetype i = 0; i < volts.size(); ++i)
        text += QStringLiteral("2027-01-04T08:55:%1.500+01:00,%2,51,10,%3,%3\r\n")
                    .arg(10 + 2 * i, 2, 10, QLatin1Char('0')).arg(2 * i).arg(volts[i]).toUtf8();
    writeFile(csv, text);
    writeFile(dir.filePath(QStringLiteral("lezione.note.csv")), "ora,nota\r\n2027-01-04T08:55:14.500+01:00,\"acceso, piano\"\r\n");
    QCOMPARE(convertToWorkbook(csv, dir.filePath(QStringLiteral("lezione.xlsx"))).failure, QString());
    const QMap<QString, QJsonArray> rows = analysisOf(readBack(dir.filePath(QStringLiteral("lezione.xlsx"))));
    // By hand: t = 0, 2, ... 10 s; mean 13/6; the line's slope S_tv / S_tt.
    const double mean = 13.0 / 6;
    double stt = 0, stv = 0, svv = 0;
    for (qsizetype i = 0; i < volts.size(); ++i) {
        stt += (2.0 * i - 5) * (2.0 * i - 5);
        stv += (2.0 * i - 5) * (volts[i] - mean);
        svv += (volts[i] - mean) * (volts[i] - mean);
    }
    QCOMPARE(numberIn(rows, QStringLiteral("letture")), 6.0);
    QCOMPARE(numberIn(rows, QStringLiteral("minimo")), 1.0);
    QCOMPARE(numberIn(rows, QStringLiteral("massimo")), 3.5);
    QVERIFY(qFuzzyCompare(numberIn(rows, QStringLiteral("media")), mean));
    QVERIFY(qFuzzyCompare(numberIn(rows, QStringLiteral("deviazione standard")), std::sqrt(svv / 5)));
    QVERIFY(qFuzzyCompare(numberIn(rows, QStringLiteral("retta di regressione: pendenza")), stv / stt));
    QVERIFY(qFuzzyCompare(numberIn(rows, QStringLiteral("retta di regressione: pendenza al minuto")), 60 * stv / stt));
    QVERIFY(qFuzzyCompare(numberIn(rows, QStringLiteral("retta di regressione: intercetta")), mean - stv / stt * 5));
    QVERIFY(qFuzzyCompare(numberIn(rows, QStringLiteral("R²")), stv * stv / (stt * svv)));
    QCOMPARE(rows.value(QStringLiteral("retta di regressione: pendenza")).at(2)[QStringLiteral("value")].toString(), QStringLiteral("V/s"));
    QCOMPARE(rows.value(QStringLiteral("prima ora")).at(1), expectedTime(QStringLiteral("2027-01-04T08:55:10.500")));
    QCOMPARE(rows.value(QStringLiteral("statistiche di")).at(3)[QStringLiteral("value")].toString(), QStringLiteral("tutta la registrazione"));
    // No cursors in a recording: their cells are empty.
    QVERIFY(rows.value(QStringLiteral("cursore A: valore")).at(1).isNull());
    const QJsonArray note = rows.value(QStringLiteral("nota"));
    QCOMPARE(note.at(1), expectedTime(QStringLiteral("2027-01-04T08:55:14.500")));
    QCOMPARE(note.at(3)[QStringLiteral("value")].toString(), QStringLiteral("acceso, piano"));
}

// The chart's export: the cursors' readings and the span between them.
void WorkbookTest::analysisOfTheChart()
{
    QTemporaryDir dir;
    ChartWindow chart(QStringLiteral("temperatura (°C)"), ChartUse::Recording);
    const qint64 start = QDateTime::fromString(QStringLiteral("2027-01-04T08:55:10.500+01:00"), Qt::ISODateWithMs).toMSecsSinceEpoch();
    for (int i = 0; i < 20; ++i)
        chart.addPoint(start + i * 1000, ChartPoint{20.0 + 0.5 * i});
    chart.redraw();
    chart.analysis().placeCursor(CursorName::A, start + 2000);
    chart.analysis().placeCursor(CursorName::B, start + 12000);
    QCOMPARE(chart.addNote(Note{start + 5000, QStringLiteral("mescolato")}), QString());
    const QString xlsx = dir.filePath(QStringLiteral("g.xlsx"));
    QCOMPARE(chart.saveWorkbook(xlsx), QString());
    const QMap<QString, QJsonArray> rows = analysisOf(readBack(xlsx));
    QCOMPARE(numberIn(rows, QStringLiteral("cursore A: valore")), 21.0);
    QCOMPARE(numberIn(rows, QStringLiteral("cursore B: valore")), 26.0);
    QCOMPARE(numberIn(rows, QStringLiteral("Δt da A a B")), 10.0);
    QCOMPARE(numberIn(rows, QStringLiteral("pendenza da A a B")), 0.5);
    QCOMPARE(numberIn(rows, QStringLiteral("letture")), 11.0);
    QCOMPARE(numberIn(rows, QStringLiteral("retta di regressione: pendenza")), 0.5);
    QCOMPARE(numberIn(rows, QStringLiteral("R²")), 1.0);
    QCOMPARE(rows.value(QStringLiteral("cursore A: ora")).at(1), expectedTime(QStringLiteral("2027-01-04T08:55:12.500")));
    QCOMPARE(rows.value(QStringLiteral("nota")).at(3)[QStringLiteral("value")].toString(), QStringLiteral("mescolato"));
}

QTEST_MAIN(WorkbookTest)
#include "workbooktest.moc"

#include "filebytes.h"
#include "recordedwindow.h"
#include "recordreader.h"
#include "rt2045window.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace station;
using namespace station::test;

namespace {

// Thermostat passes whose readings have fractions, so that every kind of field shows.
void recordThermostat(const QString &path, CsvFormat format)
{
    RecordedWindow<Rt2045Window> f(QStringLiteral("rt2045"), path, Recording::On, format);
    QCOMPARE(f.opening, CsvOpening::Ready);
    f.window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QLocale().toString(22.5));
    QList<int> bytes;
    for (int i = 0; i < 26; ++i)
        bytes << 173 + i % 2;
    f.bench.line.scriptReplyBytes(bytes);
    f.runPasses([&f] { f.window->panel().clickTstat(); }, int(bytes.size()));
}

QList<QStringList> readAll(const QString &path, CsvFormat expected)
{
    RecordReader reader(path);
    QList<QStringList> rows;
    if (reader.readMore([&rows](const QStringList &fields) { rows << fields; }) != ReadOutcome::Read)
        return {};
    if (reader.format() != expected || reader.bytesLeftOut() != 0)
        return {};
    rows.prepend(reader.header());
    return rows;
}

} // namespace

// The comma and the semicolon formats, written by the program and read by station-records.
class FormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void bothFormatsWrittenAndRead_data();
    void bothFormatsWrittenAndRead();
    void appendingAcrossFormats_data();
    void appendingAcrossFormats();
};

void FormatsTest::bothFormatsWrittenAndRead_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("it_IT") << QLocale(QLocale::Italian, QLocale::Italy);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
}

void FormatsTest::bothFormatsWrittenAndRead()
{
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    QTemporaryDir dir;
    const QString comma = dir.filePath(QStringLiteral("comma.csv"));
    const QString semicolon = dir.filePath(QStringLiteral("semicolon.csv"));
    recordThermostat(comma, CsvFormat::Comma);
    recordThermostat(semicolon, CsvFormat::Semicolon);

    const QByteArray commaBytes = contents(comma);
    const QByteArray semicolonBytes = contents(semicolon);
    QVERIFY(!commaBytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(semicolonBytes.startsWith("\xEF\xBB\xBF" "ora locale;scarto da UTC;tempo dall'avvio del modo (s);modo;"));
    const QList<QByteArray> lines = semicolonBytes.split('\n');
    QCOMPARE(lines.size(), 28);
    QVERIFY(lines.last().isEmpty());
    for (const QByteArray &line : lines.mid(0, 27)) {
        QVERIFY2(line.endsWith('\r'), line.constData());
        QCOMPARE(line.count(';'), 10);
    }
    // The last pass: 22.75 °C, 72.95 °F, 295.75 K over the threshold the thermostat took, with
    // decimal commas; the time a local date-time with a comma before its milliseconds, its offset apart.
    QVERIFY2(lines[26].contains(";termostato;174;46;22,75;72,95;295,75;22;Attivato\r"), lines[26].constData());
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3};[-+][0-9]{2}:[0-9]{2};[0-9]+,[0-9]{3};"))
                 .match(QString::fromUtf8(lines[26])).hasMatch(), lines[26].constData());
    QVERIFY(commaBytes.split('\n')[26].contains(",termostato,174,46,22.75,72.95,295.75,22,Attivato\r"));

    // Read back, both give the same fields but for the time each pass was taken.
    QList<QStringList> fromComma = readAll(comma, CsvFormat::Comma);
    QList<QStringList> fromSemicolon = readAll(semicolon, CsvFormat::Semicolon);
    QCOMPARE(fromComma.size(), 27);
    QCOMPARE(fromComma.first(), Rt2045Window::recordLayout().columns);
    for (QList<QStringList> *rows : {&fromComma, &fromSemicolon})
        for (qsizetype i = 1; i < rows->size(); ++i)
            (*rows)[i] = rows->at(i).mid(2);
    QCOMPARE(fromSemicolon, fromComma);
}

void FormatsTest::appendingAcrossFormats_data()
{
    QTest::addColumn<CsvFormat>("first");
    QTest::addColumn<CsvFormat>("second");
    QTest::addColumn<CsvOpening>("opening");
    QTest::newRow("comma to comma") << CsvFormat::Comma << CsvFormat::Comma << CsvOpening::Ready;
    QTest::newRow("semicolon to semicolon") << CsvFormat::Semicolon << CsvFormat::Semicolon << CsvOpening::Ready;
    QTest::newRow("semicolon to comma") << CsvFormat::Semicolon << CsvFormat::Comma << CsvOpening::OtherFormat;
    QTest::newRow("comma to semicolon") << CsvFormat::Comma << CsvFormat::Semicolon << CsvOpening::OtherFormat;
}

void FormatsTest::appendingAcrossFormats()
{
    QFETCH(CsvFormat, first);
    QFETCH(CsvFormat, second);
    QFETCH(CsvOpening, opening);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    const QStringList header = Rt2045Window::recordLayout().columns;
    {
        CsvRecord record(path, header, first);
        QCOMPARE(record.open(), CsvOpening::Ready);
        record.writeRow(QStringList(header.size(), QStringLiteral("1.5")));
    }
    const QByteArray before = contents(path);
    CsvRecord again(path, header, second);
    QCOMPARE(again.open(), opening);
    if (opening != CsvOpening::Ready) {
        QCOMPARE(contents(path), before);
        return;
    }
    again.writeRow(QStringList(header.size(), QStringLiteral("2.5")));
    QList<QStringList> rows = readAll(path, first);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2], QStringList(header.size(), QStringLiteral("2.5")));
    // One byte order mark, at the start.
    QCOMPARE(contents(path).count("\xEF\xBB\xBF"), first == CsvFormat::Semicolon ? 1 : 0);
}

QTEST_MAIN(FormatsTest)
#include "formatstest.moc"

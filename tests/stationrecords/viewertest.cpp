#include "cardrecords.h"
#include "chartanalysis.h"
#include "chartwindow.h"
#include "dialogs.h"
#include "recordedwindow.h"
#include "recordingkind.h"
#include "recordingviewer.h"
#include "rt2045window.h"
#include "rt2047window.h"

#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace station;
using namespace station::test;

namespace {

const QByteArray VoltHeader =
    "ora locale (ISO 8601),tempo dall'avvio (s),byte letto (0-255),portata (V),lettura (V),display (V)\r\n";

QByteArray voltRow(int second, double volts, int range = 10)
{
    return QStringLiteral("2026-03-01T%1:%2:%3.000+01:00,%4.000,51,%5,%6,%6\r\n")
        .arg(10 + second / 3600, 2, 10, QLatin1Char('0'))
        .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(second % 60, 2, 10, QLatin1Char('0'))
        .arg(second)
        .arg(range)
        .arg(volts)
        .toUtf8();
}

void append(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::Append)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | mode));
    QCOMPARE(file.write(bytes), bytes.size());
}

QList<double> ysOf(const QXYSeries *series)
{
    QList<double> ys;
    for (const QPointF &point : series->points())
        ys << point.y();
    return ys;
}

QStringList markNames(const ChartWindow &chart)
{
    QStringList names;
    for (const QScatterSeries *marks : chart.rangeMarks())
        if (marks->count() > 0)
            names << marks->name();
    return names;
}

// The record keeps 15 significant digits of what the chart drew.
void compareNear(const QList<double> &shown, const QList<double> &live)
{
    QCOMPARE(shown.size(), live.size());
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(std::abs(shown[i] - live[i]) <= 1e-13 * std::max(1.0, std::abs(live[i])), qPrintable(QString::number(i)));
}

// The viewer draws what the program's own chart drew at its passes.
void compareWithLiveChart(const ChartWindow &live, const QString &path)
{
    RecordingViewer viewer(path);
    QCOMPARE(viewer.open(), QString());
    const ChartWindow &shown = viewer.chart();
    compareNear(ysOf(shown.values()), ysOf(live.values()));
    QCOMPARE(ysOf(shown.threshold()), ysOf(live.threshold()));
    QCOMPARE(ysOf(shown.relay()), ysOf(live.relay()));
    QCOMPARE(markNames(shown), markNames(live));
    QVERIFY(shown.status().startsWith(QStringLiteral("%1 righe").arg(live.values()->count())));
}

QDateTimeAxis *timeAxis(ChartWindow &chart)
{
    return chart.findChild<QChartView *>()->chart()->findChildren<QDateTimeAxis *>().value(0);
}

qint64 shownMs(ChartWindow &chart)
{
    QDateTimeAxis *axis = timeAxis(chart);
    return axis->min().msecsTo(axis->max());
}

} // namespace

// A recording on the chart: the same series as the program's chart, followed as it grows.
class ViewerTest : public QObject
{
    Q_OBJECT

private slots:
    void thermostatAsTheProgramDrewIt();
    void autorangeAsTheProgramDrewIt();
    void growingAndCutShort();
    void unknownColumns();
    void exploreAndExport();
    void pointsAreTheRecordsRows();
    void rowTimesAsTheGeneralParserReadsThem_data();
    void rowTimesAsTheGeneralParserReadsThem();
    void aLongRecordingIsDrawnToItsColumns();
    void severalRuns();
    void notesAddedWhileShown();
};

void ViewerTest::thermostatAsTheProgramDrewIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    RecordedWindow<Rt2045Window> f(QStringLiteral("rt2045"), path);
    f.window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("22"));
    QList<int> bytes;
    for (int i = 0; i < 30; ++i)
        bytes << 168 + i % 9;
    f.bench.line.scriptReplyBytes(bytes);
    f.runPasses([&f] { f.window->panel().clickTstat(); }, int(bytes.size()));
    f.chart.redraw();
    QCOMPARE(f.chart.values()->count(), 30);
    compareWithLiveChart(f.chart, path);
}

void ViewerTest::autorangeAsTheProgramDrewIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.csv"));
    RecordedWindow<Rt2047Window> f(QStringLiteral("rt2047"), path);
    const QList<int> bytes = QList<int>(24, 51) << 255 << 255 << 51 << 51 << 90;
    f.bench.line.scriptReplyBytes(bytes);
    f.bench.dialogs.answerMessage(Answer::Retry);
    f.bench.dialogs.answerMessage(Answer::Retry);
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, int(bytes.size()));
    f.chart.redraw();
    QCOMPARE(markNames(f.chart), QStringList{QStringLiteral("portata 10 V")});
    compareWithLiveChart(f.chart, path);
}

void ViewerTest::growingAndCutShort()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.csv"));
    append(path, VoltHeader + voltRow(0, 1.5) + voltRow(1, 2.5));
    RecordingViewer viewer(path);
    QCOMPARE(viewer.open(), QString());
    QCOMPARE(ysOf(viewer.chart().values()), (QList<double>{1.5, 2.5}));

    // The writer is in the middle of a row: the whole ones are drawn, the rest told.
    const QByteArray third = voltRow(2, 3.5);
    append(path, voltRow(1, 2) + third.left(20));
    viewer.follow();
    QCOMPARE(ysOf(viewer.chart().values()), (QList<double>{1.5, 2.5, 2}));
    QCOMPARE(viewer.chart().status(), QStringLiteral("3 righe; 20 byte alla fine non formano una riga intera e sono esclusi"));
    append(path, third.mid(20));
    viewer.follow();
    QCOMPARE(ysOf(viewer.chart().values()), (QList<double>{1.5, 2.5, 2, 3.5}));
    QCOMPARE(viewer.chart().status(), QStringLiteral("4 righe"));

    // Started over by its writer: drawn again from the new start.
    append(path, VoltHeader + voltRow(5, 7), QIODevice::Truncate);
    viewer.follow();
    QCOMPARE(ysOf(viewer.chart().values()), (QList<double>{7}));

    // Replaced by a thermometer's recording: its rows mean other things, and are not drawn as volts.
    append(path, csvLine(temperatureLayout().columns) + "2026-03-01T10:00:00.000+01:00,0.000,termometro,173,45,22.5,72.5,295.65,,\r\n",
           QIODevice::Truncate);
    viewer.follow();
    QCOMPARE(ysOf(viewer.chart().values()), QList<double>());
    QVERIFY2(viewer.chart().status().contains(QStringLiteral("v.csv è stato sostituito da un file con altre colonne")),
             qPrintable(viewer.chart().status()));
}

void ViewerTest::unknownColumns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    append(path, "tempo,valore\r\n1,2\r\n");
    RecordingViewer viewer(path);
    const QString failure = viewer.open();
    QVERIFY2(failure.contains(QStringLiteral("le sue colonne sono\n  tempo | valore")), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("rt2047: ora locale (ISO 8601) | tempo dall'avvio (s) | byte letto")),
             qPrintable(failure));
}

void ViewerTest::exploreAndExport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hour.csv"));
    QByteArray rows = VoltHeader;
    for (int second = 0; second < 3600; ++second)
        rows += voltRow(second, second % 60 / 10.0);
    append(path, rows);
    RecordingViewer viewer(path);
    QCOMPARE(viewer.open(), QString());
    ChartWindow &chart = viewer.chart();
    chart.resize(800, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCOMPARE(chart.spanMinutes(), ChartWindow::WholeSpan);
    // Out to round ticks: 10:00 to 11:00 by quarter hours.
    QCOMPARE(shownMs(chart), 3600 * 1000);
    QCOMPARE(timeAxis(chart)->tickCount(), 5);
    QCOMPARE(timeAxis(chart)->format(), QStringLiteral("HH:mm"));
    chart.setSpanMinutes(1);
    QCOMPARE(shownMs(chart), 60 * 1000);

    chart.setSpanMinutes(ChartWindow::WholeSpan);
    auto *view = chart.findChild<QChartView *>();
    const QPointF middle = view->chart()->plotArea().center();
    QWheelEvent wheel(middle, view->mapToGlobal(middle), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    const qint64 zoomed = shownMs(chart);
    QVERIFY2(zoomed < 3599 * 1000 * 0.7, qPrintable(QString::number(zoomed)));
    // Points of the zoomed part are all drawn, not the thinned whole.
    QVERIFY(chart.values()->count() > 0);
    QVERIFY(chart.values()->at(0).x() >= timeAxis(chart)->min().toMSecsSinceEpoch());
    chart.resetView();
    QCOMPARE(shownMs(chart), 3600 * 1000);

    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:25.400+01:00"), Qt::ISODateWithMs);
    QCOMPARE(chart.readingAt(at.toMSecsSinceEpoch()),
             QStringLiteral("2026-03-01 %1: %2 tensione (V)")
                 .arg(at.toLocalTime().toString(QStringLiteral("HH:mm:25.000")), QLocale().toString(2.5)));

    const QString png = dir.filePath(QStringLiteral("g.png"));
    const QString svg = dir.filePath(QStringLiteral("g.svg"));
    const QString xlsx = dir.filePath(QStringLiteral("g.xlsx"));
    QVERIFY(chart.savePicture(png));
    QVERIFY(!QImage(png).isNull());
    QVERIFY(chart.saveSvg(svg));
    QFile drawing(svg);
    QVERIFY(drawing.open(QIODevice::ReadOnly));
    QVERIFY(drawing.readAll().contains("<svg"));
    QCOMPARE(chart.saveWorkbook(xlsx), QString());
    QVERIFY(QFileInfo(xlsx).size() > 0);
    QVERIFY(!chart.saveWorkbook(dir.filePath(QStringLiteral("none/g.xlsx"))).isEmpty());
}

void ViewerTest::pointsAreTheRecordsRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.csv"));
    QByteArray rows = VoltHeader;
    for (int second = 0; second < 5000; ++second)
        rows += voltRow(second, std::round(std::sin(second / 50.0) * 4000) / 1000 + 5, second % 700 < 350 ? 10 : 1);
    append(path, rows);
    RecordingViewer viewer(path);
    QCOMPARE(viewer.open(), QString());
    QList<QStringList> fields;
    RecordReader reader(path);
    QCOMPARE(reader.readMore([&fields](const QStringList &row) { fields << row; }), ReadOutcome::Read);
    const ChartPoints &points = viewer.chart().points();
    QCOMPARE(points.size(), size_t(fields.size()));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const ChartPoint expected = voltPointOfRow(fields[i]);
        const ChartPoint point = points.point(size_t(i));
        QCOMPARE(points.readings()[size_t(i)].at, stampTime(fields[i].first()).toMSecsSinceEpoch());
        QCOMPARE(point.value, expected.value);
        QCOMPARE(point.range, expected.range);
    }
}

void ViewerTest::rowTimesAsTheGeneralParserReadsThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("the programs' own") << "2026-03-02T09:00:00.125+01:00";
    QTest::newRow("west of Greenwich") << "2026-11-30T23:59:59.999-05:30";
    QTest::newRow("UTC") << "2026-03-02T08:00:00.000Z";
    QTest::newRow("a leap day") << "2028-02-29T12:00:00.000+00:00";
    QTest::newRow("no such day") << "2026-02-30T12:00:00.000+01:00";
    QTest::newRow("no such hour") << "2026-03-02T24:30:00.000+01:00";
    QTest::newRow("a letter for a digit") << "2026-03-02T09:0x:00.000+01:00";
    QTest::newRow("no milliseconds") << "2026-03-02T09:00:00+01:00";
    QTest::newRow("a space for the T") << "2026-03-02 09:00:00.000+01:00";
    QTest::newRow("empty") << "";
}

void ViewerTest::rowTimesAsTheGeneralParserReadsThem()
{
    QFETCH(QString, field);
    const QDateTime expected = QDateTime::fromString(field, Qt::ISODateWithMs);
    const QDateTime read = stampTime(field);
    QCOMPARE(read.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(read.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        QCOMPARE(read.offsetFromUtc(), expected.offsetFromUtc());
    }
}

void ViewerTest::aLongRecordingIsDrawnToItsColumns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.csv"));
    QByteArray rows = VoltHeader;
    for (int second = 0; second < 20'000; ++second)
        rows += voltRow(second, second == 12'345 ? 7.5 : second == 4321 ? 0.25 : 1 + (second % 3) / 10.0);
    append(path, rows);
    RecordingViewer viewer(path);
    QCOMPARE(viewer.open(), QString());
    ChartWindow &chart = viewer.chart();
    chart.resize(800, 500);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const int columns = chart.findChild<QChartView *>()->width();
    QVERIFY(chart.values()->count() <= 2 * columns);
    const QList<double> drawn = ysOf(chart.values());
    QVERIFY(drawn.contains(7.5));
    QVERIFY(drawn.contains(0.25));
    QCOMPARE(*std::max_element(drawn.cbegin(), drawn.cend()), 7.5);
    QCOMPARE(*std::min_element(drawn.cbegin(), drawn.cend()), 0.25);
    // Wider, it draws more of them.
    chart.resize(1600, 500);
    QTRY_VERIFY(chart.findChild<QChartView *>()->width() > columns);
    QTRY_VERIFY(chart.values()->count() > 2 * columns);
}

// Two runs of one program: at their clock times or from their starts, the analysis on either.
void ViewerTest::severalRuns()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("prima.csv"));
    const QString second = dir.filePath(QStringLiteral("seconda.csv"));
    QByteArray rows = VoltHeader;
    for (int second = 0; second < 60; ++second)
        rows += voltRow(second, 1.0);
    append(first, rows);
    // Twenty minutes later, rising 0.1 V a second.
    rows = VoltHeader;
    for (int second = 1200; second < 1230; ++second)
        rows += voltRow(second, (second - 1200) / 10.0);
    append(second, rows);
    RecordingViewer viewer(first);
    QCOMPARE(viewer.open(), QString());
    QCOMPARE(viewer.addRecording(second), QString());
    ChartWindow &chart = viewer.chart();
    QCOMPARE(chart.runCount(), 2);
    QCOMPARE(chart.runLine(0)->name(), QStringLiteral("prima.csv"));
    QCOMPARE(chart.runLine(1)->name(), QStringLiteral("seconda.csv"));
    QVERIFY(chart.status().contains(QStringLiteral("seconda.csv: 30 righe")));
    const double firstAt = chart.runLine(0)->at(0).x();
    QCOMPARE(chart.runLine(1)->at(0).x() - firstAt, 1200.0 * 1000);
    chart.setRunTime(RunTime::FromStart);
    QCOMPARE(chart.runLine(1)->at(0).x(), chart.runLine(0)->at(0).x());
    QCOMPARE(timeAxis(chart)->titleText(), QStringLiteral("tempo dall'inizio"));
    QCOMPARE(timeAxis(chart)->min().time(), QTime(0, 0));

    // The cursors and the statistics on the second run, its clock times in the panel.
    chart.chooseRun(1);
    QCOMPARE(chart.analysis().figures().summary.count, 30);
    QVERIFY(qFuzzyCompare(*chart.analysis().figures().fit.slopePerSecond, 0.1));
    auto *view = chart.findChild<QChartView *>(QStringLiteral("grafico"));
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_End);
    const QDateTime last = QDateTime::fromString(QStringLiteral("2026-03-01T10:20:29.000+01:00"), Qt::ISODateWithMs);
    QCOMPARE(chart.analysis().figures().a->at, last.toMSecsSinceEpoch());
    QCOMPARE(chart.analysis().figures().a->value, 2.9);
    // A note put there belongs to the first recording, at the same place from its start.
    QCOMPARE(chart.addNote(Note{*chart.analysis().noteMoment(), QStringLiteral("fine")}), QString());
    const QDateTime firstStart = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00.000+01:00"), Qt::ISODateWithMs);
    QCOMPARE(readNotes(notesPathOf(first)).notes.front().at, firstStart.toMSecsSinceEpoch() + 29 * 1000);

    // Another program's recording cannot share the value axis.
    const QString thermometer = dir.filePath(QStringLiteral("t.csv"));
    append(thermometer, "ora locale (ISO 8601),tempo dall'avvio del modo (s),modo,byte letto (0-255),campione (mezzi °C),"
                        "temperatura (°C),temperatura (°F),temperatura (K),soglia (°C),relè\r\n");
    const QString refused = viewer.addRecording(thermometer);
    QVERIFY2(refused.contains(QStringLiteral("non possono stare nello stesso grafico")), qPrintable(refused));
    QCOMPARE(chart.runCount(), 2);
}

// The program's chart adds notes beside the record while the viewer follows it.
void ViewerTest::notesAddedWhileShown()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.csv"));
    QByteArray rows = VoltHeader;
    for (int second = 0; second < 10; ++second)
        rows += voltRow(second, 1.0);
    append(path, rows);
    RecordingViewer viewer(path);
    QCOMPARE(viewer.open(), QString());
    QVERIFY(viewer.chart().analysis().notes().empty());
    append(dir.filePath(QStringLiteral("v.note.csv")), "ora,nota\r\n2026-03-01T10:00:05.000+01:00,acceso\r\n",
           QIODevice::Truncate);
    viewer.follow();
    QCOMPARE(viewer.chart().analysis().notes().size(), size_t(1));
    QCOMPARE(viewer.chart().analysis().overlay().noteMarks()->count(), 1);
    QCOMPARE(viewer.chart().analysis().notes().front().text, QStringLiteral("acceso"));
}

QTEST_MAIN(ViewerTest)
#include "viewertest.moc"

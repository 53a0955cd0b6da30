#include "csvrows.h"
#include "chartwindow.h"
#include "csvrecord.h"

#include "rt2045window.h"
#include "rt2047window.h"
#include "dialogs.h"
#include "recordedwindow.h"

#include <QChartView>
#include <QDateTime>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QScopeGuard>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <memory>

using namespace station;
using namespace station::test;

namespace {

QList<double> ysOf(const QLineSeries *series)
{
    QList<double> ys;
    for (const QPointF &point : series->points())
        ys << point.y();
    return ys;
}

// Each row begins with a local time and the seconds since the start, counting up.
void checkTimes(const QList<QStringList> &rows)
{
    double last = 0;
    for (const QStringList &row : rows) {
        QVERIFY2(QDateTime::fromString(row.at(0), Qt::ISODateWithMs).isValid(), qPrintable(row.at(0)));
        QVERIFY2(row.at(0).contains(QLatin1Char('.')), qPrintable(row.at(0)));
        const double seconds = row.at(1).toDouble();
        QVERIFY(seconds >= last);
        last = seconds;
    }
}

// Twelve bytes of 173 and twelve of 174 give a sample mean of 45.5 half degrees: 22.75 °C.
QList<int> temperatureBytes()
{
    QList<int> bytes;
    for (int i = 0; i < 12; ++i)
        bytes << 173 << 174;
    return bytes << 180 << 180;
}

} // namespace

class ReadingsTest : public QObject
{
    Q_OBJECT

private slots:
    void temperatureRows_data();
    void temperatureRows();
    void temperatureChart();
    void voltRowsAndChart();
    void recordsChangeNothingOnTheWireOrInTheWindow_data();
    void recordsChangeNothingOnTheWireOrInTheWindow();
    void secondRunAppendsUnderTheSameHeader();
    void aRowEachShownMean_data();
    void aRowEachShownMean();
};

void ReadingsTest::temperatureRows_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QLocale>("locale");
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QTest::newRow("termometro") << QStringLiteral("termometro") << QLocale::c();
    QTest::newRow("termostato") << QStringLiteral("termostato") << QLocale::c();
    QTest::newRow("termometro, decimal comma") << QStringLiteral("termometro") << italian;
    QTest::newRow("termostato, decimal comma") << QStringLiteral("termostato") << italian;
}

void ReadingsTest::temperatureRows()
{
    QFETCH(QString, mode);
    QFETCH(QLocale, locale);
    const QLocale before;
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    RecordedWindow<Rt2045Window> f(QStringLiteral("rt2045"), path);
    QCOMPARE(f.opening, CsvOpening::Ready);
    f.window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("25"));
    const QList<int> bytes = temperatureBytes();
    f.bench.line.scriptReplyBytes(bytes);
    const bool thermostat = mode == QLatin1String("termostato");
    f.runPasses([&f, thermostat] { thermostat ? f.window->panel().clickTstat() : f.window->panel().clickTermo(); },
                int(bytes.size()));

    const QList<QStringList> rows = csvRows(path);
    QCOMPARE(rows.size(), bytes.size() + 1);
    QCOMPARE(rows.first(), Rt2045Window::recordLayout().columns);
    checkTimes(rows.mid(1));
    for (int pass = 1; pass <= bytes.size(); ++pass) {
        const QStringList &row = rows.at(pass);
        // Before the first block the window shows 0 °C, 32 °F, 273 K; the record states no reading.
        const bool averaged = pass >= 24;
        const QString relay = !thermostat ? QString() : averaged ? "Attivato" : "Non Attivato";
        QCOMPARE(row.mid(2), (QStringList{mode, QString::number(bytes.at(pass - 1)),
                                          QString::number(bytes.at(pass - 1) - 128), averaged ? "22.75" : "",
                                          averaged ? "72.95" : "", averaged ? "295.75" : "",
                                          thermostat ? "25" : "", relay}));
    }
    // The last row holds what the window shows, whatever the locale's decimal separator.
    QCOMPARE(rows.last().at(5), QString(f.text("Text2")).replace(locale.decimalPoint(), QStringLiteral(".")));
}

void ReadingsTest::temperatureChart()
{
    QTemporaryDir dir;
    RecordedWindow<Rt2045Window> f(QStringLiteral("rt2045"), dir.filePath(QStringLiteral("t.csv")));
    f.window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("25"));
    const QList<int> bytes = temperatureBytes();
    f.bench.line.scriptReplyBytes(bytes);
    f.runPasses([&f] { f.window->panel().clickTstat(); }, int(bytes.size()));
    // Nothing is drawn per pass: the series fill at the timer's redraw.
    QCOMPARE(f.chart.values()->count(), 0);
    f.chart.redraw();

    QList<double> samples;
    for (const int byte : bytes)
        samples << (byte - 128) / 2.0;
    QCOMPARE(ysOf(f.chart.values()), samples);
    const QList<double> threshold = ysOf(f.chart.threshold());
    QVERIFY(!threshold.isEmpty());
    QCOMPARE(threshold, QList<double>(threshold.size(), 25.0));
    // The relay band: released for the first 23 passes, activated from the 24th.
    const QList<QPointF> relay = f.chart.relay()->points();
    QCOMPARE(ysOf(f.chart.relay()), (QList<double>{0, 0, 1, 1}));
    QCOMPARE(relay.at(1).x(), relay.at(2).x());
    QCOMPARE(f.chart.values()->points().at(23).x(), relay.at(2).x());

    // A pause holds the picture while passes go on.
    f.chart.setPaused(true);
    f.chart.addPoint(ChartPoint{30.0, 25.0, RelayState::Activated, {}});
    f.chart.redraw();
    QCOMPARE(f.chart.values()->count(), bytes.size());
    f.chart.setPaused(false);
    QCOMPARE(f.chart.values()->count(), bytes.size() + 1);

    const QString picture = dir.filePath(QStringLiteral("grafico.png"));
    QVERIFY(f.chart.savePicture(picture));
    QVERIFY(!QImage(picture).isNull());
    QVERIFY(!f.chart.savePicture(dir.filePath(QStringLiteral("no-such-folder/grafico.png"))));
}

void ReadingsTest::voltRowsAndChart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.csv"));
    RecordedWindow<Rt2047Window> f(QStringLiteral("rt2047"), path);
    // 24 readings of 51 on the 1 volt range; full scale twice, each raise accepted (the first raise
    // selects the 1 volt range again, the second the 10 volt one); then 51 on 10 volt.
    QList<int> bytes = QList<int>(24, 51) << 255 << 255 << 51 << 51;
    f.bench.line.scriptReplyBytes(bytes);
    f.bench.dialogs.answerMessage(Answer::Retry);
    f.bench.dialogs.answerMessage(Answer::Retry);
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, int(bytes.size()));

    const QList<QStringList> rows = csvRows(path);
    QCOMPARE(rows.size(), bytes.size() + 1);
    QCOMPARE(rows.first(), Rt2047Window::recordLayout().columns);
    checkTimes(rows.mid(1));
    QStringList ranges;
    QStringList volts;
    QStringList displays;
    for (const QStringList &row : rows.mid(1)) {
        QCOMPARE(row.size(), 6);
        ranges << row.at(3);
        volts << row.at(4);
        displays << row.at(5);
    }
    // The display shows 0 until its first block of 24 is averaged; the record leaves it empty.
    // That first block averages 23 levels of 0 (the raw level is 0 until its own block is full)
    // and one of 0.2 V, which the display shows as 0.
    QCOMPARE(displays.mid(0, 24), QStringList(23, QString()) << "0");
    QCOMPARE(rows.at(25).at(2), QStringLiteral("255"));
    QCOMPARE(ranges, QStringList(24, "1") << "1" << "1" << "10" << "10");
    QCOMPARE(volts, QStringList(24, "0.2") << "1" << "1" << "2" << "2");
    QCOMPARE(rows.last().at(5), f.text("Text5").trimmed());

    f.chart.redraw();
    QCOMPARE(f.chart.values()->count(), bytes.size());
    QCOMPARE(ysOf(f.chart.values()).mid(24), (QList<double>{1, 1, 2, 2}));
    // One change of range, marked at its first reading.
    const QList<const QScatterSeries *> marks = f.chart.rangeMarks();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first()->name(), QStringLiteral("portata 10 V"));
    QCOMPARE(marks.first()->points(), (QList<QPointF>{f.chart.values()->points().at(26)}));
    QVERIFY(!f.chart.threshold()->isVisible());
    QVERIFY(marks.first()->color() != f.chart.values()->color());
    // Volts from 0.2 to 2: an axis from 0, never below it, with ticks every half volt; zoomed
    // in, the ticks stay at round values.
    const QValueAxis *axis = f.chart.valueAxis();
    QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(axis->tickAnchor(), 0.0);
    QCOMPARE(axis->min(), 0.0);
    QCOMPARE(axis->max(), 2.5);
    QCOMPARE(axis->tickInterval(), 0.5);
    QCOMPARE(axis->labelFormat(), QStringLiteral("%.1f"));
    f.chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.chart));
    auto *view = f.chart.findChild<QChartView *>();
    QVERIFY(view);
    view->chart()->zoom(10.0);
    QCOMPARE(axis->max() - axis->min(), 0.25);
    QCOMPARE(axis->tickInterval(), 0.05);
    QCOMPARE(axis->labelFormat(), QStringLiteral("%.2f"));
}

void ReadingsTest::recordsChangeNothingOnTheWireOrInTheWindow_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("alerts");
    QTest::newRow("record and chart") << QStringLiteral("v.csv") << 0;
    QTest::newRow("record on a full disk") << QStringLiteral("/dev/full") << 1;
    QTest::newRow("record in a folder that is not there") << QStringLiteral("/nonexistent-folder/v.csv") << 1;
}

void ReadingsTest::recordsChangeNothingOnTheWireOrInTheWindow()
{
    QFETCH(QString, file);
    QFETCH(int, alerts);
    QTemporaryDir dir;
    const QList<int> bytes = QList<int>(30, 128) << 255 << 60 << 60;
    const auto run = [&bytes](RecordedWindow<Rt2047Window> &f) {
        f.bench.line.scriptReplyBytes(bytes);
        f.bench.dialogs.answerMessage(Answer::Retry);
        f.runPasses([&f] { f.window->panel().clickAtrange(); }, int(bytes.size()));
        return QStringList{f.bench.trace.text(), f.text("Text1"), f.text("Text2"), f.text("Text3"), f.text("Text5")};
    };
    RecordedWindow<Rt2047Window> plain(QStringLiteral("rt2047"), dir.filePath(QStringLiteral("unused.csv")),
                                       Recording::Off);
    RecordedWindow<Rt2047Window> recorded(QStringLiteral("rt2047"), QDir(dir.path()).absoluteFilePath(file));
    const QStringList shownPlain = run(plain);
    QCOMPARE(run(recorded), shownPlain);
    // A record that cannot be written is told once, and every pass was still made.
    QCOMPARE(recorded.alerts.size(), alerts);
    QCOMPARE(recorded.csv.rowsWritten() + recorded.csv.rowsLost(), bytes.size());
    QCOMPARE(recorded.csv.rowsLost(), alerts == 0 ? 0 : bytes.size());
    recorded.chart.redraw();
    QCOMPARE(recorded.chart.values()->count(), bytes.size());
}

void ReadingsTest::aRowEachShownMean_data()
{
    QTest::addColumn<QString>("card");
    QTest::newRow("rt2045") << "rt2045";
    QTest::newRow("rt2047") << "rt2047";
}

// The rows of a record that takes a row each shown mean are the every-pass record's rows at the
// passes that show a new mean: the 24th and the 48th, and none for a full-scale reading between.
void ReadingsTest::aRowEachShownMean()
{
    QFETCH(QString, card);
    QTemporaryDir dir;
    QList<int> bytes;
    for (int i = 0; i < 50; ++i)
        bytes << 150 + i % 7;
    const bool volts = card == QLatin1String("rt2047");
    if (volts)
        bytes.insert(30, 255);
    const auto rowsOf = [&](RecordCadence cadence, const QString &name) {
        const QString path = dir.filePath(name);
        if (volts) {
            RecordedWindow<Rt2047Window> f(card, path, Recording::On, CsvFormat::Comma, cadence);
            f.bench.line.scriptReplyBytes(bytes);
            f.bench.dialogs.answerMessage(Answer::Retry);
            f.runPasses([&f] { f.window->panel().clickAtrange(); }, int(bytes.size()));
        } else {
            RecordedWindow<Rt2045Window> f(card, path, Recording::On, CsvFormat::Comma, cadence);
            f.bench.line.scriptReplyBytes(bytes);
            f.runPasses([&f] { f.window->panel().clickTermo(); }, int(bytes.size()));
        }
        QList<QStringList> rows = csvRows(path).mid(1);
        for (QStringList &row : rows)
            row = row.mid(2);
        return rows;
    };
    const QList<QStringList> every = rowsOf(RecordCadence{}, "every.csv");
    QCOMPARE(every.size(), bytes.size());
    const QList<QStringList> means = rowsOf(RecordCadence{RecordCadence::Kind::EveryMean, 0}, "means.csv");
    // The full-scale pass of the voltmeter shows no reading, so its second mean comes a pass later.
    QCOMPARE(means, (QList<QStringList>{every.at(23), every.at(volts ? 48 : 47)}));
    // The first holds the mean it shows (°C, the display's volts).
    QVERIFY(!means.first().at(3).isEmpty());
}

void ReadingsTest::secondRunAppendsUnderTheSameHeader()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.csv"));
    for (int run = 1; run <= 2; ++run) {
        RecordedWindow<Rt2047Window> f(QStringLiteral("rt2047"), path);
        QCOMPARE(f.opening, CsvOpening::Ready);
        f.bench.line.scriptReplyBytes({100, 100});
        f.runPasses([&f] { f.window->panel().clickAtrange(); }, 2);
    }
    const QList<QStringList> rows = csvRows(path);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.count(Rt2047Window::recordLayout().columns), 1);
    QCOMPARE(rows.first(), Rt2047Window::recordLayout().columns);
}

QTEST_MAIN(ReadingsTest)
#include "readingstest.moc"

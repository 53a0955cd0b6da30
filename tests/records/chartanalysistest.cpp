#include "analysispanel.h"
#include "chartanalysis.h"
#include "chartwindow.h"
#include "filebytes.h"

#include <QAccessible>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QImage>
#include <QPushButton>
#include <QStatusBar>
#include <QInputDialog>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace station;

namespace {

const qint64 Start = QDateTime(QDate(2027, 1, 4), QTime(8, 55, 8, 911)).toMSecsSinceEpoch();
constexpr qint64 StepMs = 250;

double valueOf(int i)
{
    return 2.0 + 0.01 * i + 0.2 * std::sin(i / 10.0);
}

// A recording of readings every 250 ms, whole in view.
void fill(ChartWindow &chart, int count)
{
    for (int i = 0; i < count; ++i)
        chart.addPoint(Start + i * StepMs, ChartPoint{valueOf(i)});
    chart.redraw();
}

QChartView *viewOf(ChartWindow &chart)
{
    return chart.findChild<QChartView *>(QStringLiteral("grafico"));
}

// Where a moment is drawn, in the view's pixels.
QPoint pixelOf(ChartWindow &chart, qint64 at)
{
    QChartView *view = viewOf(chart);
    const QPointF scene = view->chart()->mapToPosition(QPointF(double(at), 4.0), const_cast<QLineSeries *>(chart.values()));
    return view->mapFromScene(scene);
}

void keys(ChartWindow &chart, const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> &presses)
{
    for (const auto &[key, modifiers] : presses)
        QTest::keyClick(viewOf(chart), key, modifiers);
}

} // namespace

// The analysis on the chart window, driven from outside by keyboard and mouse.
class ChartAnalysisTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void cursorsFromTheKeyboard();
    void cursorsFromTheMouse();
    void statisticsBetweenCursors_data();
    void statisticsBetweenCursors();
    void figuresWithoutMeaning();
    void liveCursorStaysOrFollows();
    void notesKeptBesideTheRecord();
    void noteTypedInItsBox();
    void pictureCarriesCaptionAndAnalysis();
    void publishedToAssistiveTechnology();
};

void ChartAnalysisTest::cursorsFromTheKeyboard()
{
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Recording);
    fill(chart, 600);
    const ChartAnalysis &analysis = chart.analysis();
    QVERIFY(!analysis.cursor(CursorName::A).isPlaced());
    // A comes a third into the view, on a reading.
    keys(chart, {{Qt::Key_A, {}}});
    const auto *time = static_cast<const QDateTimeAxis *>(viewOf(chart)->chart()->axes(Qt::Horizontal).first());
    const qint64 from = time->min().toMSecsSinceEpoch();
    const qint64 third = from + (time->max().toMSecsSinceEpoch() - from) / 3;
    QVERIFY(analysis.cursor(CursorName::A).isPlaced());
    QVERIFY(std::abs(analysis.cursor(CursorName::A).at() - third) <= StepMs / 2);
    QCOMPARE((analysis.cursor(CursorName::A).at() - Start) % StepMs, 0);
    const qint64 a = analysis.cursor(CursorName::A).at();
    keys(chart, {{Qt::Key_Right, {}}});
    QCOMPARE(analysis.cursor(CursorName::A).at(), a + StepMs);
    keys(chart, {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Left, {}}});
    QCOMPARE(analysis.cursor(CursorName::A).at(), a + 10 * StepMs);
    keys(chart, {{Qt::Key_Home, {}}});
    QCOMPARE(analysis.cursor(CursorName::A).at(), Start);
    QCOMPARE(chart.analysisPanel().text(QStringLiteral("cursoreA")), QStringLiteral("08:55:08.911   2 V"));
    // B is brought in and chosen; the arrows move it, not A.
    keys(chart, {{Qt::Key_B, {}}, {Qt::Key_End, {}}, {Qt::Key_Left, {}}});
    QCOMPARE(analysis.chosen(), CursorName::B);
    QCOMPARE(analysis.cursor(CursorName::B).at(), Start + 598 * StepMs);
    QCOMPARE(analysis.cursor(CursorName::A).at(), Start);
    QCOMPARE(chart.analysisPanel().text(QStringLiteral("tratto")), QStringLiteral("tra i cursori A e B"));
    QCOMPARE(chart.analysisPanel().text(QStringLiteral("deltaT")), QStringLiteral("149.500 s"));
    keys(chart, {{Qt::Key_Delete, {}}});
    QVERIFY(!analysis.cursor(CursorName::B).isPlaced());
    QCOMPARE(chart.analysisPanel().text(QStringLiteral("tratto")), QStringLiteral("parte visibile"));
    keys(chart, {{Qt::Key_Escape, {}}});
    QVERIFY(!analysis.cursor(CursorName::A).isPlaced());
    QCOMPARE(chart.analysisPanel().text(QStringLiteral("cursoreA")), QStringLiteral("—"));
}

void ChartAnalysisTest::cursorsFromTheMouse()
{
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Recording);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    fill(chart, 600);
    QWidget *viewport = viewOf(chart)->viewport();
    const auto *time = static_cast<const QDateTimeAxis *>(viewOf(chart)->chart()->axes(Qt::Horizontal).first());
    const QDateTime shownFrom = time->min();
    const qint64 aimed = Start + 100 * StepMs + 40;
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pixelOf(chart, aimed));
    const ChartAnalysis &analysis = chart.analysis();
    // Snapped to a reading, within a pixel's time of where it was aimed.
    const qint64 a = analysis.cursor(CursorName::A).at();
    QCOMPARE((a - Start) % StepMs, 0);
    QVERIFY2(std::abs(a - aimed) <= 2 * StepMs, qPrintable(QString::number(a - aimed)));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, pixelOf(chart, Start + 400 * StepMs));
    const qint64 b = analysis.cursor(CursorName::B).at();
    QVERIFY(std::abs(b - (Start + 400 * StepMs)) <= 2 * StepMs);
    // The click zoomed nothing.
    QCOMPARE(time->min(), shownFrom);
    // A's line dragged along: A follows, B stays.
    QTest::mousePress(viewport, Qt::LeftButton, {}, pixelOf(chart, a));
    QTest::mouseMove(viewport, pixelOf(chart, Start + 200 * StepMs));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pixelOf(chart, Start + 200 * StepMs));
    QVERIFY2(std::abs(analysis.cursor(CursorName::A).at() - (Start + 200 * StepMs)) <= 2 * StepMs,
             qPrintable(QString::number(analysis.cursor(CursorName::A).at() - Start)));
    QCOMPARE(analysis.cursor(CursorName::B).at(), b);
    QCOMPARE(time->min(), shownFrom);
    QCOMPARE(analysis.overlay().cursorLine(0)->count(), 2);
    QCOMPARE(analysis.overlay().cursorLine(0)->at(0).x(), double(analysis.cursor(CursorName::A).at()));
}

void ChartAnalysisTest::statisticsBetweenCursors_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("slope");
    QTest::newRow("C") << "C" << "3.59766 V" << "0.0391556 V/s (2.34933 V/min)";
    QTest::newRow("Italian") << "it_IT" << "3,59766 V" << "0,0391556 V/s (2,34933 V/min)";
}

void ChartAnalysisTest::statisticsBetweenCursors()
{
    QFETCH(QString, locale);
    QFETCH(QString, mean);
    QFETCH(QString, slope);
    QLocale::setDefault(QLocale(locale));
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Recording);
    fill(chart, 600);
    chart.analysis();
    keys(chart, {{Qt::Key_A, {}}, {Qt::Key_Home, {}}, {Qt::Key_Right, Qt::ShiftModifier}});
    keys(chart, {{Qt::Key_B, {}}, {Qt::Key_Home, {}}});
    for (int i = 0; i < 31; ++i)
        keys(chart, {{Qt::Key_Right, Qt::ShiftModifier}});
    // Readings 10 to 310, worked out here the long way.
    double sum = 0;
    for (int i = 10; i <= 310; ++i)
        sum += valueOf(i);
    const AnalysisFigures &figures = chart.analysis().figures();
    QCOMPARE(figures.summary.count, 301);
    QVERIFY(qFuzzyCompare(figures.summary.mean, sum / 301));
    QCOMPARE(figures.summary.firstAt, Start + 10 * StepMs);
    QCOMPARE(figures.summary.lastAt, Start + 310 * StepMs);
    const AnalysisPanel &panel = chart.analysisPanel();
    QCOMPARE(panel.text(QStringLiteral("letture")), QStringLiteral("301"));
    QCOMPARE(panel.text(QStringLiteral("media")), mean);
    QCOMPARE(panel.text(QStringLiteral("pendenza")), slope);
    // The axes' labels too.
    QVERIFY(viewOf(chart)->chart()->localizeNumbers());
    QCOMPARE(viewOf(chart)->chart()->locale().decimalPoint(), QLocale(locale).decimalPoint());
    // The line is drawn over the span it was worked out from.
    const QLineSeries *line = chart.analysis().overlay().fitLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->at(0).x(), double(Start + 10 * StepMs));
    QCOMPARE(line->at(1).x(), double(Start + 310 * StepMs));
}

void ChartAnalysisTest::figuresWithoutMeaning()
{
    ChartWindow chart(QStringLiteral("temperatura (°C)"), ChartUse::Recording);
    chart.addPoint(Start, ChartPoint{21.5});
    chart.redraw();
    const AnalysisPanel &panel = chart.analysisPanel();
    QCOMPARE(panel.text(QStringLiteral("letture")), QStringLiteral("1"));
    QCOMPARE(panel.text(QStringLiteral("media")), QStringLiteral("21.5 °C"));
    for (const char *field : {"deviazione", "pendenza", "intercetta", "r2"})
        QCOMPARE(panel.text(QString::fromLatin1(field)), QStringLiteral("—"));
    QVERIFY(!chart.analysis().overlay().fitLine()->isVisible());
    for (int i = 1; i < 10; ++i)
        chart.addPoint(Start + i * 1000, ChartPoint{21.5});
    chart.redraw();
    QCOMPARE(panel.text(QStringLiteral("deviazione")), QStringLiteral("0 °C"));
    QCOMPARE(panel.text(QStringLiteral("pendenza")), QStringLiteral("0 °C/s (0 °C/min)"));
    QCOMPARE(panel.text(QStringLiteral("r2")), QStringLiteral("—"));
}

void ChartAnalysisTest::liveCursorStaysOrFollows()
{
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Live);
    chart.setSpanMinutes(1);
    fill(chart, 100);
    keys(chart, {{Qt::Key_A, {}}, {Qt::Key_Home, {}}, {Qt::Key_Right, {}}});
    keys(chart, {{Qt::Key_B, {}}, {Qt::Key_End, {}}});
    for (int i = 100; i < 200; ++i)
        chart.addPoint(Start + i * StepMs, ChartPoint{valueOf(i)});
    chart.redraw();
    QCOMPARE(chart.analysis().cursor(CursorName::A).at(), Start + StepMs);
    QCOMPARE(chart.analysis().cursor(CursorName::B).at(), Start + 199 * StepMs);
    QCOMPARE(chart.analysis().figures().summary.count, 199);
}

void ChartAnalysisTest::notesKeptBesideTheRecord()
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("lezione.csv"));
    test::write(dir.filePath(QStringLiteral("lezione.note.csv")), "ora,nota\r\n2027-01-04T08:55:18.911+01:00,inizio\r\n");
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Live);
    fill(chart, 100);
    chart.setSource(record, QStringLiteral("banco3"));
    QCOMPARE(chart.analysis().notes().size(), size_t(1));
    QCOMPARE(chart.analysis().overlay().noteMarks()->count(), 1);
    QCOMPARE(chart.addNote(Note{Start + 50 * StepMs, QStringLiteral("acceso, piano")}), QString());
    QCOMPARE(chart.analysis().overlay().noteMarks()->count(), 2);
    // On the reading it was put at.
    QCOMPARE(chart.analysis().overlay().noteMarks()->at(1), QPointF(double(Start + 50 * StepMs), valueOf(50)));
    const NotesReading kept = readNotes(dir.filePath(QStringLiteral("lezione.note.csv")));
    QCOMPARE(kept.notes.size(), size_t(2));
    QCOMPARE(kept.notes[1].text, QStringLiteral("acceso, piano"));
    QCOMPARE(kept.notes[1].at, Start + 50 * StepMs);
    // The record's own file is not touched.
    QVERIFY(!QFile::exists(record));
    // Without a record the note stays on the chart only; a folder that is gone is told.
    ChartWindow unrecorded(QStringLiteral("tensione (V)"));
    QCOMPARE(unrecorded.addNote(Note{Start, QStringLiteral("x")}), QString());
    ChartWindow lost(QStringLiteral("tensione (V)"));
    lost.setSource(dir.filePath(QStringLiteral("gone/lezione.csv")), {});
    QVERIFY(!lost.addNote(Note{Start, QStringLiteral("x")}).isEmpty());
    QCOMPARE(lost.analysis().notes().size(), size_t(1));
}

void ChartAnalysisTest::noteTypedInItsBox()
{
    QTemporaryDir dir;
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Recording);
    fill(chart, 100);
    chart.setSource(dir.filePath(QStringLiteral("r.csv")), {});
    keys(chart, {{Qt::Key_A, {}}, {Qt::Key_Home, {}}});
    bool asked = false;
    QTimer::singleShot(0, this, [&asked] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(box);
        asked = true;
        QCOMPARE(box->labelText(), QStringLiteral("Nota alle 08:55:08.911:"));
        box->setTextValue(QStringLiteral("  acqua fredda "));
        box->accept();
    });
    keys(chart, {{Qt::Key_N, {}}});
    QVERIFY(asked);
    const NotesReading kept = readNotes(dir.filePath(QStringLiteral("r.note.csv")));
    QCOMPARE(kept.notes.size(), size_t(1));
    QCOMPARE(kept.notes[0].at, Start);
    QCOMPARE(kept.notes[0].text, QStringLiteral("acqua fredda"));
}

void ChartAnalysisTest::pictureCarriesCaptionAndAnalysis()
{
    QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
    QTemporaryDir dir;
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Recording);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    fill(chart, 600);
    chart.setSource(dir.filePath(QStringLiteral("banco3-rt2047.csv")), QStringLiteral("banco3"));
    QCOMPARE(chart.pictureCaption(), QStringLiteral("banco3-rt2047.csv · postazione banco3 · lunedì 4 gennaio 2027"));
    keys(chart, {{Qt::Key_A, {}}, {Qt::Key_Home, {}}});
    const QString png = dir.filePath(QStringLiteral("g.png"));
    QVERIFY(chart.savePicture(png));
    const QImage picture(png);
    const QSize view = viewOf(chart)->size();
    QCOMPARE(picture.width(), view.width());
    QVERIFY(picture.height() > view.height());
    // Cursor A's red line at the plot's left edge is in the picture.
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        for (int x = 0; x < picture.width() / 3 && !red; ++x) {
            const QColor c = picture.pixelColor(x, y);
            red = c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    QVERIFY(red);
    const QString svg = dir.filePath(QStringLiteral("g.svg"));
    QVERIFY(chart.saveSvg(svg));
    const QByteArray drawing = test::contents(svg);
    QVERIFY(drawing.contains("postazione banco3"));
    // Saved from its button and box: the status line says where.
    const QString saved = dir.filePath(QStringLiteral("dal-bottone.png"));
    QTimer::singleShot(0, this, [saved] {
        auto *box = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->selectFile(saved);
        QMetaObject::invokeMethod(box, "accept");
    });
    QTest::mouseClick(chart.findChild<QPushButton *>(QStringLiteral("salva")), Qt::LeftButton);
    QVERIFY(!QImage(saved).isNull());
    QCOMPARE(chart.statusBar()->currentMessage(), QStringLiteral("Scritto %1").arg(QDir::toNativeSeparators(saved)));
    // The least-squares line, in its own colour.
    QVERIFY(drawing.contains("stroke=\"#37474f\""));
}

void ChartAnalysisTest::publishedToAssistiveTechnology()
{
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Live);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    fill(chart, 60);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&chart);
    QCOMPARE(window->role(), QAccessible::Window);
    keys(chart, {{Qt::Key_A, {}}, {Qt::Key_Home, {}}});
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(viewOf(chart));
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Grafico delle letture"));
    QCOMPARE(view->text(QAccessible::Description), QStringLiteral("Cursore A: 08:55:08.911, 2 V"));
    auto *field = chart.findChild<QLineEdit *>(QStringLiteral("media"));
    QAccessibleInterface *mean = QAccessible::queryAccessibleInterface(field);
    QCOMPARE(mean->text(QAccessible::Name), QStringLiteral("Media"));
    QCOMPARE(mean->text(QAccessible::Value), field->text());
    QVERIFY(field->text().endsWith(QStringLiteral(" V")));
    // Reached by Tab, and read-only.
    QVERIFY(field->focusPolicy() & Qt::TabFocus);
    QVERIFY(mean->state().readOnly);
}

QTEST_MAIN(ChartAnalysisTest)
#include "chartanalysistest.moc"

#include "chartanalysis.h"
#include "chartwindow.h"
#include "projectorview.h"

#include <QAccessible>
#include <QChartView>
#include <QPushButton>
#include <QTest>

using namespace station;

namespace {

const qint64 Start = QDateTime(QDate(2027, 1, 4), QTime(8, 55, 8, 911)).toMSecsSinceEpoch();

ProjectorView *openedFrom(ChartWindow &chart)
{
    QTest::mouseClick(chart.findChild<QPushButton *>(QStringLiteral("proiettore")), Qt::LeftButton);
    return chart.findChild<ProjectorView *>();
}

} // namespace

// The projector's window, opened from a live chart and from a recording's.
class ProjectorTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void followsTheNewestReading();
    void showsTheChosenCursor();
    void withoutReadings();
    void readByAssistiveTechnology();
};

void ProjectorTest::followsTheNewestReading()
{
    ChartWindow chart(QStringLiteral("temperatura (°C)"));
    chart.addPoint(Start, ChartPoint{21.5});
    chart.addPoint(Start + 250, ChartPoint{22.75});
    ProjectorView *projector = openedFrom(chart);
    QVERIFY(projector);
    QVERIFY(projector->isWindow());
    QCOMPARE(projector->valueText(), QStringLiteral("22,75 °C"));
    QCOMPARE(projector->captionText(), QStringLiteral("ultima lettura delle 08:55:09,161"));
    // It follows the readings by itself, the chart paused or not.
    chart.setPaused(true);
    chart.addPoint(Start + 500, ChartPoint{-3.125});
    QTRY_COMPARE(projector->valueText(), QStringLiteral("-3,125 °C"));
    // The button again brings the same window forward.
    QCOMPARE(openedFrom(chart), projector);
    QCOMPARE(chart.findChildren<ProjectorView *>().size(), 1);
}

void ProjectorTest::showsTheChosenCursor()
{
    ChartWindow chart(QStringLiteral("tensione (V)"), ChartUse::Recording);
    for (int i = 0; i < 40; ++i)
        chart.addPoint(Start + i * 250, ChartPoint{i * 0.5});
    chart.redraw();
    ProjectorView *projector = openedFrom(chart);
    QCOMPARE(projector->valueText(), QStringLiteral("19,5 V"));
    chart.analysis().placeCursor(CursorName::A, Start + 10 * 250);
    projector->refresh();
    QCOMPARE(projector->valueText(), QStringLiteral("5 V"));
    QCOMPARE(projector->captionText(), QStringLiteral("cursore A delle 08:55:11,411"));
}

void ProjectorTest::withoutReadings()
{
    ChartWindow chart(QStringLiteral("tensione (V)"));
    ProjectorView *projector = openedFrom(chart);
    QCOMPARE(projector->valueText(), QStringLiteral("— V"));
    QCOMPARE(projector->captionText(), QStringLiteral("nessuna lettura"));
}

void ProjectorTest::readByAssistiveTechnology()
{
    ChartWindow chart(QStringLiteral("tensione (V)"));
    chart.addPoint(Start, ChartPoint{12.3});
    ProjectorView *projector = openedFrom(chart);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(projector);
    QCOMPARE(window->role(), QAccessible::Window);
    QAccessibleInterface *reading = QAccessible::queryAccessibleInterface(projector->findChild<QWidget *>(QStringLiteral("lettura")));
    QCOMPARE(reading->text(QAccessible::Name), QStringLiteral("Lettura"));
    QCOMPARE(reading->text(QAccessible::Description), QStringLiteral("12,3 V"));
}

QTEST_MAIN(ProjectorTest)
#include "projectortest.moc"

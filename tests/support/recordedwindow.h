#pragma once

#include "chartwindow.h"
#include "csvrecord.h"
#include "readinglog.h"
#include "recordrun.h"
#include "testbench.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace station::test {

struct Stop
{
};

enum class Recording { Off, On };

// A measuring program's window on the in-memory board, its passes recorded into a CSV file and a
// chart when asked.
template <typename Window>
struct RecordedWindow
{
    RecordedWindow(const QString &card, const QString &csvPath, Recording recording = Recording::On,
                   CsvFormat format = CsvFormat::Comma, RecordCadence cadence = {}, RunLimit limit = {})
        : bench(card), csv(csvPath, Window::recordLayout().columns, format), chart(Window::recordLayout().chartValueTitle),
          run(cadence, limit)
    {
        csv.setFailureAlert([this](const QString &why) { alerts << why; });
        opening = csv.open();
        if (recording == Recording::On)
            log = std::make_unique<ReadingLog>(&csv, &chart, nullptr, &run);
        window = std::make_unique<Window>(Seams{bench.line, bench.dialogs, bench.platform, log.get()});
        bench.choosePort();
    }
    // Runs the handler until the given number of passes has been made.
    void runPasses(const std::function<void()> &handler, int passes)
    {
        bench.platform.atPump(passes + 1, [] { throw Stop{}; });
        QVERIFY_THROWS_EXCEPTION(Stop, handler());
    }
    QString text(const char *name) const
    {
        return window->template findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    }

    TestBench bench;
    CsvRecord csv;
    ChartWindow chart;
    RecordRun run;
    CsvOpening opening;
    QStringList alerts;
    std::unique_ptr<ReadingLog> log;
    std::unique_ptr<Window> window;
};

} // namespace station::test

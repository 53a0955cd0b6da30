#pragma once

#include "commandline.h"
#include "guistart.h"
#include "link/qtserialline.h"
#include "programprofile.h"
#include "qtdialogs.h"
#include "qtplatform.h"
#include "records/programrecords.h"

#include <QApplication>

#include <cstdio>

namespace station {

// main() of every program: the command line, the real seams, the window, the event loop. A program
// that measures hands in the maker of its chart.
template <typename Window>
int runProgram(int argc, char **argv, Program program, ChartMaker makeChart = nullptr)
{
    const ProgramProfile &profile = programProfile(program);
    const QString name = profile.name.toLower();
    ProgramCommandLine commandLine(profile);
    // A program whose window names its record's columns measures, and offers a record and a chart.
    constexpr bool measures = requires { Window::recordLayout(); };
    const RecordOptions recordOptions(commandLine, measures ? Readings::Measured : Readings::NotMeasured);
    {
        // The command line is answered without a display.
        QCoreApplication parsing(argc, argv);
        if (const std::optional<int> status = commandLine.process(QCoreApplication::arguments()))
            return *status;
    }
    if (const QString reason = missingDisplayReason(commandLine.platformOption()); !reason.isEmpty()) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", qPrintable(name), qPrintable(reason));
        return 1;
    }
    ProgramRecords records(name, recordOptions.choices(commandLine));
    if (const QString reason = records.openTrace(); !reason.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reason));
        return UsageErrorStatus;
    }
    const std::unique_ptr<QApplication> application = openGuiApplication(argc, argv, name);
    if (!installItalianTranslation(*application))
        std::fprintf(stderr, "%s: qtbase_it.qm is missing: the standard buttons show in English "
                             "(Debian package qt6-translations-l10n)\n", qPrintable(name));
    if constexpr (measures) {
        if (const QString reason = records.openReadings(Window::recordLayout(), makeChart); !reason.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reason));
            return UsageErrorStatus;
        }
    }
    QtSerialLine line;
    QtDialogs dialogs;
    QtPlatform platform;
    platform.setBeforeEnd([&records] { records.finish(); });
    Window window(Seams{records.line(line), dialogs, platform, records.readings()});
    dialogs.setParentWindow(&window);
    window.show();
    records.attach(window);
    const int status = application->exec();
    records.finish();
    return status;
}

} // namespace station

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

// main() of every program: the command line, the real seams, the window, the event loop.
template <typename Window>
int runProgram(int argc, char **argv, Program program)
{
    const ProgramProfile &profile = programProfile(program);
    const QString name = profile.name.toLower();
    ProgramCommandLine commandLine(profile);
    const RecordOptions recordOptions(commandLine);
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
    ProgramRecords records(recordOptions.choices(commandLine));
    if (const QString reason = records.open(); !reason.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reason));
        return UsageErrorStatus;
    }
    const std::unique_ptr<QApplication> application = openGuiApplication(argc, argv, name);
    if (!installItalianTranslation(*application))
        std::fprintf(stderr, "%s: qtbase_it.qm is missing: the standard buttons show in English "
                             "(Debian package qt6-translations-l10n)\n", qPrintable(name));
    QtSerialLine line;
    QtDialogs dialogs;
    QtPlatform platform;
    Window window(Seams{records.line(line), dialogs, platform});
    dialogs.setParentWindow(&window);
    window.show();
    return application->exec();
}

} // namespace station

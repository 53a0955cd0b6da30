#pragma once

#include "classlessonstation.h"
#include "commandline.h"
#include "guistart.h"
#include "lessonoptions.h"
#include "lessonwindow.h"
#include "qtserialline.h"
#include "programprofile.h"
#include "qtdialogs.h"
#include "qtplatform.h"
#include "programrecords.h"
#include "programsignals.h"
#include "portoptions.h"
#include "publishoptions.h"

#include <QApplication>

#include <cstdio>

namespace station {

// main() of every program: the command line, the real seams, the window, the event loop.
template <typename Window>
int runProgram(int argc, char **argv, Program program)
{
    // First of all: an end asked for from now on waits for the window and takes its way out.
    ProgramSignals programSignals;
    const ProgramProfile &profile = programProfile(program);
    const QString name = profile.name.toLower();
    ProgramCommandLine commandLine(profile);
    // A program whose window names its record's columns measures, and offers a record and a chart.
    constexpr bool measures = requires { Window::recordLayout(); };
    const RecordOptions recordOptions(commandLine, measures ? Readings::Measured : Readings::NotMeasured);
    const PublishOptions publishOptions(commandLine);
    const PortOptions portOptions(commandLine);
    const LessonOptions lessonOptions(commandLine);
    const QString started = localTimeField();
    // The command line is answered, and the options that cannot serve are refused, without a display.
    auto parsing = std::make_unique<QCoreApplication>(argc, argv);
    // Kept whole: a lesson sent to the class starts a program on them again.
    const QStringList arguments = QCoreApplication::arguments();
    if (const std::optional<int> status = commandLine.process(arguments))
        return *status;
    if (const QString reason = missingDisplayReason(commandLine.platformOption()); !reason.isEmpty()) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", qPrintable(name), qPrintable(reason));
        return 1;
    }
    StationSettings settings;
    RecordChoices choices = recordOptions.choices(commandLine, settings);
    QString reason;
    // A lesson sets up what it switches on, over the options.
    const std::optional<Lesson> lesson = lessonOptions.lesson(commandLine, name, reason);
    const ClassFallback lessonClass = lesson ? ClassFallback{lesson->broker, lesson->station} : ClassFallback{};
    if (reason.isEmpty())
        choices.publish = publishOptions.choice(commandLine, settings, lessonClass, reason);
    for (const QString &notice : settings.takeNotices())
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(notice));
    LessonRunFacts who;
    who.student = loginName();
    who.station = choices.publish ? choices.publish->station : QString();
    if (lesson && reason.isEmpty())
        reason = applyLesson(*lesson, who, settings, choices);
    const int port = reason.isEmpty() ? portOptions.port(commandLine, name, lesson ? lesson->port : 0, reason) : 0;
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reason));
        return UsageErrorStatus;
    }
    ProgramRecords records(name, std::move(choices), started);
    reason = records.refusal();
    if (reason.isEmpty())
        reason = records.openChartModule();
    if (reason.isEmpty())
        reason = records.openTrace();
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reason));
        return UsageErrorStatus;
    }
    parsing.reset();
    const std::unique_ptr<QApplication> application = openGuiApplication(argc, argv, name);
    if (!installItalianTranslation(*application))
        std::fprintf(stderr, "%s: qtbase_it.qm is missing: the standard buttons show in English "
                             "(Debian package qt6-translations-l10n)\n", qPrintable(name));
    if constexpr (measures) {
        reason = records.openReadings(Window::recordLayout());
        if (!reason.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reason));
            return UsageErrorStatus;
        }
    }
    QtSerialLine line;
    QtDialogs dialogs;
    QtPlatform platform;
    platform.setBeforeEnd([&records] { records.finish(); });
    Window window(Seams{records.line(line), dialogs, platform, records.readings(), records.feed()});
    dialogs.setParentWindow(&window);
    window.shell().link().givePort(port);
    window.show();
    LessonWindow *lessonWindow = nullptr;
    records.followClass(
        window, arguments,
        [&line, &records](const QString &program, const QStringList &arguments) {
            line.setPortOpen(false);
            records.finish();
            return replaceProcess(program, arguments);
        },
        [&lessonWindow] {
            if (lessonWindow)
                lessonWindow->endRun();
        });
    records.attach(window);
    if (lesson) {
        lessonWindow = new LessonWindow(*lesson, records.recordRun(), records.recordFile(), who);
        lessonWindow->setHandedInAlert([&records](const QString &path) { records.handInToClass(path); });
        lessonWindow->showBeside(window);
    }
    programSignals.setEnd([&window] { window.close(); });
    const int status = application->exec();
    records.finish();
    return status;
}

} // namespace station

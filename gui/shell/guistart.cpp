#include "guistart.h"

#include "deferredicons.h"
#include "windowstart.h"

#include <QApplication>

#include <cstdio>

namespace station {

QString missingDisplayReason(const QString &platformOption)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!platformOption.isEmpty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    return QStringLiteral("no display: DISPLAY and WAYLAND_DISPLAY are not set");
#else
    Q_UNUSED(platformOption);
    return {};
#endif
}

std::unique_ptr<QApplication> openGuiApplication(int &argc, char **argv, const QString &programName)
{
    auto application = startWindowApplication(argc, argv, [programName](const QString &reason) {
        std::fprintf(stderr, "%s: cannot open a window: the display platform does not start: %s\n",
                     qPrintable(programName), qPrintable(reason));
    });
    deferStyleIcons();
    return application;
}

} // namespace station

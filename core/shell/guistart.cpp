#include "guistart.h"

#include "deferredicons.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QList>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace station {

namespace {

struct HeldMessage
{
    QtMsgType type;
    const char *file; // Qt's context strings are static
    int line;
    const char *function;
    const char *category;
    QString text;
};

// State of the one start in progress: messages are held until it is known whether it fails.
QtMessageHandler g_previousHandler = nullptr;
QList<HeldMessage> g_heldMessages;
QString g_programName;

void holdStartMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        g_heldMessages.append({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // Qt tells why the plugin failed in the warning before its fatal message.
    QString reason = text.section(QLatin1Char('\n'), 0, 0);
    for (const HeldMessage &held : g_heldMessages) {
        if (held.type == QtWarningMsg || held.type == QtCriticalMsg)
            reason = held.text.section(QLatin1Char('\n'), 0, 0);
    }
    std::fprintf(stderr, "%s: cannot open a window: the display platform does not start (%s)\n",
                 qPrintable(g_programName), qPrintable(reason));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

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
    g_programName = programName;
    g_previousHandler = qInstallMessageHandler(holdStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage &held : std::as_const(g_heldMessages))
        qt_message_output(held.type, QMessageLogContext(held.file, held.line, held.function, held.category), held.text);
    g_heldMessages.clear();
    deferStyleIcons();
    return application;
}

bool installItalianTranslation(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace station

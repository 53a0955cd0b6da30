#include "windowstart.h"

#include "platformfailure.h"

#include <QApplication>
#include <QList>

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
StartFailure g_failure;

void holdStartMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_heldMessages.append({type, context.file, context.line, context.function, context.category, text});
    if (type != QtFatalMsg)
        return;
    QList<PlatformMessage> messages;
    for (const HeldMessage &held : std::as_const(g_heldMessages))
        messages.append({held.type, QString::fromUtf8(held.category), held.text});
    g_failure(platformFailure(messages));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

std::unique_ptr<QApplication> startWindowApplication(int &argc, char **argv, StartFailure failure)
{
    g_failure = std::move(failure);
    g_previousHandler = qInstallMessageHandler(holdStartMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage &held : std::as_const(g_heldMessages))
        qt_message_output(held.type, QMessageLogContext(held.file, held.line, held.function, held.category), held.text);
    g_heldMessages.clear();
    g_failure = nullptr;
    return application;
}

} // namespace station

#include "platformfailure.h"

#include <QRegularExpression>
#include <QStringList>

namespace station {

namespace {

const QString PluginCategory = QStringLiteral("qt.qpa.plugin");

QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Where Debian keeps the plugins that a desktop needs, for the user who lacks one.
QString packageHint(const QString &platform)
{
    if (platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral(" (Debian package qt6-wayland)");
    if (platform == QLatin1String("xcb"))
        return QStringLiteral(" (Debian package qt6-qpa-plugins)");
    return {};
}

} // namespace

QString platformFailure(const QList<PlatformMessage> &messages)
{
    static const QRegularExpression notFound(QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression notLoaded(QStringLiteral("^Could not load the Qt platform plugin \"([^\"]*)\""));
    QStringList tried;
    QString said; // the plugin's own last word before Qt gave it up
    QString lastWarning;
    for (const PlatformMessage &message : messages) {
        const QString text = firstLine(message.text);
        // Qt tells of each plugin it gave up on as information, whatever the plugin said before.
        if (message.category == PluginCategory) {
            if (const QRegularExpressionMatch match = notFound.match(text); match.hasMatch()) {
                const QString platform = match.captured(1);
                tried << platform + QStringLiteral(": plugin not installed") + packageHint(platform);
            } else if (const QRegularExpressionMatch match = notLoaded.match(text); match.hasMatch()) {
                tried << match.captured(1) + QStringLiteral(": ")
                             + (said.isEmpty() ? QStringLiteral("plugin does not start") : said);
            }
            said.clear();
        } else if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            said = text;
            lastWarning = text;
        }
    }
    if (!tried.isEmpty())
        return tried.join(QStringLiteral("; "));
    if (!lastWarning.isEmpty())
        return lastWarning;
    return messages.isEmpty() ? QString() : firstLine(messages.constLast().text);
}

} // namespace station

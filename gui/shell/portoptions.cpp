#include "portoptions.h"

#include "commandline.h"

#include <QSettings>

namespace station {

namespace {

// ~/.config/station/ports.conf, a group for each program.
QSettings rememberedPorts()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("station"), QStringLiteral("ports"));
}

int portNumber(const QString &text)
{
    return text == QLatin1String("1") ? 1 : text == QLatin1String("2") ? 2 : 0;
}

} // namespace

PortOptions::PortOptions(ProgramCommandLine &commandLine)
    : m_port(QStringLiteral("port"),
             QStringLiteral("Opens port <n>, 1 or 2, at the first operation without asking for it "
                            "(also STATION_PORT=<n>)."),
             QStringLiteral("n")),
      m_remember(QStringLiteral("remember-port"),
                 QStringLiteral("With --port: keeps the port for this program's later runs.")),
      m_forget(QStringLiteral("forget-port"),
               QStringLiteral("Forgets the port kept for this program: it asks for one again."))
{
    commandLine.addOption(m_port);
    commandLine.addOption(m_remember);
    commandLine.addOption(m_forget);
}

int PortOptions::port(const ProgramCommandLine &commandLine, const QString &program, int fallback, QString &why) const
{
    const QCommandLineParser &parser = commandLine.parser();
    const QString given = parser.isSet(m_port) ? parser.value(m_port) : qEnvironmentVariable("STATION_PORT");
    const int number = portNumber(given);
    if (!given.isEmpty() && number == 0) {
        why = QStringLiteral("the port '%1' is neither 1 nor 2").arg(given);
        return 0;
    }
    if (parser.isSet(m_remember) && number == 0) {
        why = QStringLiteral("--remember-port keeps the port given with --port, and none is");
        return 0;
    }
    if (parser.isSet(m_remember) && parser.isSet(m_forget)) {
        why = QStringLiteral("--remember-port and --forget-port together");
        return 0;
    }
    QSettings remembered = rememberedPorts();
    const QString key = program + QStringLiteral("/port");
    if (parser.isSet(m_remember))
        remembered.setValue(key, number);
    if (parser.isSet(m_forget))
        remembered.remove(key);
    remembered.sync();
    if (remembered.status() != QSettings::NoError) {
        why = QStringLiteral("cannot keep the port in %1").arg(remembered.fileName());
        return 0;
    }
    if (number != 0)
        return number;
    if (fallback != 0)
        return fallback;
    return portNumber(remembered.value(key).toString());
}

} // namespace station

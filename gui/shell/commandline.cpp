#include "commandline.h"

#include "portvariable.h"
#include "qtserialline.h"
#include "picturefolder.h"
#include "programprofile.h"

#include <cstdio>

namespace station {

namespace {

// Options that QGuiApplication and QApplication take for themselves; accepted here and left to them.
struct QtOption
{
    const char *name;
    bool takesValue;
};

constexpr QtOption QtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},  {"qwindowtitle", true},  {"display", true},
    {"geometry", true},   {"style", true},              {"stylesheet", true},    {"session", true},
    {"reverse", false},   {"widgetcount", false},
};

QString portLine(int number)
{
    const QString variable = portVariable(number);
    const QString source = deviceFromVariable(number).isEmpty() ? QStringLiteral("%1 is not set").arg(variable)
                                                                : QStringLiteral("chosen by %1").arg(variable);
    return QStringLiteral("  %1  COM%1: %2 (%3)").arg(number).arg(deviceForPort(number), source);
}

QString descriptionOf(const ProgramProfile &profile)
{
    return QStringList{
        QStringLiteral("%1 drives a card of the interface board over a serial line at 2400 baud, 8N1:")
            .arg(profile.name.toLower()),
        profile.drives + QLatin1Char('.'),
        QString(),
        QStringLiteral("The port is asked for at the first operation: answer 1 for COM1 or 2 for COM2."),
        QStringLiteral("The environment variables STATION_COM1 and STATION_COM2 name the device for a port"),
        QStringLiteral("number instead of the system's first two serial ports, such as /dev/ttyUSB0 or the"),
        QStringLiteral("link of the virtual board station-board. Here:"),
        portLine(1),
        portLine(2),
    }.join(QLatin1Char('\n'));
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

ProgramCommandLine::ProgramCommandLine(const ProgramProfile &profile)
    : m_profile(profile),
      m_helpOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help.")),
      m_versionOption({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Displays the version."))
{
    // Qt's options are single-dash words (-platform offscreen).
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.setApplicationDescription(descriptionOf(profile));
    m_parser.addOption(m_helpOption);
    m_parser.addOption(m_versionOption);
    for (const QtOption &qtOption : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.name));
        if (qtOption.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        m_parser.addOption(option);
    }
}

void ProgramCommandLine::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
}

std::optional<int> ProgramCommandLine::process(const QStringList &arguments)
{
    const QString name = m_profile.name.toLower();
    if (!m_parser.parse(arguments)) {
        print(stderr, QStringLiteral("%1: %2\nTry --help for the options.\n").arg(name, m_parser.errorText()));
        return UsageErrorStatus;
    }
    if (m_parser.isSet(m_helpOption)) {
        print(stdout, helpText());
        return 0;
    }
    if (m_parser.isSet(m_versionOption)) {
        print(stdout, versionText());
        return 0;
    }
    if (!m_parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("%1: unexpected argument '%2'\nTry --help for the options.\n")
                          .arg(name, m_parser.positionalArguments().first()));
        return UsageErrorStatus;
    }
    return std::nullopt;
}

QString ProgramCommandLine::platformOption() const
{
    return m_parser.value(QStringLiteral("platform"));
}

QString ProgramCommandLine::helpText() const
{
    return m_parser.helpText();
}

QString ProgramCommandLine::versionText() const
{
    return QStringLiteral("%1 %2\n%3\n").arg(m_profile.name.toLower(), stationVersion(), pictureFolderReport());
}

QString stationVersion()
{
    return QStringLiteral(STATION_VERSION);
}

} // namespace station

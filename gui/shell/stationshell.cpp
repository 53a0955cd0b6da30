#include "stationshell.h"

#include "dialogs.h"
#include "platform.h"
#include "readinglog.h"

#include <cstdlib>

namespace station {

StationShell::StationShell(const ProgramProfile &profile, Seams seams)
    : m_profile(profile), m_dialogs(seams.dialogs), m_platform(seams.platform), m_readings(seams.readings), m_feed(seams.feed),
      m_linkBoxes(seams.dialogs, profile.portQuestion), m_link(seams.line, m_linkBoxes, seams.platform)
{
}

Answer StationShell::messageBox(const QString &prompt, MessageStyle style, const QString &title,
                                const QString &helpFile, int helpContext)
{
    return m_dialogs.messageBox(prompt, style, title, helpFile, helpContext);
}

QString StationShell::askInput(const QString &prompt, const QString &title, const QString &defaultText)
{
    return m_dialogs.askInput(prompt, title, defaultText);
}

void StationShell::tellOperation(const MessageFields &fields)
{
    if (!m_feed)
        return;
    MessageFields stamped{{QStringLiteral("time"), localTimeField()}};
    stamped += fields;
    m_feed->event(stamped);
}

void StationShell::pumpEvents()
{
    m_platform.pumpEvents();
}

void StationShell::endProgram()
{
    m_link.closeLink();
    m_platform.endProgram();
    std::abort(); // not reached: the platform ends the process
}

void StationShell::clickSetup()
{
    if (m_profile.setupKind == SetupKind::OpensPort && m_link.PortOpen())
        return;
    if (messageBox(QStringLiteral("selezione Porta RS232"), MessageStyle::YesNoStop, QStringLiteral("Attenzione"),
                   QStringLiteral("demo.hlp"), 1000) != Answer::Yes) {
        pumpEvents();
        endProgram();
    }
    m_link.askPort(m_profile.setupPrompt, m_profile.setupTitle);
    if (m_profile.setupKind == SetupKind::OpensPort)
        m_link.parRS232();
}

void StationShell::clickEsci()
{
    m_link.closeLink();
    if (m_profile.exitPump == ExitPump::BeforeEnd)
        pumpEvents();
    endProgram();
}

void StationShell::clickHelp()
{
    messageBox(m_profile.helpText, m_profile.helpStyle, QStringLiteral("help"));
}

void StationShell::clickCredits()
{
    messageBox(m_profile.creditsText, m_profile.creditsStyle, QStringLiteral("info"));
}

} // namespace station

#include "programprofile.h"

#include "cardregistry.h"
#include "dialogs.h"

#include <iterator>
#include <type_traits>

namespace station {

namespace {

QString joined(const QStringList &lines)
{
    return lines.join(LineBreak);
}

// Neutral values of the project itself.
const QString WebAddress = QStringLiteral("www.station.example");
const QString MailAddress = QStringLiteral("info@station.example");
const QString Telephone = QStringLiteral("000 0000000");

QString listedName(Program program)
{
    return cardEntry(program).caption;
}

QString listedDrives(Program program)
{
    return cardEntry(program).drives;
}

const QString NoPortChosen = QStringLiteral("Non hai selezionato la porta");
const QString PortInputPrompt = QStringLiteral("Selz.Porta COM1 COM2");
const QString ChoosePort = QStringLiteral("Scegli la Porta COM1 o COM2");
const QString InsertCom = QStringLiteral("Inserisci COM");

QString creditsText(Program program)
{
    if (program == Program::RT2045)
        return joined({WebAddress, QStringLiteral("E-Mail ") + MailAddress, QStringLiteral("Tel.") + Telephone});
    return joined({WebAddress, MailAddress, Telephone});
}

ProgramProfile makeRt2041()
{
    return {
        .name = listedName(Program::RT2041),
        .caption = QStringLiteral("Versione 32 bit RT2041"),
        .drives = listedDrives(Program::RT2041),
        .background = QColor(Qt::white),
        .border = Border::Normal,
        .innerArea = QRect(4005, 3555, 11250, 7230),
        .image1 = QPoint(120, 120),
        .image4 = QPoint(4680, 240),
        .image4ToolTip = QString(),
        .setupItem = QStringLiteral("aggiorna"),
        .exitItem = QStringLiteral("fineLavor"),
        .setupKind = SetupKind::AsksOnly,
        .setupPrompt = ChoosePort,
        .setupTitle = InsertCom,
        .portQuestion = {NoPortChosen, PortInputPrompt},
        .helpStyle = MessageStyle::Information,
        .helpText = joined({QStringLiteral("1]selez.Setup"), QStringLiteral("2]Test Uscite Out LED scorrere la barra [start]"),
                            QStringLiteral("3]Test Ingressi Swicht [IN/OUT]")}),
        .creditsStyle = MessageStyle::Ok,
        .creditsText = creditsText(Program::RT2041),
        .clearedAtLoad = {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Text4")},
        .exitPump = ExitPump::BeforeEnd,
    };
}

ProgramProfile makeRt2043()
{
    return {
        .name = listedName(Program::RT2043),
        .caption = QStringLiteral("Versione 32 bit RT2043"),
        .drives = listedDrives(Program::RT2043),
        .background = QColor(),
        .border = Border::None,
        .innerArea = QRect(3990, 3540, 10845, 7515),
        .image1 = QPoint(240, 120),
        .image4 = QPoint(9360, 720),
        .image4ToolTip = QString(),
        .setupItem = QStringLiteral("aggiorna"),
        .exitItem = QStringLiteral("fineLavor"),
        .setupKind = SetupKind::OpensPort,
        .setupPrompt = ChoosePort,
        .setupTitle = InsertCom,
        .portQuestion = {NoPortChosen, PortInputPrompt},
        .helpStyle = MessageStyle::Information,
        .helpText = joined({QStringLiteral("1]selez.Setup = com1 o com2"), QStringLiteral("2]Test Uscite muovere Scroll-Barr 0-255"),
                            QStringLiteral("3]Premi accendi lampade "), QStringLiteral("4]Test Simula Display - premi Numero "),
                            QStringLiteral("5]Premi accendi Display "), QStringLiteral("6]Premi F1-F10 sequenze programmate")}),
        .creditsStyle = MessageStyle::Ok,
        .creditsText = creditsText(Program::RT2043),
        .clearedAtLoad = {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text4")},
        .exitPump = ExitPump::None,
    };
}

ProgramProfile makeRt2045()
{
    QStringList cleared;
    for (int i = 1; i <= 7; ++i)
        cleared << QStringLiteral("Text%1").arg(i);
    return {
        .name = listedName(Program::RT2045),
        .caption = QStringLiteral("Versione 32 bit  RT2045"),
        .drives = listedDrives(Program::RT2045),
        .background = QColor(Qt::white),
        .border = Border::Normal,
        .innerArea = QRect(1740, 1110, 8085, 6285),
        .image1 = QPoint(240, 120),
        .image4 = QPoint(240, 2160),
        .image4ToolTip = QString(),
        .setupItem = QStringLiteral("aggiorna"),
        .exitItem = QStringLiteral("uscire"),
        .setupKind = SetupKind::AsksOnly,
        .setupPrompt = QStringLiteral("Scegli Porta COM1 COM2"),
        .setupTitle = QStringLiteral("Set"),
        .portQuestion = {NoPortChosen, QStringLiteral("Scegli Porta COM1 COM2 ")},
        .helpStyle = MessageStyle::Ok,
        .helpText = joined({QStringLiteral("Setup = gest.COM"), QStringLiteral("Test Relè = Prova Relè "),
                            QStringLiteral("Termometro = solo termometro"), QStringLiteral("Termostato = solo termostato")}),
        .creditsStyle = MessageStyle::Information,
        .creditsText = creditsText(Program::RT2045),
        .clearedAtLoad = cleared,
        .exitPump = ExitPump::None,
    };
}

ProgramProfile makeRt2047()
{
    return {
        .name = listedName(Program::RT2047),
        .caption = QStringLiteral("Versione 32 bit RT2047"),
        .drives = listedDrives(Program::RT2047),
        .background = QColor(),
        .border = Border::Normal,
        .innerArea = QRect(4005, 3555, 8070, 5070),
        .image1 = QPoint(120, 120),
        .image4 = QPoint(2640, 0),
        .image4ToolTip = QString(),
        .setupItem = QStringLiteral("atrange"),
        .exitItem = QStringLiteral("fineLavor"),
        .setupKind = SetupKind::StartsMeasurement,
        .setupPrompt = QString(),
        .setupTitle = QString(),
        .portQuestion = {QStringLiteral("selezione Porta RS232"), PortInputPrompt},
        .helpStyle = MessageStyle::Information,
        .helpText = joined({QStringLiteral("1]selez.Setup"), QStringLiteral("2]Fate la misura"), QStringLiteral("3]Se Overrange Riprova"),
                            QStringLiteral("4]Premere fine misura portata 1Volt")}),
        .creditsStyle = MessageStyle::Ok,
        .creditsText = creditsText(Program::RT2047),
        .clearedAtLoad = {QStringLiteral("Text2"), QStringLiteral("Text3")},
        .exitPump = ExitPump::None,
    };
}

ProgramProfile makeRt2049()
{
    return {
        .name = listedName(Program::RT2049),
        .caption = QStringLiteral("Versione 32 bit RT2049"),
        .drives = listedDrives(Program::RT2049),
        .background = QColor(Qt::white),
        .border = Border::None,
        .innerArea = QRect(3990, 3540, 7140, 4665),
        .image1 = QPoint(120, 120),
        .image4 = QPoint(5160, 1680),
        .image4ToolTip = QStringLiteral("Credit"),
        .setupItem = QStringLiteral("aggiorna"),
        .exitItem = QStringLiteral("fineLavor"),
        .setupKind = SetupKind::OpensPort,
        .setupPrompt = ChoosePort,
        .setupTitle = InsertCom,
        .portQuestion = {NoPortChosen, PortInputPrompt},
        .helpStyle = MessageStyle::Information,
        .helpText = joined({QStringLiteral("1]selez.Setup"), QStringLiteral("2]Scroll-Bar regola Tensione Uscita "),
                            QStringLiteral("3]Set volt Uscita  azione"), QString()}),
        .creditsStyle = MessageStyle::Ok,
        .creditsText = creditsText(Program::RT2049),
        .clearedAtLoad = {QStringLiteral("Text1"), QStringLiteral("Text2")},
        .exitPump = ExitPump::None,
    };
}

} // namespace

const ProgramProfile &programProfile(Program program)
{
    static const ProgramProfile profiles[] = {makeRt2041(), makeRt2043(), makeRt2045(), makeRt2047(), makeRt2049()};
    static_assert(std::extent_v<decltype(profiles)> == std::size(ListedPrograms),
                  "a profile for each program of programs.list");
    return profiles[static_cast<int>(program)];
}

} // namespace station

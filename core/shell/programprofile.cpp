#include "programprofile.h"

#include "dialogs.h"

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
    return {Program::RT2041, QStringLiteral("RT2041"), QStringLiteral("Versione 32 bit RT2041"), QColor(Qt::white),
            Border::Normal, QRect(4005, 3555, 11250, 7230), QPoint(120, 120), QPoint(4680, 240), QString(),
            QStringLiteral("aggiorna"), QStringLiteral("fineLavor"), SetupKind::AsksOnly, ChoosePort, InsertCom,
            {NoPortChosen, PortInputPrompt}, StyleInformation,
            joined({QStringLiteral("1]selez.Setup"), QStringLiteral("2]Test Uscite Out LED scorrere la barra [start]"),
                    QStringLiteral("3]Test Ingressi Swicht [IN/OUT]")}),
            StyleOk, creditsText(Program::RT2041),
            {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Text4")}, true};
}

ProgramProfile makeRt2043()
{
    return {Program::RT2043, QStringLiteral("RT2043"), QStringLiteral("Versione 32 bit RT2043"), QColor(),
            Border::None, QRect(3990, 3540, 10845, 7515), QPoint(240, 120), QPoint(9360, 720), QString(),
            QStringLiteral("aggiorna"), QStringLiteral("fineLavor"), SetupKind::OpensPort, ChoosePort, InsertCom,
            {NoPortChosen, PortInputPrompt}, StyleInformation,
            joined({QStringLiteral("1]selez.Setup = com1 o com2"), QStringLiteral("2]Test Uscite muovere Scroll-Barr 0-255"),
                    QStringLiteral("3]Premi accendi lampade "), QStringLiteral("4]Test Simula Display - premi Numero "),
                    QStringLiteral("5]Premi accendi Display "), QStringLiteral("6]Premi F1-F10 sequenze programmate")}),
            StyleOk, creditsText(Program::RT2043),
            {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text4")}, false};
}

ProgramProfile makeRt2045()
{
    QStringList cleared;
    for (int i = 1; i <= 7; ++i)
        cleared << QStringLiteral("Text%1").arg(i);
    return {Program::RT2045, QStringLiteral("RT2045"), QStringLiteral("Versione 32 bit  RT2045"), QColor(Qt::white),
            Border::Normal, QRect(1740, 1110, 8085, 6285), QPoint(240, 120), QPoint(240, 2160), QString(),
            QStringLiteral("aggiorna"), QStringLiteral("uscire"), SetupKind::AsksOnly,
            QStringLiteral("Scegli Porta COM1 COM2"), QStringLiteral("Set"),
            {NoPortChosen, QStringLiteral("Scegli Porta COM1 COM2 ")}, StyleOk,
            joined({QStringLiteral("Setup = gest.COM"), QStringLiteral("Test Relè = Prova Relè "),
                    QStringLiteral("Termometro = solo termometro"), QStringLiteral("Termostato = solo termostato")}),
            StyleInformation, creditsText(Program::RT2045), cleared, false};
}

ProgramProfile makeRt2047()
{
    return {Program::RT2047, QStringLiteral("RT2047"), QStringLiteral("Versione 32 bit RT2047"), QColor(),
            Border::Normal, QRect(4005, 3555, 8070, 5070), QPoint(120, 120), QPoint(2640, 0), QString(),
            QStringLiteral("atrange"), QStringLiteral("fineLavor"), SetupKind::StartsMeasurement, QString(), QString(),
            {QStringLiteral("selezione Porta RS232"), PortInputPrompt}, StyleInformation,
            joined({QStringLiteral("1]selez.Setup"), QStringLiteral("2]Fate la misura"), QStringLiteral("3]Se Overrange Riprova"),
                    QStringLiteral("4]Premere fine misura portata 1Volt")}),
            StyleOk, creditsText(Program::RT2047), {QStringLiteral("Text2"), QStringLiteral("Text3")}, false};
}

ProgramProfile makeRt2049()
{
    return {Program::RT2049, QStringLiteral("RT2049"), QStringLiteral("Versione 32 bit RT2049"), QColor(Qt::white),
            Border::None, QRect(3990, 3540, 7140, 4665), QPoint(120, 120), QPoint(5160, 1680), QStringLiteral("Credit"),
            QStringLiteral("aggiorna"), QStringLiteral("fineLavor"), SetupKind::OpensPort, ChoosePort, InsertCom,
            {NoPortChosen, PortInputPrompt}, StyleInformation,
            joined({QStringLiteral("1]selez.Setup"), QStringLiteral("2]Scroll-Bar regola Tensione Uscita "),
                    QStringLiteral("3]Set volt Uscita  azione"), QString()}),
            StyleOk, creditsText(Program::RT2049), {QStringLiteral("Text1"), QStringLiteral("Text2")}, false};
}

} // namespace

const ProgramProfile &programProfile(Program program)
{
    static const ProgramProfile profiles[] = {makeRt2041(), makeRt2043(), makeRt2045(), makeRt2047(), makeRt2049()};
    return profiles[static_cast<int>(program)];
}

} // namespace station

#include "linkboxes.h"

#include "dialogs.h"

namespace station {

namespace {
const QString Attention = QStringLiteral("Attenzione");
} // namespace

LinkBoxes::LinkBoxes(Dialogs &dialogs, PortQuestion question) : m_dialogs(dialogs), m_question(std::move(question))
{
}

std::optional<PortBox> LinkBoxes::portQuestion()
{
    if (m_dialogs.messageBox(m_question.question, MessageStyle::YesNoStop, Attention, QStringLiteral("demo.hlp"), 1000)
        != Answer::Yes)
        return std::nullopt;
    return PortBox{m_question.inputPrompt, QStringLiteral("Inserisci COM")};
}

QString LinkBoxes::portAnswer(const PortBox &box)
{
    return m_dialogs.askInput(box.prompt, box.title, QStringLiteral("2"));
}

void LinkBoxes::tellNoPortChosen()
{
    m_dialogs.messageBox(QStringLiteral("Nessuna porta scelta: scrivere 1 per COM1 o 2 per COM2 e premere OK."),
                         MessageStyle::Ok, Attention);
}

void LinkBoxes::tellFault(const LinkFault &fault)
{
    m_dialogs.messageBox(faultMessage(fault.fault, fault.device, fault.chosenBy, fault.presentPorts), MessageStyle::Ok,
                         Attention);
}

void LinkBoxes::tellSilence(LineSilence silence, const QString &device)
{
    if (!m_statusLine)
        return;
    m_statusLine(silence == LineSilence::Silent
                     ? QStringLiteral("Nessuna risposta dalla scheda su %1: è collegata e accesa?").arg(device)
                     : QString());
}

namespace {

QString presentPortsLine(const QStringList &ports)
{
    if (ports.isEmpty())
        return QStringLiteral("Nessuna porta seriale presente su questo computer.");
    return QStringLiteral("Porte seriali presenti: %1 (elenco completo con station-ports).").arg(ports.join(QStringLiteral(", ")));
}

} // namespace

QString faultMessage(LineFault fault, const QString &device, const QString &chosenBy, const QStringList &presentPorts)
{
    switch (fault) {
    case LineFault::NotSerial:
        if (chosenBy.isEmpty())
            return QStringLiteral("Il percorso %1 non è una porta seriale.").arg(device) + LineBreak
                + QStringLiteral("Indicare il dispositivo della porta seriale con STATION_COM1 o STATION_COM2 (per esempio /dev/ttyUSB0) e riprovare.");
        return QStringLiteral("Il percorso %1 non è una porta seriale: lo ha scelto la variabile %2.").arg(device, chosenBy) + LineBreak
            + QStringLiteral("Indicare in %1 il dispositivo della porta seriale (per esempio /dev/ttyUSB0) e riprovare.").arg(chosenBy);
    case LineFault::NotFound:
        return QStringLiteral("La porta %1 non esiste.").arg(device) + LineBreak + presentPortsLine(presentPorts) + LineBreak
            + QStringLiteral("Collegare l'interfaccia, oppure indicare il dispositivo giusto con STATION_COM1 o STATION_COM2, e riprovare.");
    case LineFault::Busy:
        return QStringLiteral("La porta %1 è già in uso da un altro programma.").arg(device) + LineBreak
            + QStringLiteral("Chiudere l'altro programma e riprovare.");
    case LineFault::NoPermission:
        return QStringLiteral("Non hai il permesso di usare la porta %1.").arg(device) + LineBreak
            + QStringLiteral("Aggiungere l'utente al gruppo della porta seriale (di solito dialout), rientrare nella sessione e riprovare.");
    case LineFault::Lost:
        return QStringLiteral("Collegamento perso con la porta %1: il dispositivo non risponde o è stato scollegato.").arg(device) + LineBreak
            + QStringLiteral("Controllare il cavo e l'interfaccia, poi ripetere l'operazione.");
    case LineFault::None:
    case LineFault::Other:
        break;
    }
    return QStringLiteral("Impossibile aprire la porta %1.").arg(device) + LineBreak
        + QStringLiteral("Controllare l'interfaccia e riprovare.");
}

} // namespace station

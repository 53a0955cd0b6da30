#include "boardlink.h"

#include "operationabandoned.h"
#include "portvariable.h"
#include "qtserialline.h"
#include "shell/dialogs.h"
#include "shell/platform.h"

#include <array>

namespace station {

namespace {
const QString LineSettings = QStringLiteral("2400,N,8,1");
const QString Attention = QStringLiteral("Attenzione");
const QString HelpFile = QStringLiteral("demo.hlp");
constexpr int HelpContext = 1000;

// Every byte value once, so that a byte goes out without a buffer of its own.
constexpr auto ByteValues = [] {
    std::array<char, 256> values{};
    for (int i = 0; i < 256; ++i)
        values[static_cast<size_t>(i)] = static_cast<char>(i);
    return values;
}();

QByteArray oneByte(int value)
{
    return QByteArray::fromRawData(&ByteValues[static_cast<size_t>(value & 0xFF)], 1);
}

QString variableChoosing(const QString &portNumber)
{
    const int number = portNumber.toInt();
    return deviceFromVariable(number).isEmpty() ? QString() : portVariable(number);
}
} // namespace

BoardLink::BoardLink(SerialLine &line, Dialogs &dialogs, Platform &platform, PortQuestion question)
    : m_line(line), m_dialogs(dialogs), m_platform(platform), m_question(std::move(question))
{
    m_line.setFailureHandler([this](LineFault fault) { reportFailure(fault); });
}

void BoardLink::apri_linea()
{
    if (PortOpen())
        return;
    if (m_portNumber.isEmpty()) {
        if (m_dialogs.messageBox(m_question.question, StyleYesNoStop, Attention, HelpFile, HelpContext) != AnswerYes)
            m_platform.endProgram();
        askPort(m_question.inputPrompt, QStringLiteral("Inserisci COM"));
    }
    parRS232();
}

void BoardLink::parRS232()
{
    if (m_portNumber.isEmpty()) {
        m_dialogs.messageBox(QStringLiteral("Nessuna porta scelta: scrivere 1 per COM1 o 2 per COM2 e premere OK."),
                             StyleOk, Attention);
        throw OperationAbandoned(OperationAbandoned::Reason::PortNotOpened);
    }
    m_line.setCommPort(m_portNumber.toInt());
    m_line.setSettings(m_lineSettings);
    m_line.discardInput();
    m_line.setInputLen(0);
    if (!m_line.setPortOpen(true)) {
        const QString device = m_line.deviceName();
        const LineFault fault = m_line.fault();
        const QString chosenBy = variableChoosing(m_portNumber);
        m_portNumber.clear();
        m_lineSettings.clear();
        const QStringList present = fault == LineFault::NotFound ? presentSerialPorts() : QStringList();
        m_dialogs.messageBox(faultMessage(fault, device, chosenBy, present), StyleOk, Attention);
        throw OperationAbandoned(OperationAbandoned::Reason::PortNotOpened);
    }
}

void BoardLink::askPort(const QString &prompt, const QString &title)
{
    const QString answer = m_dialogs.askInput(prompt, title, QStringLiteral("2"));
    if (answer == QLatin1String("1") || answer == QLatin1String("2")) {
        m_portNumber = answer;
        m_lineSettings = LineSettings;
    }
}

void BoardLink::sendByte(int value)
{
    if (!PortOpen())
        throw OperationAbandoned(OperationAbandoned::Reason::LinkLost);
    if (!m_line.output(oneByte(value)))
        throw OperationAbandoned(OperationAbandoned::Reason::LinkLost);
}

int BoardLink::readReply()
{
    const unsigned generation = m_waitGeneration;
    for (;;) {
        m_platform.pumpEvents();
        throwIfWaitEnded(generation);
        if (m_line.inBufferCount() > 0)
            break;
        m_platform.waitForEvents();
        throwIfWaitEnded(generation);
    }
    const QByteArray text = m_line.input();
    return text.isEmpty() ? 0 : static_cast<unsigned char>(text.at(0));
}

void BoardLink::throwIfWaitEnded(unsigned waitGeneration) const
{
    if (!PortOpen())
        throw OperationAbandoned(OperationAbandoned::Reason::LinkLost);
    if (waitGeneration != m_waitGeneration)
        throw OperationAbandoned(OperationAbandoned::Reason::WaitTakenOver);
}

void BoardLink::setDirection(Port port, int mask)
{
    sendByte(wire::byteOf(wire::directionCommand(port)));
    sendByte(mask);
}

void BoardLink::write(Port port, int value)
{
    sendByte(wire::byteOf(wire::writeCommand(port)));
    sendByte(value);
}

int BoardLink::read(Port port)
{
    sendByte(wire::byteOf(wire::readCommand(port)));
    return readReply();
}

void BoardLink::closeLink()
{
    if (PortOpen())
        m_line.setPortOpen(false);
}

void BoardLink::discardInput()
{
    if (PortOpen())
        m_line.discardInput();
}

void BoardLink::busyPause(long long count)
{
    m_platform.busyPause(count);
}

bool BoardLink::PortOpen() const
{
    return m_line.isOpen();
}

void BoardLink::takeOverWaits()
{
    ++m_waitGeneration;
}

void BoardLink::reportFailure(LineFault fault)
{
    m_dialogs.messageBox(faultMessage(fault, m_line.deviceName()), StyleOk, Attention);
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

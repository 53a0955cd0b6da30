#include "boardlink.h"

#include "operationabandoned.h"
#include "portvariable.h"
#include "platform.h"
#include "qtserialline.h"

#include <array>

namespace station {

namespace {
const QString LineSettings = QStringLiteral("2400,N,8,1");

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

BoardLink::BoardLink(SerialLine &line, LinkUser &user, Platform &platform)
    : m_line(line), m_user(user), m_platform(platform)
{
    m_line.setFailureHandler([this](LineFault fault) { m_user.tellFault(LinkFault{fault, m_line.deviceName(), {}, {}}); });
}

void BoardLink::apri_linea()
{
    if (PortOpen())
        return;
    if (m_portNumber.isEmpty()) {
        const std::optional<PortBox> box = m_user.portQuestion();
        if (!box)
            m_platform.endProgram();
        askPort(box->prompt, box->title);
    }
    parRS232();
}

void BoardLink::parRS232()
{
    if (m_portNumber.isEmpty()) {
        m_user.tellNoPortChosen();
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
        m_user.tellFault(LinkFault{fault, device, chosenBy, present});
        throw OperationAbandoned(OperationAbandoned::Reason::PortNotOpened);
    }
}

void BoardLink::askPort(const QString &prompt, const QString &title)
{
    const QString answer = m_user.portAnswer(PortBox{prompt, title});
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

} // namespace station

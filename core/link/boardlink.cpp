#include "boardlink.h"

#include "operationabandoned.h"
#include "portvariable.h"
#include "platform.h"
#include "presentports.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <utility>

namespace station {

namespace {
using namespace std::chrono_literals;
using Clock = Platform::Clock;

const QString LineSettings = QStringLiteral("2400,N,8,1");

constexpr Clock::duration ByteTime = LineTiming::ByteTime;
// A read unanswered for this long is sent again: 240 byte times, thirty times the longest a USB
// adapter holds a byte, and well beyond any card's answer.
constexpr std::chrono::milliseconds ReplyTimeout = 1s;
// A wait this long is told to the user.
constexpr std::chrono::milliseconds SilenceHint = 2s;
// How long a reply owed to a read given up on may still take: its byte and an adapter's latency.
constexpr auto OwedReplyWait = std::chrono::duration_cast<std::chrono::milliseconds>(10 * ByteTime);
// On a line that keeps its time, a byte this much sooner than a reply can come answers no read of
// this one, when another byte follows it within TooSoonWait: three times the worst adapter latency.
constexpr Clock::duration TooSoon = ByteTime / 2;
constexpr std::chrono::milliseconds TooSoonWait = 100ms; // 24 byte times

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
    m_owedReplies = 0;
    m_timing.restart();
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
    takePort(m_user.portAnswer(PortBox{prompt, title}));
}

void BoardLink::givePort(int number)
{
    takePort(QString::number(number));
}

void BoardLink::takePort(const QString &answer)
{
    if (answer == QLatin1String("1") || answer == QLatin1String("2")) {
        m_portNumber = answer;
        m_lineSettings = LineSettings;
    }
}

void BoardLink::sendByte(int value)
{
    send(oneByte(value));
}

void BoardLink::sendCommand(wire::Command command, int argument)
{
    // One write for both: the same bytes in the same order, and nothing can come between them
    // either way, at half the system calls.
    const std::array<char, 2> bytes{static_cast<char>(wire::byteOf(command)), static_cast<char>(argument & 0xFF)};
    send(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void BoardLink::send(const QByteArray &bytes)
{
    if (!PortOpen())
        throw OperationAbandoned(OperationAbandoned::Reason::LinkLost);
    const Clock::time_point writing = m_platform.now();
    if (!m_line.output(bytes))
        throw OperationAbandoned(OperationAbandoned::Reason::LinkLost);
    m_timing.sent(writing, static_cast<int>(bytes.size()));
}

int BoardLink::readReply()
{
    return awaitReply(std::nullopt);
}

int BoardLink::awaitReply(std::optional<wire::Command> repeated)
{
    const unsigned generation = m_waitGeneration;
    const Clock::time_point begun = m_platform.now();
    // From the moment its write began, as the soonest reply is worked out.
    Clock::time_point lastSent = repeated ? m_timing.lastWrite() : begun;
    Clock::time_point soonest = m_timing.soonestReply();
    // Taken in sooner than a reply to the read can come: a stray byte or the reply to an earlier
    // read, unless no other byte follows.
    QByteArray tooSoon;
    int readsSent = repeated ? 1 : 0;
    enum class Hint { Hidden, Shown } hint = Hint::Hidden;
    enum class Reply { Awaited, Taken } reply = Reply::Awaited;
    const auto ended = qScopeGuard([&] {
        m_owedReplies += std::max(0, readsSent - (reply == Reply::Taken ? 1 : 0));
        if (hint == Hint::Shown)
            m_user.tellSilence(LineSilence::Answered, m_line.deviceName());
    });
    const auto taken = [&](const QByteArray &text) {
        reply = Reply::Taken;
        return text.isEmpty() ? 0 : static_cast<unsigned char>(text.at(0));
    };
    for (;;) {
        m_platform.pumpEvents();
        throwIfWaitEnded(generation);
        const Clock::time_point now = m_platform.now();
        if (m_line.inBufferCount() > 0) {
            if (!repeated || !m_timing.keepsTime() || now >= soonest - TooSoon)
                break;
            if (!tooSoon.isEmpty())
                m_line.inputDropped(static_cast<int>(tooSoon.size()));
            tooSoon = m_line.input();
            continue;
        }
        if (!tooSoon.isEmpty() && now >= soonest + TooSoonWait) {
            m_timing.answeredTooSoon();
            return taken(tooSoon);
        }
        if (hint == Hint::Hidden && now - begun >= SilenceHint) {
            hint = Hint::Shown;
            m_user.tellSilence(LineSilence::Silent, m_line.deviceName());
        }
        if (repeated && now - lastSent >= ReplyTimeout) {
            // A lost reply would leave the wait for ever: only the read goes out again.
            m_line.readRepeated(std::chrono::duration_cast<std::chrono::milliseconds>(now - lastSent));
            sendByte(wire::byteOf(*repeated));
            ++readsSent;
            lastSent = m_timing.lastWrite();
            soonest = m_timing.soonestReply();
            continue;
        }
        Clock::time_point deadline = hint == Hint::Hidden ? begun + SilenceHint : Clock::time_point::max();
        if (repeated)
            deadline = std::min(deadline, lastSent + ReplyTimeout);
        if (!tooSoon.isEmpty())
            deadline = std::min(deadline, soonest + TooSoonWait);
        m_platform.waitForEvents(deadline);
        throwIfWaitEnded(generation);
    }
    if (!tooSoon.isEmpty())
        m_line.inputDropped(static_cast<int>(tooSoon.size()));
    if (repeated)
        m_timing.replied(m_platform.now() - lastSent);
    return taken(m_line.input());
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
    sendCommand(wire::directionCommand(port), mask);
}

void BoardLink::write(Port port, int value)
{
    sendCommand(wire::writeCommand(port), value);
}

int BoardLink::read(Port port)
{
    const wire::Command command = wire::readCommand(port);
    return sendRead(oneByte(wire::byteOf(command)), command);
}

int BoardLink::readAsInput(Port port)
{
    const wire::Command command = wire::readCommand(port);
    const std::array<char, 3> bytes{static_cast<char>(wire::byteOf(wire::directionCommand(port))),
                                    static_cast<char>(AllInput), static_cast<char>(wire::byteOf(command))};
    // A direction command has no reply: what waits is as stale before it as after it.
    return sendRead(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), command);
}

int BoardLink::sendRead(const QByteArray &bytes, wire::Command command)
{
    dropStaleInput();
    send(bytes);
    return awaitReply(command);
}

void BoardLink::dropStaleInput()
{
    // Whatever waits now answers no read of this one: a stray byte, or a reply to a read given up
    // on, which is given a little time to come. Kept, it would be taken as this read's reply.
    int owed = std::exchange(m_owedReplies, 0);
    const std::chrono::milliseconds wait = owed > 0 ? OwedReplyWait : 0ms;
    while (m_line.waitForInput(wait)) {
        owed -= m_line.inBufferCount();
        m_line.discardInput();
        if (owed <= 0)
            break;
    }
}

void BoardLink::closeLink()
{
    if (PortOpen())
        m_line.setPortOpen(false);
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

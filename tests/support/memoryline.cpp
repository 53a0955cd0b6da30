#include "memoryline.h"

#include <utility>

#include <algorithm>

namespace station::test {

MemoryLine::MemoryLine(WireTrace &trace, const QString &card) : m_trace(trace), m_board(board::makeCard(card))
{
}

void MemoryLine::scriptReplyBytes(const QList<int> &bytes)
{
    m_scripted.clear();
    for (int byte : bytes)
        m_scripted << QByteArray(1, static_cast<char>(byte));
}

void MemoryLine::discardInput()
{
    if (m_open)
        m_inBuffer.clear();
    else
        m_discardPending = true;
}

bool MemoryLine::setPortOpen(bool open)
{
    if (!open) {
        if (m_open)
            m_trace.addNote(QStringLiteral("closed"));
        m_open = false;
        return true;
    }
    if (m_openFault) {
        m_fault = *m_openFault;
        m_openFault.reset();
        return false;
    }
    m_open = true;
    ++m_openCount;
    m_fault = LineFault::None;
    if (m_discardPending) {
        m_inBuffer.clear();
        m_discardPending = false;
    }
    return true;
}

QByteArray MemoryLine::input()
{
    QByteArray taken = m_inBuffer;
    m_inBuffer.clear();
    return taken;
}

bool MemoryLine::land()
{
    if (m_onTheWay.isEmpty())
        return false;
    if (m_open)
        m_inBuffer += m_onTheWay;
    m_onTheWay.clear();
    return true;
}

void MemoryLine::timeReplies(std::function<Clock::time_point()> clock, Clock::duration byteTime, Clock::duration latency)
{
    m_clock = std::move(clock);
    m_byteTime = byteTime;
    m_latency = latency;
}

void MemoryLine::landDue()
{
    while (!m_landings.empty() && m_landings.front().at <= m_clock()) {
        if (m_open)
            m_inBuffer += m_landings.front().byte;
        m_landings.pop_front();
    }
}

std::optional<MemoryLine::Clock::time_point> MemoryLine::nextLanding() const
{
    if (m_landings.empty())
        return std::nullopt;
    return m_landings.front().at;
}

bool MemoryLine::waitForInput(std::chrono::milliseconds timeout)
{
    if (timeout.count() > 0)
        land();
    return inBufferCount() > 0;
}

bool MemoryLine::output(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    land();
    if (m_goodWritesLeft && (*m_goodWritesLeft)-- == 0) {
        m_goodWritesLeft.reset();
        loseDevice();
        return false;
    }
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        m_trace.addByte(byte);
        const std::optional<std::uint8_t> reply = m_board.receive(byte);
        if (m_clock)
            m_receiveFree = std::max(m_receiveFree, m_clock()) + m_byteTime;
        if (!reply)
            continue;
        const QByteArray text = m_scripted.isEmpty() ? QByteArray(1, static_cast<char>(*reply)) : m_scripted.takeFirst();
        if (m_clock) {
            for (char replyByte : text) {
                m_sendFree = std::max(m_sendFree, m_receiveFree) + m_byteTime;
                m_landings.push_back({m_sendFree + m_latency, replyByte});
            }
        } else {
            (m_replies == Replies::AtOnce ? m_inBuffer : m_onTheWay) += text;
        }
    }
    if (m_afterNextOutput)
        std::exchange(m_afterNextOutput, {})();
    return true;
}

void MemoryLine::readRepeated(std::chrono::milliseconds silence)
{
    m_trace.addNote(QStringLiteral("R%1").arg(silence.count()));
}

void MemoryLine::inputDropped(int count)
{
    m_trace.addNote(QStringLiteral("D%1").arg(count));
}

QString MemoryLine::deviceName() const
{
    return QStringLiteral("/dev/ttyS%1").arg(m_commPort - 1);
}

void MemoryLine::loseDevice()
{
    if (!m_open)
        return;
    m_open = false;
    m_fault = LineFault::Lost;
    m_trace.addNote(QStringLiteral("lost"));
    if (m_failureHandler)
        m_failureHandler(LineFault::Lost);
}

} // namespace station::test

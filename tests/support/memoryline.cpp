#include "memoryline.h"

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
        if (!reply)
            continue;
        QByteArray &arrival = m_replies == Replies::AtOnce ? m_inBuffer : m_onTheWay;
        if (!m_scripted.isEmpty())
            arrival += m_scripted.takeFirst();
        else
            arrival += static_cast<char>(*reply);
    }
    return true;
}

void MemoryLine::readRepeated(std::chrono::milliseconds silence)
{
    m_trace.addNote(QStringLiteral("R%1").arg(silence.count()));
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

#include "tracingline.h"

#include "tracetext.h"

namespace station {

TracingLine::TracingLine(SerialLine &inner, QIODevice &out) : m_inner(inner), m_out(out)
{
    m_inner.setFailureHandler([this](LineFault fault) {
        event(QStringLiteral("linea persa (%1)").arg(faultTraceText(fault)));
        if (m_failureHandler)
            m_failureHandler(fault);
    });
}

void TracingLine::setFailureHandler(std::function<void(LineFault)> handler)
{
    m_failureHandler = std::move(handler);
}

void TracingLine::discardInput()
{
    // Bytes thrown away still came over the line: take them first, so that they are traced.
    if (m_inner.isOpen() && m_inner.inBufferCount() > 0) {
        const QByteArray dropped = m_inner.input();
        received(dropped);
        event(QStringLiteral("byte scartati: %1").arg(dropped.size()));
    }
    m_inner.discardInput();
}

void TracingLine::inputDropped(int count)
{
    event(QStringLiteral("byte scartati: %1").arg(count));
    m_inner.inputDropped(count);
}

void TracingLine::readRepeated(std::chrono::milliseconds silence)
{
    event(QStringLiteral("nessuna risposta da %1 ms: lettura ripetuta").arg(silence.count()));
    m_inner.readRepeated(silence);
}

bool TracingLine::setPortOpen(bool open)
{
    const bool wasOpen = m_inner.isOpen();
    const bool done = m_inner.setPortOpen(open);
    if (open && !wasOpen) {
        if (done) {
            m_opened = Clock::now();
            event(QStringLiteral("porta aperta %1").arg(m_inner.deviceName()));
        } else {
            event(QStringLiteral("porta non aperta %1 (%2)").arg(m_inner.deviceName(), faultTraceText(m_inner.fault())));
        }
    } else if (!open && wasOpen) {
        event(QStringLiteral("porta chiusa"));
    }
    return done;
}

QByteArray TracingLine::input()
{
    const QByteArray bytes = m_inner.input();
    received(bytes);
    return bytes;
}

bool TracingLine::output(const QByteArray &bytes)
{
    if (!m_inner.output(bytes)) {
        event(QStringLiteral("scrittura fallita"));
        return false;
    }
    for (const char byte : bytes) {
        const auto value = static_cast<std::uint8_t>(byte);
        writeLine(wire::commandTraceLine(sinceOpened(), wire::Direction::Sent, value, m_decoder.next(value)));
    }
    return true;
}

void TracingLine::received(const QByteArray &bytes)
{
    for (const char byte : bytes)
        writeLine(wire::replyTraceLine(sinceOpened(), wire::Direction::Received, static_cast<std::uint8_t>(byte)));
}

void TracingLine::event(const QString &text)
{
    writeLine(wire::eventTraceLine(sinceOpened(), text));
}

void TracingLine::writeLine(const QString &line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    if (m_out.write(bytes) == bytes.size())
        m_tally.written();
    else
        m_tally.lost(m_out.errorString());
}

QString faultTraceText(LineFault fault)
{
    switch (fault) {
    case LineFault::None:
        return QStringLiteral("nessun guasto");
    case LineFault::NotFound:
        return QStringLiteral("dispositivo assente");
    case LineFault::Busy:
        return QStringLiteral("in uso");
    case LineFault::NoPermission:
        return QStringLiteral("permesso negato");
    case LineFault::Lost:
        return QStringLiteral("dispositivo perso");
    case LineFault::NotSerial:
        return QStringLiteral("non è una porta seriale");
    case LineFault::Other:
        break;
    }
    return QStringLiteral("altro guasto");
}

} // namespace station

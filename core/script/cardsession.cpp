#include "cardsession.h"

#include "lineerror.h"
#include "operationabandoned.h"
#include "portvariable.h"

#include <cmath>

namespace station {

CardSession::CardSession(const LineChoice &choice, double replyTimeout)
    : m_choice(choice), m_replyTimeout(replyTimeout), m_line(choice.path()),
      // A named device is opened whatever port number the link asks for.
      m_user(QString::number(choice.path().isEmpty() ? choice.portNumber() : 1))
{
    guarded([this] { m_link.apri_linea(); });
}

CardSession::~CardSession()
{
    m_link.closeLink();
}

template <typename Operation>
auto CardSession::guarded(Operation operation) -> decltype(operation())
{
    try {
        return operation();
    } catch (const OperationAbandoned &) {
        throwLineError();
    } catch (const ReplyTimedOut &) {
        throw noReplyError(deviceText(), m_replyTimeout);
    }
}

void CardSession::throwLineError()
{
    const std::optional<LinkFault> fault = m_user.takeFault();
    throw lineErrorOf(fault.value_or(LinkFault{LineFault::Lost, m_line.deviceName(), {}, {}}), deviceText());
}

void CardSession::setDirection(Port port, int mask)
{
    guarded([&] { m_link.setDirection(port, mask); });
}

void CardSession::write(Port port, int value)
{
    guarded([&] { m_link.write(port, value); });
}

int CardSession::read(Port port)
{
    return timedRead(&BoardLink::read, port);
}

int CardSession::readAsInput(Port port)
{
    return timedRead(&BoardLink::readAsInput, port);
}

int CardSession::timedRead(int (BoardLink::*reading)(Port), Port port)
{
    return guarded([&] {
        m_platform.expectReplyWithin(static_cast<int>(std::ceil(m_replyTimeout * 1000)));
        return (m_link.*reading)(port);
    });
}

void CardSession::useLink(const std::function<void(BoardLink &)> &operation)
{
    guarded([&] { operation(m_link); });
}

void CardSession::pause(long long count)
{
    m_link.busyPause(count);
}

QString CardSession::deviceText() const
{
    const QString device = m_line.deviceName();
    if (!m_choice.path().isEmpty())
        return device;
    const QString variable = deviceFromVariable(m_choice.portNumber()).isEmpty()
        ? QString()
        : QStringLiteral(", indicata da %1").arg(portVariable(m_choice.portNumber()));
    return QStringLiteral("%1 (porta %2%3)").arg(device).arg(m_choice.portNumber()).arg(variable);
}

} // namespace station

#include "lineerror.h"

namespace station {

LineError::LineError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind)
{
}

namespace {

QString presentPortsText(const QStringList &ports)
{
    if (ports.isEmpty())
        return QStringLiteral("questa macchina non ha porte seriali");
    return QStringLiteral("porte seriali qui: %1 (le elenca station-ports)").arg(ports.join(QStringLiteral(", ")));
}

} // namespace

LineError lineErrorOf(const LinkFault &fault, const QString &device)
{
    using Kind = LineError::Kind;
    switch (fault.fault) {
    case LineFault::NotFound:
        return LineError(Kind::Absent, QStringLiteral("%1: dispositivo inesistente; %2").arg(device, presentPortsText(fault.presentPorts)));
    case LineFault::Busy:
        return LineError(Kind::Busy, QStringLiteral("%1: occupato, un altro programma lo tiene aperto").arg(device));
    case LineFault::NoPermission:
        return LineError(Kind::NotPermitted,
                         QStringLiteral("%1: non permesso; aggiungi l'utente al gruppo della porta seriale (di solito "
                                        "dialout) ed entra di nuovo")
                             .arg(device));
    case LineFault::NotSerial:
        return LineError(Kind::NotSerial, QStringLiteral("%1: non è una porta seriale").arg(device));
    case LineFault::Lost:
        return LineError(Kind::Lost, QStringLiteral("%1: linea persa, il dispositivo si è chiuso o è stato staccato").arg(device));
    case LineFault::None:
    case LineFault::Other:
        break;
    }
    return LineError(Kind::Other, QStringLiteral("%1: non si apre").arg(device));
}

LineError noReplyError(const QString &device, double seconds)
{
    return LineError(LineError::Kind::NoReply,
                     QStringLiteral("%1: nessuna risposta dalla scheda entro %2 s").arg(device, QString::number(seconds)));
}

} // namespace station

#include "classnotice.h"

#include <QMessageBox>

namespace station {

ClassNotice::ClassNotice(QWidget &window, QString brokerUrl) : m_window(&window), m_url(std::move(brokerUrl))
{
}

void ClassNotice::tell(BrokerTrouble kind, const QString &why)
{
    const QString text = classNoticeText(kind, m_url, why);
    // A notice still standing takes the new trouble under the old.
    if (m_box) {
        m_box->setText(m_box->text() + QStringLiteral("\n\n") + text);
        return;
    }
    m_box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Classe"), text, QMessageBox::Ok, m_window);
    m_box->setObjectName(QStringLiteral("classNotice"));
    m_box->setAttribute(Qt::WA_DeleteOnClose);
    m_box->setModal(false);
    m_box->show();
}

QString classNoticeText(BrokerTrouble kind, const QString &url, const QString &why)
{
    switch (kind) {
    case BrokerTrouble::LoginRefused:
        return QStringLiteral("Il server della classe %1 non accetta l'accesso: %2\n"
                              "Controlla utente e password (STATION_MQTT_USER, STATION_MQTT_PASSWORD). "
                              "La misura continua.").arg(url, why);
    case BrokerTrouble::TopicDenied:
        return QStringLiteral("Il server della classe %1 non accetta i messaggi di questa postazione: %2\n"
                              "Controlla il nome della postazione (STATION_NAME). La misura continua.").arg(url, why);
    case BrokerTrouble::Unreachable:
        break;
    }
    return QStringLiteral("Non raggiungo il server della classe %1: %2\n"
                          "La misura continua; i messaggi attendono e partono quando il server risponde.").arg(url, why);
}

} // namespace station

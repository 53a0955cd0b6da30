#pragma once

#include "brokerclient.h"

#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

namespace station {

// The one notice in a program's window of the broker's trouble: not modal, each kind told once.
class ClassNotice
{
public:
    ClassNotice(QWidget &window, QString brokerUrl);

    void tell(BrokerTrouble kind, const QString &why);

private:
    QPointer<QWidget> m_window;
    QString m_url;
    QPointer<QMessageBox> m_box;
};

// The notice's text for one kind of trouble.
QString classNoticeText(BrokerTrouble kind, const QString &url, const QString &why);

} // namespace station

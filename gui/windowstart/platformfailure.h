#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace station {

// One message Qt gave while its display platform started.
struct PlatformMessage
{
    QtMsgType type = QtWarningMsg;
    QString category;
    QString text;
};

// Why no display platform started, in one line, from Qt's messages up to its fatal one: each
// platform Qt tried and why it failed (its plugin not installed, or what the plugin said, such as
// no server to connect to). Qt's last warning when the messages name no platform.
QString platformFailure(const QList<PlatformMessage> &messages);

} // namespace station

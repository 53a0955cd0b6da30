#include "teacherclient.h"

#include "brokerclient.h"
#include "handinmessage.h"
#include "stationsettings.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace station {

namespace {

const QString IdStart = QStringLiteral("station-class-");
// The topic and the packet's own fields around the largest message a station sends, a hand-in.
constexpr int PacketRoom = 1024;

} // namespace

QString teacherClientId(StationSettings &settings, QString &problem)
{
    static const QRegularExpression made(QStringLiteral("^station-class-[0-9a-f]{32}$"));
    const QString kept = settings.value(SettingKey::ClassClient);
    if (made.match(kept).hasMatch())
        return kept;
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString id = IdStart;
    for (const quint32 word : words)
        id += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    settings.remember(SettingKey::ClassClient, id, problem);
    return id;
}

void setUpTeacherClient(BrokerClient &client)
{
    client.setSession(Session::Kept);
    client.setLargestPacket(int(LargestHandInMessage) + PacketRoom);
}

} // namespace station

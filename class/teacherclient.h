#pragma once

#include <QString>

namespace station {

class BrokerClient;
class StationSettings;

// The teacher's client id: random, made once and kept in the user's settings, so that the broker
// keeps what came for the window across a reconnection or a restart after a crash, and no one can
// guess it to take the session over. Why it could not be kept goes into problem; the id serves
// this run all the same.
QString teacherClientId(StationSettings &settings, QString &problem);

// The teacher's window's client: a kept session, and no packet larger than a station's largest
// message.
void setUpTeacherClient(BrokerClient &client);

} // namespace station

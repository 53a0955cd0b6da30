#pragma once

#include "classfeed.h"

#include <QByteArray>
#include <QString>

namespace station {

enum class TopicKind { State, Reading, Event, HandIn };
enum class Presence { Offline, Online };

// Who publishes: the station, its program, and since when the program runs.
struct StationIdentity
{
    QString station;
    QString program;
    QString version;
    QString since; // ISO 8601
};

// station/NAME/PROGRAM/state, .../reading, .../event or .../handin.
QByteArray classTopic(const StationIdentity &identity, TopicKind kind);
// How often a station sends its state again while connected, so that the class tells a station
// that waits for its user from one that went silent.
inline constexpr int StateHeartbeatMs = 5000;
// The lesson the teacher sent to the class, retained; only the teacher's account may write it.
inline constexpr char ClassLessonTopic[] = "class/lesson";
// What the teacher's window subscribes to.
inline constexpr char ClassTopicPattern[] = "station/+/+/#";

// A JSON object of the fields in their order.
QByteArray messagePayload(const MessageFields &fields);
// The same with "seq" first: a reading or an event.
QByteArray numberedPayload(qint64 seq, const MessageFields &fields);
// The retained state: online or not, the program, the station, its port (null while none is
// chosen), the version and since when (null where it is not known, as in the last will).
QByteArray statePayload(const StationIdentity &identity, Presence presence, const QString &port, const QString &since);

} // namespace station

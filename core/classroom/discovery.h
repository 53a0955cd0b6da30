#pragma once

#include "classtopics.h"
#include "outbox.h"

#include <QList>

namespace station {

// Whether a program also announces its sensors to Home Assistant.
enum class Discovery { Off, On };

// Home Assistant's MQTT discovery: the configuration of each sensor of the program (rt2045 the
// temperature and the relay, rt2047 the voltage), to be published retained under
// homeassistant/<component>/<station>/<program>_<key>/config. Each reads the program's reading
// topic through a value template and takes the state topic as its availability; the other
// programs have no sensor and give none.
QList<OutgoingMessage> discoveryMessages(const StationIdentity &identity);

} // namespace station

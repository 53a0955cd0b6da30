#pragma once

#include "rt2045controls.h"

namespace station {

class BoardLink;

// The relay on port B bit 0, as the value written with WRITE_B.
enum class Relay { Released = 0, Activated = 1 };

// Writes the relay value to port B and then shows it in Text5.
void switchRelay(BoardLink &link, const Rt2045Controls &controls, Relay relay);

// The relay test: off, on and off again with short pauses, handling no events.
void provarele(BoardLink &link, const Rt2045Controls &controls);

} // namespace station

#pragma once

namespace station {

class BoardLink;

// The lamp card's port B: bit 7 an output, and codice written to it.
void lampPortB(BoardLink &link, int codice);

// How a lamp or display value reaches the card: port B as above with 0, then port A all outputs
// and the value on it (1 128 5 0 0 255 4 value). The pause that follows is the caller's.
void writeLampValue(BoardLink &link, int value);

} // namespace station

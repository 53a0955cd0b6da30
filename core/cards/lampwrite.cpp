#include "lampwrite.h"

#include "boardlink.h"

namespace station {

namespace {
constexpr int TopLineOutput = 0x80;
} // namespace

void lampPortB(BoardLink &link, int codice)
{
    link.setDirection(Port::B, TopLineOutput);
    link.write(Port::B, codice);
}

void writeLampValue(BoardLink &link, int value)
{
    lampPortB(link, 0);
    link.setDirection(Port::A, AllOutput);
    link.write(Port::A, value);
}

} // namespace station

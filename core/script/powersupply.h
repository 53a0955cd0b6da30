#pragma once

namespace station {

class CardSession;

// The power supply card: port A's value / 10 is the output in volts.
class PowerSupply
{
public:
    explicit PowerSupply(CardSession &session) : m_session(session) {}

    // Writes value (0 to 255) as the program's Set Volt in uscita does.
    void set(int value);

private:
    CardSession &m_session;
};

} // namespace station

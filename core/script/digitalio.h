#pragma once

namespace station {

class CardSession;

// The digital I/O card: eight LEDs on port A, eight switches on port B.
class DigitalIO
{
public:
    explicit DigitalIO(CardSession &session) : m_session(session) {}

    // Lights the LEDs with value (0 to 255), as the program's output test does.
    void write(int value);
    // The switches; the LEDs are left as they are.
    int read();

private:
    CardSession &m_session;
};

} // namespace station

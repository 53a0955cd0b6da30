#pragma once

namespace station {

class CardSession;

enum class DecimalPointLit { No, Yes };

// The lamp and display card: eight outputs on port A, the seven-segment digit among them.
class Lamps
{
public:
    explicit Lamps(CardSession &session) : m_session(session) {}

    // Lights the lamps with value (0 to 255).
    void lamps(int value);
    // Shows digit (0 to 9), with the decimal point if asked.
    void digit(int digit, DecimalPointLit point);
    // Runs light show number (1 to 10, F1 to F10) through one cycle, then puts all outputs off
    // as a show that is stopped does.
    void show(int number);

private:
    void step(int value);

    CardSession &m_session;
};

} // namespace station

#pragma once

#include "card.h"

namespace station::board {

// rt2041: port A's output lines light eight LEDs, eight DIP switches drive port B's lines.
class DigitalIoCard final : public Card
{
public:
    QString name() const override;
    void portsChanged(const PortState &a, const PortState &b) override;
    std::uint8_t inputA() const override;
    std::uint8_t inputB() const override;
    QString show() const override;
    bool command(const QString &line, QString *reply) override;
    QString commandHelp() const override;

private:
    QString switchesText() const;

    std::uint8_t m_leds = 0;
    std::uint8_t m_switches = 0;
};

} // namespace station::board

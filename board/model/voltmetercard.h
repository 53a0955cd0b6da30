#pragma once

#include "card.h"

#include <optional>

namespace station::board {

// rt2047: port B's driven low nibble selects the full scale (code 7, 11, 13, 14 for
// 1, 10, 100, 1000 V); the card puts the measured voltage on port A as a fraction of it.
class VoltmeterCard final : public Card
{
public:
    QString name() const override;
    void portsChanged(const PortState &a, const PortState &b) override;
    std::uint8_t inputA() const override;
    std::uint8_t inputB() const override;
    QString show() const override;
    bool command(const QString &line, QString *reply) override;
    QString commandHelp() const override;

    // The voltages the console takes.
    static constexpr double HighestVolts = 10000.0;
    // The full scale of the highest range.
    static constexpr double TopFullScale = 1000.0;

    // The voltage at the input.
    double volts() const { return m_volts; }
    // Full scale in volts for a port B value; empty for a code that selects no range.
    static std::optional<double> fullScale(std::uint8_t portB);
    // The measurement byte: round(volts / full scale x 255) within 0..255; 0 with no range.
    static std::uint8_t measurement(double volts, std::optional<double> fullScale);

private:
    QString voltageText() const;
    // Empty while the voltage is within the range; else that it is not, and what the card measures.
    QString rangeNote() const;

    std::uint8_t m_rangeCode = 0;
    double m_volts = 0.0;
};

} // namespace station::board

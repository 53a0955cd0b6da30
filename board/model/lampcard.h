#pragma once

#include "card.h"

namespace station::board {

// rt2043: port A's eight outputs drive eight lamps and, in parallel, the segments of one digit
// (bit 0 = a ... bit 6 = g, bit 7 = the decimal point).
class LampCard final : public Card
{
public:
    QString name() const override;
    void portsChanged(const PortState &a, const PortState &b) override;
    std::uint8_t inputA() const override;
    std::uint8_t inputB() const override;
    QString show() const override;
    bool command(const QString &line, QString *reply) override;
    QString commandHelp() const override;

    // The digit that the segments of code make: "0" ... "9", "." for the point alone,
    // a digit and "." with the point, "" when all are dark, "?" for any other pattern.
    static QString digitOf(std::uint8_t code);
    // The lit segments of code, "a b c d e f".
    static QString segmentsOf(std::uint8_t code);

private:
    std::uint8_t m_outputs = 0;
};

} // namespace station::board

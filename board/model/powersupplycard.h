#pragma once

#include "card.h"

namespace station::board {

// rt2049: the value driven on port A sets the output, a tenth of a volt a step.
class PowerSupplyCard final : public Card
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
    std::uint8_t m_value = 0;
};

} // namespace station::board

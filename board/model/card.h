#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>

namespace station::board {

// Direction register and output latch of one 8-bit port; a 1 in direction makes that line an output.
struct PortState
{
    std::uint8_t direction = 0;
    std::uint8_t latch = 0;
    std::uint8_t driven() const { return direction & latch; }
};

// A plug-in card: what it makes of the lines of ports A and B.
class Card
{
public:
    virtual ~Card() = default;
    virtual QString name() const = 0;
    // Called after every command that changed a direction register or an output latch.
    virtual void portsChanged(const PortState &a, const PortState &b) = 0;
    // Levels the card puts on the lines of a port (read where the line is an input).
    virtual std::uint8_t inputA() const = 0;
    virtual std::uint8_t inputB() const = 0;
    // The same at a moment that may have just passed: the board takes a read a little after its
    // moment on the line. Lines that only commands change hold still, so by default as now.
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual std::uint8_t inputAAt(TimePoint) const { return inputA(); }
    virtual std::uint8_t inputBAt(TimePoint) const { return inputB(); }
    // One line: what the card shows now (LEDs, lamps, relay, range...).
    virtual QString show() const = 0;
    // A command typed on the board's standard input ("switches 165", "temp 25.5", ...).
    // Returns false when the card does not know it; *reply gets what to print.
    virtual bool command(const QString &line, QString *reply) = 0;
    virtual QString commandHelp() const = 0;
    // How often show() may change by itself (a drifting temperature); zero when only
    // port changes and commands change it.
    virtual std::chrono::milliseconds refreshInterval() const { return std::chrono::milliseconds::zero(); }
};

// The cards of the registry, by name. Null for an unknown name.
std::unique_ptr<Card> makeCard(const QString &name);
QStringList cardNames();

} // namespace station::board

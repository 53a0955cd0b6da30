#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace station::fuzz {

// The card a fuzz input drives: its first byte picks one of the five.
inline QString cardOf(const std::uint8_t *data, std::size_t size)
{
    static const QStringList cards = {QStringLiteral("rt2041"), QStringLiteral("rt2043"), QStringLiteral("rt2045"),
                                      QStringLiteral("rt2047"), QStringLiteral("rt2049")};
    return cards.at(size > 0 ? data[0] % cards.size() : 0);
}

// Stops the run with a finding when a property does not hold.
inline void require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

} // namespace station::fuzz

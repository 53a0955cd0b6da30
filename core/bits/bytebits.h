#pragma once

#include <QString>

#include <array>

namespace station {

// The eight 0/1 flags of a value; flag 1 is the least significant bit.
class ByteBits
{
public:
    explicit ByteBits(long long value);
    // index 1 to 8
    int flag(int index) const { return m_flags.at(static_cast<size_t>(index - 1)); }

private:
    std::array<int, 8> m_flags{};
};

enum class BitOrder { LsbFirst, MsbFirst };

// Sixteen characters: a blank before each flag's digit.
QString binaryText(const ByteBits &bits, BitOrder order);

} // namespace station

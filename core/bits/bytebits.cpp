#include "bytebits.h"

namespace station {

ByteBits::ByteBits(long long value)
{
    // Repeated halving rounded toward minus infinity: the low eight bits of the two's complement.
    for (size_t i = 0; i < m_flags.size(); ++i)
        m_flags[i] = static_cast<int>((value >> i) & 1);
}

QString binaryText(const ByteBits &bits, BitOrder order)
{
    QString text;
    text.reserve(16);
    for (int i = 1; i <= 8; ++i) {
        const int index = order == BitOrder::LsbFirst ? i : 9 - i;
        text += QLatin1Char(' ');
        text += QLatin1Char(bits.flag(index) ? '1' : '0');
    }
    return text;
}

} // namespace station

#pragma once

#include <array>
#include <optional>

namespace station {

// A block of 24 readings. The block's mean is taken when it is full; filling then starts over,
// and until the next block is full the caller keeps using the last mean.
template <typename Sample>
class SampleBlock
{
public:
    static constexpr int Size = 24;

    // Stores the reading; gives the mean of the block when this reading completes it.
    std::optional<double> add(Sample sample)
    {
        m_cells[static_cast<size_t>(m_count)] = sample;
        if (++m_count < Size)
            return std::nullopt;
        m_count = 0;
        double sum = 0;
        for (const Sample cell : m_cells)
            sum += cell;
        return sum / Size;
    }

private:
    std::array<Sample, Size> m_cells{};
    int m_count = 0;
};

} // namespace station

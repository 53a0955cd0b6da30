#pragma once

#include "rt2045controls.h"

#include "cardrecords.h"
#include "readinglog.h"

#include <array>

namespace station {

class BoardLink;

// The last 24 samples, in half degrees Celsius; shared by both modes, never cleared.
using SampleTable = std::array<int, 24>;

// The averaging of one running mode; each mode starts with a fresh one.
struct BlockState
{
    int count = 0;        // samples of the current block stored so far
    long long sum = 0;    // formed when a block completes
    double average = 0.0; // of the last complete block; 0 until one completes
    BlockAverage formed = BlockAverage::NotYet;
};

// Reading the sensor and showing the temperature: the pass that both modes make.
class TemperatureSensor
{
public:
    TemperatureSensor(BoardLink &link, Rt2045Controls controls);

    // Reads one sample, averages it into the block and shows sample, temperatures and column.
    // Gives the pass: the byte read, and the temperatures shown once the block is formed.
    TemperaturePass measurePass(BlockState &block);
    void termometro(double gradi);

    const SampleTable &sampleTable() const { return m_sampleTable; }

private:
    BoardLink &m_link;
    Rt2045Controls m_controls;
    SampleTable m_sampleTable{};
};

} // namespace station

#include "temperaturesensor.h"

#include "bytebits.h"
#include "boardlink.h"
#include "numbertext.h"
#include "textbox.h"
#include "thermometercolumn.h"
#include "thermometerscale.h"

#include <QLineEdit>

#include <numeric>

namespace station {

namespace {

constexpr long long PauseAfterColumn = 9000;

void showNumber(QLineEdit *box, double value)
{
    showTextFromStart(box, numberText(value));
}

} // namespace

TemperatureSensor::TemperatureSensor(BoardLink &link, Rt2045Controls controls)
    : m_link(link), m_controls(controls)
{
}

TemperaturePass TemperatureSensor::measurePass(BlockState &block)
{
    const int byte = m_link.read(Port::A);
    const int sample = sampleOfByte(byte);

    TemperaturePass pass;
    ++block.count;
    m_sampleTable.at(static_cast<size_t>(block.count - 1)) = sample;
    if (block.count == static_cast<int>(m_sampleTable.size())) {
        block.sum = std::accumulate(m_sampleTable.begin(), m_sampleTable.end(), 0LL);
        block.average = static_cast<double>(block.sum) / static_cast<double>(m_sampleTable.size());
        block.count = 0;
        block.sum = 0;
        block.formed = BlockAverage::Formed;
        pass.mean = NewMean::Yes;
    }

    showNumber(m_controls.Text6, sample);
    showTextFromStart(m_controls.Text7, binaryText(ByteBits(sample), BitOrder::LsbFirst));

    const double celsius = celsiusOfSample(block.average);
    const ShownTemperature shown{celsius, fahrenheitOf(celsius), kelvinOf(celsius)};
    showNumber(m_controls.Text2, shown.celsius);
    showNumber(m_controls.Text3, shown.fahrenheit);
    showNumber(m_controls.Text4, shown.kelvin);
    termometro(celsius);
    pass.byte = byte;
    // Until then the window shows a placeholder, which the records leave out.
    if (block.formed == BlockAverage::Formed)
        pass.shown = shown;
    return pass;
}

void TemperatureSensor::termometro(double gradi)
{
    m_controls.column->draw(gradi);
    m_link.busyPause(PauseAfterColumn);
}

} // namespace station

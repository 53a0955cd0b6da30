#include "rt2047panel.h"

#include "voltdisplay.h"

#include "bytebits.h"
#include "numbertext.h"
#include "dialogs.h"
#include "stationshell.h"
#include "textbox.h"
#include "platform.h"

#include <QLineEdit>

#include <cmath>

namespace station {

namespace {


} // namespace

Rt2047Panel::Rt2047Panel(StationShell &shell, Rt2047Controls controls)
    : m_shell(shell), m_controls(controls), m_measurement(shell.link()),
      m_record(shell.readings()),
      m_levelText([](int level) { return numberText(level); }),
      m_bitsText([](int level) { return binaryText(ByteBits(level), BitOrder::MsbFirst); }),
      m_voltText(&voltDisplayText)
{
}

void Rt2047Panel::load()
{
    showTextFromStart(m_controls.Text1, QStringLiteral("1 Volt"));
    showTextFromStart(m_controls.Text5, QStringLiteral("0"));
}

void Rt2047Panel::clickAtrange()
{
    // Chosen while a measurement runs: that one leaves, and this start begins afresh in its place.
    m_measurement.start([this] { startMeasurement(); });
}

void Rt2047Panel::clickCommand1()
{
    m_rangeRaised = RangeRaised::No;
}

void Rt2047Panel::startMeasurement()
{
    showTextFromStart(m_controls.Text1, rangeRow(1)->label);
    // Every start puts the card into the 1 volt range, open link or not, so that the label,
    // the scale and the card's range agree.
    m_rangeCode = OneVoltCode;
    m_rangeScale = 1;
    m_rangeIndex = 0;
    m_rangeRaised = RangeRaised::No;
    m_run = Measurement{};
    m_record.start();
    m_shell.link().apri_linea();
    attivaoutput();
    autorange();
}

void Rt2047Panel::autorange()
{
    while (!m_measurement.takenOver())
        pass();
}

void Rt2047Panel::pass()
{
    BoardLink &link = m_shell.link();
    const int reading = link.readAsInput(Port::A);
    const PassStamp stamp = m_record.taken();
    if (const auto rawMean = m_run.rawSamples.add(reading))
        m_run.rawLevel = static_cast<int>(std::floor(*rawMean));
    showTextFromStart(m_controls.Text2, m_levelText.of(m_run.rawLevel));
    if (reading == FullScaleReading) {
        // On record before the question, which may end the program or change the range.
        m_run.newMean = NewMean::No;
        record(stamp, reading);
        overrange();
        return;
    }
    showReading();
    record(stamp, reading);
    if (m_rangeRaised == RangeRaised::No && m_rangeIndex > 1 && m_rangeIndex <= TopRangeIndex
        && m_run.voltAverage < 1) {
        m_rangeIndex = 1;
        cambiaPorta();
    }
}

void Rt2047Panel::overrange()
{
    if (m_rangeCode == TopRangeCode) {
        const Answer answer = askOverrange(MessageStyle::AbortRetryIgnore);
        if (answer == Answer::Abort)
            m_shell.endProgram();
        if (answer == Answer::Retry)
            return;
    }
    const Answer answer = askOverrange(MessageStyle::RetryCancel);
    if (answer == Answer::Cancel)
        m_shell.endProgram();
    if (answer == Answer::Retry) {
        m_rangeRaised = RangeRaised::Yes;
        ++m_rangeIndex;
        cambiaPorta();
    }
}

Answer Rt2047Panel::askOverrange(MessageStyle style)
{
    return m_shell.messageBox(QStringLiteral("Sei in OVERRANGE "), style, QStringLiteral("Portata Volt"));
}

void Rt2047Panel::showReading()
{
    showTextFromStart(m_controls.Text3, m_bitsText.of(m_run.rawLevel));
    m_run.newMean = NewMean::No;
    if (const auto mean = m_run.voltSamples.add(voltsOfReading(m_rangeScale, m_run.rawLevel))) {
        m_run.voltAverage = *mean;
        m_run.voltFormed = BlockAverage::Formed;
        m_run.newMean = NewMean::Yes;
    }
    if (m_run.voltAverage < 0.01)
        m_run.voltAverage = 0;
    m_run.display = m_voltText.of(m_run.voltAverage);
    showTextFromStart(m_controls.Text5, m_run.display);
}

void Rt2047Panel::record(const PassStamp &stamp, int reading)
{
    const QString display = m_run.voltFormed == BlockAverage::Formed ? m_run.display : QString();
    m_record.pass(VoltPass{stamp, reading, m_rangeScale, voltsOfReading(m_rangeScale, reading), display, m_run.newMean});
}

void Rt2047Panel::cambiaPorta()
{
    if (const std::optional<VoltRange> range = rangeRow(m_rangeIndex)) {
        m_rangeCode = range->rangeCode;
        showTextFromStart(m_controls.Text1, range->label);
        m_rangeScale = range->rangeScale;
        attivaoutput();
        return;
    }
    const Answer answer = askOverrange(MessageStyle::AbortRetryIgnore);
    if (answer == Answer::Abort)
        m_shell.endProgram();
    if (answer == Answer::Ignore)
        attivaoutput();
}

void Rt2047Panel::attivaoutput()
{
    BoardLink &link = m_shell.link();
    link.setDirection(Port::B, AllOutput);
    link.write(Port::B, m_rangeCode);
    link.busyPause(CardPause);
}

} // namespace station

#pragma once

#include "dialogs.h"
#include "takeoverrun.h"
#include "rangetable.h"
#include "madetext.h"
#include "rt2047controls.h"
#include "sampleblock.h"
#include "readinglog.h"

namespace station {

class StationShell;

// While a raise is standing, the return to the 1 volt range is blocked.
enum class RangeRaised { No, Yes };

// The autoranging voltmeter: port A gives the measurement as a fraction of the full scale
// that port B's range code selects.
class Rt2047Panel
{
public:
    Rt2047Panel(StationShell &shell, Rt2047Controls controls);

    // The texts that the Load of the window gives the display.
    void load();
    // Click of atrange: starts the measurement afresh; the loop runs until the program ends.
    void clickAtrange();
    // Click of Command1 ("fine misura").
    void clickCommand1();
    void cambiaPorta();
    void attivaoutput();

    int rangeIndex() const { return m_rangeIndex; }
    int rangeCode() const { return m_rangeCode; }
    double rangeScale() const { return m_rangeScale; }
    RangeRaised rangeRaised() const { return m_rangeRaised; }

private:
    // What one run of autorange has gathered; fresh at every start.
    struct Measurement
    {
        SampleBlock<int> rawSamples;
        SampleBlock<double> voltSamples;
        int rawLevel = 0;
        double voltAverage = 0;
        BlockAverage voltFormed = BlockAverage::NotYet;
        QString display; // as Text5 shows voltAverage
        // Whether the last pass put a new mean on the display.
        NewMean newMean = NewMean::No;
    };

    void startMeasurement();
    void autorange();
    void pass();
    void overrange();
    Answer askOverrange(MessageStyle style);
    void showReading();
    // The pass on record: the byte read now, on the range it was read in, and the display once
    // its first block is averaged.
    void record(const PassStamp &stamp, int reading);

    StationShell &m_shell;
    Rt2047Controls m_controls;
    int m_rangeIndex = 0;
    int m_rangeCode = OneVoltCode;
    double m_rangeScale = 1;
    RangeRaised m_rangeRaised = RangeRaised::No;
    Measurement m_run;
    TakeOverRun m_measurement;
    PassRecord m_record;
    // The three texts of a pass change once every block of samples.
    MadeText<int> m_levelText;
    MadeText<int> m_bitsText;
    MadeText<double> m_voltText;
};

} // namespace station

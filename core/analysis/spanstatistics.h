#pragma once

#include <QtGlobal>

#include <limits>
#include <optional>

namespace station {

// The readings of a span in figures. The standard deviation is the sample's (n - 1 in the
// divisor, as a spreadsheet's DEV.ST), none below two readings.
struct SpanSummary
{
    qint64 count = 0;
    double min = 0;
    double max = 0;
    double mean = 0;
    std::optional<double> standardDeviation;
    qint64 firstAt = 0; // ms since the epoch
    qint64 lastAt = 0;
};

// The least-squares line value = intercept + slopePerSecond * t, t in seconds from the origin the
// statistics were given. No slope nor intercept when the times do not spread (one reading); no R²
// when the values do not (all equal: the line fits, but explains nothing).
struct LineFit
{
    std::optional<double> slopePerSecond;
    std::optional<double> intercept;
    std::optional<double> rSquared;

    std::optional<double> valueAt(double seconds) const;
};

// Statistics and fit of readings added one at a time, by Welford's method for the means, the
// spreads and the co-spread, on the values' differences from the first: each reading moves the
// running figures by its difference from the mean, so that hundreds of thousands of large, close
// values keep their digits (a sum of squares would cancel them).
class SpanStatistics
{
public:
    // originMs: the moment t = 0 of the fit.
    explicit SpanStatistics(qint64 originMs = 0) : m_origin(originMs) {}

    // A reading that is not a finite number is left out: one would make every figure NaN.
    void add(qint64 atMs, double value);

    qint64 count() const { return m_count; }
    SpanSummary summary() const;
    LineFit fit() const;

private:
    qint64 m_origin;
    qint64 m_count = 0;
    double m_meanT = 0;
    double m_shift = 0; // the first value
    double m_meanV = 0; // of the differences from it
    double m_spreadT = 0; // sums of squared differences from the running means
    double m_spreadV = 0;
    double m_coSpread = 0;
    double m_min = std::numeric_limits<double>::infinity();
    double m_max = -std::numeric_limits<double>::infinity();
    qint64 m_firstAt = 0;
    qint64 m_lastAt = 0;
};

} // namespace station

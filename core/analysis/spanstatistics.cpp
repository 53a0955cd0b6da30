#include "spanstatistics.h"

#include <algorithm>
#include <cmath>

namespace station {

std::optional<double> LineFit::valueAt(double seconds) const
{
    if (!slopePerSecond || !intercept)
        return std::nullopt;
    return *intercept + *slopePerSecond * seconds;
}

void SpanStatistics::add(qint64 atMs, double value)
{
    if (!std::isfinite(value))
        return;
    const double t = double(atMs - m_origin) / 1000.0;
    if (m_count == 0) {
        m_firstAt = atMs;
        m_shift = value;
    }
    m_lastAt = atMs;
    ++m_count;
    const double n = double(m_count);
    // Values near the first one are exact differences from it, however large they are.
    const double v = value - m_shift;
    const double dt = t - m_meanT;
    const double dv = v - m_meanV;
    m_meanT += dt / n;
    m_meanV += dv / n;
    m_spreadT += dt * (t - m_meanT);
    m_spreadV += dv * (v - m_meanV);
    m_coSpread += dt * (v - m_meanV);
    m_min = std::min(m_min, value);
    m_max = std::max(m_max, value);
}

SpanSummary SpanStatistics::summary() const
{
    SpanSummary summary;
    summary.count = m_count;
    if (m_count == 0)
        return summary;
    summary.min = m_min;
    summary.max = m_max;
    // Rounding can leave the mean a hair outside equal readings.
    summary.mean = std::clamp(m_shift + m_meanV, m_min, m_max);
    if (m_count > 1)
        summary.standardDeviation = std::sqrt(std::max(0.0, m_spreadV) / double(m_count - 1));
    summary.firstAt = m_firstAt;
    summary.lastAt = m_lastAt;
    return summary;
}

LineFit SpanStatistics::fit() const
{
    LineFit fit;
    if (m_count < 2 || !(m_spreadT > 0))
        return fit;
    const double slope = m_coSpread / m_spreadT;
    fit.slopePerSecond = slope;
    fit.intercept = m_shift + (m_meanV - slope * m_meanT);
    // Equal readings add exact zeros, so their spread is exactly zero.
    if (m_spreadV > 0)
        fit.rSquared = std::clamp(m_coSpread * m_coSpread / (m_spreadT * m_spreadV), 0.0, 1.0);
    return fit;
}

} // namespace station

#include "showprinter.h"

#include <utility>

namespace station::board {

ShowPrinter::ShowPrinter(Print print, Clock::duration interval) : m_print(std::move(print)), m_interval(interval)
{
}

void ShowPrinter::offer(const QString &shown, Pace pace, Clock::time_point now)
{
    if (shown == m_printed) {
        m_held.clear();
        return;
    }
    if (pace == Pace::AtOnce || m_lastPrint == Clock::time_point::min() || now >= m_lastPrint + m_interval)
        print(shown, now);
    else
        m_held = shown;
}

void ShowPrinter::told(const QString &shown)
{
    m_printed = shown;
    m_held.clear();
}

ShowPrinter::Clock::time_point ShowPrinter::due() const
{
    return m_held.isEmpty() ? Clock::time_point::max() : m_lastPrint + m_interval;
}

void ShowPrinter::print(const QString &shown, Clock::time_point now)
{
    m_printed = shown;
    m_held.clear();
    m_lastPrint = now;
    m_print(shown);
}

} // namespace station::board

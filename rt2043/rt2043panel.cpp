/*
 * Joins the lamp bank, display area and light sequences around one shared m_state, and starts the
 * show chosen by its index.
 */
#include "rt2043panel.h"

#include "lightshows.h"

namespace station {

Rt2043Panel::Rt2043Panel(StationShell &shell, Rt2043Controls controls)
    : m_lampBank(shell, m_state, controls.lamps), m_displayArea(shell, m_state, m_lampBank, controls.display),
      m_sequences(shell, m_state, m_lampBank)
{
}

void Rt2043Panel::clickShow(int index)
{
    m_sequences.run(lightShows().at(static_cast<size_t>(index)));
}

} // namespace station

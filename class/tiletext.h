#pragma once

#include "classboard.h"

#include <QString>

namespace station {

// What a tile says, in the window's language and the user's decimal separator.
struct TileText
{
    QString title;   // the station's name
    QString program;
    QString state;   // "in linea", "fuori linea dalle 10:32:05", "in linea, nessun messaggio da 12 s"
    QString reading; // "22,5 °C, relè attivato", "0,482 V (portata 1 V)", "scritto A = 165"
    QString lost;    // "messaggi persi: 3", empty when none
    QString refused; // "messaggi scartati: 2": messages that did not fit the program's, empty when none

    // The accessible description: reading and state as shown.
    QString description() const;
};

TileText tileText(const TileState &tile, qint64 nowMs);
QString tileAccessibleName(const TileState &tile);

} // namespace station

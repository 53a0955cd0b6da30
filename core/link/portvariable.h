#pragma once

#include <QString>

namespace station {

// The environment variable that can name the device of a port number: STATION_COM1, STATION_COM2.
QString portVariable(int number);

// The device that variable names, or empty when it is not set.
QString deviceFromVariable(int number);

} // namespace station

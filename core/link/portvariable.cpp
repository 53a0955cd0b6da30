/*
 * Builds the variable's name from the port number and reads the environment afresh at each call.
 */
#include "portvariable.h"

namespace station {

QString portVariable(int number)
{
    return QStringLiteral("STATION_COM%1").arg(number);
}

QString deviceFromVariable(int number)
{
    return qEnvironmentVariable(portVariable(number).toLatin1().constData());
}

} // namespace station

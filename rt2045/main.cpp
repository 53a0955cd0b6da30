/*
 * Runs the thermometer and thermostat window and returns runProgram's exit code.
 */
#include "rt2045window.h"

#include "programmain.h"

int main(int argc, char **argv)
{
    return station::runProgram<station::Rt2045Window>(argc, argv, station::Program::RT2045);
}

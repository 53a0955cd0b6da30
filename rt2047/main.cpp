/*
 * Runs the voltmeter window and returns runProgram's exit code.
 */
#include "rt2047window.h"

#include "programmain.h"

int main(int argc, char **argv)
{
    return station::runProgram<station::Rt2047Window>(argc, argv, station::Program::RT2047);
}

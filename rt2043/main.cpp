/*
 * Runs the RT2043 program with Rt2043Window and returns the result of runProgram.
 */
#include "rt2043window.h"

#include "programmain.h"

int main(int argc, char **argv)
{
    return station::runProgram<station::Rt2043Window>(argc, argv, station::Program::RT2043);
}

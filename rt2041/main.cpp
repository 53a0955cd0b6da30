/*
 * Runs the RT2041 program with Rt2041Window and returns the result of runProgram.
 */
#include "rt2041window.h"

#include "programmain.h"

int main(int argc, char **argv)
{
    return station::runProgram<station::Rt2041Window>(argc, argv, station::Program::RT2041);
}

#include "rt2049window.h"

#include "programmain.h"

int main(int argc, char **argv)
{
    return station::runProgram<station::Rt2049Window>(argc, argv, station::Program::RT2049);
}

/*
 * Hands the arguments after the program name to the simulator.
 */
#include <iostream>

#include "tools/sim/Simulator.h"

int main(int argc, char** argv) { return sg::sim::RunSimulator({argv + 1, argv + argc}, std::cout, std::cerr); }

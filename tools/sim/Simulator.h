#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace sg::sim {

// The simulator's command line (arguments without the program name):
//   sim [--content DIR] [--log] [--data-dir DIR] SCENARIO.json   runs a scenario, writes its trace
//   sim [--content DIR] [--data-dir DIR] --dump SCENE            writes the loaded scene's object tree
// Output goes to `out`, complaints to `err`. Returns 0 after a completed run, 1 when the game threw,
// 2 for a bad command line, scenario or scene (before any frame runs).
int RunSimulator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sg::sim

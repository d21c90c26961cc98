#pragma once
// Loads every scene of a build and checks it against the rules the game code relies on: the
// names and layers of holds, water and level volumes, the game scene's spawn points, skies and
// twelve content groups, and what each level needs to be finished.
#include <filesystem>
#include <string>
#include <vector>

namespace sg::check {

struct Fault {
  std::string file;  // relative to the content folder: "scenes/1.json"
  std::string path;  // JSON pointer of the object at fault: "/objects/12/children/3"
  std::string what;
};

// Every fault of the scenes that content/build.json lists and that have a file, and of every
// prefab in content/prefabs.
std::vector<Fault> CheckContent(const std::filesystem::path& contentRoot);

// "scenes/1.json: /objects/12: what is wrong"
std::string FaultLine(const Fault& fault);

}  // namespace sg::check

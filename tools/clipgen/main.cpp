// Writes the characters' clip files from the poses in HeroClips.cpp and EnemyClips.cpp, so the
// checked-in clips can be made again exactly. The folder's name says whose clips they are.
//
//   clipgen DIR           writes DIR/NAME.json for every clip (DIR: content/clips/hero, ...)
//   clipgen --check DIR   exits 1 when DIR differs from what would be written
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "EnemyClips.h"
#include "HeroClips.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  bool check = argc == 3 && std::string(argv[1]) == "--check";
  if ((argc != 2 && !check) || argv[argc - 1][0] == '-') {
    std::cerr << "usage: clipgen [--check] DIR\n";
    return 2;
  }
  fs::path dir = argv[argc - 1];
  std::string owner = (dir.has_filename() ? dir : dir.parent_path()).filename().string();
  std::vector<clipgen::ClipDescription> clips = owner == "enemy_sword"    ? clipgen::EnemySwordClips()
                                                : owner == "enemy_archer" ? clipgen::EnemyArcherClips()
                                                                          : clipgen::HeroClips();
  std::set<std::string> written;
  int differences = 0;
  for (const clipgen::ClipDescription& clip : clips) {
    fs::path file = dir / (clip.name + ".json");
    std::string text = clipgen::ClipFileText(clip);
    written.insert(file.filename().string());
    if (check) {
      std::ifstream in(file);
      std::stringstream old;
      old << in.rdbuf();
      if (!in || old.str() != text) {
        std::cerr << file.string() << ": differs from the generator's output\n";
        ++differences;
      }
      continue;
    }
    fs::create_directories(dir);
    std::ofstream(file) << text;
  }
  if (check && fs::is_directory(dir))
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".json" && !written.count(entry.path().filename().string())) {
        std::cerr << entry.path().string() << ": not made by the generator\n";
        ++differences;
      }
  if (!check) std::cout << written.size() << " clips written to " << dir.string() << "\n";
  return differences ? 1 : 0;
}

// Every level's playthroughs in content/scenarios (levelN-NAME.json, one from each spawn point the
// seeds pick), replayed by the simulator: each must reach the end volume with all of the stars,
// and the level's end asks the ad service for an interstitial.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"
#include "tools/sim/Simulator.h"

namespace sg::test {
namespace {

const std::filesystem::path content = SG_SOURCE_DIR "/content";

struct Run {
  int level;
  std::string name;  // levelN-NAME.json
};

void PrintTo(const Run& run, std::ostream* out) { *out << "level" << run.level << "-" << run.name; }

std::vector<Run> Playthroughs() {
  std::vector<Run> runs;
  const std::regex name("level([0-9]+)-([a-z0-9]+)\\.json");
  for (const auto& entry : std::filesystem::directory_iterator(content / "scenarios")) {
    std::smatch m;
    std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) runs.push_back({std::stoi(m[1]), m[2]});
  }
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.level != b.level ? a.level < b.level : a.name < b.name; });
  return runs;
}

// The stars the level's content group holds.
int StarsOf(int level) {
  World world(WorldOptions{content, {}, 1, false});
  std::string error;
  EXPECT_TRUE(world.LoadSceneNow("1", &error)) << error;
  SceneObject* group = world.FindByPath("Levels/Level" + std::to_string(level));
  if (!group) return -1;
  int stars = 0;
  group->GetTransform().ForEachDepthFirst([&](Transform& t) { stars += t.Owner().name == "HVEZDA"; });
  return stars;
}

// Whether the ad service was asked to show the interstitial, read from the run's log lines.
bool ShowedAnInterstitial(const std::string& output) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json entry = nlohmann::json::parse(line);
    if (entry.contains("log") && entry["text"] == "ads: show \"Android_Interstitial\"") return true;
  }
  return false;
}

class Playthrough : public ::testing::TestWithParam<Run> {};

TEST_P(Playthrough, ReachesTheEndWithAllOfTheLevelsStars) {
  int level = GetParam().level;
  std::string file = "level" + std::to_string(level) + "-" + GetParam().name;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sg_playthrough_" + std::to_string(::getpid()) + "_" + file);
  std::filesystem::create_directories(dir);
  std::filesystem::path scenario = content / "scenarios" / (file + ".json");
  std::ostringstream out, err;
  int code = sim::RunSimulator({"--log", "--data-dir", (dir / "data").string(), scenario.string()}, out, err);
  EXPECT_EQ(code, 0) << err.str();
  auto store = KeyValueStore::Open(StorePathIn(dir / "data"));
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("level"), level) << "the scenario plays another level";
  int stars = StarsOf(level);
  EXPECT_GT(stars, 0);
  EXPECT_EQ(store->GetInt(std::to_string(level), -1), stars) << "-1: the run never reached the end";
  EXPECT_TRUE(ShowedAnInterstitial(out.str()));
  store.reset();
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, Playthrough, ::testing::ValuesIn(Playthroughs()),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           return "Level" + std::to_string(info.param.level) + "_" + info.param.name;
                         });

}  // namespace
}  // namespace sg::test

// Every level's playthroughs in content/scenarios (levelN-NAME.json, one from each spawn point the
// seeds pick), replayed by the simulator: each must reach the end volume with all of the stars,
// and the level's end asks the ad service for an interstitial. Together a level's playthroughs
// start from every spawn point.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/math/Math.h"
#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"
#include "tools/sim/Scenario.h"
#include "tools/sim/Simulator.h"

namespace sg::test {
namespace {

const std::filesystem::path content = SG_SOURCE_DIR "/content";

struct Run {
  int level;
  std::string name;  // levelN-NAME.json
};

// GoogleTest finds this by argument type and prints it for a failed case in place of the struct's
// bytes.
void PrintTo(const Run& run, std::ostream* out) { *out << "level" << run.level << "-" << run.name; }

// Takes the files whose whole name fits the pattern: level1-spawn3.json gives level 1 and name
// spawn3, and others are skipped. A directory lists its entries in no fixed order, so they are
// sorted; levels compare as numbers, which puts 10 after 2.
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
  // -1 fails the caller's check for more than 0 stars.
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
    // Log lines are told from the rest by their log key, which is checked first so that text is
    // looked up on those alone.
    if (entry.contains("log") && entry["text"] == "ads: show \"Android_Interstitial\"") return true;
  }
  return false;
}

// The spawn point the scenario's seed puts the hero on after its first frame, -1 for none.
int SpawnPointOf(const std::filesystem::path& file) {
  constexpr float onThePoint = 0.05f;  // the hero settles straight down onto it
  sim::Scenario scenario;
  std::string error;
  EXPECT_TRUE(sim::Scenario::Read(file, scenario, &error)) << error;
  World world(WorldOptions{content, {}, scenario.seed, false});
  // The stored values must be in place before the scene loads, so that it starts from them as in
  // the simulator's run.
  for (const sim::StoredValue& v : scenario.store)
    v.isFloat ? world.Store().SetFloat(v.key, v.number) : world.Store().SetInt(v.key, v.integer);
  EXPECT_TRUE(world.LoadSceneNow(scenario.scene, &error)) << error;
  world.Step(scenario.frameDt);
  SceneObject* hero = world.FindByPath("Hero");
  SceneObject* points = world.FindByPath("StartArea/SpawnPoints");
  if (!hero || !points) return -1;
  const std::vector<Transform*>& spawns = points->GetTransform().Children();
  Vector3 at = hero->GetTransform().Position();
  for (size_t i = 0; i < spawns.size(); ++i) {
    Vector3 point = spawns[i]->Position();
    // Height is left out, as the hero is still settling. The index returned is the N that a spawnN
    // file name promises.
    if (Distance(Vector3{at.x, 0, at.z}, Vector3{point.x, 0, point.z}) < onThePoint) return static_cast<int>(i);
  }
  return -1;
}

TEST(Playthroughs, EveryLevelIsPlayedFromEachSpawnPoint) {
  World world(WorldOptions{content, {}, 1, false});
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("1", &error)) << error;
  SceneObject* levels = world.FindByPath("Levels");
  SceneObject* points = world.FindByPath("StartArea/SpawnPoints");
  ASSERT_TRUE(levels && points);
  std::set<int> everySpawnPoint;
  for (int i = 0; i < static_cast<int>(points->GetTransform().Children().size()); ++i) everySpawnPoint.insert(i);

  std::map<int, std::set<int>> played;
  const std::regex named("spawn([0-9]+)");
  for (const auto& run : Playthroughs()) {
    std::string file = "level" + std::to_string(run.level) + "-" + run.name + ".json";
    int spawn = SpawnPointOf(content / "scenarios" / file);
    std::smatch m;
    // Names of another form are not held to a point but still count as played from theirs.
    if (std::regex_match(run.name, m, named)) {
      EXPECT_EQ(spawn, std::stoi(m[1])) << file << " starts elsewhere";
    }
    // A -1 goes in as well and makes the comparison below fail; so does a level without a file,
    // whose set is created empty.
    played[run.level].insert(spawn);
  }
  for (int level = 1; level <= static_cast<int>(levels->GetTransform().Children().size()); ++level)
    EXPECT_EQ(played[level], everySpawnPoint) << "the spawn points level " << level << "'s playthroughs start from";
}

class Playthrough : public ::testing::TestWithParam<Run> {};

TEST_P(Playthrough, ReachesTheEndWithAllOfTheLevelsStars) {
  int level = GetParam().level;
  std::string file = "level" + std::to_string(level) + "-" + GetParam().name;
  // The process id and file name keep the folders of runs at the same time apart.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sg_playthrough_" + std::to_string(::getpid()) + "_" + file);
  std::filesystem::create_directories(dir);
  std::filesystem::path scenario = content / "scenarios" / (file + ".json");
  std::ostringstream out, err;
  // --log adds the log lines that ShowedAnInterstitial looks for, and --data-dir gives the run a
  // store of its own.
  int code = sim::RunSimulator({"--log", "--data-dir", (dir / "data").string(), scenario.string()}, out, err);
  EXPECT_EQ(code, 0) << err.str();
  auto store = KeyValueStore::Open(StorePathIn(dir / "data"));
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("level"), level) << "the scenario plays another level";
  int stars = StarsOf(level);
  EXPECT_GT(stars, 0);
  // The run stores its stars under the level's number as the key.
  EXPECT_EQ(store->GetInt(std::to_string(level), -1), stars) << "-1: the run never reached the end";
  EXPECT_TRUE(ShowedAnInterstitial(out.str()));
  // The store is released before its folder is deleted, so that it holds nothing open there.
  store.reset();
  std::filesystem::remove_all(dir);
}

// The folder is read when the tests are registered, so a new scenario file becomes a test without
// a change here.
INSTANTIATE_TEST_SUITE_P(Levels, Playthrough, ::testing::ValuesIn(Playthroughs()),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           // A test name may hold just letters, digits and underscores, hence the
                           // _ where the file name has a dash; the pattern in Playthroughs keeps
                           // the rest within that.
                           return "Level" + std::to_string(info.param.level) + "_" + info.param.name;
                         });

}  // namespace
}  // namespace sg::test

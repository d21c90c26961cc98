#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"
#include "tools/sim/Simulator.h"

namespace sg::test {
namespace {

const std::filesystem::path content = SG_SOURCE_DIR "/content";

// Runs of the game's first level, kept in one player's store: the scenario scripts/sim runs
// (seed 1 starts the hero on the spawn point nearest the course; it runs on and jumps the gap),
// with more events added for a worse run.
class LevelOneRun : public ::testing::Test {
 protected:
  LevelOneRun() : dir(std::filesystem::temp_directory_path() / ("sg_level_one_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~LevelOneRun() override { std::filesystem::remove_all(dir); }

  // The stars collected by the end of the run.
  int Play(const nlohmann::json& moreEvents = nlohmann::json::array()) {
    nlohmann::json scenario = nlohmann::json::parse(std::ifstream(content / "scenarios/level1-spawn3.json"));
    for (const auto& e : moreEvents) scenario["events"].push_back(e);
    std::filesystem::path file = dir / "run.json";
    std::ofstream(file) << scenario.dump();
    std::ostringstream out, err;
    int code = sim::RunSimulator({"--content", content.string(), "--data-dir", (dir / "data").string(), file.string()},
                                 out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::string last;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) last = line;
    return last.empty() ? -1 : nlohmann::json::parse(last)["Hero:HeroAnim.counter"].get<int>();
  }
  int Best() {
    auto store = KeyValueStore::Open(StorePathIn(dir / "data"));
    return store ? store->GetInt("1", -1) : -1;
  }

  std::filesystem::path dir;
  // A short turn to the right: the hero runs past the first star and reaches the end all the same.
  const nlohmann::json pastTheFirstStar =
      nlohmann::json::parse(R"([{"frame": 60, "hold": "D"}, {"frame": 64, "release": "D"}])");
};

TEST_F(LevelOneRun, TheBestStarCountIsKeptAndAWorseRunLeavesIt) {
  EXPECT_EQ(Play(pastTheFirstStar), 2);
  EXPECT_EQ(Best(), 2);  // reaching the end stores the run's stars
  EXPECT_EQ(Play(), 3);
  EXPECT_EQ(Best(), 3);
  EXPECT_EQ(Play(pastTheFirstStar), 2);
  EXPECT_EQ(Best(), 3);
}

}  // namespace
}  // namespace sg::test

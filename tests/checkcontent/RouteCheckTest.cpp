// The rules that play the levels, on copies of the game's content with one thing moved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/checkcontent/RouteCheck.h"

namespace sg::check {
namespace {

using nlohmann::json;

// The macro must expand to a string literal, since it is joined to "/content" by the compiler.
const std::filesystem::path content = SG_SOURCE_DIR "/content";

// The object of the scene tree at `path` ("Levels/Level1/JUMP DOWN TRIGGER"), by names.
json& Find(json& objects, const std::string& path) {
  // Follows one name per call and passes the rest of the path down. Without a slash, substr(0,
  // npos) is the whole string and the object found is the answer. Among siblings of the same name
  // the first is taken. An object without children gives a null that loops zero times, so a wrong
  // path ends in the throw.
  size_t slash = path.find('/');
  std::string name = path.substr(0, slash);
  for (json& o : objects)
    if (o.value("name", "") == name)
      return slash == std::string::npos ? o : Find(o["children"], path.substr(slash + 1));
  throw std::runtime_error("no " + path);
}

class RouteCheckTest : public ::testing::Test {
 protected:
  // Clears the folder first because the recursive copy fails on files that already exist, such as
  // those left by an aborted run with the same process id.
  RouteCheckTest() : copy(std::filesystem::temp_directory_path() / ("sg_routes_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(copy);
    std::filesystem::copy(content, copy, std::filesystem::copy_options::recursive);
  }
  ~RouteCheckTest() override { std::filesystem::remove_all(copy); }

  // Changes scene "1" of the copy.
  void EditScene(const std::function<void(json& objects)>& edit) {
    std::filesystem::path file = copy / "scenes/1.json";
    json scene = json::parse(std::ifstream(file));
    edit(scene["objects"]);
    // The temporary stream closes at the end of the statement, so the new scene is on disk before
    // CheckRoutes reads it.
    std::ofstream(file) << scene.dump();
  }
  // Joins the faults one to a line; an empty string means there were none.
  std::string Faults() {
    std::string all;
    for (const Fault& f : CheckRoutes(copy)) all += FaultLine(f) + "\n";
    return all;
  }

  std::filesystem::path copy;
};

TEST_F(RouteCheckTest, TheGamesLevelsKeepTheRules) { EXPECT_EQ(Faults(), ""); }

struct MovedCase {
  const char* name;
  const char* object;  // in scene "1"
  json position;       // where it goes
  const char* fault;   // part of the fault line
};
class MovedTest : public RouteCheckTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(MovedTest, AHintOrWarningAfterItsHazardIsRefused) {
  // Find returns a reference into the parsed scene, so the assignment changes what EditScene
  // writes back. The position is local to the object's parent.
  EditScene([](json& objects) { Find(objects, GetParam().object)["transform"]["position"] = GetParam().position; });
  // The second call to Faults runs only when the expectation fails.
  EXPECT_NE(Faults().find(GetParam().fault), std::string::npos) << Faults();
}
// GoogleTest builds the test names from the name field, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Routes, MovedTest,
    ::testing::Values(
        MovedCase{"JumpDownHintPastTheDrop",
                  "Levels/Level1/JUMP DOWN TRIGGER",
                  {0.0, -0.5, 36.0},
                  "scenarios/level1-spawn0.json: \"JUMP DOWN TRIGGER\" at (0.0, -0.5, 36.0) comes after the move"},
        MovedCase{"GapPromptPastTheGap",
                  "Levels/Level1/JumpPrompt",
                  {0.0, 1.0, 20.0},
                  "\"JumpPrompt\" at (0.0, 1.0, 20.0) comes after the move"},
        MovedCase{"WarningFarBeforeTheDeath",
                  "Levels/Level10/Course/Warning",
                  {0.0, 0.0, 5.0},
                  "scenarios/level10-spawn0.json: a death volume near frame"}),
    [](const ::testing::TestParamInfo<MovedCase>& info) { return std::string(info.param.name); });

TEST(SharedPartTest, CountsTheLengthThatRunsAlongTheOtherPath) {
  // All three paths advance 1 m a step along z. With a reach of 3, an offset of 2.5 counts as
  // shared and one of 10 does not, so about 30 of the 100 m remain for the path that leaves.
  std::vector<Vector3> straight, beside, away;
  for (int i = 0; i <= 100; ++i) {
    straight.push_back({0, 0, static_cast<float>(i)});
    beside.push_back({2.5f, 0, static_cast<float>(i)});
    away.push_back({i < 30 ? 2.5f : 10.0f, 0, static_cast<float>(i)});  // leaves after 30 m
  }
  EXPECT_FLOAT_EQ(SharedPart(straight, beside, 3), 1);
  EXPECT_NEAR(SharedPart(straight, away, 3), 0.3f, 0.02f);
  EXPECT_FLOAT_EQ(SharedPart(straight, {{0, 4, 50}}, 3), 0);  // above it is not along it
}

}  // namespace
}  // namespace sg::check

// Runs the real program the way a player or a script starts it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"

namespace {

// Runs the built program through the shell and judges it by its exit code and printed text, and in
// two tests by the store it leaves behind. Each test gets a temporary content folder holding a
// small build.json, with the data folder inside it, so one removal clears both. Files a test needs
// must be written before RunProgram, which returns only when the program has ended. The tests that
// play frames start it through the with-xvfb script, which gives it a screen.
struct Outcome {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// `environment` takes env's options and assignments. Leaks inside the system's graphics libraries are not ours to
// report.
Outcome RunProgram(const std::string& environment, const std::string& arguments) {
  // The caller's part comes first because env wants options such as -u ahead of assignments. It
  // may also end in a wrapper and a second env, which then takes the assignments that follow.
  std::string command = "env " + environment + " ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                        STARGRIP_PROGRAM + " " + arguments + " 2>&1";
  // The -1 stays if the pipe cannot be opened, so the caller's check of the exit code fails.
  Outcome out{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.output.append(buffer.data(), n);
  // Waits for the program to end; its output has been read to the end by now, so it cannot be
  // stuck on a full pipe.
  int status = pclose(pipe);
  // An end by signal gives -1, which matches none of the codes expected here: 0, 1 and 2.
  out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Counts line ends, so a last line without one is left out: "a\nb" gives 1.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class Program : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    content = std::filesystem::temp_directory_path() / ("stargrip-program-" + std::to_string(getpid()));
    std::filesystem::create_directories(content);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(content / "build.json") << R"({"scenes": ["first"]})";
  }
  void TearDown() override { std::filesystem::remove_all(content); }
  // Each test's own data folder: one game runs per folder, and tests run side by side.
  std::string Content() const { return "--content " + content.string() + " --data-dir " + (content / "data").string(); }
  std::filesystem::path content;
};

TEST_F(Program, WithoutADisplaySaysSoInOneLine) {
  // All three variables are removed, so that neither X11, Wayland nor a driver chosen in the
  // test's own environment provides a display.
  Outcome o = RunProgram("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", Content() + " --frames 1");
  EXPECT_EQ(1, o.exitCode) << o.output;
  EXPECT_NE(std::string::npos, o.output.find("no display")) << o.output;
  EXPECT_EQ(1, Lines(o.output)) << o.output;
}

TEST_F(Program, ASecondGameOnOneDataFolderSaysSoAndStops) {
  std::filesystem::path data = content / "data";
  std::filesystem::create_directories(data);
  int held = open((data / "instance.lock").c_str(), O_RDWR | O_CREAT, 0644);  // the first game's lock
  // The lock lasts as long as this descriptor stays open, so it is closed only after the program
  // has run.
  ASSERT_EQ(0, flock(held, LOCK_EX | LOCK_NB));
  Outcome o = RunProgram("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", Content() + " --frames 1");
  close(held);
  EXPECT_EQ(1, o.exitCode) << o.output;
  EXPECT_NE(std::string::npos, o.output.find("another Stargrip is running with the data folder '" + data.string()))
      << o.output;
  // There is no display either, so a single line means the program stopped at the folder before
  // complaining about the display.
  EXPECT_EQ(1, Lines(o.output)) << o.output;
}

TEST_F(Program, BadValuesExitWithTwo) {
  // Bad usage exits with 2, apart from the 1 for a missing display or a folder in use.
  for (const char* arguments : {"--frames many", "--size 12", "--seed x", "--wat 1", "--scene nowhere"}) {
    Outcome o = RunProgram("", Content() + " " + arguments);
    EXPECT_EQ(2, o.exitCode) << arguments << ": " << o.output;
    EXPECT_EQ(1, Lines(o.output)) << arguments << ": " << o.output;
  }
}

TEST_F(Program, UnknownSceneNamesTheBuildsScenes) {
  Outcome o = RunProgram("", Content() + " --scene nowhere");
  EXPECT_EQ(2, o.exitCode);
  EXPECT_NE(std::string::npos, o.output.find("unknown scene 'nowhere'")) << o.output;
  EXPECT_NE(std::string::npos, o.output.find("first")) << o.output;
}

// The build lists the menu first while it does not exist yet: the game starts in the next scene.
TEST_F(Program, StartsInTheFirstSceneThatLoadsWithTheLevelAsked) {
  // Replaces the file from SetUp. The menu has no scene file and the broken scene has a number for
  // a name, so the third entry is the first that loads.
  std::ofstream(content / "build.json") << R"({"scenes": ["mainMenu", "broken", "first"]})";
  std::filesystem::create_directories(content / "scenes");
  std::ofstream(content / "scenes/broken.json") << R"({"objects": [{"name": 3}]})";
  std::ofstream(content / "scenes/first.json") << R"({"objects": [{"name": "Ground"}]})";
  std::filesystem::path data = content / "data";
  // The script takes the screen size and then a command; that command is the env at the end, which
  // receives RunProgram's assignments.
  Outcome o = RunProgram("-u SDL_VIDEODRIVER " + (std::filesystem::path(SG_SOURCE_DIR) / "scripts/with-xvfb").string() +
                             " 1280x720x24 env",
                         Content() + " --level 3 --frames 2");
  ASSERT_EQ(0, o.exitCode) << o.output;
  EXPECT_NE(std::string::npos, o.output.find("scene 'mainMenu' skipped")) << o.output;
  EXPECT_NE(std::string::npos, o.output.find("scene 'broken' skipped")) << o.output;
  // Opened after the program has exited, so this reads what was really saved: the 3 from --level.
  auto store = sg::KeyValueStore::Open(sg::StorePathIn(data));
  ASSERT_TRUE(store);
  EXPECT_EQ(3, store->GetInt("level"));
}

// Where the folder cannot be locked, a second game could be writing the same store: keep none.
TEST_F(Program, AFolderThatCannotBeLockedPlaysWithoutKeepingProgressAndSaysSo) {
  std::filesystem::create_directories(content / "scenes");
  std::ofstream(content / "scenes/first.json") << R"({"objects": [{"name": "Ground"}]})";
  std::filesystem::path data = content / "data";
  // A directory under the lock file's name cannot be opened for writing, so the lock fails without
  // another game running.
  std::filesystem::create_directories(data / "instance.lock");
  Outcome o = RunProgram("-u SDL_VIDEODRIVER " + (std::filesystem::path(SG_SOURCE_DIR) / "scripts/with-xvfb").string() +
                             " 1280x720x24 env",
                         Content() + " --level 3 --frames 2");
  ASSERT_EQ(0, o.exitCode) << o.output;
  EXPECT_NE(std::string::npos, o.output.find("progress will not be kept")) << o.output;
  // The same flags leave a store with level 3 when the folder can be locked; here not even the
  // file may appear.
  EXPECT_FALSE(std::filesystem::exists(sg::StorePathIn(data))) << o.output;
}

TEST_F(Program, HelpListsTheFlags) {
  // No content folder is passed: the help must work without one.
  Outcome o = RunProgram("", "--help");
  EXPECT_EQ(0, o.exitCode);
  for (const char* flag :
       {"--scene", "--level", "--frames", "--screenshot", "--seed", "--size", "--content", "--data-dir", "--call"})
    EXPECT_NE(std::string::npos, o.output.find(flag)) << flag;
}

}  // namespace

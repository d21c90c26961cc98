// Names written in content stay inside the content folder, whatever kind of asset they name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/World.h"

namespace sg::test {
namespace {

namespace fs = std::filesystem;

// A content folder with a file beside it that a scene must not reach.
class ContentNameTest : public ::testing::Test {
 protected:
  // The process id keeps test runs at the same time out of each other's folders. The world's
  // content folder is dir / "content", so outside.json lies one level above what a scene may name.
  // The files are written after the world is built, which works because they are read only when a
  // scene or the build list is asked for.
  ContentNameTest()
      : dir(fs::temp_directory_path() / ("sg_names_" + std::to_string(::getpid()))),
        world(WorldOptions{dir / "content", {}, 1, false}) {
    Write("outside.json", R"({"object": {"name": "Outside"}})");
    Write("content/build.json", R"({"scenes": ["s"]})");
  }
  ~ContentNameTest() override { fs::remove_all(dir); }

  // Makes the parent folders and replaces a file that is already there, so a loop can write the
  // same scene again and again. The stream is a temporary, closed at the end of the statement, so
  // the text is on disk before the next load.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << text;
  }

  // Must stay above world, since members are built in the order declared and world is given a path
  // made from dir.
  fs::path dir;
  World world;
};

TEST_F(ContentNameTest, NamesThatLeaveTheContentFolderAreRefusedWithFileAndPath) {
  // The absolute path without its extension; the rows that use it add ".json" themselves.
  const std::string outside = (dir / "outside").string();
  struct Case {
    const char* name;
    std::string object;  // the scene's one object
    const char* path;
    const char* why;
  };
  const Case cases[] = {
      {"a prefab up and out", R"({"prefab": "../../outside"})", "/objects/0/prefab", "leaves the content folder"},
      {"a prefab by absolute file", R"({"prefab": ")" + outside + R"(.json"})", "/objects/0/prefab",
       "leaves the content folder"},
      {"a NUL that would cut the path", R"({"prefab": ")" + outside + R"(.json\u0000.json"})", "/objects/0/prefab",
       "holds a control character"},
      {"a sound", R"({"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/../../outside"}]})",
       "/objects/0/components/0/clip", "leaves the content folder"},
      {"a sky", R"({"name": "A", "components": [{"type": "Skybox", "material": "skies/../../outside"}]})",
       "/objects/0/components/0/material", "leaves the content folder"},
      {"a texture", R"({"name": "A", "components": [{"type": "UIImage", "texture": "textures/../../outside"}]})",
       "/objects/0/components/0/texture", "leaves the content folder"},
      {"a clip", R"({"name": "A", "components": [{"type": "ClipPlayer", "clips": ["clips/../../outside"]}]})",
       "/objects/0/components/0/clips", "leaves the content folder"},
      {"a clip set", R"({"name": "A", "components": [{"type": "ClipPlayer", "clipSet": "clips/x/../../.."}]})",
       "/objects/0/components/0/clipSet", "leaves the content folder"},
      {"a newline in a sound", R"({"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/a\nb"}]})",
       "/objects/0/components/0/clip", "holds a control character"},
  };
  for (const Case& c : cases) {
    Write("content/scenes/s.json", R"({"objects": [)" + c.object + "]}");
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow("s", &error)) << c.name;
    // The message must have the file, the path inside it and then the reason, in this order.
    EXPECT_NE(error.find("s.json: " + std::string(c.path) + ": "), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    // The refused name may hold a NUL, which must not be carried into the message.
    EXPECT_EQ(error.find('\0'), std::string::npos) << c.name;
    // For the prefab rows this shows that the refusal came before the object was made.
    EXPECT_EQ(world.Find("Outside"), nullptr) << c.name;
  }
}

// A single bad entry empties the whole list: "s" at index 0 is good in each row, yet BuildScenes
// returns nothing. The paths count from 0, so /scenes/1 is the second entry.
TEST_F(ContentNameTest, BuildListRefusesWhatIsNotOneSceneName) {
  struct Case {
    const char* name;
    const char* build;
    const char* why;
  };
  const Case cases[] = {
      {"not a string", R"({"scenes": ["s", 3]})", "build.json: /scenes/1: expected the name of a scene"},
      {"listed twice", R"({"scenes": ["s", "s"]})", "build.json: /scenes/1: the scene \"s\" is listed twice"},
      {"up and out", R"({"scenes": ["s", "../../outside"]})", "build.json: /scenes/1: the name"},
  };
  for (const Case& c : cases) {
    Write("content/build.json", c.build);
    std::string error;
    EXPECT_TRUE(world.BuildScenes(&error).empty()) << c.name;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace sg::test

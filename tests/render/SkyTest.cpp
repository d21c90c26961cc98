/*
 * Checks how sky files are read, how a scene's Skybox component sets the world's sky, and what
 * errors bad files give. The fixture writes two good skies into the test directory, and its scene
 * helper loads a scene that refers to them. The sky lives in the world's render settings, where
 * game code can replace it until the next scene load sets it again. A last test reads the skies
 * the game ships.
 */
#include "core/Fixture.h"
#include "platform/render/RenderSettings.h"

namespace sg {
namespace {

class SkyTest : public test::WorldTest {
 protected:
  // Runs before each test. The day sky leaves out bottomColor on purpose, so that the default can
  // be seen.
  SkyTest() {
    Write("skies/dusk.json", R"({"topColor": [0.1, 0.1, 0.3], "bottomColor": [0.9, 0.5, 0.2, 0.5]})");
    Write("skies/day.json", R"({"topColor": [0.2, 0.4, 0.9]})");
  }
  bool LoadScene(const std::string& objects, std::string* error) {
    Write("scenes/s.json", R"({"objects": [)" + objects + "]}");
    return world.LoadSceneNow((dir / "scenes/s.json").string(), error);
  }
};

TEST_F(SkyTest, ASceneStartsWithItsSkyboxAndGameCodeMayChangeIt) {
  std::string error;
  ASSERT_TRUE(
      LoadScene(R"({"id": 1, "name": "Sky", "components": [{"type": "Skybox", "material": "skies/dusk"}]})", &error))
      << error;
  std::shared_ptr<SkyMaterial> dusk = RenderSettings::Sky(world);
  ASSERT_NE(nullptr, dusk);
  EXPECT_EQ("skies/dusk", dusk->name);
  EXPECT_EQ((Color{0.1f, 0.1f, 0.3f, 1}), dusk->topColor);
  EXPECT_EQ((Color{0.9f, 0.5f, 0.2f, 0.5f}), dusk->bottomColor);

  auto day = SkyMaterial::Load(dir / "skies/day.json", "day", &error);
  ASSERT_NE(nullptr, day) << error;
  EXPECT_EQ((Color{0.75f, 0.85f, 0.95f, 1}), day->bottomColor);  // left out: the default
  // The world hands back the very same material, not a copy, as the pointers compare equal.
  RenderSettings::SetSky(world, day);
  EXPECT_EQ(day, RenderSettings::Sky(world));

  // Loading a scene without a Skybox clears the sky, even one that was set by code.
  ASSERT_TRUE(LoadScene(R"({"id": 1, "name": "Nothing"})", &error)) << error;
  EXPECT_EQ(nullptr, RenderSettings::Sky(world));
}

// The message is a fragment that must occur somewhere in the load error, so the rest of the
// wording may change.
struct BadSky {
  const char* what;
  const char* text;  // null: no file
  const char* message;
};

// The two large numbers fail at different stages. 1e39 fits a double but exceeds a float's limit
// of about 3.4e38, so the colour is refused as a whole; 1e400 exceeds a double as well and is
// reported at its own index, 2.
const BadSky badSkies[] = {
    {"missing", nullptr, "cannot be read"},
    {"broken JSON", "{\"topColor\": [1, 0", "broken JSON"},
    {"colour beyond a float", R"({"topColor": [1, 0, 1e39]})", "/topColor: expected a colour"},
    {"colour beyond a double", R"({"topColor": [1, 0, 1e400]})", "/topColor/2: number overflow"},
    {"colour written twice", R"({"topColor": [1, 0, 0], "topColor": [0, 0, 1]})", "/topColor: the key"},
    {"unknown field", R"({"colour": [1, 0, 0]})", "/colour: unknown field"},
    {"short colour", R"({"topColor": [1, 0]})", "/topColor: expected a colour"},
    {"text colour", R"({"bottomColor": "blue"})", "/bottomColor: expected a colour"},
};

TEST_F(SkyTest, BadSkyFilesSayWhatAndWhere) {
  for (const BadSky& b : badSkies) {
    SCOPED_TRACE(b.what);
    // Removes the previous case's file so that a case with null text really finds none. Removing a
    // file that does not exist is not an error.
    std::filesystem::remove(dir / "skies/bad.json");
    if (b.text) Write("skies/bad.json", b.text);
    std::string error;
    EXPECT_FALSE(
        LoadScene(R"({"id": 1, "name": "Sky", "components": [{"type": "Skybox", "material": "skies/bad"}]})", &error));
    EXPECT_NE(std::string::npos, error.find("bad.json")) << error;
    EXPECT_NE(std::string::npos, error.find(b.message)) << error;
  }
  std::string error;
  // The sky skies/dusk.json exists, but a material must be written with its skies/ prefix.
  EXPECT_FALSE(
      LoadScene(R"({"id": 1, "name": "Sky", "components": [{"type": "Skybox", "material": "dusk"}]})", &error));
  EXPECT_NE(std::string::npos, error.find("expected skies/NAME")) << error;
}

}  // namespace
}  // namespace sg

namespace sg {
namespace {

// Each entry in the folder is loaded as a sky, so anything else placed there fails the test.
TEST(SkyContentTest, TheGameSkiesLoad) {
  int count = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(SG_SOURCE_DIR) / "content/skies")) {
    std::string error;
    EXPECT_NE(nullptr, SkyMaterial::Load(entry.path(), "skies/" + entry.path().stem().string(), &error)) << error;
    ++count;
  }
  // Also catches an empty folder, for which the loop would check nothing.
  EXPECT_GE(count, 4);  // a level picks one of four
}

}  // namespace
}  // namespace sg

/*
 * Loads clips from JSON files, mostly through a clip player in a scene, and checks what reaches
 * the player or the error message. The fixture writes three sound clips in two folders, and
 * LoadPlayer wraps the given component fields in a scene with a matching bone hierarchy. Further
 * tests ask the library directly whether clips are shared, and feed the loader one fault at a
 * time. Paths to clips are given without the .json ending.
 */
#include "AnimationFixture.h"
#include "platform/animation/AnimationLibrary.h"

namespace sg::test {
namespace {

// The arm's x equals the clip time, and its yaw peaks at 90 degrees at 1 s, so one sample time
// checks both curves.
const char* kIdle = R"({"length": 2, "wrapMode": "Loop",
  "bones": {"arm": {"position": [[0, 0, 0, 0], [2, 2, 0, 0]], "rotation": [[0, 0, 0, 0], [1, 0, 90, 0], [2, 0, 0, 0]]}}})";
// Leaves out wrapMode, which must come through as WrapMode::Default.
const char* kWave = R"({"length": 1, "bones": {"arm": {"scale": [[0, 1, 1, 1]]}}})";
const char* kJump = R"({"length": 0.8, "wrapMode": "ClampForever", "bones": {"root": {"position": [[0, 0, 1, 0]]}}})";

class ClipAssetTest : public WorldTest {
 protected:
  ClipAssetTest() {
    Write("clips/test/idle.json", kIdle);
    Write("clips/test/wave.json", kWave);
    Write("clips/extra/jump.json", kJump);
  }

  // A scene with one clip player whose fields are `fields` (JSON members).
  bool LoadPlayer(const std::string& fields, std::string* error) {
    // The text before `fields` ends in a comma, so `fields` needs at least one member or the scene
    // is not valid JSON. The children "root" and "arm" carry the bone names used by the clips.
    Write("scenes/s.json", R"({"objects": [{"id": 1, "name": "Hero",
      "components": [{"type": "ClipPlayer", )" +
                               fields + R"(}],
      "children": [{"name": "root", "children": [{"name": "arm"}]}]}]})");
    return world.LoadSceneNow((dir / "scenes/s.json").string(), error);
  }
};

TEST_F(ClipAssetTest, AScenePlayerNamesAClipSetAndSingleClips) {
  std::string error;
  ASSERT_TRUE(LoadPlayer(R"("clipSet": "clips/test", "clips": ["clips/extra/jump"], "defaultClip": "idle")", &error))
      << error;
  auto* player = world.FindObjectOfType<ClipPlayer>();
  std::vector<std::string> names;
  for (auto& s : player->States()) names.push_back(s->Name());
  // The set's clips come first and the singly listed ones after them; each state is named after
  // its file.
  EXPECT_EQ(names, (std::vector<std::string>{"idle", "wave", "jump"}));
  EXPECT_EQ(player->State("idle")->Length(), 2.0f);
  EXPECT_EQ(player->State("idle")->wrapMode, WrapMode::Loop);
  EXPECT_EQ(player->State("wave")->wrapMode, WrapMode::Default);
  EXPECT_EQ(player->State("jump")->wrapMode, WrapMode::ClampForever);

  Frames(2, 0.25f);  // idle plays at start
  Transform* arm = &world.FindByPath("Hero/root/arm")->GetTransform();
  // Two frames reach 0.5 s, which gives x = 0.5 and half of the turn to 90 degrees, so 45.
  EXPECT_FLOAT_EQ(arm->LocalPosition().x, 0.5f);
  EXPECT_LT(Angle(arm->LocalRotation(), Euler(0, 45, 0)), 0.01f);
  // A warning here would mean, for instance, a bone that was not found below the player.
  EXPECT_EQ(world.log.Count(LogLevel::Warning), 0);

  // A copy shares the clips and makes its own states.
  SceneObject* copy = world.Instantiate(player->Owner());
  // The pointer comparisons matter: shared states would let one character's playback time and
  // weight change the other's.
  auto* copied = copy->GetComponent<ClipPlayer>();
  EXPECT_EQ(copied->State("jump")->Clip(), player->State("jump")->Clip());
  EXPECT_NE(copied->State("jump"), player->State("jump"));
}

TEST_F(ClipAssetTest, EachFileIsReadOncePerWorld) {
  auto& library = world.System<AnimationLibrary>();
  std::string error;
  auto first = library.LoadClip("clips/test/idle", &error);
  ASSERT_TRUE(first) << error;
  // Compares pointers, not contents, so a second read of the same file would fail. The clip set
  // goes through the same cache, and "idle" is its first clip.
  EXPECT_EQ(library.LoadClip("clips/test/idle", &error), first);
  EXPECT_EQ(library.LoadClipSet("clips/test", &error)->clips.front(), first);
  EXPECT_EQ(first->name, "idle");
}

// One fault: the file to write, its text, the component fields that refer to it, and what the
// error must say.
struct BrokenCase {
  const char* file;
  const char* text;
  const char* fields;
  const char* fragments[3];  // all in the one error message
};

class BrokenClipTest : public ClipAssetTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenClipTest, StopsTheLoadAndSaysWhereAndWhat) {
  const BrokenCase& c = GetParam();
  // An empty file name means the fault lies in the scene's own fields, such as a folder that does
  // not exist, so nothing is written.
  if (*c.file) Write(c.file, c.text);
  std::string error;
  EXPECT_FALSE(LoadPlayer(c.fields, &error));
  for (const char* f : c.fragments) {
    // Fragments left out of a case are null through aggregate initialization and are skipped.
    if (f) {
      EXPECT_NE(error.find(f), std::string::npos) << "missing \"" << f << "\" in: " << error;
    }
  }
  // A refused scene must not leave some of its objects behind in the world.
  EXPECT_TRUE(world.Roots().empty());
}

// Errors found in a clip are expected to carry both places, the scene member that asked for it and
// the spot inside the clip file. A number such as 1e400 is caught while parsing and located down
// to the single coordinate, whereas 1e39 parses as a double and is refused for the whole key
// because it does not fit a float. For a length, 1e39 falls under the "above 0" message.
INSTANTIATE_TEST_SUITE_P(
    ClipPlayer, BrokenClipTest,
    ::testing::Values(
        BrokenCase{
            "clips/bad/a.json", "{", R"("clips": ["clips/bad/a"])", {"s.json", "clips/bad/a.json", "broken JSON"}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 0, "bones": {}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/objects/0/components/0/clips", "/length", "above 0"}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "bones": {"arm": {"rotation": [[0, 1, 2]]}}})",
                   R"("clips": ["clips/bad/a"])",
                   {"clips/bad/a.json", "/bones/arm/rotation/0", "[time, x, y, z]"}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "bones": {"arm": {"position": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/bones/arm/position/1", "increase"}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "bones": {"arm": {"position": [[1.5, 0, 0, 0]]}}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/bones/arm/position/0", "outside the clip"}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "speed": 2, "bones": {}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/speed", "unknown key"}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "wrapMode": "Sometimes", "bones": {}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/wrapMode", "Loop"}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "bones": {"arm": {"pos": []}}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/bones/arm/pos", "position, rotation, scale"}},
        BrokenCase{"", "", R"("clips": ["clips/test/nothere"])", {"clips/test/nothere.json", "cannot be read"}},
        BrokenCase{"", "", R"("clipSet": "clips/nothere")", {"/objects/0/components/0/clipSet", "no such folder"}},
        BrokenCase{
            "clips/bad/a.json", "{", R"("clipSet": "clips/bad")", {"clipSet", "clips/bad/a.json", "broken JSON"}},
        BrokenCase{"", "", R"("cullingType": "Sometimes")", {"cullingType", "AlwaysAnimate", nullptr}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "bones": {"arm": {"position": [[0, 1e400, 0, 0]]}}})",
                   R"("clips": ["clips/bad/a"])",
                   {"clips/bad/a.json", "/bones/arm/position/0/1", "number overflow"}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "bones": {"arm": {"scale": [[0, 1, 1e39, 1]]}}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/bones/arm/scale/0", "within a float's range", nullptr}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1e39, "bones": {}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/length", "above 0", nullptr}},
        BrokenCase{"clips/bad/a.json",
                   R"({"length": 1, "bones": {"arm": {}, "arm": {}}})",
                   R"("clips": ["clips/bad/a"])",
                   {"/bones/arm", "the key \"arm\" is written twice", nullptr}}));

TEST_F(ClipAssetTest, TwoClipsOfOneNameKeepTheLaterWithAWarning) {
  // Has the same file name as the set's idle but the 1 s wave content, so the length tells which
  // clip won: 2 s for the set's, 1 s for the later one.
  Write("clips/other/idle.json", kWave);
  std::string error;
  ASSERT_TRUE(LoadPlayer(R"("clipSet": "clips/test", "clips": ["clips/other/idle"])", &error)) << error;
  auto* player = world.FindObjectOfType<ClipPlayer>();
  EXPECT_EQ(player->State("idle")->Length(), 1.0f);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "two clips are named \"idle\""));
}

}  // namespace
}  // namespace sg::test

/*
 * Builds a small HUD in code and calls guiskript's handlers directly, so its rules are tested
 * without touches or the prefab. MakeHud wires up the objects, Frames runs the world in steps of
 * 0.02 s, and the checks read the script's fields, the label, the log or the key-value store.
 * Stored values that the script reads at its start are set before MakeHud. Where a clock test
 * wants one tick it runs 51 frames, which is 1.02 s and clear of rounding at 1 s.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/hud/guiskript.h"
#include "hero/HeroEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UILabel.h"

namespace sg {
namespace {

// A HUD made in code: three control groups, the pause menu, two pop-ups and the clock label.
class GuiskriptTest : public test::WorldTest {
 protected:
  void MakeHud() {
    SceneObject& o = world.CreateObject("HUD");
    music = o.AddComponent<AudioSource>();
    hud = o.AddComponent<guiskript>();
    // Order matters: pauseGame hides slots 0 to 2 and shows slot 3, which therefore starts hidden.
    for (const char* name : {"Pad1", "Pad2", "Buttons", "PauseMenu"})
      hud->tlacitka.push_back(&world.CreateObject(name, &o.GetTransform()));
    hud->tlacitka[3]->SetActive(false);
    for (const char* name : {"Hint", "Toast"}) hud->dalsiToasty.push_back(&world.CreateObject(name));
    label = world.CreateObject("Clock", &o.GetTransform()).AddComponent<UILabel>();
    hud->casLabel = label;
  }
  // Lets go of all eight pad buttons, so that one HUD can serve every row of the table below.
  void ReleasePads() {
    for (const char* m :
         {"forward2", "backward2", "left2", "right2", "RRforward2", "RRbackward2", "RRleft2", "RRright2"})
      hud->Type().FindMethod(m)->call(*hud, {}, nullptr);
  }
  bool Shown(size_t slot) const { return hud->tlacitka[slot]->ActiveSelf(); }

  guiskript* hud = nullptr;
  AudioSource* music = nullptr;
  UILabel* label = nullptr;
};

TEST_F(GuiskriptTest, AStickBeyondTheDeadZoneOverridesThePads) {
  MakeHud();
  Frames(1);
  struct Case {
    const char* axis;
    float stick;
    std::function<void()> press;
    float pad1, pad2;
  };
  // The dead zone includes 0.005: there the pad's 1 is returned, while at 0.006 the stick's own
  // value replaces the pad's -1. Pad two ignores "Vertical", so the third row expects 0 from it.
  const std::vector<Case> cases = {
      {"Vertical", 0.005f, [&] { hud->forward(); }, 1, 0},
      {"Vertical", -0.005f, [&] { hud->RRbackward(); }, 0, -1},
      {"Vertical", 0.006f, [&] { hud->backward(); }, 0.006f, 0},  // the move keys never pitch the camera
      {"Horizontal", -0.006f, [&] { hud->right(); }, -0.006f, -0.006f},
      {"Horizontal", 0.0f, [&] { hud->left(); }, -1, 0},
      {"Horizontal", 0.0f, [&] { hud->RRright(); }, 0, 1},
      {"Horizontal", 0.7f, [] {}, 0.7f, 0.7f},
      {"Mouse X", 0.0f, [&] { hud->right(); }, 0, 0},  // no pad stands for other axes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.stick));
    ReleasePads();
    world.input.SetAxis(c.axis, c.stick);
    c.press();
    EXPECT_FLOAT_EQ(hud->InputGetAxis(c.axis), c.pad1);
    EXPECT_FLOAT_EQ(hud->InputGetAxis2(c.axis), c.pad2);
    world.input.ClearAxis(c.axis);
  }
}

TEST_F(GuiskriptTest, PadTwosPitchGivesWayToTheLookAxisNotToTheMoveKeys) {
  MakeHud();
  Frames(1);
  hud->RRbackward();
  Frames(1);
  world.input.SetAxis("Vertical", 1);  // W held
  // The pad's -1 outlasts a full "Vertical" of 1, since pad two's pitch takes its stick value from
  // "Mouse Y".
  EXPECT_EQ(hud->InputGetAxis2("Vertical"), -1);
  world.input.SetAxis("Mouse Y", 0.3f);  // the right stick or the mouse
  EXPECT_FLOAT_EQ(hud->InputGetAxis2("Vertical"), 0.3f);
}

TEST_F(GuiskriptTest, RightWinsOverLeftAndReleasingRightGivesLeftFromTheNextFrame) {
  MakeHud();
  Frames(1);
  hud->left();
  hud->right();
  EXPECT_EQ(hud->axisH, 1);
  Frames(1);
  EXPECT_EQ(hud->axisH, 1);
  // Releasing right zeroes the axis at once although left is still held; the next frame works the
  // axis out again from the held buttons and gives -1.
  hud->right2();
  EXPECT_EQ(hud->axisH, 0);
  Frames(1);
  EXPECT_EQ(hud->axisH, -1);

  hud->RRforward();
  hud->RRbackward();
  Frames(1);
  EXPECT_EQ(hud->axisV2, 1);
  hud->RRforward2();
  Frames(1);
  EXPECT_EQ(hud->InputGetAxis2("Vertical"), -1);
}

TEST_F(GuiskriptTest, ThePullButtonIsTheKeyWhateverItIsCalled) {
  MakeHud();
  hud->pull();
  EXPECT_TRUE(hud->key("E"));
  EXPECT_TRUE(hud->key("anything"));
  hud->pull2();
  EXPECT_FALSE(hud->key("E"));
}

TEST_F(GuiskriptTest, PausingHidesControlsAndLaterPopUpsAndPausingAgainResumes) {
  MakeHud();
  Frames(1);
  hud->pauseGame();
  EXPECT_EQ(world.time.TimeScale(), 0);
  EXPECT_TRUE(hud->pauza && hud->gamepaused);
  EXPECT_FALSE(Shown(0) || Shown(1) || Shown(2));
  EXPECT_TRUE(Shown(3));
  EXPECT_TRUE(hud->dalsiToasty[0]->ActiveSelf());  // the first pop-up is left alone
  EXPECT_FALSE(hud->dalsiToasty[1]->ActiveSelf());

  hud->pauseGame();
  EXPECT_EQ(world.time.TimeScale(), 1);
  EXPECT_FALSE(hud->pauza || hud->gamepaused);
  EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));
  EXPECT_FALSE(Shown(3));
  EXPECT_FALSE(hud->dalsiToasty[1]->ActiveSelf());  // resuming does not bring pop-ups back
}

TEST_F(GuiskriptTest, PausingWithTooFewControlSlotsSaysSoAndSkipsThem) {
  MakeHud();
  // Three slots with the last one null cover both an empty slot 2 and a missing slot 3, the pause
  // menu's. The first frame reports it, and pausing still stops time and hides the groups that are
  // there.
  hud->tlacitka.resize(2);
  hud->tlacitka.push_back(nullptr);
  Frames(1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "guiskript on \"HUD\": tlacitka holds 3 objects"));
  hud->pauseGame();
  EXPECT_EQ(world.time.TimeScale(), 0);
  EXPECT_FALSE(Shown(0) || Shown(1));
}

TEST_F(GuiskriptTest, TheClockCountsOneSecondPerTickOfGameTime) {
  MakeHud();
  Frames(1);
  EXPECT_EQ(label->text, "");  // game time 0.02: no tick yet
  Frames(50);                  // past 1 s
  EXPECT_EQ(label->text, "0:01");
  world.time.SetTimeScale(10);
  world.Step(0.333f);  // 3.33 s of game time in one frame: still one second on the clock
  world.time.SetTimeScale(1);
  EXPECT_EQ(hud->cass, 2);

  struct Case {
    float counted;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{74, "1:15"}, {3598, "59:59"}, {3599, "60:00"}, {599, "10:00"}}) {
    hud->cass = c.counted;
    // cas holds the game time of the last tick; putting it 1.5 s back makes the next frame tick
    // once, so 74 becomes 75 s, "1:15". Minutes do not roll over into hours: 3600 s is "60:00".
    hud->cas = world.time.GameTime() - 1.5f;
    Frames(1);
    EXPECT_EQ(label->text, c.shown);
  }
  EXPECT_EQ(hud->minuty, 10);
  EXPECT_EQ(hud->sekundy, 0);
}

TEST_F(GuiskriptTest, TheClockStandsStillWhilePausedAndTicksAtOnceWhenTheLevelStartsLate) {
  Frames(100);  // 2 s of game time before the level
  MakeHud();
  // The first tick is measured from game time 0, not from the level's start, so at 2.02 s it is
  // already due.
  Frames(1);
  EXPECT_EQ(label->text, "0:01");
  hud->pauseGame();
  // At time scale 0 these frames add no game time, so no tick falls due.
  Frames(200);
  EXPECT_EQ(hud->cass, 1);
  hud->pauseGame();
  Frames(51);
  EXPECT_EQ(hud->cass, 2);
}

TEST_F(GuiskriptTest, TheClockStopsWhenTheLevelIsWon) {
  MakeHud();
  Frames(51);
  EXPECT_EQ(label->text, "0:01");
  world.System<HeroEvents>().levelEnded.Raise(2);
  Frames(200);
  EXPECT_EQ(label->text, "0:01");
}

TEST_F(GuiskriptTest, StartSetsTheMusicVolumeCountsLevelStartsAndReadsTheCountdown) {
  KeyValueStore& store = world.Store();
  store.SetFloat("music", 0.25f);
  store.SetInt("remindValue", 4);
  store.SetFloat("timeLum", 1.5f);
  MakeHud();
  Frames(1);
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
  EXPECT_EQ(store.GetInt("remindValue"), 5);
  // One frame off the stored 1.5 s. After 51 frames 1.5 - 1.02 leaves 0.48, and after 101 the
  // value is -0.52, which is not saved.
  EXPECT_NEAR(hud->timeLeft, 1.48f, 1e-4f);

  Frames(50);  // 1 s after the start: the first save
  EXPECT_NEAR(store.GetFloat("timeLum"), 0.48f, 1e-4f);
  Frames(50);  // the countdown has run out: the last positive value stays
  EXPECT_LE(hud->timeLeft, 0.0f);
  EXPECT_NEAR(store.GetFloat("timeLum"), 0.48f, 1e-4f);
}

TEST_F(GuiskriptTest, WithoutAStoredCountdownNothingIsEverWritten) {
  MakeHud();
  Frames(200);
  // Four seconds hold several save times, yet a countdown that was absent at the start must not
  // create the key.
  EXPECT_FALSE(world.Store().HasKey("timeLum"));
  EXPECT_EQ(world.Store().GetInt("remindValue"), 1);
  EXPECT_EQ(music->volume, 0.0f);  // "music" absent reads 0
}

TEST_F(GuiskriptTest, AWriteTheStoreRefusesIsSaidOnceWithItsKey) {
  std::filesystem::path file = dir / "data" / "progress.db";
  // Creates the file and its table, which the trigger below needs. A countdown of 5 s stays
  // positive through the four seconds run, so no save is skipped for having run out.
  KeyValueStore::Open(file)->SetFloat("timeLum", 5);
  World other(WorldOptions{dir, file, 1, false});
  // From here on the file refuses every write, as a full disk would.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // SQLite puts the RAISE text in the error it returns, which lets said look for the cause in the
  // log.
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  other.CreateObject("HUD").AddComponent<guiskript>();
  for (int i = 0; i < 200; ++i) other.Step(0.02f);  // four seconds: four saves of the countdown

  auto said = [&](const std::string& key) {
    int n = 0;
    for (const LogEntry& e : other.log.Entries())
      n += e.level == LogLevel::Error && e.text.find("did not keep \"" + key + "\"") != std::string::npos &&
           e.text.find("disk full") != std::string::npos;
    return n;
  };
  EXPECT_EQ(said("remindValue"), 1);
  // Four refused saves give one message: repeats for the same key are kept quiet.
  EXPECT_EQ(said("timeLum"), 1);
}

TEST_F(GuiskriptTest, HideAndTheMenuButton) {
  Write("build.json", R"({"scenes": ["mainMenu", "1"]})");
  Write("scenes/mainMenu.json", R"({"objects": [{"name": "Menu"}]})");
  MakeHud();
  Frames(1);
  SceneObject* toast = hud->dalsiToasty[0].Get();
  hud->Hide(toast);
  EXPECT_FALSE(toast->ActiveSelf());
  hud->Hide(nullptr);

  // Leaving from the pause keeps time at 0, which the last check relies on.
  hud->pauseGame();
  hud->toMainMenu();
  Frames(2);  // with a loading sign in the scene, one frame shows it first
  EXPECT_EQ(world.SceneName(), "mainMenu");
  EXPECT_NE(world.Find("Menu"), nullptr);
  EXPECT_EQ(world.time.TimeScale(), 0);  // the menu sets it again when it starts
}

}  // namespace
}  // namespace sg

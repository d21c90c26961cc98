/*
 * Builds a main menu in code, drives it by stepping the world and calling its methods by name,
 * then reads the results from the store, the music, the active flags, the URI opener and the log.
 * Store values or a time scale that the menu should find at its start are set before MakeMenu().
 * After it, Call() stands in for a button press, and Seconds() or Frames() gives delayed work the
 * steps it needs. The store belongs to the world and outlives a destroyed menu, so a second
 * MakeMenu() in one test acts as a later start of the game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/menu/mainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/BandwidthSharing.h"
#include "platform/services/Device.h"
#include "platform/services/UriOpener.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"

namespace sg {
namespace {

constexpr float step = 0.1f;
constexpr char on[] = "Luminati: [00FF00]ON[-]";
constexpr char off[] = "Luminati: [FF0000]OFF[-]";

// A menu made in code: two level buttons, two main buttons, the two button groups, the options
// window with its three parts, the slider, the music and the bandwidth-sharing stand-in.
class MainMenuTest : public test::WorldTest {
 protected:
  // Scene "1" is what a level button loads. The fixture itself loads no scene, so SceneName()
  // stays empty until such a load has happened.
  MainMenuTest() {
    Write("build.json", R"({"scenes": ["mainMenu", "1"]})");
    Write("scenes/mainMenu.json", R"({"objects": []})");
    Write("scenes/1.json", R"({"objects": [{"name": "Level"}]})");
  }
  mainMenu* MakeMenu() {
    SceneObject& o = world.CreateObject("Menu");
    // Kept inactive until every list and page is filled, so the menu wakes with complete fields.
    o.SetActive(false);
    music = o.AddComponent<AudioSource>();
    o.AddComponent<BandwidthSharing>();
    menu = o.AddComponent<mainMenu>();
    for (const char* name : {"Level1", "Level2"}) menu->levely.push_back(Make(name, false));
    for (const char* name : {"Play", "Quit"}) menu->tlacitka.push_back(Make(name, true));
    // The first letter picks the group that begins visible: 'M' makes MainGroup active and leaves
    // OtherGames hidden.
    for (const char* name : {"MainGroup", "OtherGames"}) menu->SkupinaTalcitek.push_back(Make(name, name[0] == 'M'));
    SceneObject* window = Make("OptionsWindow", false);
    menu->OptionsWindows.push_back(window);
    // These follow the window at index 0, so SharingOff is 1, SharingOn is 2 and Status is 3. The
    // label below and the opt-in test rely on that order.
    for (const char* name : {"SharingOff", "SharingOn", "Status"})
      menu->OptionsWindows.push_back(&world.CreateObject(name, &window->GetTransform()));
    status = menu->OptionsWindows[3]->AddComponent<UILabel>();
    menu->slider = world.CreateObject("Music").AddComponent<UISlider>();
    menu->storeIds = {"com.stargrip.a", "com.stargrip.b", "com.stargrip.c",
                      "com.stargrip.d", "com.stargrip.e", "com.stargrip.f"};
    // Two pages against six store ids, so that b3 has an id but no page.
    menu->amazonPages = {"https://www.amazon.com/dp/A1", "https://www.amazon.com/dp/A2"};
    menu->publisher = "Stargrip";
    menu->amazonSearchPage = "https://www.amazon.com/s?k=stargrip";
    menu->facebookPage = "https://www.facebook.com/stargripgame";
    o.SetActive(true);
    return menu;
  }
  SceneObject* Make(const char* name, bool active) {
    SceneObject& o = world.CreateObject(name);
    o.SetActive(active);
    return &o;
  }
  // Rounds because 0.1 has no exact float form: a quotient just under 4 for 0.4 s would lose a
  // step if truncated.
  void Seconds(float s) {
    for (int i = 0; i < std::lround(s / step); ++i) world.Step(step);
  }
  // Looks the method up by name at run time. The lookup result is used unchecked, so the name must
  // be one the menu's type registers.
  void Call(const char* method, ValueList args = {}) { menu->Type().FindMethod(method)->call(*menu, args, nullptr); }
  // Reads the object's own flag and ignores its parents, so a part of the closed options window
  // can still count as shown.
  static bool Shown(const Ref<SceneObject>& o) { return o->ActiveSelf(); }
  // What the store holds under the first-start keys, as text.
  std::string FirstStartKeys() {
    std::string out = fmt::format("ad={} level={}", Int("ad"), Int("level"));
    for (int level = 1; level <= 12; ++level) out += fmt::format(" {}={}", level, Int(std::to_string(level)));
    return out + fmt::format(" showToast={} remindValue={} music={:.2f}", Int("showToast"), Int("remindValue"),
                             world.Store().GetFloat("music"));
  }
  // Gives "-" for an absent key, which keeps "never written" apart from a stored 0.
  std::string Int(const std::string& key) {
    return world.Store().HasKey(key) ? std::to_string(world.Store().GetInt(key)) : "-";
  }

  mainMenu* menu = nullptr;
  AudioSource* music = nullptr;
  UILabel* status = nullptr;
};

TEST_F(MainMenuTest, TheFirstStartSeedsTheStoreAndLaterStartsRewriteNothing) {
  world.time.SetTimeScale(0);  // as a paused level left it
  MakeMenu();
  Frames(1);
  EXPECT_EQ(FirstStartKeys(),
            "ad=0 level=1 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 showToast=0 remindValue=0 music=1.00");
  EXPECT_EQ(world.time.TimeScale(), 1);
  EXPECT_TRUE(world.System<Device>().NeverSleep());

  KeyValueStore& store = world.Store();
  store.SetInt("level", 7);
  store.SetInt("3", 2);
  store.SetInt("remindValue", 4);
  store.SetFloat("music", 0.25f);
  // Taken after the edits, so it holds the played values; a second start that seeded again would
  // turn level=7 back into level=1.
  const std::string played = FirstStartKeys();
  world.Destroy(&menu->Owner());
  Frames(1);
  MakeMenu();
  Frames(1);
  EXPECT_EQ(FirstStartKeys(), played);
  EXPECT_FLOAT_EQ(menu->slider->GetValue(), 0.25f);
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
}

// With ad and level present, the per-level keys are not seeded: 5 keeps its 3 and the other eleven
// stay absent, while showToast, remindValue and music are still filled in.
TEST_F(MainMenuTest, AStoreWithoutMusicGetsFullVolumeAndKeepsTheRest) {
  KeyValueStore& store = world.Store();
  store.SetInt("ad", 0);
  store.SetInt("level", 4);
  store.SetInt("5", 3);
  MakeMenu();
  Frames(1);
  EXPECT_EQ(FirstStartKeys(),
            "ad=0 level=4 1=- 2=- 3=- 4=- 5=3 6=- 7=- 8=- 9=- 10=- 11=- 12=- showToast=0 remindValue=0 music=1.00");
}

// A volume the store should never hold plays at full volume, and the log says so once.
TEST_F(MainMenuTest, AStoredVolumeOutOfItsRangePlaysAtFullVolume) {
  struct Case {
    const char* name;
    float stored;
  };
  const Case cases[] = {
      {"NaN", std::numeric_limits<float>::quiet_NaN()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"negative", -5},
      {"huge", 1e30f},
  };
  // Emptied so that the count at the end covers just the four starts below.
  world.log.Clear();
  for (const Case& c : cases) {
    world.Store().SetFloat("music", c.stored);
    MakeMenu();
    Frames(1);
    EXPECT_FLOAT_EQ(music->volume, 1) << c.name;
    EXPECT_FLOAT_EQ(menu->slider->GetValue(), 1) << c.name;
    world.Destroy(&menu->Owner());
    Frames(1);
  }
  // One warning for four bad values: the later menus in the same world do not repeat it.
  EXPECT_EQ(world.log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "under \"music\", out of its range"))
      << world.log.Entries().back().text;
}

TEST_F(MainMenuTest, ALevelButtonStoresItsLevelAndLoadsTheGameHalfASecondLater) {
  MakeMenu();
  world.DontDestroyOnLoad(menu->Owner());  // kept, to press the other buttons after the load
  Frames(1);
  Call("a7");
  EXPECT_EQ(world.Store().GetInt("level"), 7);
  // Four steps reach 0.4 s, before the load; two more reach 0.6 s, after it. The checks stay clear
  // of the exact half second, where float rounding could decide.
  Seconds(0.4f);
  EXPECT_EQ(world.SceneName(), "");
  Seconds(0.2f);
  EXPECT_EQ(world.SceneName(), "1");
  // No step runs between these calls, so each level number must be stored by the call itself and
  // not by the delayed load.
  for (int n = 1; n <= 12; ++n) {
    Call(("a" + std::to_string(n)).c_str());
    EXPECT_EQ(world.Store().GetInt("level"), n);
  }
}

TEST_F(MainMenuTest, TheSliderSetsTheMusicAtOnceAndTheStore) {
  MakeMenu();
  Frames(1);
  // Wires the slider to the menu's "zvuk" method by hand. SetValue() then has to reach the music
  // and the store without a world step.
  menu->slider->target = menu;
  menu->slider->onChange = "zvuk";
  for (float v : {0.3f, 0.0f, 1.0f, 0.55f}) {
    menu->slider->SetValue(v);
    EXPECT_FLOAT_EQ(music->volume, v);
    EXPECT_FLOAT_EQ(world.Store().GetFloat("music"), v);
  }
}

TEST_F(MainMenuTest, ButtonsSwitchTheGroups) {
  MakeMenu();
  Frames(1);
  // Shown after each call: levely, tlacitka, the main group, the other games, the options window.
  auto shown = [&] {
    // Booleans print as words and pairs are joined. "truetrue falsefalse truefalse false" means
    // both level buttons shown, both main buttons hidden, the main group shown, the other games
    // hidden and the options window closed.
    return fmt::format("{}{} {}{} {}{} {}", Shown(menu->levely[0]), Shown(menu->levely[1]), Shown(menu->tlacitka[0]),
                       Shown(menu->tlacitka[1]), Shown(menu->SkupinaTalcitek[0]), Shown(menu->SkupinaTalcitek[1]),
                       Shown(menu->OptionsWindows[0]));
  };
  struct Case {
    const char* call;
    ValueList args;
    const char* after;
  };
  // The cases share one menu and run in order, so each expected text builds on the one before.
  // "back" and "No" repeat the text of "EnableOptions" because they change nothing, and "Back"
  // then closes the window.
  const std::vector<Case> cases = {
      {"play", {}, "truetrue falsefalse truefalse false"},
      {"back", {}, "falsefalse truetrue truefalse false"},
      {"games", {}, "falsefalse truetrue falsetrue false"},
      {"back2", {}, "falsefalse truetrue truefalse false"},
      {"Options", {"EnableOptions"}, "falsefalse truetrue falsefalse true"},
      {"Options", {"back"}, "falsefalse truetrue falsefalse true"},  // names match exactly
      {"Options", {"No"}, "falsefalse truetrue falsefalse true"},
      {"Options", {"Back"}, "falsefalse truetrue truefalse false"},
  };
  for (const Case& c : cases) {
    Call(c.call, c.args);
    EXPECT_EQ(shown(), c.after) << c.call;
  }
}

TEST_F(MainMenuTest, TheOptInWindowFollowsTheStoredChoiceWithinHalfASecond) {
  MakeMenu();
  Seconds(1);  // the status checks begin a second after the start
  Call("Options", {"EnableOptions"});
  EXPECT_EQ(status->text, off);
  EXPECT_EQ(fmt::format("{} {}", Shown(menu->OptionsWindows[1]), Shown(menu->OptionsWindows[2])), "true false");
  struct Case {
    const char* name;
    int lum;
  };
  // "No" and "Enable" expect the value left by the case before them: 1 after "enable", 0 after
  // "EnableAdsWindow_Yes".
  const std::vector<Case> cases = {
      {"enable", 1}, {"No", 1}, {"disable", 0}, {"LuminatiWindow_Yes", 1}, {"EnableAdsWindow_Yes", 0},
      {"Enable", 0},  // not a command
  };
  for (const Case& c : cases) {
    // Read before the command, since the label still shows the old choice right after it. With
    // "enable", lum becomes 1 at once, the label stays OFF, and it turns ON within the next five
    // steps.
    bool wasOn = world.Store().GetInt("lum") != 0;
    Call("Options", {c.name});
    EXPECT_EQ(world.Store().GetInt("lum"), c.lum) << c.name;
    EXPECT_EQ(status->text, wasOn ? on : off) << c.name << ": the status was refreshed before the command";
    Seconds(0.5f);  // one status check
    EXPECT_EQ(status->text, c.lum ? on : off) << c.name;
    EXPECT_EQ(Shown(menu->OptionsWindows[1]), !c.lum) << c.name;
    EXPECT_EQ(Shown(menu->OptionsWindows[2]), c.lum != 0) << c.name;
  }
}

TEST_F(MainMenuTest, StoreAndSocialButtonsOpenTheirPages) {
  MakeMenu();
  Frames(1);
  struct Case {
    bool amazon;
    const char* call;
    const char* uri;  // empty: nothing opens, a warning says why
  };
  const std::vector<Case> cases = {
      {false, "b1", "market://details?id=com.stargrip.a"},
      {false, "b6", "market://details?id=com.stargrip.f"},
      {false, "moregames", "market://search?q=pub:Stargrip"},
      {true, "b2", "https://www.amazon.com/dp/A2"},
      {true, "b3", ""},  // no page set for it
      {true, "moregames", "https://www.amazon.com/s?k=stargrip"},
      {false, "facebook", "https://www.facebook.com/stargripgame"},
      {false, "youtube", ""},
      {false, "rate", ""},
      {false, "google", ""},
      {false, "leaderboards", ""},
  };
  UriOpener& opener = world.System<UriOpener>();
  for (const Case& c : cases) {
    // Changed on a running menu, so the store must be chosen at each call and not once at the
    // start.
    menu->amazon = c.amazon;
    size_t before = opener.Requests().size();
    int warnings = world.log.Count(LogLevel::Warning);
    Call(c.call);
    if (*c.uri) {
      // Fatal on failure, because back() on an empty list would be undefined.
      ASSERT_EQ(opener.Requests().size(), before + 1) << c.call;
      EXPECT_EQ(opener.Requests().back(), c.uri) << c.call;
    } else {
      EXPECT_EQ(opener.Requests().size(), before) << c.call;
    }
    // These three open nothing and log nothing, unlike "youtube" and "b3", which must warn.
    bool silent =
        std::string(c.call) == "rate" || std::string(c.call) == "google" || std::string(c.call) == "leaderboards";
    // Checks both directions: "youtube" must add a warning, while "rate" and a call that opens its
    // page must add none.
    EXPECT_EQ(world.log.Count(LogLevel::Warning) > warnings, !*c.uri && !silent) << c.call;
  }
  Call("exitgame");
  EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace sg

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/ads/InterstitialAd.h"
#include "game/menu/mainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/UriOpener.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISlider.h"

namespace sg {
namespace {

constexpr float frame = 1.0f / 60;

// The menu scene as the game ships it, on a landscape phone screen, tapped with a finger.
class MainMenuSceneTest : public ::testing::Test {
 protected:
  MainMenuSceneTest() : world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false}) {
    world.input.SetScreenSize(2400, 1080);
  }
  // The two frames after the load let the scene's components start before a test looks at them.
  void Load() {
    std::vector<std::string> scenes = world.BuildScenes();
    ASSERT_FALSE(scenes.empty());
    ASSERT_EQ(scenes.front(), "mainMenu");  // the game starts at the menu
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("mainMenu", &error)) << error;
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(frame);
  }
  SceneObject& Widget(const std::string& path) {
    SceneObject* o = world.FindByPath("Canvas/" + path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Takes the parents into account, so a widget in a hidden group is not visible even if its own
  // flag is on.
  bool Visible(const std::string& path) { return Widget(path).ActiveInHierarchy(); }
  Vector2 Centre(const std::string& path) {
    Rect r = Widget(path).GetComponent<UIRect>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Press and release fall in separate frames at the same point, as a real tap would. The point is
  // worked out once, before the press, so the release does not follow a widget that moves.
  void Tap(const std::string& path) {
    ASSERT_TRUE(Visible(path)) << path;
    Vector2 at = Centre(path);
    world.input.AddTouch({0, at, TouchPhase::Began});
    Frames(1);
    world.input.AddTouch({0, at, TouchPhase::Ended});
    Frames(2);  // what the release showed has started
  }

  World world;
};

TEST_F(MainMenuSceneTest, PlayShowsTwelveLevelsWithTheirBestStarsAndALevelStartsTheGame) {
  world.Store().SetInt("ad", 0);  // not the first start: the stored bests stay
  world.Store().SetInt("7", 2);
  world.Store().SetInt("12", 3);
  Load();
  EXPECT_FALSE(Visible("MainGroup/LevelSelect/Level1"));
  Tap("MainGroup/MainButtons/Play");
  EXPECT_FALSE(Visible("MainGroup/MainButtons"));
  // Counts the visible stars of one level. It is meaningful only while the level list is open,
  // since stars under a hidden group count as 0.
  auto stars = [&](int level) {
    int shown = 0;
    for (int i = 1; i <= 3; ++i) shown += Visible(fmt::format("MainGroup/LevelSelect/Level{}/Stars/Star{}", level, i));
    return shown;
  };
  std::vector<int> best;
  for (int level = 1; level <= 12; ++level) best.push_back(stars(level));
  EXPECT_EQ(best, (std::vector<int>{0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3}));
  Tap("MainGroup/LevelSelect/Back");
  EXPECT_TRUE(Visible("MainGroup/MainButtons/Play"));
  Tap("MainGroup/MainButtons/Play");
  Tap("MainGroup/LevelSelect/Level7");
  EXPECT_EQ(world.Store().GetInt("level"), 7);
  // 31 frames are about 0.52 s, just past the half second between the tap and the load.
  Frames(31);
  EXPECT_EQ(world.SceneName(), "1");
  EXPECT_NE(world.FindObjectOfType<InterstitialAd>(), nullptr);  // the ads live on in the level
}

TEST_F(MainMenuSceneTest, TheOptionsWindowSetsTheMusicAndTheOptIn) {
  Load();
  Tap("MainGroup/MainButtons/Options");
  ASSERT_TRUE(Visible("OptionsWindow"));
  EXPECT_FALSE(Visible("MainGroup"));
  UISlider* slider = Widget("OptionsWindow/Music").GetComponent<UISlider>();
  EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
  Rect track = Widget("OptionsWindow/Music").GetComponent<UIRect>()->ScreenRect();
  // The drag begins at 90 percent of the track and ends at 30, so a slider that took only the
  // first touch would leave about 0.9 in the store.
  Vector2 at{track.x + track.width * 0.9f, track.y + track.height / 2};
  world.input.AddTouch({1, at, TouchPhase::Began});
  Frames(1);
  at.x = track.x + track.width * 0.3f;
  world.input.AddTouch({1, at, TouchPhase::Moved});
  Frames(1);
  world.input.AddTouch({1, at, TouchPhase::Ended});
  Frames(1);
  EXPECT_NEAR(world.Store().GetFloat("music"), 0.3f, 0.02f);
  EXPECT_NEAR(world.FindByPath("Menu")->GetComponent<AudioSource>()->volume, 0.3f, 0.02f);
  Frames(60);  // the status checks have begun
  Tap("OptionsWindow/SharingOff/Enable");
  // Just over half a second, enough for one status check to swap the two parts of the window.
  Frames(31);
  EXPECT_EQ(world.Store().GetInt("lum"), 1);
  EXPECT_TRUE(Visible("OptionsWindow/SharingOn/Disable"));
  EXPECT_FALSE(Visible("OptionsWindow/SharingOff"));
  Tap("OptionsWindow/Back");
  EXPECT_TRUE(Visible("MainGroup/MainButtons/Play"));
}

// The menu music plays from the first frame and a button press clicks.
TEST_F(MainMenuSceneTest, TheMenuIsHeardFromTheStartAndItsButtonsClick) {
  Load();
  std::vector<float> mix(2 * 2048);
  world.System<AudioSystem>().Render(mix.data(), 2048);
  float loudest = 0;
  for (float v : mix) loudest = std::max(loudest, std::fabs(v));
  EXPECT_GT(loudest, 0.01f);
  EXPECT_FALSE(world.log.Contains(LogLevel::Warning, "no enabled audio listener"));

  AudioSource* press = world.FindByPath("Canvas")->GetComponent<AudioSource>();
  ASSERT_TRUE(press);
  EXPECT_FALSE(press->IsPlaying());
  Vector2 at = Centre("MainGroup/MainButtons/Options");
  world.input.AddTouch({0, at, TouchPhase::Began});
  Frames(1);
  EXPECT_TRUE(press->IsPlaying());
}

// At full volume the knob sits on the track's right end, half of it beyond the track: a drag that
// starts there takes the knob.
TEST_F(MainMenuSceneTest, TheMusicKnobAtFullVolumeCanBeDragged) {
  Load();
  Tap("MainGroup/MainButtons/Options");
  UISlider* slider = Widget("OptionsWindow/Music").GetComponent<UISlider>();
  ASSERT_FLOAT_EQ(slider->GetValue(), 1.0f);
  Rect track = Widget("OptionsWindow/Music").GetComponent<UIRect>()->ScreenRect();
  for (float onKnob : {0.0f, 0.3f}) {  // its centre, and its outer half
    slider->SetValue(1);
    Vector2 at{track.x + track.width + onKnob * track.height, track.y + track.height / 2};
    world.input.AddTouch({1, at, TouchPhase::Began});
    Frames(1);
    at.x = track.x + track.width * 0.4f;
    world.input.AddTouch({1, at, TouchPhase::Moved});
    Frames(1);
    world.input.AddTouch({1, at, TouchPhase::Ended});
    Frames(1);
    EXPECT_NEAR(world.Store().GetFloat("music"), 0.4f, 0.02f) << onKnob;
  }
}

// The menu shows the gold balance, and after a video what it gave.
TEST_F(MainMenuSceneTest, TheMenuShowsTheGoldAndWhatTheVideoGave) {
  world.Store().SetInt("gold", 200);
  Load();
  EXPECT_EQ(Widget("MainGroup/Gold").GetComponent<UILabel>()->text, "Gold: 200");
  EXPECT_FALSE(Visible("MainGroup/RewardNote"));
  Frames(120);  // the ad service has started and the video has loaded
  Tap("MainGroup/MainButtons/FreeGold");
  Frames(6 * 60);  // the stand-in video plays five seconds and completes
  EXPECT_EQ(world.Store().GetInt("gold"), 300);
  EXPECT_EQ(Widget("MainGroup/Gold").GetComponent<UILabel>()->text, "Gold: 300");
  ASSERT_TRUE(Visible("MainGroup/RewardNote"));
  EXPECT_EQ(Widget("MainGroup/RewardNote").GetComponent<UILabel>()->text, "The video gave you 100 gold");
  Frames(5 * 60);
  EXPECT_FALSE(Visible("MainGroup/RewardNote"));
}

TEST_F(MainMenuSceneTest, ThePromoBannerRotatesAndLinksToItsStorePage) {
  Load();
  Frames(20);
  EXPECT_TRUE(Visible("MainGroup/Promo/Poutac/Banner0"));
  // Six more seconds, after which the second banner has to have replaced the first.
  Frames(6 * 60);
  EXPECT_FALSE(Visible("MainGroup/Promo/Poutac/Banner0"));
  EXPECT_TRUE(Visible("MainGroup/Promo/Poutac/Banner1"));
  Tap("MainGroup/Promo/Poutac/Banner1");
  EXPECT_EQ(world.System<UriOpener>().Requests(),
            (std::vector<std::string>{"market://details?id=com.stargrip.moonrisedrift"}));
  // The tap opens the page at once, but the whole banner area goes only later; 61 frames give it a
  // little over a second.
  Frames(61);
  EXPECT_FALSE(Visible("MainGroup/Promo/Poutac"));
  EXPECT_EQ(world.Store().GetInt("vypnout1"), 1);
}

// On the desktop Quit ends the game; a browser tab cannot close itself, so the web build's menu
// has no Quit that would leave the player before a dead page.
TEST_F(MainMenuSceneTest, QuitEndsTheGameWhereTheGameCanEnd) {
  Load();
  if (!Device::CanQuit(world)) {
    EXPECT_FALSE(Visible("MainGroup/MainButtons/Quit"));
    EXPECT_TRUE(Visible("MainGroup/MainButtons/Play"));
    return;
  }
  EXPECT_FALSE(world.QuitRequested());
  Tap("MainGroup/MainButtons/Quit");
  EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace sg

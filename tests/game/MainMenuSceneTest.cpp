#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/InterstitialAd.h"
#include "game/mainMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/UriOpener.h"
#include "platform/store/KeyValueStore.h"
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
  bool Visible(const std::string& path) { return Widget(path).ActiveInHierarchy(); }
  Vector2 Centre(const std::string& path) {
    Rect r = Widget(path).GetComponent<UIRect>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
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
  Frames(31);
  EXPECT_EQ(world.Store().GetInt("lum"), 1);
  EXPECT_TRUE(Visible("OptionsWindow/SharingOn/Disable"));
  EXPECT_FALSE(Visible("OptionsWindow/SharingOff"));
  Tap("OptionsWindow/Back");
  EXPECT_TRUE(Visible("MainGroup/MainButtons/Play"));
}

TEST_F(MainMenuSceneTest, ThePromoBannerRotatesAndLinksToItsStorePage) {
  Load();
  Frames(20);
  EXPECT_TRUE(Visible("MainGroup/Promo/Poutac/Banner0"));
  Frames(6 * 60);
  EXPECT_FALSE(Visible("MainGroup/Promo/Poutac/Banner0"));
  EXPECT_TRUE(Visible("MainGroup/Promo/Poutac/Banner1"));
  Tap("MainGroup/Promo/Poutac/Banner1");
  EXPECT_EQ(world.System<UriOpener>().Requests(),
            (std::vector<std::string>{"market://details?id=com.stargrip.moonrisedrift"}));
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

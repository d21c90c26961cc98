#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/ads/AdsInitializer.h"
#include "game/ads/Heyzap_play.h"
#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedAdsButton.h"
#include "game/ads/RewardedAdsLink.h"
#include "game/ads/VideoAdsPlay.h"
#include "hero/HeroEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Advertisement.h"
#include "platform/store/KeyValueStore.h"

namespace sg {
namespace {

using Lines = std::vector<std::string>;
// Seconds advances by this amount and the log helpers multiply frame numbers by it, so all worlds
// here must be stepped with it for the expected times to hold.
constexpr float step = 0.1f;

// The ad object as the menu scene has it: start-up, interstitial, rewarded and a reward sound.
class AdsTest : public test::WorldTest {
 protected:
  void MakeAds(bool withInterstitial = true) {
    SceneObject& o = world.CreateObject("Ads");
    o.SetActive(false);  // fields first, as a scene load sets them before waking
    initializer = o.AddComponent<AdsInitializer>();
    initializer->_androidGameId = "android-id";
    initializer->_iOSGameId = "ios-id";
    // When left out, `interstitial` stays null and must not be used by the test.
    if (withInterstitial) interstitial = o.AddComponent<InterstitialAd>();
    rewarded = o.AddComponent<RewardedAdsButton>();
    o.SetActive(true);
  }
  void Seconds(float s) {
    // Rounded, because a float division such as 5.5 / 0.1 can land just below the whole number and
    // truncation would then lose a frame.
    for (int i = 0; i < std::lround(s / step); ++i) world.Step(step);
  }
  // The log lines that start with `prefix`, each with the game second it was written in.
  Lines Logged(const std::string& prefix) const {
    Lines out;
    // Times come from the frame number, so they also advance while the time scale is 0. One
    // decimal is enough to tell 0.1 s frames apart and hides float noise.
    for (const LogEntry& e : world.log.Entries())
      if (e.text.starts_with(prefix)) out.push_back(fmt::format("{:.1f} {}", e.frame * step, e.text));
    return out;
  }

  Advertisement& ads = world.System<Advertisement>();
  KeyValueStore& store = world.Store();
  AdsInitializer* initializer = nullptr;
  InterstitialAd* interstitial = nullptr;
  RewardedAdsButton* rewarded = nullptr;
};

// A world of its own with the ad object, for one case of a table.
struct AdWorld {
  // Leaves the object switched off, so that a case can set the service's outcomes before calling
  // Start.
  explicit AdWorld(const std::filesystem::path& dir) : world(WorldOptions{dir, {}, 1, false}) {
    SceneObject& o = world.CreateObject("Ads");
    o.SetActive(false);
    o.AddComponent<AdsInitializer>()->_androidGameId = "android-id";
    interstitial = o.AddComponent<InterstitialAd>();
    rewarded = o.AddComponent<RewardedAdsButton>();
    chime = o.AddComponent<AudioSource>();
    // With this off, a playing chime can only mean that a reward was given.
    chime->playOnAwake = false;
    chime->clip = AudioClip::Tone("reward", 880, 5);
  }
  void Start() { interstitial->Owner().SetActive(true); }
  void Seconds(float s) {
    for (int i = 0; i < std::lround(s / step); ++i) world.Step(step);
  }
  // When each "Loading Ad: PLACEMENT" line was written after the start-up's own load.
  Lines Loads(const std::string& placement) const {
    // The start-up's load happens at 0.5 s, which is frame 5, so frames above 5 hold only the
    // later loads.
    Lines out;
    for (const LogEntry& e : world.log.Entries())
      if (e.text == "Loading Ad: " + placement && e.frame > 5) out.push_back(fmt::format("{:.1f}", e.frame * step));
    return out;
  }

  World world;
  InterstitialAd* interstitial;
  RewardedAdsButton* rewarded;
  AudioSource* chime;
};

TEST_F(AdsTest, StartUpGivesConsentUsesTheAndroidIdAndLoadsBothPlacements) {
  MakeAds();
  Seconds(2);
  EXPECT_EQ(ads.MetaData().at("gdpr.consent"), "true");
  EXPECT_EQ(ads.GameId(), "android-id");
  EXPECT_TRUE(ads.TestMode());
  EXPECT_EQ(initializer->_gameId, "android-id");
  EXPECT_EQ(interstitial->_adUnitId, "Android_Interstitial");
  EXPECT_EQ(rewarded->_adUnitId, "Rewarded_Android");
  // The prefix "Ad" catches both kinds of line. Start-up takes 0.5 s and a load 1 s more, and the
  // interstitial's load writes no "Ad Loaded" line.
  EXPECT_EQ(Logged("Ad"), (Lines{"0.5 Ads initialization complete.", "1.5 Ad Loaded: Rewarded_Android"}));
  EXPECT_EQ(Logged("Loading"), (Lines{"0.5 Loading Ad: Android_Interstitial", "0.5 Loading Ad: Rewarded_Android"}));
}

TEST_F(AdsTest, AMissingInterstitialIsLoggedAndTheRewardedStillLoads) {
  MakeAds(false);
  Seconds(1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "no InterstitialAd beside it"));
  EXPECT_EQ(Logged("Loading"), (Lines{"0.5 Loading Ad: Rewarded_Android"}));
}

TEST_F(AdsTest, AFailedStartIsLoggedAndNotRetried) {
  Advertisement::ServiceOutcome down;
  down.initializes = false;
  // Must come before MakeAds, since waking the object is what starts the service.
  ads.SetOutcome(down);
  MakeAds();
  // Long enough for a retry to show up, as failed ads elsewhere try again after 10 s.
  Seconds(30);
  Lines start = Logged("Ads initialization");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_TRUE(start[0].starts_with("0.5 Ads initialization failed: InternalError - ")) << start[0];
  EXPECT_TRUE(Logged("Loading").empty());
}

TEST_F(AdsTest, OneStartUpLivesAcrossSceneLoadsAndACopyRemovesItself) {
  Write("build.json", R"({"scenes": ["mainMenu", "1"]})");
  Write("scenes/mainMenu.json", R"({"objects": [{"name": "Ads", "components": [
      {"type": "AdsInitializer", "_androidGameId": "a"}, {"type": "InterstitialAd"}, {"type": "RewardedAdsButton"}]}]})");
  Write("scenes/1.json", R"({"objects": [{"name": "Level"}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("mainMenu", &error)) << error;
  AdsInitializer* first = world.FindObjectOfType<AdsInitializer>();
  // Going back to the menu creates a second ad object from the scene file. The 0.2 s after each
  // load give that copy time to remove itself before the count.
  for (const char* scene : {"1", "mainMenu", "1"}) {
    ASSERT_TRUE(world.LoadSceneNow(scene, &error)) << error;
    Seconds(0.2f);
    std::vector<AdsInitializer*> live = world.FindObjectsOfType<AdsInitializer>();
    ASSERT_EQ(live.size(), 1u) << scene;
    EXPECT_EQ(live[0], first) << scene;
  }
  EXPECT_EQ(world.FindObjectsOfType<InterstitialAd>().size(), 1u);
  // At each load of the menu (its own copy, gone by the frame's end, hears that load too).
  Lines quiet = Logged("zadna reklama");
  // The surviving object and the copy both log the menu load in the same frame, which gives equal
  // neighbouring lines. Folding them leaves one line per load, at 0.0 and at 0.2, and none for
  // scene "1".
  quiet.erase(std::unique(quiet.begin(), quiet.end()), quiet.end());
  EXPECT_EQ(quiet, (Lines{"0.0 zadna reklama mainMenu", "0.2 zadna reklama mainMenu"}));
}

TEST_F(AdsTest, InterstitialsShowAtMostOncePerMinuteOfGameTime) {
  MakeAds();
  Seconds(2);
  interstitial->ShowAd();  // a death
  Seconds(30);
  interstitial->ShowAd();  // a level end 30 s later: still inside the window
  EXPECT_EQ(ads.ShowRequests(), 1);
  world.time.SetTimeScale(0);  // paused: the window does not run out
  Seconds(60);
  interstitial->ShowAd();
  EXPECT_EQ(ads.ShowRequests(), 1);
  world.time.SetTimeScale(1);
  Seconds(31);  // 61 s of game time after the first
  interstitial->ShowAd();
  EXPECT_EQ(ads.ShowRequests(), 2);
  // One line for each of the four ShowAd calls, so the log line comes before the window is
  // checked, while only two calls reached the service.
  EXPECT_EQ(Logged("showAd3").size(), 4u);
}

// The level rules raise the hero's death and level end; the ad object, kept across scene loads,
// hears them in every level, but not while it is switched off.
TEST_F(AdsTest, TheHerosDeathAndLevelEndAskForAnInterstitialWhileTheAdObjectIsActive) {
  MakeAds();
  Seconds(2);
  HeroEvents& hero = world.System<HeroEvents>();
  hero.died.Raise();
  EXPECT_EQ(ads.ShowRequests(), 1);
  Seconds(61);
  hero.levelEnded.Raise(3);
  EXPECT_EQ(ads.ShowRequests(), 2);
  Seconds(61);
  interstitial->Owner().SetActive(false);
  hero.died.Raise();
  hero.levelEnded.Raise(0);
  EXPECT_EQ(Logged("showAd3").size(), 2u);
  interstitial->Owner().SetActive(true);
  hero.died.Raise();
  EXPECT_EQ(ads.ShowRequests(), 3);
}

TEST_F(AdsTest, TheInterstitialLoadsAgainAfterEachOutcome) {
  struct Case {
    const char* name;
    Advertisement::PlacementOutcome outcome;
    Lines loads;  // after the start-up's load at 0.5 s; the ad is asked for at 2 s
  };
  Advertisement::PlacementOutcome noFill;
  noFill.loads = false;
  Advertisement::PlacementOutcome broken;
  broken.shows = false;
  Advertisement::PlacementOutcome shown;
  shown.showSeconds = 3;
  Advertisement::PlacementOutcome skipped = shown;
  skipped.completion = AdsShowCompletionState::Skipped;
  // In the "no fill" case the first load fails at 1.5 s and is tried again at 11.5, then at 22.5
  // after failing at 12.5. The show at 2 s fails at 2.1 and begins a second chain at 12.1 and
  // 23.1. A finished ad runs from 2 to 5 s and loads again 5 s later, at 10.0.
  const std::vector<Case> cases = {
      // Each failure retries on its own: the failed load and the show that found nothing loaded.
      {"no fill: retried every 10 s", noFill, {"11.5", "12.1", "22.5", "23.1"}},
      {"show failure: 10 s later", broken, {"12.1"}},
      {"completed: 5 s after the end", shown, {"10.0"}},
      {"skipped: the same", skipped, {"10.0"}},
  };
  for (const Case& c : cases) {
    AdWorld w(dir);
    // Set before Start, so the very first load already meets this outcome.
    w.world.System<Advertisement>().SetOutcome("Android_Interstitial", c.outcome);
    w.Start();
    w.Seconds(2);
    w.interstitial->ShowAd();
    w.Seconds(23);
    EXPECT_EQ(w.Loads("Android_Interstitial"), c.loads) << c.name;
  }
}

TEST_F(AdsTest, ARewardedAdPaysOnceOnCompletionAndNothingOtherwise) {
  struct Case {
    const char* name;
    bool set;  // the button's argument: experience instead of gold
    AdsShowCompletionState completion;
    bool shows;
    int gold;
    float xp;
    Lines reloads;  // when the placement loads again
  };
  // The ad is shown at 2 s and ends at 7 s, and the placement loads again 1 s later, at 8.0,
  // whatever the completion state. A show failure is reported at 2.1 s and waits 10 s, hence 12.1.
  const std::vector<Case> cases = {
      {"gold", false, AdsShowCompletionState::Completed, true, 100, 0, {"8.0"}},
      {"experience", true, AdsShowCompletionState::Completed, true, 0, 100, {"8.0"}},
      {"skipped", false, AdsShowCompletionState::Skipped, true, 0, 0, {"8.0"}},
      {"unknown end", false, AdsShowCompletionState::Unknown, true, 0, 0, {"8.0"}},
      {"show failure", false, AdsShowCompletionState::Completed, false, 0, 0, {"12.1"}},
  };
  for (const Case& c : cases) {
    AdWorld w(dir);
    Advertisement::PlacementOutcome o;
    o.completion = c.completion;
    o.shows = c.shows;
    w.world.System<Advertisement>().SetOutcome("Rewarded_Android", o);
    w.Start();
    RewardedAdsLink* link = w.world.CreateObject("Menu").AddComponent<RewardedAdsLink>();
    w.Seconds(2);
    link->ShowAd(c.set);  // the menu's button, through the link to the live ad object
    // The argument is stored inverted: false asks for gold and sets Coins.
    EXPECT_EQ(w.rewarded->Coins, !c.set) << c.name;
    w.Seconds(5.5f);  // the ad runs 5 s
    // At 7.5 s the ad has been over for half a second and the chime is still sounding. It must
    // play for either kind of reward and stay silent otherwise.
    EXPECT_EQ(w.chime->IsPlaying(), c.gold + c.xp > 0) << c.name;
    // Runs on to 17.5 s, past the latest reload at 12.1, so a second payment or an extra load
    // would be seen.
    w.Seconds(10);
    EXPECT_EQ(w.world.Store().GetInt("gold"), c.gold) << c.name;
    EXPECT_FLOAT_EQ(w.world.Store().GetFloat("xp"), c.xp) << c.name;
    EXPECT_EQ(w.Loads("Rewarded_Android"), c.reloads) << c.name;
  }
}

TEST_F(AdsTest, TheOlderPathStartsTheServiceOnceAndPaysCoinsOnlyInTheShop) {
  Write("build.json", R"({"scenes": ["menu", "1"]})");
  Write("scenes/menu.json", R"({"objects": [{"name": "Shop"}]})");
  Write("scenes/1.json", R"({"objects": [{"name": "Level"}]})");
  SceneObject& o = world.CreateObject("Video");
  VideoAdsPlay* video = o.AddComponent<VideoAdsPlay>();
  // Set after AddComponent but before the first frame, which is early enough for the service to
  // start with it.
  video->androidGameId = "older-id";
  // `video` is used after each scene load below, so its object has to outlive them.
  world.DontDestroyOnLoad(o);
  o.AddComponent<Heyzap_play>();
  Seconds(1);
  EXPECT_EQ(ads.GameId(), "older-id");
  EXPECT_FALSE(ads.TestMode());
  std::string error;
  struct Case {
    const char* scene;
    ShowResult result;
    const char* line;
    int coins;
  };
  // The cases share one store, so the paying case stands last. Placed earlier, its 250 coins would
  // still be there when the others expect 0.
  const std::vector<Case> cases = {
      {"1", ShowResult::Finished, "The ad was successfully shown.", 0},
      {"menu", ShowResult::Skipped, "The ad was skipped before reaching the end.", 0},
      {"menu", ShowResult::Failed, "The ad failed to be shown.", 0},
      {"menu", ShowResult::Finished, "The ad was successfully shown.", 250},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(world.LoadSceneNow(c.scene, &error)) << error;
    // Cleared after the load, so that the last entry is the line written by HandleShowResult.
    world.log.Clear();
    video->HandleShowResult(c.result);
    EXPECT_EQ(world.log.Entries().back().text, c.line) << c.scene;
    EXPECT_EQ(store.GetInt("coins"), c.coins) << c.scene;
  }
  SceneObject& later = world.CreateObject("Video2");
  later.AddComponent<VideoAdsPlay>()->androidGameId = "another-id";
  Seconds(1);
  EXPECT_EQ(ads.GameId(), "older-id");  // already started
}

}  // namespace
}  // namespace sg

/*
 * Drives the ad service through initialising, loading and showing, and checks which replies come,
 * in what order and at what time. The fixture steps its world in frames of 0.1 s, and AdJournal, a
 * component that is also the listener for the three steps, turns each reply into a line that
 * starts with the time, so one list comparison covers order and timing. A load is good for one
 * show, and an interactive ad stays up until it is closed.
 */
#include "core/Fixture.h"
#include "platform/services/Advertisement.h"
#include "platform/ui/GUI.h"

namespace sg::test {
namespace {

// Writes down every reply of the ad service, with the real time it came at.
class AdJournal : public Behaviour, public AdsInitializationListener, public AdsLoadListener, public AdsShowListener {
 public:
  std::vector<std::string> lines;
  void OnInitializationComplete() override { Note("initialised"); }
  void OnInitializationFailed(AdsInitializationError e, const std::string&) override {
    Note(std::string("initialisation failed ") + ToString(e));
  }
  void OnAdLoaded(const std::string& p) override { Note("loaded " + p); }
  void OnAdFailedToLoad(const std::string& p, AdsLoadError e, const std::string&) override {
    Note("load failed " + p + " " + ToString(e));
  }
  void OnShowFailure(const std::string& p, AdsShowError e, const std::string&) override {
    Note("show failed " + p + " " + ToString(e));
  }
  void OnShowStart(const std::string& p) override { Note("started " + p); }
  void OnShowClick(const std::string& p) override { Note("clicked " + p); }
  void OnShowComplete(const std::string& p, AdsShowCompletionState s) override {
    Note("complete " + p + " " + ToString(s));
  }

 private:
  // Unscaled time goes on while the time scale is 0. One decimal matches the 0.1 s frames and
  // hides the float error of adding them up.
  void Note(const std::string& what) {
    lines.push_back(fmt::format("{:.1f} {}", GetWorld().time.UnscaledTime(), what));
  }
};
SG_COMPONENT(AdJournal, Behaviour) {}

class AdvertisementTest : public WorldTest {
 protected:
  AdvertisementTest() { journal = world.CreateObject("Ads").AddComponent<AdJournal>(); }
  // Rounds to whole frames, since a float quotient can fall just under the number meant: 2.5 s
  // gives 25 frames.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / 0.1f)), 0.1f); }
  // Empties the journal as it hands the lines over, so a later call returns just what came after.
  std::vector<std::string> TakeLines() { return std::exchange(journal->lines, {}); }

  Advertisement& ads = world.System<Advertisement>();
  AdJournal* journal;
};

using Lines = std::vector<std::string>;

TEST_F(AdvertisementTest, AnInterstitialRunsItsWholeCycleInRealTime) {
  world.time.SetTimeScale(0);  // a frozen game does not hold the ad up
  ads.SetMetaData("gdpr", "consent", "true");
  ads.Initialize("1234567", true, journal);
  EXPECT_FALSE(ads.IsInitialized());  // replies never come within the call
  Seconds(0.5f);
  ads.Load("Android_Interstitial", journal);
  Seconds(1);
  ads.Show("Android_Interstitial", journal);
  Seconds(2.5f);
  ASSERT_NE(ads.Current(), nullptr);
  EXPECT_EQ(ads.Current()->placementId, "Android_Interstitial");
  // Show was called 2.5 s ago, but the ad starts with the frame after it; the tolerance lets the
  // count be one frame off.
  EXPECT_NEAR(ads.Current()->seconds, 2.5f, 0.11f);
  // This brings the clock to 0.5 + 1 + 2.5 + 2.5 = 6.5, the frame in which the 5 s ad ends.
  Seconds(2.5f);
  EXPECT_EQ(ads.Current(), nullptr);
  ads.Show("Android_Interstitial", journal);  // used up: a new load is needed
  Seconds(0.1f);
  EXPECT_EQ(TakeLines(),
            (Lines{"0.5 initialised", "1.5 loaded Android_Interstitial", "1.6 started Android_Interstitial",
                   "6.5 complete Android_Interstitial Completed", "6.6 show failed Android_Interstitial NotReady"}));
  EXPECT_EQ(ads.MetaData().at("gdpr.consent"), "true");
  EXPECT_EQ(ads.GameId(), "1234567");
  EXPECT_TRUE(ads.TestMode());
  // The refused second show counts as a request too.
  EXPECT_EQ(ads.ShowRequests(), 2);
}

TEST_F(AdvertisementTest, OutcomesShapeEachStep) {
  struct Case {
    const char* name;
    Advertisement::ServiceOutcome service;
    Advertisement::PlacementOutcome placement;
    Lines expected;
  };
  Advertisement::PlacementOutcome noFill;
  noFill.loads = false;
  Advertisement::PlacementOutcome broken;
  broken.shows = false;
  Advertisement::PlacementOutcome skipped;
  skipped.completion = AdsShowCompletionState::Skipped;
  skipped.clicked = true;
  // The ad runs 2 s from the request at 1.6, so it ends at 3.6, and the click comes halfway, at
  // 2.6.
  skipped.showSeconds = 2;
  Advertisement::ServiceOutcome down;
  down.initializes = false;
  // Load is called at 0.5 and answers a second later; Show is called at 1.6 and answers a frame
  // later, at 1.7. When the service is down the load does not take its second: it fails at 0.6.
  const std::vector<Case> cases = {
      {"no fill",
       {},
       noFill,
       {"0.5 initialised", "1.5 load failed Rewarded_Android NoFill", "1.7 show failed Rewarded_Android NotReady"}},
      {"the player fails",
       {},
       broken,
       {"0.5 initialised", "1.5 loaded Rewarded_Android", "1.7 show failed Rewarded_Android VideoPlayerError"}},
      {"skipped after a click",
       {},
       skipped,
       {"0.5 initialised", "1.5 loaded Rewarded_Android", "1.7 started Rewarded_Android",
        "2.6 clicked Rewarded_Android", "3.6 complete Rewarded_Android Skipped"}},
      {"the service does not start",
       down,
       {},
       {"0.5 initialisation failed InternalError", "0.6 load failed Rewarded_Android InitializeFailed",
        "1.7 show failed Rewarded_Android NotInitialized"}},
  };
  for (const Case& c : cases) {
    // A world for each case starts the clock at 0 again and keeps no outcome, load or line from
    // the case before.
    World w(WorldOptions{dir, {}, 1, false});
    AdJournal* j = w.CreateObject("Ads").AddComponent<AdJournal>();
    Advertisement& a = w.System<Advertisement>();
    a.SetOutcome(c.service);
    a.SetOutcome("Rewarded_Android", c.placement);
    a.Initialize("1", false, j);
    auto seconds = [&](float s) {
      for (int i = 0; i < std::lround(s / 0.1f); ++i) w.Step(0.1f);
    };
    seconds(0.5f);
    a.Load("Rewarded_Android", j);
    seconds(1.1f);
    a.Show("Rewarded_Android", j);
    seconds(5.5f);
    EXPECT_EQ(j->lines, c.expected) << c.name;
  }
}

TEST_F(AdvertisementTest, TheOlderPathAndTheHouseAdClosedByThePlayer) {
  EXPECT_TRUE(ads.IsSupported());
  ads.interactive = true;
  ads.Initialize("1", false);
  Seconds(0.5f);
  EXPECT_TRUE(ads.IsInitialized());
  std::vector<ShowResult> results;
  // Closed after 1 s the ad counts as skipped; after 6 s its 5 s are over and it counts as
  // finished.
  for (float watch : {1.0f, 6.0f}) {
    ads.Load("video", journal);
    Seconds(1);
    ads.Show("video", [&](ShowResult r) { results.push_back(r); });
    Seconds(watch);
    ASSERT_NE(ads.Current(), nullptr);  // it waits for the player
    ads.Close();
  }
  // The last show used up the load, so this one fails, a frame later.
  ads.Show("video", [&](ShowResult r) { results.push_back(r); });
  Seconds(0.1f);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished, ShowResult::Failed}));
}

TEST_F(AdvertisementTest, TheHouseAdCountsDownInTheDrawListAndClosesOnItsControl) {
  world.input.SetScreenSize(1280, 720);
  ads.interactive = true;
  ads.Initialize("1", false, journal);
  Seconds(0.5f);
  ads.Load("Android_Interstitial", journal);
  Seconds(1);
  ads.Show("Android_Interstitial", journal);
  Seconds(2);
  // Reads the labels in the GUI's current command list, which has none once the ad is gone.
  auto captions = [&] {
    std::vector<std::string> out;
    for (const GUICommand& c : GUI::Of(world).Commands())
      if (c.kind == GUICommand::Kind::Label) out.push_back(c.text);
    return out;
  };
  std::vector<std::string> shown = captions();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "STARGRIP");
  EXPECT_EQ(shown.back(), "Skip  3");
  Seconds(3.5f);
  EXPECT_EQ(captions().back(), "Close");  // the countdown is over: closing completes the ad
  // The rectangle counts y from the top; the touch below lands 5 pixels inside its corner.
  Rect close = Advertisement::CloseControl(1280, 720);
  world.input.AddTouch({0, {close.x + 5, 720 - close.y - 5}, TouchPhase::Began});  // touches count from the bottom
  Seconds(0.1f);
  EXPECT_EQ(ads.Current(), nullptr);
  EXPECT_TRUE(captions().empty());
  std::vector<std::string> lines = TakeLines();
  EXPECT_EQ(lines.back(), "7.1 complete Android_Interstitial Completed");
}

TEST_F(AdvertisementTest, ADestroyedListenerHearsNothing) {
  ads.Initialize("1", false, journal);
  Seconds(0.5f);
  ads.Load("Android_Interstitial", journal);
  // The load's reply is still due, a second after the request. From here on the journal pointer
  // must not be used, so the last check searches the world instead.
  world.Destroy(&journal->Owner());
  Seconds(2);  // no call into the destroyed listener (the sanitizers would see it)
  EXPECT_EQ(world.FindObjectOfType<AdJournal>(), nullptr);
}

}  // namespace
}  // namespace sg::test

// Scenarios set what the ad service does, and traces show what OnGUI drew.
#include "SimFixture.h"
#include "platform/services/Advertisement.h"
#include "platform/ui/GUI.h"

namespace sg::test {
namespace {

using nlohmann::json;

// Starts the ad service, loads one placement, shows it, and writes each step's outcome on screen.
class AdWatcher : public Behaviour, public AdsInitializationListener, public AdsLoadListener, public AdsShowListener {
 public:
  // Reaches the test by two routes, as a traced field and as the label's text, so the two can be
  // compared.
  std::string state = "starting";
  // Each later step is started by the callback of the one before: initialization leads to Load,
  // and a loaded ad leads to Show.
  void Start() override { GetWorld().System<Advertisement>().Initialize("1", true, this); }
  void OnGUI() override { GUI::Of(GetWorld()).Label({10, 20, 200, 30}, state, 20); }
  void OnInitializationComplete() override { GetWorld().System<Advertisement>().Load("Rewarded_Android", this); }
  // A failure starts no further step, so the error's name stays as the final state.
  void OnInitializationFailed(AdsInitializationError e, const std::string&) override { state = ToString(e); }
  void OnAdLoaded(const std::string& p) override { GetWorld().System<Advertisement>().Show(p, this); }
  void OnAdFailedToLoad(const std::string&, AdsLoadError e, const std::string&) override { state = ToString(e); }
  void OnShowFailure(const std::string&, AdsShowError e, const std::string&) override { state = ToString(e); }
  void OnShowStart(const std::string&) override { state = "showing"; }
  void OnShowClick(const std::string&) override {}
  void OnShowComplete(const std::string&, AdsShowCompletionState s) override { state = ToString(s); }
};
SG_COMPONENT(AdWatcher, Behaviour) { t.State("state", &AdWatcher::state); }

class SimServicesTest : public SimTest {
 protected:
  // Runs before the test body, so the scene file is there for every Run.
  SimServicesTest() {
    Write("scenes/ads.json", R"({"objects": [{"name": "Ads", "components": [{"type": "AdWatcher"}]}]})");
  }
};

TEST_F(SimServicesTest, TheScenarioSaysWhatTheAdServiceDoesAndTheTraceShowsTheDrawList) {
  struct Case {
    const char* ads;
    const char* last;  // the state at the end
  };
  const Case cases[] = {
      {R"({})", "Completed"},
      {R"({"placements": {"*": {"completion": "Skipped", "showSeconds": 0.5}}})", "Skipped"},
      {R"({"placements": {"Rewarded_Android": {"loads": false}}})", "NoFill"},
      {R"({"service": {"initializes": false}})", "InternalError"},
  };
  for (const Case& c : cases) {
    // With "every" at 599, only frames 0 and 599 are printed: the start and the final state. At
    // the 1/60 second a frame seen in RunTest.cpp, that leaves the ad about 10 seconds to finish.
    Result r = Run(std::string(R"({"scene": "scenes/ads.json", "frames": 600, "every": 599, "ads": )") + c.ads +
                   R"(, "trace": ["Ads:AdWatcher.state", "gui"]})");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<json> lines = r.Lines();
    ASSERT_EQ(lines.size(), 2u) << c.ads;
    EXPECT_EQ(lines[1]["Ads:AdWatcher.state"], c.last) << c.ads;
    // The whole draw list is compared, so a second label or a stale text would fail too. The text
    // must equal the state traced on the same line.
    EXPECT_EQ(lines[1]["gui"],
              json::parse(
                  std::string(R"([{"kind": "Label", "rect": [10.0, 20.0, 200.0, 30.0], "color": [1.0, 1.0, 1.0, 1.0],)"
                              R"( "text": ")") +
                  c.last + "\"}]"))
        << c.ads;
  }
}

TEST_F(SimServicesTest, ABadAdOutcomeIsRefusedWithItsPath) {
  struct Case {
    const char* outcome;
    const char* line;
  };
  const Case cases[] = {
      {R"({"completion": "Watched"})",
       "scenario.json: /ads/placements/Rewarded_Android/completion: expected Completed, Skipped or Unknown"},
      {R"({"loadSeconds": 1e39})", "scenario.json: /ads/placements/Rewarded_Android/loadSeconds: expected seconds"},
      {R"({"showSeconds": -1})", "scenario.json: /ads/placements/Rewarded_Android/showSeconds: expected seconds"},
  };
  for (const Case& c : cases) {
    // The three closing braces end the placements, the ads and the scenario; the outcome brings
    // its own.
    Result r =
        Run(std::string(R"({"scene": "scenes/ads.json", "frames": 1, "ads": {"placements": {"Rewarded_Android": )") +
            c.outcome + "}}}");
    EXPECT_EQ(r.code, 2) << c.outcome;
    // The expected text begins at the file's name, while the message may have the folder in front,
    // so it is searched for instead of matched at the start.
    EXPECT_NE(r.err.find(c.line), std::string::npos) << c.outcome << ": " << r.err;
  }
}

}  // namespace
}  // namespace sg::test

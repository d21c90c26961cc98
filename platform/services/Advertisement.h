#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace sg {

// The video-ad service: interstitial and rewarded placements, started with a game id.
// Ours is a stand-in that never reaches a network. What it does is set by outcomes (ready or
// not, failures, skipped or completed, and how long each step takes in real seconds), so tests
// and scenarios run it deterministically; by default everything succeeds. Headless, an ad
// "plays" for its length and completes by itself. With `interactive` (the desktop build) it
// shows a full-screen house ad in the GUI draw list, with a countdown and a close control, and
// waits for the player: a touch or click on the control, or Escape, closes it (before the
// countdown ends a skip, after it a completion). The house ad covers the game, as an ad does on a
// phone: while it shows it takes every key, click and touch (Input::Take) and game time stands
// still. Replies come at the end of a
// frame, never within the call that asked, and go to listeners that still exist.

enum class AdsInitializationError { Unknown, InternalError, InvalidArgument };
enum class AdsLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdsShowError {
  Unknown,
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError
};
enum class AdsShowCompletionState { Completed, Skipped, Unknown };
// The older path's show result.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// Names for log lines: "NoFill", "NotReady", ...
const char* ToString(AdsInitializationError e);
const char* ToString(AdsLoadError e);
const char* ToString(AdsShowError e);
const char* ToString(AdsShowCompletionState s);

// Listeners; a component that is one is not called once it is destroyed.
class AdsInitializationListener {
 public:
  virtual ~AdsInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};
class AdsLoadListener {
 public:
  virtual ~AdsLoadListener() = default;
  virtual void OnAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) = 0;
};
class AdsShowListener {
 public:
  virtual ~AdsShowListener() = default;
  virtual void OnShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string& placementId) = 0;
  virtual void OnShowClick(const std::string& placementId) = 0;
  virtual void OnShowComplete(const std::string& placementId, AdsShowCompletionState state) = 0;
};

class Advertisement : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;

  // What the service does; set before the calls it should shape.
  struct ServiceOutcome {
    bool supported = true;  // the older path's IsSupported
    bool initializes = true;
    AdsInitializationError initializationError = AdsInitializationError::InternalError;
    float initializeSeconds = 0.5f;
  };
  struct PlacementOutcome {
    bool loads = true;
    AdsLoadError loadError = AdsLoadError::NoFill;
    float loadSeconds = 1.0f;
    bool shows = true;
    AdsShowError showError = AdsShowError::VideoPlayerError;
    float showSeconds = 5.0f;  // the ad's length; also the house ad's countdown
    AdsShowCompletionState completion = AdsShowCompletionState::Completed;  // headless
    bool clicked = false;  // headless: the viewer clicks halfway through
  };
  void SetOutcome(const ServiceOutcome& o) { service = o; }
  void SetOutcome(const PlacementOutcome& o) { anyPlacement = o; }  // every placement not set alone
  void SetOutcome(const std::string& placementId, const PlacementOutcome& o) { placements[placementId] = o; }

  // The service's operations.
  void Initialize(const std::string& gameId, bool testMode, AdsInitializationListener* listener = nullptr);
  bool IsInitialized() const { return initialized; }
  bool IsSupported() const { return service.supported; }
  void SetMetaData(const std::string& category, const std::string& key, const std::string& value);
  void Load(const std::string& placementId, AdsLoadListener* listener);
  void Show(const std::string& placementId, AdsShowListener* listener);
  // The older path: the result comes to `onResult`.
  void Show(const std::string& placementId, std::function<void(ShowResult)> onResult);

  // The ad now on screen, for the desktop's house ad.
  struct Showing {
    std::string placementId;
    float seconds = 0;  // shown so far, in real time
    float length = 0;   // the countdown
  };
  const Showing* Current() const { return showing ? &current : nullptr; }
  void Close();  // the viewer closed the ad on screen
  void Click();  // the viewer clicked it
  bool interactive = false;
  // The house ad's close control, in GUI pixels (origin top left) on a screen of this size.
  static Rect CloseControl(float screenWidth, float screenHeight);

  // What was asked, for tests and traces.
  const std::string& GameId() const { return gameId; }
  bool TestMode() const { return testMode; }
  const std::map<std::string, std::string>& MetaData() const { return metaData; }
  int ShowRequests() const { return showRequests; }

  void EndFrame() override;

 private:
  struct Reply {
    double due;
    long long order;
    std::function<void()> fire;
  };
  template <class L>
  struct Held {
    L* listener = nullptr;
    Ref<Object> owner;  // when the listener is an engine object
    bool isObject = false;
    L* Get() const { return isObject && !owner ? nullptr : listener; }
  };
  template <class L>
  static Held<L> Hold(L* listener) {
    Object* o = dynamic_cast<Object*>(listener);
    return {listener, Ref<Object>(o), o != nullptr};
  }
  struct ShowTarget {
    Held<AdsShowListener> listener;
    std::function<void(ShowResult)> onResult;
  };

  const PlacementOutcome& OutcomeOf(const std::string& placementId) const;
  double Now() const;
  void Later(float seconds, std::function<void()> fire);
  void StartShow(const std::string& placementId, ShowTarget target);
  void Fail(const ShowTarget& target, const std::string& placementId, AdsShowError error, const std::string& message);
  void Finish(AdsShowCompletionState state);
  void HouseAd();  // takes the player's close and draws the ad
  void Cover(bool cover);

  ServiceOutcome service;
  PlacementOutcome anyPlacement;
  std::map<std::string, PlacementOutcome> placements;
  std::vector<Reply> replies;
  long long nextOrder = 0;
  bool initializing = false, initialized = false;
  std::string gameId;
  bool testMode = false;
  std::map<std::string, std::string> metaData;
  std::map<std::string, bool> loaded;
  int showRequests = 0;
  bool showing = false;
  Showing current;
  double showStart = 0;
  bool covering = false;
  float resumeTimeScale = 1;
  ShowTarget currentTarget;
  long long showSerial = 0;
};

}  // namespace sg

/*
 * Runs a simulated ad service on a queue of timed replies. Initialize, Load and Show check the
 * state, then queue callbacks through Later, and EndFrame fires those that are due. A show needs a
 * finished initialisation and a load of its placement, and only one runs at a time. Headless,
 * queued replies click and finish the ad; in interactive mode EndFrame draws the house ad and the
 * player's input closes it. Both ways end in Finish, which lets the game go on and reports the
 * result.
 */
#include "platform/services/Advertisement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Register.h"
#include "platform/ui/GUI.h"

namespace sg {

const char* ToString(AdsInitializationError e) {
  switch (e) {
    case AdsInitializationError::InternalError:
      return "InternalError";
    case AdsInitializationError::InvalidArgument:
      return "InvalidArgument";
    default:
      return "Unknown";
  }
}

const char* ToString(AdsLoadError e) {
  switch (e) {
    case AdsLoadError::InitializeFailed:
      return "InitializeFailed";
    case AdsLoadError::InternalError:
      return "InternalError";
    case AdsLoadError::InvalidArgument:
      return "InvalidArgument";
    case AdsLoadError::NoFill:
      return "NoFill";
    case AdsLoadError::Timeout:
      return "Timeout";
    default:
      return "Unknown";
  }
}

const char* ToString(AdsShowError e) {
  switch (e) {
    case AdsShowError::NotInitialized:
      return "NotInitialized";
    case AdsShowError::NotReady:
      return "NotReady";
    case AdsShowError::VideoPlayerError:
      return "VideoPlayerError";
    case AdsShowError::InvalidArgument:
      return "InvalidArgument";
    case AdsShowError::NoConnection:
      return "NoConnection";
    case AdsShowError::AlreadyShowing:
      return "AlreadyShowing";
    case AdsShowError::InternalError:
      return "InternalError";
    default:
      return "Unknown";
  }
}

const char* ToString(AdsShowCompletionState s) {
  switch (s) {
    case AdsShowCompletionState::Completed:
      return "Completed";
    case AdsShowCompletionState::Skipped:
      return "Skipped";
    default:
      return "Unknown";
  }
}

// Unscaled, because Cover sets the time scale to 0 and the countdown must still run.
double Advertisement::Now() const { return world.time.UnscaledTime(); }

// A negative delay counts as 0, and even 0 waits for EndFrame. The rising order number settles
// ties, so replies due together fire in the order they were queued.
void Advertisement::Later(float seconds, std::function<void()> fire) {
  replies.push_back({Now() + std::max(seconds, 0.0f), nextOrder++, std::move(fire)});
}

const Advertisement::PlacementOutcome& Advertisement::OutcomeOf(const std::string& placementId) const {
  auto it = placements.find(placementId);
  return it == placements.end() ? anyPlacement : it->second;
}

void Advertisement::Initialize(const std::string& id, bool test, AdsInitializationListener* listener) {
  Held<AdsInitializationListener> held = Hold(listener);
  if (initialized || initializing) {
    world.log.Info("ads: already initialised with \"{}\"", gameId);
    if (initialized)
      Later(0, [held] {
        if (auto* l = held.Get()) l->OnInitializationComplete();
      });
    return;
  }
  // Leaves both flags unset, so a later call with a real id can still start the service.
  if (id.empty()) {
    Later(0, [held] {
      if (auto* l = held.Get()) l->OnInitializationFailed(AdsInitializationError::InvalidArgument, "no game id");
    });
    return;
  }
  gameId = id;
  testMode = test;
  initializing = true;
  world.log.Info("ads: initialising with game id \"{}\"{}", gameId, testMode ? " in test mode" : "");
  // The delay is fixed now, but whether the start succeeds is read when the reply fires. The flags
  // change before the listener is told, so it can call Load at once, and they change even if the
  // listener is gone.
  Later(service.initializeSeconds, [this, held] {
    initializing = false;
    initialized = service.initializes;
    auto* l = held.Get();
    if (!l) return;
    if (initialized)
      l->OnInitializationComplete();
    else
      l->OnInitializationFailed(service.initializationError, "the ad service could not start (stand-in outcome)");
  });
}

void Advertisement::SetMetaData(const std::string& category, const std::string& key, const std::string& value) {
  metaData[category + "." + key] = value;
}

void Advertisement::Load(const std::string& placementId, AdsLoadListener* listener) {
  Held<AdsLoadListener> held = Hold(listener);
  const PlacementOutcome& o = OutcomeOf(placementId);
  if (!initialized) {
    Later(0, [held, placementId] {
      if (auto* l = held.Get()) l->OnAdFailedToLoad(placementId, AdsLoadError::InitializeFailed, "not initialised");
    });
    return;
  }
  // As in Initialize, the outcome is looked up again when the reply fires, so one set in the
  // meantime decides the result.
  Later(o.loadSeconds, [this, held, placementId] {
    const PlacementOutcome& now = OutcomeOf(placementId);
    // A failed load does not clear an earlier successful one.
    if (now.loads) loaded[placementId] = true;
    auto* l = held.Get();
    if (!l) return;
    if (now.loads)
      l->OnAdLoaded(placementId);
    else
      l->OnAdFailedToLoad(placementId, now.loadError, "no ad to load (stand-in outcome)");
  });
}

void Advertisement::Show(const std::string& placementId, AdsShowListener* listener) {
  StartShow(placementId, {Hold(listener), nullptr});
}

void Advertisement::Show(const std::string& placementId, std::function<void(ShowResult)> onResult) {
  StartShow(placementId, {Held<AdsShowListener>{}, std::move(onResult)});
}

void Advertisement::Fail(const ShowTarget& target, const std::string& placementId, AdsShowError error,
                         const std::string& message) {
  // The target is copied into the reply, since the caller's own is gone by the time it fires.
  Later(0, [target, placementId, error, message] {
    if (auto* l = target.listener.Get()) l->OnShowFailure(placementId, error, message);
    if (target.onResult) target.onResult(ShowResult::Failed);
  });
}

// Counts and logs every request, refused ones too, then checks in turn that the service is
// initialised, that no ad is showing and that this placement is loaded.
void Advertisement::StartShow(const std::string& placementId, ShowTarget target) {
  showRequests++;
  world.log.Info("ads: show \"{}\"", placementId);
  if (!initialized) return Fail(target, placementId, AdsShowError::NotInitialized, "not initialised");
  if (showing) return Fail(target, placementId, AdsShowError::AlreadyShowing, "another ad is showing");
  if (!loaded[placementId]) return Fail(target, placementId, AdsShowError::NotReady, "not loaded");
  const PlacementOutcome& o = OutcomeOf(placementId);
  loaded[placementId] = false;  // a shown ad is used up; the next show needs a new load
  // The load is already used up here, so a show that fails this way also needs a new one.
  if (!o.shows) return Fail(target, placementId, o.showError, "the ad could not be shown (stand-in outcome)");
  showing = true;
  if (interactive) Cover(true);
  current = {placementId, 0, o.showSeconds};
  currentTarget = std::move(target);
  showStart = Now();
  // Ties the timed replies below to this show. If a 5 second ad is closed by Close after 2 and
  // another begins, the first one's reply at 5 seconds finds a newer serial and does nothing.
  long long serial = ++showSerial;
  // Queued before the click and the finish, so it comes first even when showSeconds is 0 and all
  // three are due together.
  Later(0, [this, placementId] {
    if (auto* l = currentTarget.listener.Get()) l->OnShowStart(placementId);
  });
  // From here the player ends the ad through HouseAd, so no timed click or finish is queued.
  if (interactive) return;
  if (o.clicked)
    Later(o.showSeconds * 0.5f, [this, serial] {
      if (showing && showSerial == serial) Click();
    });
  Later(o.showSeconds, [this, serial, state = o.completion] {
    if (showing && showSerial == serial) Finish(state);
  });
}

void Advertisement::Click() {
  if (!showing) return;
  if (auto* l = currentTarget.listener.Get()) l->OnShowClick(current.placementId);
}

// Goes by the time EndFrame last recorded: a 5 second ad closed at 4.9 is Skipped, at 5 Completed.
void Advertisement::Close() {
  if (!showing) return;
  Finish(current.seconds >= current.length ? AdsShowCompletionState::Completed : AdsShowCompletionState::Skipped);
}

void Advertisement::Cover(bool cover) {
  covering = cover;
  world.input.Take(cover);
  if (cover) {
    // Remembers the game's own speed: 0.5 becomes 0 under the ad and 0.5 again afterwards, but a
    // speed of 1 set during the ad is left alone.
    resumeTimeScale = world.time.TimeScale();
    world.time.SetTimeScale(0);
  } else if (world.time.TimeScale() == 0) {  // unless something under the ad set it meanwhile
    world.time.SetTimeScale(resumeTimeScale);
  }
}

// Clears the show and moves the target out before calling anyone, so a callback may ask for the
// next show without meeting AlreadyShowing. The id is copied because that show would overwrite
// `current`. For the older path, Unknown becomes Failed.
void Advertisement::Finish(AdsShowCompletionState state) {
  showing = false;
  if (covering) Cover(false);
  ShowTarget target = std::move(currentTarget);
  currentTarget = {};
  std::string placementId = current.placementId;
  world.log.Info("ads: \"{}\" {}", placementId, ToString(state));
  if (auto* l = target.listener.Get()) l->OnShowComplete(placementId, state);
  if (target.onResult)
    target.onResult(state == AdsShowCompletionState::Completed ? ShowResult::Finished
                    : state == AdsShowCompletionState::Skipped ? ShowResult::Skipped
                                                               : ShowResult::Failed);
}

// Sized by the shorter side, so it fits either orientation. On 1920 x 1080 it is 280.8 x 97.2 at x
// 1596, y 43.2.
Rect Advertisement::CloseControl(float screenWidth, float screenHeight) {
  float unit = std::min(screenWidth, screenHeight);
  float w = unit * 0.26f, h = unit * 0.09f, margin = unit * 0.04f;
  return {screenWidth - w - margin, margin, w, h};
}

void Advertisement::HouseAd() {
  // Cover has taken input from the game, so the ad reads the overlay's.
  const Input& in = world.input.Overlay();
  float width = static_cast<float>(in.ScreenWidth()), height = static_cast<float>(in.ScreenHeight());
  Rect close = CloseControl(width, height);
  // Pointer positions count up from the bottom, GUI rows down from the top: on a 1080 high screen,
  // y 1000 becomes 80.
  auto onClose = [&](Vector2 screenPoint) { return close.Contains({screenPoint.x, height - screenPoint.y}); };
  bool closed = in.GetKeyDown("Escape") || (in.GetKeyDown("Mouse0") && onClose(in.PointerPosition()));
  for (const Touch& t : in.Touches()) closed = closed || (t.phase == TouchPhase::Began && onClose(t.position));
  // Returns before drawing, as Finish has already ended this ad and may have let a callback start
  // another.
  if (closed) return Close();

  GUI& gui = GUI::Of(world);
  // The game's matrix and colour are put back at the end; the identity between them makes the
  // coordinates plain screen pixels.
  Matrix3 saved = gui.GetMatrix();
  Color colour = gui.GetColor();
  gui.SetMatrix(Matrix3(1.0f));
  float unit = std::min(width, height);
  gui.SetColor({0.05f, 0.1f, 0.22f, 1});
  gui.Box({0, 0, width, height});
  gui.SetColor({1, 0.85f, 0.3f, 1});
  gui.Label({0, height * 0.5f - unit * 0.26f, width, unit * 0.2f}, "STARGRIP", unit * 0.16f, true);
  gui.SetColor({1, 1, 1, 0.9f});
  // The width caps the text on tall screens: 1080 x 1920 gives 38.88 instead of 59.4.
  gui.Label({0, height * 0.5f, width, unit * 0.07f}, "Climb, swim and fight through twelve levels",
            std::min(unit * 0.055f, width * 0.036f), true);
  gui.SetColor({0.7f, 0.8f, 1, 0.8f});
  gui.Label({0, height * 0.5f + unit * 0.12f, width, unit * 0.06f}, "an ad of the house", unit * 0.04f, true);
  float left = std::max(0.0f, current.length - current.seconds);
  bool done = left <= 0;
  gui.SetColor(done ? Color{1, 1, 1, 0.9f} : Color{0, 0, 0, 0.55f});
  gui.Box(close);
  gui.SetColor(done ? Color{0.05f, 0.1f, 0.22f, 1} : Color{1, 1, 1, 0.9f});
  // Rounded up, so 4.2 seconds left reads 5 and the label turns to "Close" just when Close would
  // report Completed.
  gui.Label(close, done ? "Close" : fmt::format("Skip  {}", static_cast<int>(std::ceil(left))), close.height * 0.5f,
            true);
  gui.SetMatrix(saved);
  gui.SetColor(colour);
}

// Updates the shown time first, because HouseAd's countdown and Close depend on it.
void Advertisement::EndFrame() {
  if (showing) current.seconds = static_cast<float>(Now() - showStart);
  if (showing && interactive) HouseAd();
  // Replies may ask for more; those wait for the next frame.
  const long long askedBefore = nextOrder;
  // Each pass picks the earliest due reply, then the lowest order: one due at 0.5 goes before one
  // due at 1.0 even if queued later.
  for (;;) {
    auto next = replies.end();
    for (auto it = replies.begin(); it != replies.end(); ++it)
      if (it->order < askedBefore && it->due <= Now() + Time::epsilon &&
          (next == replies.end() || it->due < next->due || (it->due == next->due && it->order < next->order)))
        next = it;
    if (next == replies.end()) break;
    // Moved out and erased before the call, because the callback may add to `replies` and
    // invalidate the iterator.
    std::function<void()> fire = std::move(next->fire);
    replies.erase(next);
    fire();
  }
}

// The older path's results as the game's methods take them (VideoAdsPlay.HandleShowResult).
SG_ENUM(ShowResult, "Failed", "Skipped", "Finished");

}  // namespace sg

/*
 * Hero events reach ShowAd through LevelOver, and ShowAd drops the request while reklamaa is set.
 * Otherwise it sets the flag, books reklamaOn to clear it and asks the service to show the
 * placement. The service reports back through the listener callbacks, and failures and completed
 * shows book the next LoadAd. Awake has to run before any load or show, as it picks _adUnitId.
 */
#include "game/ads/InterstitialAd.h"

#include <array>
#include <string_view>

#include "hero/HeroEvents.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"

namespace sg {
namespace {

constexpr float adWindow = 60.0f;    // game seconds between two interstitials
constexpr float retryDelay = 10.0f;  // after a failed load or show
constexpr float reloadDelay = 5.0f;  // after an ad has been shown
// Scenes where no interstitial is expected; their loads are only noted.
constexpr std::array<std::string_view, 4> quietScenes = {"mainMenu", "shop", "predvyber", "predvyber2"};

}  // namespace

void InterstitialAd::Awake() {
  _adUnitId = Device::IsIOS(GetWorld()) ? _iOsAdUnitId : _androidAdUnitId;
  HeroEvents& hero = GetWorld().System<HeroEvents>();
  hero.died.Listen(this, &InterstitialAd::LevelOver);
  // The lambda drops the event's int argument, which LevelOver does not take.
  hero.levelEnded.Listen(this, [this](int32_t) { LevelOver(); });
}

void InterstitialAd::LevelOver() {
  // The subscription is made once in Awake, so an event may come while the object is switched off
  // or on its way out; it is then ignored.
  if (Owner().ActiveInHierarchy() && !Owner().IsBeingDestroyed()) ShowAd();
}

// A quiet scene only gets a log line; ShowAd does not consult this list.
void InterstitialAd::OnSceneLoaded(const std::string& sceneName, int) {
  for (std::string_view quiet : quietScenes)
    if (sceneName == quiet) GetWorld().log.Info("zadna reklama {}", sceneName);
}

void InterstitialAd::LoadAd() {
  GetWorld().log.Info("Loading Ad: {}", _adUnitId);
  GetWorld().System<Advertisement>().Load(_adUnitId, this);
}

void InterstitialAd::ShowAd() {
  World& world = GetWorld();
  world.log.Info("showAd3");
  if (reklamaa) return;
  // The window opens with the request, not with the end of the ad: a request at 100 s blocks
  // others until reklamaOn runs at 160 s.
  Invoke("reklamaOn", adWindow);
  reklamaa = true;
  world.log.Info("Showing Ad: {}", _adUnitId);
  world.System<Advertisement>().Show(_adUnitId, this);
}

void InterstitialAd::reklamaOn() { reklamaa = false; }

void InterstitialAd::OnAdLoaded(const std::string&) {}

void InterstitialAd::OnAdFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) {
  // A retry that fails lands here again, so loading is tried every retryDelay seconds until it
  // succeeds.
  Invoke("LoadAd", retryDelay);
  GetWorld().log.Info("Error loading Ad Unit: {} - {} - {}", placementId, ToString(error), message);
}

void InterstitialAd::OnShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) {
  Invoke("LoadAd", retryDelay);
  GetWorld().log.Info("Error showing Ad Unit {}: {} - {}", placementId, ToString(error), message);
}

void InterstitialAd::OnShowStart(const std::string&) {}
void InterstitialAd::OnShowClick(const std::string&) {}

void InterstitialAd::OnShowComplete(const std::string&, AdsShowCompletionState) { Invoke("LoadAd", reloadDelay); }

SG_COMPONENT(InterstitialAd, Behaviour) {
  t.Field("_androidAdUnitId", &InterstitialAd::_androidAdUnitId);
  t.Field("_iOsAdUnitId", &InterstitialAd::_iOsAdUnitId);
  t.State("_adUnitId", &InterstitialAd::_adUnitId);
  t.State("reklamaa", &InterstitialAd::reklamaa);
  t.Method("LoadAd", &InterstitialAd::LoadAd);
  t.Method("ShowAd", &InterstitialAd::ShowAd);
  t.Method("reklamaOn", &InterstitialAd::reklamaOn);
}

}  // namespace sg

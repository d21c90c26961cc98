/*
 * ShowAd asks the service for the ad and notes which reward was chosen; OnShowComplete later pays
 * it through Reward. Failed loads, failed shows and completed shows all book another LoadAd. Awake
 * sets the placement that loading, showing and the completion check share. RewardedAdsLink watches
 * rewardsPaid and lastReward to tell the player of a payment.
 */
#include "game/ads/RewardedAdsButton.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"

namespace sg {
namespace {

constexpr int32_t goldReward = 100;
constexpr float xpReward = 100.0f;
constexpr float reloadDelay = 1.0f;  // after every show
constexpr float retryDelay = 10.0f;  // after a failed load or show

}  // namespace

void RewardedAdsButton::Awake() { _adUnitId = _androidAdUnitId; }

// The sound is optional; Reward checks for it before playing.
void RewardedAdsButton::Start() { audioSource = GetComponent<AudioSource>(); }

void RewardedAdsButton::LoadAd() {
  GetWorld().log.Info("Loading Ad: {}", _adUnitId);
  GetWorld().System<Advertisement>().Load(_adUnitId, this);
}

void RewardedAdsButton::ShowAd(bool set) {
  GetWorld().System<Advertisement>().Show(_adUnitId, this);
  // The choice is remembered until the ad ends: ShowAd(true) clears Coins, so Reward adds
  // experience, and ShowAd(false) selects gold.
  Coins = !set;
}

void RewardedAdsButton::OnAdLoaded(const std::string& placementId) {
  GetWorld().log.Info("Ad Loaded: {}", placementId);
}

void RewardedAdsButton::OnAdFailedToLoad(const std::string& placementId, AdsLoadError error,
                                         const std::string& message) {
  // A failed retry comes back here, so attempts go on every retryDelay seconds.
  Invoke("LoadAd", retryDelay);
  GetWorld().log.Info("Error loading Ad Unit {}: {} - {}", placementId, ToString(error), message);
}

void RewardedAdsButton::OnShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) {
  Invoke("LoadAd", retryDelay);
  GetWorld().log.Info("Error showing Ad Unit {}: {} - {}", placementId, ToString(error), message);
}

void RewardedAdsButton::OnShowStart(const std::string&) {}
void RewardedAdsButton::OnShowClick(const std::string&) {}

void RewardedAdsButton::OnShowComplete(const std::string& placementId, AdsShowCompletionState state) {
  // Both tests must hold before anything is paid: the report is for this placement and the ad ran
  // to its end.
  if (placementId == _adUnitId && state == AdsShowCompletionState::Completed) {
    GetWorld().log.Info("Rewarded ad completed");
    Reward();
  }
  // Outside the test, so an unpaid show is followed by a reload as well.
  Invoke("LoadAd", reloadDelay);
}

void RewardedAdsButton::Reward() {
  KeyValueStore& store = GetWorld().Store();
  // Adds to the stored balance: 250 gold becomes 350. Gold is stored as an integer and experience
  // as a float, so each needs its own getter and setter.
  if (Coins)
    store.SetInt(keys::gold, store.GetInt(keys::gold) + goldReward);
  else
    store.SetFloat(keys::xp, store.GetFloat(keys::xp) + xpReward);
  lastReward = Coins ? fmt::format("{} gold", goldReward) : fmt::format("{:.0f} experience", xpReward);
  // The count reveals a new payment even when two in a row give the same lastReward text.
  rewardsPaid++;
  if (audioSource) audioSource->Play();
}

SG_COMPONENT(RewardedAdsButton, Behaviour) {
  t.Field("_androidAdUnitId", &RewardedAdsButton::_androidAdUnitId);
  t.Field("_iOSAdUnitId", &RewardedAdsButton::_iOSAdUnitId);
  t.State("_adUnitId", &RewardedAdsButton::_adUnitId);
  t.State("audioSource", &RewardedAdsButton::audioSource);
  t.Field("Coins", &RewardedAdsButton::Coins);
  t.State("rewardsPaid", &RewardedAdsButton::rewardsPaid);
  t.State("lastReward", &RewardedAdsButton::lastReward);
  t.Method("LoadAd", &RewardedAdsButton::LoadAd);
  t.Method("ShowAd", &RewardedAdsButton::ShowAd);
}

}  // namespace sg

/*
 * Awake settles which copy stays, picks the game id for the device and starts the ad service with
 * this component as listener. The service answers through one of the two callbacks: success makes
 * the sibling ad components load their placements, failure is only logged.
 */
#include "game/ads/AdsInitializer.h"

#include "game/ads/InterstitialAd.h"
#include "game/ads/RewardedAdsButton.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"

namespace sg {

void AdsInitializer::Awake() {
  World& world = GetWorld();
  // One per world: tests run several worlds, a game runs one.
  if (_instance && _instance.Get() != this && &_instance->GetWorld() == &world) {
    // The whole root object goes, not just this component, so the ad components beside it leave
    // too. The return keeps a second Initialize from being made.
    world.Destroy(&GetTransform().Root().Owner());
    return;
  }
  _instance = this;
  world.DontDestroyOnLoad(GetTransform().Root().Owner());
  Advertisement& ads = world.System<Advertisement>();
  ads.SetMetaData("gdpr", "consent", "true");
  // Picked before Initialize, which takes it; any device that is not iOS gets the Android id.
  _gameId = Device::IsIOS(world) ? _iOSGameId : _androidGameId;
  ads.Initialize(_gameId, _testMode, this);
}

void AdsInitializer::OnInitializationComplete() {
  World& world = GetWorld();
  world.log.Info("Ads initialization complete.");
  // Each on its own, so a missing one does not keep the other from loading.
  if (auto* interstitial = GetComponent<InterstitialAd>())
    interstitial->LoadAd();
  else
    world.log.Error("AdsInitializer on \"{}\": no InterstitialAd beside it", Owner().Path());
  if (auto* rewarded = GetComponent<RewardedAdsButton>())
    rewarded->LoadAd();
  else
    world.log.Error("AdsInitializer on \"{}\": no RewardedAdsButton beside it", Owner().Path());
}

void AdsInitializer::OnInitializationFailed(AdsInitializationError error, const std::string& message) {
  GetWorld().log.Info("Ads initialization failed: {} - {}", ToString(error), message);
}

SG_COMPONENT(AdsInitializer, Behaviour) {
  t.Field("_androidGameId", &AdsInitializer::_androidGameId);
  t.Field("_iOSGameId", &AdsInitializer::_iOSGameId);
  t.Field("_testMode", &AdsInitializer::_testMode);
  t.State("_gameId", &AdsInitializer::_gameId);
}

}  // namespace sg

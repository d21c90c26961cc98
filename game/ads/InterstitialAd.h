#pragma once
// Interstitial ads at level ends: at most one per 60 seconds of game time. The window runs
// across scene loads, as the component lives with the ad start-up on its persistent object.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Advertisement.h"

namespace sg {

class InterstitialAd : public Behaviour, public AdsLoadListener, public AdsShowListener {
 public:
  std::string _androidAdUnitId = "Android_Interstitial";
  std::string _iOsAdUnitId = "iOS_Interstitial";
  std::string _adUnitId;  // the placement in use
  bool reklamaa = false;  // "an ad": one was shown less than 60 seconds ago

  // Runs when the object enters the world; picks the placement of this device and listens for
  // the hero's death and level end, in every level to come.
  void Awake() override;
  // After each scene load, while enabled; the scene's objects have woken.
  void OnSceneLoaded(const std::string& sceneName, int buildIndex) override;

  void LoadAd();
  void ShowAd();
  void LevelOver();  // a death or a level end: an ad, while this object is active
  void reklamaOn();  // "ad on": the window is over, the next request may show

  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) override;
  void OnShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) override;
  void OnShowStart(const std::string& placementId) override;
  void OnShowClick(const std::string& placementId) override;
  void OnShowComplete(const std::string& placementId, AdsShowCompletionState state) override;
};

}  // namespace sg

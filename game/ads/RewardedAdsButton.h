#pragma once
// Rewarded ads: a completed ad credits 100 gold, or 100 experience when asked for, and plays
// the object's reward sound; a skipped or failed one credits nothing. The placement is loaded
// again after every show.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Advertisement.h"

namespace sg {

class AudioSource;

class RewardedAdsButton : public Behaviour, public AdsLoadListener, public AdsShowListener {
 public:
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _iOSAdUnitId = "Rewarded_iOS";
  std::string _adUnitId;
  Ref<AudioSource> audioSource;
  bool Coins = true;        // the next reward is gold rather than experience
  int32_t rewardsPaid = 0;  // completed videos paid so far, so a screen can say what the last gave
  std::string lastReward;   // what it gave: "100 gold" or "100 experience"

  // Runs when the object enters the world; the Android placement serves every device.
  void Awake() override;
  // Runs before the first frame of the object; its audio source exists by then.
  void Start() override;

  void LoadAd();
  void ShowAd(bool set);  // set: experience instead of gold

  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, AdsLoadError error, const std::string& message) override;
  void OnShowFailure(const std::string& placementId, AdsShowError error, const std::string& message) override;
  void OnShowStart(const std::string& placementId) override;
  void OnShowClick(const std::string& placementId) override;
  void OnShowComplete(const std::string& placementId, AdsShowCompletionState state) override;

 private:
  void Reward();
};

}  // namespace sg

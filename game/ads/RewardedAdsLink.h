#pragma once
// What a scene's reward button calls. The rewarded component lives on the ad object that
// survives scene loads, which a scene loaded later cannot reference (its own copy of that
// object removes itself), so the call goes to the live one. It also shows the gold balance and,
// for a while, what the last video gave.
#include <cstdint>

#include "platform/core/Component.h"

namespace sg {

class UILabel;

class RewardedAdsLink : public Behaviour {
 public:
  Ref<UILabel> balance;  // "Gold: 300"
  Ref<UILabel> note;     // "The video gave you 100 gold", shown for noteSeconds after a reward
  float noteSeconds = 4;

  void ShowAd(bool set);  // as RewardedAdsButton.ShowAd

  // Each frame: the balance follows the store when a video has paid; the note fades in real time,
  // as the menu's time may stand still.
  void Update() override;

 private:
  int32_t seenRewards = -1;  // not read yet
  float noteUntil = 0;
};

}  // namespace sg

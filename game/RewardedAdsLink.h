#pragma once
// What a scene's reward button calls. The rewarded component lives on the ad object that
// survives scene loads, which a scene loaded later cannot reference (its own copy of that
// object removes itself), so the call goes to the live one.
#include "platform/core/Component.h"

namespace sg {

class RewardedAdsLink : public Behaviour {
 public:
  void ShowAd(bool set);  // as RewardedAdsButton.ShowAd
};

}  // namespace sg

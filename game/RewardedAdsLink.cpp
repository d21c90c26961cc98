/*
 * Looks the button up in the world on each call instead of keeping a reference, so the press
 * reaches whichever one is present at that moment.
 */
#include "game/RewardedAdsLink.h"

#include "game/RewardedAdsButton.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

void RewardedAdsLink::ShowAd(bool set) {
  if (auto* rewarded = GetWorld().FindObjectOfType<RewardedAdsButton>()) {
    rewarded->ShowAd(set);
    return;
  }
  GetWorld().log.Warning("RewardedAdsLink on \"{}\": no RewardedAdsButton in the world", Owner().Path());
}

SG_COMPONENT(RewardedAdsLink, Behaviour) { t.Method("ShowAd", &RewardedAdsLink::ShowAd); }

}  // namespace sg

/*
 * ShowAd passes the button's request to the RewardedAdsButton found in the world. Update polls
 * that component's rewardsPaid and, when it changes, rewrites the balance and starts the note's
 * timer.
 */
#include "game/ads/RewardedAdsLink.h"

#include "game/ads/RewardedAdsButton.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"
#include "platform/ui/UILabel.h"

namespace sg {

void RewardedAdsLink::ShowAd(bool set) {
  if (auto* rewarded = GetWorld().FindObjectOfType<RewardedAdsButton>()) {
    rewarded->ShowAd(set);
    return;
  }
  GetWorld().log.Warning("RewardedAdsLink on \"{}\": no RewardedAdsButton in the world", Owner().Path());
}

void RewardedAdsLink::Update() {
  const RewardedAdsButton* rewarded = GetWorld().FindObjectOfType<RewardedAdsButton>();
  // Without a rewarded component the count is taken as 0, so the balance is still written once.
  int32_t paid = rewarded ? rewarded->rewardsPaid : 0;
  const float now = GetWorld().time.UnscaledTime();
  if (paid != seenRewards) {
    // The first reading, with seenRewards at -1, only fills in the balance; payments made before
    // this scene loaded raise no note.
    if (seenRewards >= 0 && rewarded) {
      noteUntil = now + noteSeconds;
      if (note) note->text = "The video gave you " + rewarded->lastReward;
    }
    seenRewards = paid;
    if (balance) balance->text = fmt::format("Gold: {}", GetWorld().Store().GetInt(keys::gold));
  }
  if (note) note->Owner().SetActive(now < noteUntil);
}

SG_COMPONENT(RewardedAdsLink, Behaviour) {
  t.Field("balance", &RewardedAdsLink::balance);
  t.Field("note", &RewardedAdsLink::note);
  t.Field("noteSeconds", &RewardedAdsLink::noteSeconds);
  t.Method("ShowAd", &RewardedAdsLink::ShowAd);
}

}  // namespace sg

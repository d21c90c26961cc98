/*
 * Start brings up the ad service if nothing else has, and scene loads book reklamka, whose body is
 * empty. HandleShowResult stands apart from both: it logs a show's outcome and pays coins for a
 * finished one, depending on the current scene.
 */
#include "game/ads/VideoAdsPlay.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"

namespace sg {
namespace {

constexpr char menuScene[] = "mainMenu";
constexpr char shopScene[] = "menu";  // where finished ads pay coins
constexpr int32_t coinReward = 250;
constexpr float afterLoadDelay = 0.5f;

}  // namespace

void VideoAdsPlay::Start() {
  Advertisement& ads = GetWorld().System<Advertisement>();
  // The service is shared by the world, so one already initialized elsewhere is left as it is.
  if (!ads.IsSupported() || ads.IsInitialized()) return;
  if (androidGameId.empty()) {
    GetWorld().log.Warning("VideoAdsPlay on \"{}\": no androidGameId set; the ad service is not started",
                           Owner().Path());
    return;
  }
  // No listener is passed, so this component gets no callback when start-up ends.
  ads.Initialize(androidGameId, testMode);
}

void VideoAdsPlay::OnSceneLoaded(const std::string& sceneName, int) {
  // Every scene but menuScene books the call, afterLoadDelay seconds after its load.
  if (sceneName != menuScene) Invoke("reklamka", afterLoadDelay);
}

void VideoAdsPlay::reklamka() {}

void VideoAdsPlay::ShowRewardedAd() { GetWorld().log.Info("ShowRewardedAd"); }

void VideoAdsPlay::HandleShowResult(ShowResult result) {
  World& world = GetWorld();
  switch (result) {
    case ShowResult::Failed:
      world.log.Error("The ad failed to be shown.");
      break;
    case ShowResult::Skipped:
      world.log.Info("The ad was skipped before reaching the end.");
      break;
    case ShowResult::Finished:
      world.log.Info("The ad was successfully shown.");
      // A finished ad pays only while shopScene is the current scene, where 100 coins become 350;
      // elsewhere it is just logged.
      if (world.SceneName() == shopScene)
        world.Store().SetInt(keys::coins, world.Store().GetInt(keys::coins) + coinReward);
      break;
  }
}

SG_COMPONENT(VideoAdsPlay, Behaviour) {
  t.Field("androidGameId", &VideoAdsPlay::androidGameId);
  t.Field("iosGameId", &VideoAdsPlay::iosGameId);
  t.Field("testMode", &VideoAdsPlay::testMode);
  t.Method("reklamka", &VideoAdsPlay::reklamka);
  t.Method("ShowRewardedAd", &VideoAdsPlay::ShowRewardedAd);
  t.Method("HandleShowResult", &VideoAdsPlay::HandleShowResult);
}

}  // namespace sg

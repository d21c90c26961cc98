#pragma once
// The ad service's older start-up path, with its show-result handler that credits coins in
// the shop scene. Nothing hands it a show result; it is kept for scenes that use the older path.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Advertisement.h"

namespace sg {

class VideoAdsPlay : public Behaviour {
 public:
  // The maker's ad account; empty until the scene names it, and then the service is not started.
  std::string androidGameId;
  std::string iosGameId;
  bool testMode = false;

  // Runs before the object's first frame; the ad service is there to ask.
  void Start() override;
  // After each scene load, while enabled.
  void OnSceneLoaded(const std::string& sceneName, int buildIndex) override;

  void reklamka();  // "little ad": shows the video ad
  void ShowRewardedAd();
  void HandleShowResult(ShowResult result);
};

}  // namespace sg

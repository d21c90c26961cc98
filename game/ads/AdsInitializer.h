#pragma once
// Starts the ad service once per run. The first instance lives across scene loads; a later
// copy (the menu loaded again) removes its own object. When the service is up, the interstitial
// and rewarded components beside it load their placements.
#include <string>

#include "platform/core/Component.h"
#include "platform/services/Advertisement.h"

namespace sg {

class AdsInitializer : public Behaviour, public AdsInitializationListener {
 public:
  std::string _androidGameId;
  std::string _iOSGameId;
  bool _testMode = true;
  static inline Ref<AdsInitializer> _instance;  // the one live instance
  std::string _gameId;                          // the game id in use

  // Runs when the object enters the world, before any Start; the object's other components exist.
  void Awake() override;

  void OnInitializationComplete() override;
  void OnInitializationFailed(AdsInitializationError error, const std::string& message) override;
};

}  // namespace sg

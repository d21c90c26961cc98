#pragma once
#include "platform/core/Component.h"

namespace sg {

// Stand-in for the outside party's bandwidth-sharing kit. It answers the "start" message: true
// when the player opts in, false when they opt out, and keeps the choice under the key "lum"
// (1 on, 0 off; absent, and so 0, until the player first opts in). It sends and receives
// nothing at all: no network, no other process.
class BandwidthSharing : public Behaviour {
 public:
  static constexpr const char* key = "lum";
  void start(bool on);
  bool IsOn() const;
};

}  // namespace sg

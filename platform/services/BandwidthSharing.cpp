/*
 * Keeps the player's choice as 1 or 0 in the world's key-value store and reads it back from there,
 * so the component itself holds no state.
 */
#include "platform/services/BandwidthSharing.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

namespace sg {

void BandwidthSharing::start(bool on) {
  GetWorld().Store().SetInt(key, on ? 1 : 0);
  GetWorld().log.Info("bandwidth sharing {} (stand-in: nothing is sent)", on ? "on" : "off");
}

bool BandwidthSharing::IsOn() const { return GetWorld().Store().GetInt(key) != 0; }

SG_COMPONENT(BandwidthSharing, Behaviour) {
  t.Method("start", &BandwidthSharing::start);
  t.Property("on", &BandwidthSharing::IsOn);
}

}  // namespace sg

#include "platform/waypoints/WaypointRegistry.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace sg {

WaypointRegistry* WaypointRegistry::Current(const World& world) { return world.FindObjectOfType<WaypointRegistry>(); }

void WaypointRegistry::Awake() {
  if (!camera) camera = Camera::Main(GetWorld());
  if (!player)
    if (SceneObject* p = GetWorld().FindWithTag("Player")) player = &p->GetTransform();
}

float WaypointRegistry::DistanceFade(float metres) const {
  if (metres <= fadeStart || fadeEnd <= fadeStart) return metres <= fadeStart ? 1.0f : farAlpha;
  return LerpUnclamped(1.0f, farAlpha, Clamp01((metres - fadeStart) / (fadeEnd - fadeStart)));
}

Vector3 WaypointRegistry::PlayerPosition() const {
  if (player) return player->Position();
  if (camera) return camera->GetTransform().Position();
  return GetTransform().Position();
}

SG_ENUM(OffScreenStyle, "Compass", "Clamp");

SG_COMPONENT(WaypointRegistry, Behaviour) {
  t.Field("camera", &WaypointRegistry::camera);
  t.Field("player", &WaypointRegistry::player);
  t.Field("offScreenStyle", &WaypointRegistry::offScreenStyle);
  t.Field("safeMargin", &WaypointRegistry::safeMargin);
  t.Field("compassSize", &WaypointRegistry::compassSize);
  t.Field("onScreenWidget", &WaypointRegistry::onScreenWidget);
  t.Field("offScreenWidget", &WaypointRegistry::offScreenWidget);
  t.Field("fadeStart", &WaypointRegistry::fadeStart);
  t.Field("fadeEnd", &WaypointRegistry::fadeEnd);
  t.Field("farAlpha", &WaypointRegistry::farAlpha);
  t.Field("pulseRate", &WaypointRegistry::pulseRate);
}

}  // namespace sg

/*
 * Keeps one registry per world at hand and answers markers' questions about distance and fading.
 * Awake puts the registry into a world system, and Current reads it from there, searching the
 * scene's objects only when the stored one is missing, inactive or being destroyed. Awake also
 * fills in an unset camera and player, which PlayerPosition then tries in the order player,
 * camera, own place.
 */
#include "platform/waypoints/WaypointRegistry.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace sg {

namespace {

// The registry a scene woke with. Markers and their widgets ask for it every frame, and a search
// of the scene's objects each time cost more than the rest of a level's frame.
class SceneRegistry : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  Ref<WaypointRegistry> registry;
};

bool Live(const WaypointRegistry* r) { return r && r->Owner().ActiveInHierarchy() && !r->Owner().IsBeingDestroyed(); }

}  // namespace

WaypointRegistry* WaypointRegistry::Current(const World& world) {
  const SceneRegistry* known = world.FindSystem<SceneRegistry>();
  if (known && Live(known->registry.Get())) return known->registry.Get();
  return world.FindObjectOfType<WaypointRegistry>();
}

void WaypointRegistry::Awake() {
  Ref<WaypointRegistry>& known = GetWorld().System<SceneRegistry>().registry;
  // The first live registry to wake keeps the place; a later one takes it only if the stored one
  // is no longer live.
  if (!Live(known.Get())) known = this;
  if (!camera) camera = Camera::Main(GetWorld());
  if (!player)
    if (SceneObject* p = GetWorld().FindWithTag("Player")) player = &p->GetTransform();
}

float WaypointRegistry::DistanceFade(float metres) const {
  // An empty or reversed range becomes a step at fadeStart, which keeps a zero span out of the
  // division below. With the defaults, 120 m is halfway from 40 to 200 and gives 0.675.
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
  t.Field("compassSize", &WaypointRegistry::compassSize).Range(0, maxLength);
  t.Field("onScreenWidget", &WaypointRegistry::onScreenWidget);
  t.Field("offScreenWidget", &WaypointRegistry::offScreenWidget);
  t.Field("fadeStart", &WaypointRegistry::fadeStart);
  t.Field("fadeEnd", &WaypointRegistry::fadeEnd);
  t.Field("farAlpha", &WaypointRegistry::farAlpha);
  t.Field("pulseRate", &WaypointRegistry::pulseRate);
}

}  // namespace sg

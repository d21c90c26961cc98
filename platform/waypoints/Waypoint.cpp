/*
 * Gives a marker its pair of widgets and passes its own life on to them through two stored
 * references. Start needs a live registry: it instantiates the templates, hands each copy a
 * reference to the marker, then takes the first distance. Position and StyleAlpha are worked out
 * on request, while the distance is as old as the last Update that found a registry.
 */
#include "platform/waypoints/Waypoint.h"

#include "platform/core/Prefab.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/math/Trig.h"
#include "platform/waypoints/WaypointRegistry.h"

namespace sg {

Vector3 Waypoint::Position() const { return GetTransform().Position(); }

float Waypoint::StyleAlpha() const {
  switch (displayStyle) {
    case DisplayStyle::Off:
      return 0;
    case DisplayStyle::Pulsing: {
      const WaypointRegistry* r = WaypointRegistry::Current(GetWorld());
      float rate = r ? r->pulseRate : 1.5f;
      // Swings by 0.325 around 0.675, so from 1 at time 0 down to 0.35. At a rate of 1.5 the low
      // point comes after a third of a second.
      return 0.675f + 0.325f * Cos(GetWorld().time.GameTime() * rate * 2 * Pi);
    }
    default:
      return 1;
  }
}

Ref<SceneObject> Waypoint::Make(const std::shared_ptr<Prefab>& widget) {
  if (!widget) return nullptr;
  SceneObject* made = GetWorld().Instantiate(widget->Root());
  made->SendMessage("Init", ToValue(Ref<Waypoint>(this)), true);
  return made;
}

void Waypoint::Start() {
  const WaypointRegistry* r = WaypointRegistry::Current(GetWorld());
  // Without a registry even the marker's own templates are not used, and both widget references
  // stay null.
  if (!r) {
    GetWorld().log.Warning("waypoint on \"{}\": no WaypointRegistry in the scene, so no widgets", Owner().Path());
    return;
  }
  onScreen = Make(onScreenTemplate ? onScreenTemplate : r->onScreenWidget);
  offScreen = Make(offScreenTemplate ? offScreenTemplate : r->offScreenWidget);
  // Without this call the distance would stay 0 until the next Update.
  Update();
}

void Waypoint::Update() {
  if (const WaypointRegistry* r = WaypointRegistry::Current(GetWorld()))
    distance = sg::Distance(Position(), r->PlayerPosition());
}

void Waypoint::ShowWidgets(bool show) {
  // Either reference can be null, when Start has not made it or no template was set.
  for (const Ref<SceneObject>& w : {onScreen, offScreen})
    if (w) w->SetActive(show);
}

void Waypoint::OnEnable() { ShowWidgets(true); }
void Waypoint::OnDisable() { ShowWidgets(false); }

void Waypoint::OnDestroy() {
  for (const Ref<SceneObject>& w : {onScreen, offScreen})
    if (w) GetWorld().Destroy(w.Get());
}

SG_ENUM(Waypoint::DisplayStyle, "Off", "Normal", "Pulsing");

SG_COMPONENT(Waypoint, Behaviour) {
  t.Field("icon", &Waypoint::icon);
  t.Field("iconTint", &Waypoint::iconTint);
  t.Field("label", &Waypoint::label);
  t.Field("fontColor", &Waypoint::fontColor);
  t.Field("displayStyle", &Waypoint::displayStyle);
  t.Field("timer", &Waypoint::timer);
  t.Field("onScreenTemplate", &Waypoint::onScreenTemplate);
  t.Field("offScreenTemplate", &Waypoint::offScreenTemplate);
  t.Property("distance", &Waypoint::Distance);
}

}  // namespace sg

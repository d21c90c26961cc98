/*
 * Reaches the transform, world and name through the owner, which must be set before any of these
 * calls. Timed calls and routines are handed to the world, so a behaviour keeps no schedule
 * itself.
 */
#include "platform/core/Component.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

Transform& Component::GetTransform() const { return owner->GetTransform(); }
World& Component::GetWorld() const { return owner->GetWorld(); }
const std::string& Component::Name() const { return owner->name; }

void Behaviour::SetEnabled(bool value) {
  // Setting the same value again returns here, so the world hears only of real changes.
  if (enabled == value) return;
  enabled = value;
  GetWorld().EnabledChanged(*this);
}

void Behaviour::Invoke(const std::string& method, float seconds) {
  World& w = GetWorld();
  // Checking the name now reports a misspelt method at the call that scheduled it, not when it
  // falls due.
  if (!Type().FindMethod(method)) {
    w.log.Error("Invoke: {} has no method \"{}\"", Type().name, method);
    return;
  }
  // The due time is absolute: 2.5 s asked for at game time 10 is 12.5. The last argument is the
  // repeat time, 0 here for a single call.
  w.Invokes().Add(*this, method, w.time.GameTimePrecise() + seconds, 0.0f);
}

void Behaviour::InvokeRepeating(const std::string& method, float first, float every) {
  World& w = GetWorld();
  if (!Type().FindMethod(method)) {
    w.log.Error("InvokeRepeating: {} has no method \"{}\"", Type().name, method);
    return;
  }
  if (every <= 0.0f) {
    w.log.Error("InvokeRepeating: \"{}\" needs a repeat time above 0", method);
    return;
  }
  w.Invokes().Add(*this, method, w.time.GameTimePrecise() + first, every);
}

void Behaviour::CancelInvoke(const std::string& method) { GetWorld().Invokes().Cancel(*this, &method); }
// A null name stands for every method of this behaviour.
void Behaviour::CancelInvoke() { GetWorld().Invokes().Cancel(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& method) const { return GetWorld().Invokes().IsInvoking(*this, method); }

void Behaviour::StartRoutine(Routine routine) { GetWorld().Routines().Start(*this, std::move(routine)); }

SG_COMPONENT_NAMED(Component, "Component", "") {}
SG_COMPONENT_NAMED(Behaviour, "Behaviour", "Component") {
  t.Property("enabled", &Behaviour::IsEnabled, &Behaviour::SetEnabled);
}

}  // namespace sg

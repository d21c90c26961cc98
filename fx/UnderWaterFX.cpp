#include "fx/UnderWaterFX.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ImageEffects.h"

namespace sg {

void UnderWaterFX::Start() {
  bE = GetComponent<BlurEffect>();
  gE = GetComponent<GlowEffect>();
  if (bE) bE->SetEnabled(false);
  if (gE) {
    gE->SetEnabled(false);
    gE->glowIntensity = 0;
  }
  sC = GetComponent<SphereCollider>();
  if (sC) {
    sC->SetRadius(probeRadius);
    sC->SetTrigger(true);
  }
  if (auto* rb = GetComponent<RigidBody>()) rb->SetKinematic(true);
  Owner().SetLayer(waterLayer);
  if (!bE || !gE || !sC)
    GetWorld().log.Error("UnderWaterFX on \"{}\": needs a BlurEffect, a GlowEffect and a SphereCollider beside it",
                         Owner().Path());
}

void UnderWaterFX::OnTriggerEnter(Collider& other) {
  if (other.Owner().Layer() == waterLayer) StartRoutine(Switch(true));
}

void UnderWaterFX::OnTriggerExit(Collider& other) {
  if (other.Owner().Layer() == waterLayer) StartRoutine(Switch(false));
}

// Each effect is switched only when the blur is not yet as asked: a glow switched on by hand
// stays on when the camera enters water.
Routine UnderWaterFX::Switch(bool on) {
  co_await NextFrame();
  if (!bE || bE->IsEnabled() == on) co_return;
  bE->SetEnabled(on);
  if (gE && gE->IsEnabled() != on) gE->SetEnabled(on);
}

SG_COMPONENT(UnderWaterFX, Behaviour) {}

}  // namespace sg

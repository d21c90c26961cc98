/*
 * Compares the camera eye's distance from a segment up the hero's body with hideRadius and, when
 * the answer changes, switches off the enabled renderers or switches those same ones back on.
 */
#include "hero/HeroCloseUp.h"

#include "hero/HeroCamera.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace sg {

void HeroCloseUp::Start() {
  heroCamera = GetComponent<HeroCamera>();
  if (!heroCamera) GetWorld().log.Warning("HeroCloseUp on \"{}\": no HeroCamera beside it", Owner().Path());
}

void HeroCloseUp::LateUpdate() {
  if (!heroCamera || !heroCamera->cam) return;
  const Transform& self = GetTransform();
  Vector3 bottom = self.Position() + self.Up() * bodyBottom;
  Vector3 top = self.Position() + self.Up() * bodyTop;
  Vector3 eye = heroCamera->cam->Position();
  Vector3 axis = top - bottom;
  // The nearest point stays between the segment's ends: with the default heights, an eye 0.3 m
  // straight above the top gives 1.8 / 1.5 = 1.2, clamped to 1, so it counts as 0.3 m away.
  float along = Clamp(Dot(eye - bottom, axis) / Dot(axis, axis), 0.0f, 1.0f);
  bool inside = Distance(eye, bottom + axis * along) < hideRadius;
  if (inside != hidden) Hide(inside);
}

void HeroCloseUp::Hide(bool hide) {
  hidden = hide;
  if (hide) {
    for (Renderer* r : Owner().GetComponentsInChildren<Renderer>())
      if (r->IsEnabled()) {
        r->SetEnabled(false);
        hiddenRenderers.emplace_back(r);
      }
  } else {
    // A renderer may have been destroyed while hidden, so each Ref is tested first.
    for (const Ref<Renderer>& r : hiddenRenderers)
      if (r) r->SetEnabled(true);
    hiddenRenderers.clear();
  }
}

SG_COMPONENT(HeroCloseUp, Behaviour) {
  t.Field("hideRadius", &HeroCloseUp::hideRadius).Range(0, maxLength);
  t.Field("bodyBottom", &HeroCloseUp::bodyBottom);
  t.Field("bodyTop", &HeroCloseUp::bodyTop);
  t.State("hidden", &HeroCloseUp::hidden);
}

}  // namespace sg

#include "fx/PickupMotion.h"

#include <cmath>

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sg {

void PickupMotion::Start() {
  rest = GetTransform().LocalPosition();
  Vector3 at = GetTransform().Position();
  // Any spread will do; this one differs for stars a metre apart.
  phase = std::fmod(std::fabs(at.x * 0.37f + at.z * 0.71f + at.y * 0.13f), 1.0f) * glintEvery;
}

void PickupMotion::Update() {
  float t = GetWorld().time.GameTime() + phase;
  float bob = bobPeriod > 0 ? std::sin(t * 2 * Pi / bobPeriod) : 0;
  GetTransform().SetLocalPosition(rest + Vector3{0, bobHeight * bob, 0});
  if (!glint) return;
  // A flash is half a sine wave long `glintLength`, once every `glintEvery`.
  float into = glintEvery > 0 ? std::fmod(t, glintEvery) : t;
  float size = into < glintLength ? glintSize * std::sin(into / glintLength * Pi) : 0;
  glint->GetTransform().SetLocalScale(Vector3{size});
  glint->SetActive(size > 0);
}

SG_COMPONENT(PickupMotion, Behaviour) {
  t.Field("bobHeight", &PickupMotion::bobHeight);
  t.Field("bobPeriod", &PickupMotion::bobPeriod);
  t.Field("glintEvery", &PickupMotion::glintEvery);
  t.Field("glintLength", &PickupMotion::glintLength);
  t.Field("glintSize", &PickupMotion::glintSize);
  t.Field("glint", &PickupMotion::glint);
}

}  // namespace sg

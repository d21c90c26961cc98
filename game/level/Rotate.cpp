/*
 * Turns an object about its y axis by adding to a kept angle and writing it back each frame.
 */
#include "game/level/Rotate.h"

#include "platform/core/Register.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sg {
namespace {

constexpr float spinSpeed = 100.0f;  // degrees per second of game time

}  // namespace

void Rotate::Start() { angle = GetTransform().EulerAngles(); }

void Rotate::Update() {
  // A frame of 0.02 s adds 2 degrees; x and z keep their starting values.
  angle.y += spinSpeed * GetWorld().time.DeltaTime();
  GetTransform().SetEulerAngles(angle);
}

SG_COMPONENT(Rotate, Behaviour) { t.Field("angle", &Rotate::angle); }

}  // namespace sg

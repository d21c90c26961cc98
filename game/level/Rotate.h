#pragma once
// Spins its object about the vertical axis (the star pickups).
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

class Rotate : public Behaviour {
 public:
  Vector3 angle{0, 0, 0};  // Euler angles, degrees

  // Runs once when it starts: takes the object's angles as they stand.
  void Start() override;
  void Update() override;
};

}  // namespace sg

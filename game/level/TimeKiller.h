#pragma once
// Removes its object a fixed time after the object is enabled.
#include "platform/core/Component.h"

namespace sg {

class TimeKiller : public Behaviour {
 public:
  float lifeTime = 1.0f;  // seconds

  // Runs each time the object becomes enabled; every time schedules the removal anew.
  void OnEnable() override;
};

}  // namespace sg

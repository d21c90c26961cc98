#pragma once
// Developer key: Space saves the screen as screen1.png, screen2.png, ...
#include <cstdint>

#include "platform/core/Component.h"

namespace sg {

class screenshots : public Behaviour {
 public:
  int32_t counter = 0;  // captures so far

  // Each frame: reads the capture key.
  void Update() override;
};

}  // namespace sg

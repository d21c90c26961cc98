#pragma once
// Developer keys: "0" loads the build's first scene, "9" its second.
#include "platform/core/Component.h"

namespace sg {

class ReloadLvl : public Behaviour {
 public:
  void Update() override;
};

}  // namespace sg

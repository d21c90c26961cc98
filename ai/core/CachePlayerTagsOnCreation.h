#pragma once
#include "platform/core/Component.h"

namespace sg {

// When created, makes every agent in the scene rebuild its target list once, whatever moment
// its finder has chosen.
class CachePlayerTagsOnCreation : public Behaviour {
 public:
  void Awake() override;
};

}  // namespace sg

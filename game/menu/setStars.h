#pragma once
// Shows one level's best star count, as the level end stored it, with star icons.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sg {

class SceneObject;

class setStars : public Behaviour {
 public:
  int32_t level = 0;                     // the level this stands for, 1 to 12
  std::vector<Ref<SceneObject>> hvezdy;  // "stars": the star icons, in order

  // Runs once when it starts; the icons exist.
  void Start() override;
  // "activation": shows as many icons as the integer stored under key j says, no more than
  // there are.
  void aktivace(const std::string& j);
};

}  // namespace sg

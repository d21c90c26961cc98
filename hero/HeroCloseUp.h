#pragma once
// Hides the hero's meshes while the camera is inside or against the hero's body (backed against a
// wall, or in first person), so the player sees the world rather than the inside of the meshes.
#include <vector>

#include "platform/core/Register.h"

namespace sg {

class HeroCamera;
class Renderer;

class HeroCloseUp : public Behaviour {
 public:
  float hideRadius = 0.5f;  // metres from the body's axis within which the camera hides the hero
  float bodyBottom = 0.3f;  // the axis runs this high above the pivot...
  float bodyTop = 1.8f;     // ...to this height

  bool hidden = false;

  // When the hero starts; HeroCamera, on the same object, has its camera set by then.
  void Start() override;
  // After HeroCamera has placed the camera this frame (it comes earlier on the object).
  void LateUpdate() override;

 private:
  void Hide(bool hide);

  HeroCamera* heroCamera = nullptr;
  std::vector<Ref<Renderer>> hiddenRenderers;  // the ones this component switched off
};

}  // namespace sg

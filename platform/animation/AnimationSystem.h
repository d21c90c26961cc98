#pragma once
#include <vector>

#include "platform/core/World.h"

namespace sg {

// A component that the animation pass advances and samples once per frame.
class Animated {
 public:
  virtual void Animate(float deltaTime) = 0;

 protected:
  ~Animated() = default;
};

// The frame's animation pass, after the per-frame hooks and scheduled work and before the late
// hooks: clip players and animators advance by the scaled frame time and write their bones, in
// the order they woke. One that is disabled or on an inactive object is skipped whole.
class AnimationSystem : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  // Called once, when the component wakes; a destroyed component drops out by itself.
  void Add(Behaviour& component, Animated& animated);
  void Animate(float deltaTime) override;

 private:
  struct Entry {
    Ref<Behaviour> component;
    Animated* animated;
  };
  std::vector<Entry> entries;
};

}  // namespace sg

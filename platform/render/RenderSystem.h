#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace sg {

class Renderer;

// Keeps the enabled renderers on active objects and, at the end of every frame, works out which
// of them are inside the view of an enabled camera (Renderer::IsVisible).
class RenderSystem : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;

  // The renderers to draw this frame, in the order they were enabled.
  std::vector<Renderer*> Renderers() const;

  void EndFrame() override;

 private:
  friend class Renderer;
  void Add(Renderer& r);
  void Remove(Renderer& r);
  std::vector<Ref<Renderer>> renderers;
};

}  // namespace sg

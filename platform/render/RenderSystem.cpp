/*
 * Holds renderers by Ref and tests each one before use, so entries that no longer resolve are
 * skipped and the next Remove drops them. The end-of-frame pass collects the camera frustums once,
 * then tests each renderer's world box against them.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace sg {

std::vector<Renderer*> RenderSystem::Renderers() const {
  std::vector<Renderer*> out;
  for (const Ref<Renderer>& r : renderers)
    if (r) out.push_back(r.Get());
  return out;
}

void RenderSystem::Add(Renderer& r) { renderers.push_back(&r); }

void RenderSystem::Remove(Renderer& r) {
  std::erase_if(renderers, [&](const Ref<Renderer>& x) { return !x || x.Get() == &r; });
}

void RenderSystem::EndFrame() {
  std::vector<Frustum> views;
  for (const Camera* c : Camera::All(world)) views.push_back(c->ViewFrustum());
  for (Renderer* r : Renderers()) {
    const Mesh* m = r->DrawnMesh();
    bool drawn = m && !m->triangles.empty();
    Bounds b = drawn ? r->WorldBounds() : Bounds{};
    // Without a camera the list is empty and any_of gives false, so nothing counts as visible.
    r->visible = drawn && std::any_of(views.begin(), views.end(), [&](const Frustum& f) { return f.Intersects(b); });
  }
}

}  // namespace sg

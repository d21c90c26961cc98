#include "platform/render/Renderer.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace sg {

Bounds Renderer::WorldBounds() const {
  const Mesh* m = DrawnMesh();
  if (!m || m->vertices.empty()) return {GetTransform().Position(), Vec3::zero};
  Bounds local = m->ComputeBounds();
  Matrix4 toWorld = GetTransform().LocalToWorldMatrix();
  Bounds world{Vector3(toWorld * Vector4(local.center, 1)), Vec3::zero};
  for (int i = 0; i < 8; ++i) {
    Vector3 corner = local.center + Vector3(i & 1 ? local.extents.x : -local.extents.x,
                                            i & 2 ? local.extents.y : -local.extents.y,
                                            i & 4 ? local.extents.z : -local.extents.z);
    world.Encapsulate(Vector3(toWorld * Vector4(corner, 1)));
  }
  return world;
}

void Renderer::OnEnable() { GetWorld().System<RenderSystem>().Add(*this); }

void Renderer::OnDisable() {
  visible = false;
  if (auto* s = GetWorld().FindSystem<RenderSystem>()) s->Remove(*this);
}

const Mesh* MeshRenderer::DrawnMesh() const {
  if (mesh) return mesh.get();
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

Mesh& MeshFilter::MutableMesh() {
  if (!mesh) mesh = std::make_shared<Mesh>();
  else if (mesh.use_count() > 1) mesh = std::make_shared<Mesh>(*mesh);
  return *mesh;
}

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
    r->visible = drawn && std::any_of(views.begin(), views.end(), [&](const Frustum& f) { return f.Intersects(b); });
  }
}

SG_COMPONENT(Renderer, Behaviour) {
  t.Field("mesh", &Renderer::mesh);
  t.Property("color", &Renderer::GetColor, &Renderer::SetColor);
  t.Property("texture", &Renderer::GetTexture, &Renderer::SetTexture);
  t.Property("isVisible", &Renderer::IsVisible);
}
SG_COMPONENT(MeshRenderer, Renderer) {}
SG_COMPONENT(SkinnedMeshRenderer, Renderer) {}
SG_COMPONENT(MeshFilter, Component) { t.Field("mesh", &MeshFilter::mesh); }

}  // namespace sg

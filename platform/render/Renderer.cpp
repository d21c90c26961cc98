/*
 * Ties a renderer's enabled state to the RenderSystem's list and works out its box in world space.
 * OnEnable and OnDisable add and remove it, and WorldBounds asks the virtual DrawnMesh, which
 * MeshRenderer answers here.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace sg {

Bounds Renderer::WorldBounds() const {
  const Mesh* m = DrawnMesh();
  if (!m || m->vertices.empty()) return {GetTransform().Position(), Vec3::zero};
  Bounds local = m->LocalBounds();
  Matrix4 toWorld = GetTransform().LocalToWorldMatrix();
  // Starts as a point at the transformed centre, so the box doesn't take in the world origin; the
  // bits of i then pick the sign of each axis, 5 giving +x, -y, +z.
  Bounds world{Vector3(toWorld * Vector4(local.center, 1)), Vec3::zero};
  for (int i = 0; i < 8; ++i) {
    Vector3 corner =
        local.center + Vector3(i & 1 ? local.extents.x : -local.extents.x, i & 2 ? local.extents.y : -local.extents.y,
                               i & 4 ? local.extents.z : -local.extents.z);
    world.Encapsulate(Vector3(toWorld * Vector4(corner, 1)));
  }
  return world;
}

void Renderer::OnEnable() { GetWorld().System<RenderSystem>().Add(*this); }

void Renderer::OnDisable() {
  // Cleared here because a renderer off the list is no longer updated and would keep its last
  // answer.
  visible = false;
  if (auto* s = GetWorld().FindSystem<RenderSystem>()) s->Remove(*this);
}

const Mesh* MeshRenderer::DrawnMesh() const {
  if (mesh) return mesh.get();
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

SG_ENUM(BlendMode, "Opaque", "Transparent", "Additive");

SG_COMPONENT(Renderer, Behaviour) {
  t.Field("mesh", &Renderer::mesh);
  t.Property("color", &Renderer::GetColor, &Renderer::SetColor);
  t.Property("texture", &Renderer::GetTexture, &Renderer::SetTexture);
  t.Property("blend", &Renderer::GetBlend, &Renderer::SetBlend);
  t.Property("unlit", &Renderer::GetUnlit, &Renderer::SetUnlit);
  t.Property("isVisible", &Renderer::IsVisible);
}
SG_COMPONENT(MeshRenderer, Renderer) {}

}  // namespace sg

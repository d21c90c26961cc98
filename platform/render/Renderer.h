#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"

namespace sg {

// Something drawn with a mesh and a material. Scenes write the material as "color",
// "texture", "blend" (Opaque, Transparent, Additive) and "unlit". Visibility is worked out by the RenderSystem at the
// end of every frame (after the late and GUI passes, when the desktop build has drawn): IsVisible() tells whether the
// renderer was inside the view of an enabled camera in the last frame drawn.
class Renderer : public Behaviour {
 public:
  std::shared_ptr<Mesh> mesh;
  Material material;

  // The mesh that is drawn: for a MeshRenderer its own, else its object's MeshFilter's. A model's
  // mesh brings its materials, which `material` tints (see Material::Under).
  virtual const Mesh* DrawnMesh() const = 0;
  // The drawn mesh's box in world space (a box around its transformed box); without a mesh, an
  // empty box at the object's position.
  virtual Bounds WorldBounds() const;
  bool IsVisible() const { return visible; }

  void OnEnable() override;
  void OnDisable() override;

  Color GetColor() const { return material.color; }
  void SetColor(const Color& c) { material.color = c; }
  std::string GetTexture() const { return material.texture; }
  void SetTexture(const std::string& t) { material.texture = t; }
  BlendMode GetBlend() const { return material.blend; }
  void SetBlend(BlendMode b) { material.blend = b; }
  bool GetUnlit() const { return material.unlit; }
  void SetUnlit(bool u) { material.unlit = u; }

 private:
  friend class RenderSystem;
  bool visible = false;
};

}  // namespace sg

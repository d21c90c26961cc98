/*
 * Combines a model's material with a renderer's, starting from a copy of the model's so that
 * fields not named here stay.
 */
#include "platform/render/Material.h"

namespace sg {

Material Material::Under(const Material& renderer) const {
  Material m = *this;
  m.color = {color.r * renderer.color.r, color.g * renderer.color.g, color.b * renderer.color.b,
             color.a * renderer.color.a};
  if (!renderer.texture.empty()) {
    m.texture = renderer.texture;
    // `image` counts only where `texture` is empty.
    m.image = nullptr;
  }
  if (renderer.blend != BlendMode::Opaque) m.blend = renderer.blend;
  m.unlit = unlit || renderer.unlit;
  m.emission = emission + renderer.emission;
  return m;
}

}  // namespace sg

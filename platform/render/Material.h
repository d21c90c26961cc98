#pragma once
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace sg {

// How a surface mixes with what is behind it. Opaque surfaces are solid unless their colour's
// alpha is below 1; Transparent ones always blend by alpha (the colour's times the vertices'),
// so a mesh can fade per vertex; Additive ones add their colour, weighted by that alpha, to what
// is behind (glows, a sword's trail). Neither of the last two hides what is behind it.
enum class BlendMode { Opaque, Transparent, Additive };

class Texture;

// How a renderer's surface looks: a colour (multiplied with the mesh's vertex colours, alpha
// included) and an optional texture named by the content, "textures/NAME" or NAME
// (content/textures/NAME.png; empty: untextured). An unlit surface
// shows its colour as it is, without light, shadow or fog.
// A model's materials also carry their own images, a glow and how shiny they are.
struct Material {
  Color color{1, 1, 1, 1};
  std::string texture;
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;
  std::shared_ptr<const Texture> image;  // a model's own base colour texture, where `texture` is empty
  Vector3 emission{0, 0, 0};             // light the surface gives off, times `emissionImage`
  std::shared_ptr<const Texture> emissionImage;
  // Above 0 the surface is cut out: pixels less opaque than this are not drawn (leaves, hair).
  float alphaCutoff = 0;
  float specular = 0.25f;  // strength of the sun's highlight
  float metallic = 0;      // 1: the highlight takes the surface's colour

  bool IsSolid() const { return blend == BlendMode::Opaque && color.a >= 0.999f; }
  // This material (a model's) under a renderer's: its colour tints, its glow adds, and its texture,
  // a blend other than Opaque or unlit replace this one's.
  Material Under(const Material& renderer) const;
};

}  // namespace sg

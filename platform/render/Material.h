#pragma once
#include <string>

#include "platform/math/Math.h"

namespace sg {

// How a surface mixes with what is behind it. Opaque surfaces are solid unless their colour's
// alpha is below 1; Transparent ones always blend by alpha (the colour's times the vertices'),
// so a mesh can fade per vertex; Additive ones add their colour, weighted by that alpha, to what
// is behind (glows, a sword's trail). Neither of the last two hides what is behind it.
enum class BlendMode { Opaque, Transparent, Additive };

// How a renderer's surface looks: a colour (multiplied with the mesh's vertex colours, alpha
// included) and an optional texture named by the content, "textures/NAME" or NAME
// (content/textures/NAME.png; empty: untextured). An unlit surface
// shows its colour as it is, without light, shadow or fog.
struct Material {
  Color color{1, 1, 1, 1};
  std::string texture;
  BlendMode blend = BlendMode::Opaque;
  bool unlit = false;

  bool IsSolid() const { return blend == BlendMode::Opaque && color.a >= 0.999f; }
};

}  // namespace sg

#pragma once
// Marks its object's renderer as a water surface: the desktop build draws it with waves in the
// vertex stage, ripples of the renderer's texture scrolling two ways, a tint that turns to the
// sky's colour at a glancing view (fresnel) and the sun's glint. The mesh's vertex colours and
// alpha carry the shore: clearer and foamy where the water meets the land. Data only.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

class WaterSurface : public Behaviour {
 public:
  float waveHeight = 0.06f;                // metres, crest above rest
  float waveLength = 4.0f;                 // metres between crests
  float waveSpeed = 1.2f;                  // metres a second
  Vector2 flow{0.05f, 0.03f};              // ripples' drift, metres a second (x, z)
  Color deepColor{0.1f, 0.32f, 0.45f, 1};  // seen straight down
};

}  // namespace sg

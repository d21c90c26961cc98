/*
 * Registers the fields of the blur and glow effects by name; both components are plain settings,
 * with no per-frame work of their own here.
 */
#include "platform/render/ImageEffects.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(BlurEffect, Behaviour) {
  t.Field("iterations", &BlurEffect::iterations);
  t.Field("blurSpread", &BlurEffect::blurSpread);
}

SG_COMPONENT(GlowEffect, Behaviour) {
  t.Field("glowIntensity", &GlowEffect::glowIntensity);
  t.Field("glowTint", &GlowEffect::glowTint);
  t.Field("blurIterations", &GlowEffect::blurIterations);
  t.Field("blurSpread", &GlowEffect::blurSpread);
}

}  // namespace sg

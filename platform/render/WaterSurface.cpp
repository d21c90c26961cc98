/*
 * Registers the water settings as named fields of a Behaviour component, so they can be reached by
 * name; no logic runs here.
 */
#include "platform/render/WaterSurface.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(WaterSurface, Behaviour) {
  t.Field("waveHeight", &WaterSurface::waveHeight);
  t.Field("waveLength", &WaterSurface::waveLength);
  t.Field("waveSpeed", &WaterSurface::waveSpeed);
  t.Field("flow", &WaterSurface::flow);
  t.Field("deepColor", &WaterSurface::deepColor);
}

}  // namespace sg

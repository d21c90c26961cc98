/*
 * Registers the light type's names and the light's fields, so that its settings can be reached by
 * name.
 */
#include "platform/render/Light.h"

#include "platform/core/Register.h"

namespace sg {

SG_ENUM(LightType, "Directional", "Point");

SG_COMPONENT(Light, Behaviour) {
  t.Field("lightType", &Light::lightType);
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("range", &Light::range);
}

}  // namespace sg

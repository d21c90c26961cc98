/*
 * Registers the link's two end transforms, direction flag and area as plain fields, so writes run
 * no setter.
 */
#include "platform/navigation/OffMeshLink.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(OffMeshLink, Component) {
  t.Field("startTransform", &OffMeshLink::startTransform);
  t.Field("endTransform", &OffMeshLink::endTransform);
  t.Field("biDirectional", &OffMeshLink::biDirectional);
  t.Field("area", &OffMeshLink::area);
}

}  // namespace sg

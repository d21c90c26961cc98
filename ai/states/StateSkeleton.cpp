/*
 * Registers a state that does nothing and never ends itself.
 */
#include "ai/states/StateSkeleton.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(StateSkeleton, BaseState) {}

}  // namespace sg

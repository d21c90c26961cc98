/*
 * Registers the always-true trigger, which adds no fields of its own.
 */
#include "ai/triggers/GroupTrigger.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(GroupTrigger, BaseTrigger) {}

}  // namespace sg

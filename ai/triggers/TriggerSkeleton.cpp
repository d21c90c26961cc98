/*
 * Registers the component under BaseTrigger, with no fields of its own.
 */
#include "ai/triggers/TriggerSkeleton.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(TriggerSkeleton, BaseTrigger) {}

}  // namespace sg

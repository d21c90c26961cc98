/*
 * Registers the component on top of Behaviour, describing its one field.
 */
#include "ai/core/AstarCharacterController.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(AstarCharacterController, Behaviour) { t.Field("target", &AstarCharacterController::target); }

}  // namespace sg

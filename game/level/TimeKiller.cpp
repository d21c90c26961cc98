/*
 * Schedules the destruction of its own object, lifeTime seconds ahead, whenever it is enabled.
 */
#include "game/level/TimeKiller.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

void TimeKiller::OnEnable() { GetWorld().Destroy(&Owner(), lifeTime); }

SG_COMPONENT(TimeKiller, Behaviour) { t.Field("lifeTime", &TimeKiller::lifeTime); }

}  // namespace sg

#include "ai/triggers/TimerTrigger.h"

#include "platform/core/World.h"

namespace sg {

void TimerTrigger::Init(AIBehaviors&) {
  World& world = GetWorld();
  // Two draws, one added and one taken away: the delays cluster around `duration`.
  float plus = world.random.Value() * plusOrMinusDuration;
  float minus = world.random.Value() * plusOrMinusDuration;
  ResetTimer(world.time.GameTime(), duration + (plus - minus));
}

bool TimerTrigger::Evaluate(AIBehaviors&) { return DidTimeExpire(GetWorld().time.GameTime()); }

SG_COMPONENT(TimerTrigger, BaseTrigger) {
  t.Field("duration", &TimerTrigger::duration);
  t.Field("plusOrMinusDuration", &TimerTrigger::plusOrMinusDuration);
  t.State("timerExpiration", &TimerTrigger::timerExpiration);
}

}  // namespace sg

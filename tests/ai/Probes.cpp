/*
 * Registers the probe state and trigger as components and exposes their settings as named fields.
 */
#include "AgentFixture.h"

namespace sg::test {

SG_COMPONENT(ProbeState, BaseState) {
  t.Field("reasonResult", &ProbeState::reasonResult);
  t.Field("rotates", &ProbeState::rotates);
}
SG_COMPONENT(ProbeTrigger, BaseTrigger) {
  t.Field("label", &ProbeTrigger::label);
  t.Field("answer", &ProbeTrigger::answer);
}

}  // namespace sg::test

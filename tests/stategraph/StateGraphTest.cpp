/*
 * Checks the text stategraph::Describe makes from a SceneObject by wiring up components and
 * comparing the whole string, so a change in wording, order, indentation or line ends fails here.
 */
#include "tools/stategraph/StateGraph.h"

#include <gtest/gtest.h>

#include "ai/combat/AttackState.h"
#include "ai/combat/DeadState.h"
#include "ai/core/AIBehaviors.h"
#include "ai/states/IdleState.h"
#include "ai/triggers/CurrentStateTrigger.h"
#include "ai/triggers/DistanceTrigger.h"
#include "ai/triggers/IsAliveTrigger.h"
#include "platform/core/World.h"

namespace sg {
namespace {

TEST(StateGraph, ListsEachStateWithItsTriggersSettingsAndNextStates) {
  World world;
  SceneObject& guard = world.CreateObject("Guard");
  auto* fsm = guard.AddComponent<AIBehaviors>();
  auto* idle = guard.AddComponent<IdleState>();
  idle->name = "Idle";
  auto* attack = guard.AddComponent<AttackState>();
  attack->name = "Attack";
  attack->attacksBeforeReload = 3;
  // A pointer to another state is expected as an arrow line of its own under Attack, while the
  // plain number above it goes inside the parentheses after the type.
  attack->reloadState = idle;
  auto* dead = guard.AddComponent<DeadState>();
  dead->name = "Dead";
  auto* near = guard.AddComponent<WithinDistanceTrigger>();
  near->distanceThreshold = 2;
  near->transitionState = attack;
  idle->triggers = {near};
  // Reached only through the subTriggers of dies, so it is expected in brackets on that trigger's
  // line and not as a transition.
  auto* notDeadYet = guard.AddComponent<CurrentStateTrigger>();
  notDeadYet->checkState = dead;
  notDeadYet->isOrNot = IsAndIsNot::IsNot;
  auto* dies = guard.AddComponent<IsAliveTrigger>();
  // Expected as the word "not" in front of the trigger, not as a setting in parentheses.
  dies->invertResult = true;
  dies->subTriggers = {notDeadYet};
  dies->transitionState = dead;
  fsm->initialState = idle;
  fsm->states = {idle, attack, dead};
  // Triggers held by the machine itself, not by a state, make up the "in any state" block ahead of
  // the states.
  fsm->triggers = {dies};

  EXPECT_EQ(stategraph::Describe(guard),
            "Guard starts in Idle\n"
            "  in any state\n"
            "    not IsAliveTrigger [CurrentStateTrigger (isOrNot IsNot, checkState Dead)] -> Dead\n"
            "  Idle (IdleState)\n"
            "    WithinDistanceTrigger (distanceThreshold 2) -> Attack\n"
            "  Attack (AttackState: attacksBeforeReload 3)\n"
            "    reloadState -> Idle\n"
            "  Dead (DeadState)\n");
}

TEST(StateGraph, AnObjectWithoutAgentsDescribesNothing) {
  World world;
  // Not even a heading with the object's name is expected.
  EXPECT_EQ(stategraph::Describe(world.CreateObject("Crate")), "");
}

}  // namespace
}  // namespace sg

/*
 * Checks triggers the way game data reaches them, by type name and through a scene file, instead
 * of wiring them in code. The first test creates each listed kind by name. The second writes a
 * small scene to a temporary file, loads it, runs one frame and looks at the guard's state and the
 * log.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AgentFixture.h"
#include "ai/core/ComponentHelper.h"

namespace sg::test {
namespace {

// The cast gives null both when nothing was created and when the component is no BaseTrigger, so
// either one fails and prints the kind.
TEST(TriggerSceneTest, EveryTriggerKindCanBeAddedByName) {
  World world;
  SceneObject& o = world.CreateObject("Triggers");
  for (const char* kind : {"GroupTrigger",           "IsAliveTrigger",
                           "HighHealthTrigger",      "LowHealthTrigger",
                           "KeyDownTrigger",         "KeyUpTrigger",
                           "CurrentStateTrigger",    "IsOnOffMeshLinkTrigger",
                           "InSameLayerTrigger",     "LineOfSightTrigger",
                           "TimerTrigger",           "WithinDistanceTrigger",
                           "BeyondDistanceTrigger",  "IsObstructedFromPlayers",
                           "NoPlayerInSightTrigger", "AudioTrigger",
                           "SpeedExceededTrigger",   "GoToRandomStateTrigger",
                           "InPlayerViewTrigger",    "TriggerSkeleton"})
    EXPECT_TRUE(dynamic_cast<BaseTrigger*>(ComponentHelper::AddComponentByName(o, kind, ""))) << kind;
}

// An enemy wired in its scene file alone: Idle asks a misconfigured trigger first, then a
// distance trigger that the hero, 3 m away, sets off.
constexpr const char* guardScene = R"({"objects": [
  {"id": 1, "name": "Hero", "tag": "Player", "transform": {"position": [0, 0, 3]}},
  {"id": 10, "name": "Guard", "components": [
     {"type": "AIBehaviors", "id": 11, "initialState": {"ref": 20}, "states": [{"ref": 20}, {"ref": 21}]}],
   "children": [
     {"id": 12, "name": "States", "components": [
        {"type": "ProbeState", "id": 20, "name": "Idle", "triggers": [{"ref": 30}, {"ref": 31}]},
        {"type": "ProbeState", "id": 21, "name": "Chase"}]},
     {"id": 13, "name": "Triggers", "components": [
        {"type": "CurrentStateTrigger", "id": 30, "isOrNot": "IsNot", "transitionState": {"ref": 21}},
        {"type": "WithinDistanceTrigger", "id": 31, "distanceThreshold": 5, "negotiationMode": "All",
         "transitionState": {"ref": 21}}]}]}]})";

// The refs point to ids that come later in the file, so they can only be linked once those
// components exist. Trigger 30 has IsNot but no checkState, which counts as true while a state
// runs, and the hero at 3 m is within the 5 m of trigger 31. Both lead to state 21, Chase.
TEST(TriggerSceneTest, AnEnemysTriggersAreWiredInItsSceneFile) {
  // The process id keeps test runs at the same time from writing to each other's file.
  auto file = std::filesystem::temp_directory_path() / ("sg_guard_" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the load reads the file.
  std::ofstream(file) << guardScene;
  World world;
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow(file.string(), &error)) << error;
  std::filesystem::remove(file);
  // One frame is enough to start the guard, enter Idle and follow the trigger to Chase.
  world.Step(0.02f);
  auto* guard = world.Find("Guard")->GetComponent<AIBehaviors>();
  ASSERT_TRUE(guard->currentState);
  EXPECT_EQ(guard->currentState->name, "Chase");
  EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(world.log.Contains(
      LogLevel::Error,
      "enemy \"Guard\": CurrentStateTrigger on \"Guard/Triggers\": checkState is not set; no state is it, so Is "
      "never fires and IsNot always does"));
}

}  // namespace
}  // namespace sg::test

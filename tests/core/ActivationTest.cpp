/*
 * Checks that activating a group has already made the children below an object active when that
 * object's components wake.
 */
#include "Fixture.h"

namespace sg::test {
namespace {

// Counts, when it wakes, the active objects below its own.
class ChildCounter : public Behaviour {
 public:
  // Stays -1 until Awake runs, so a hook that never ran cannot pass for a count of zero.
  int activeBelow = -1;
  void Awake() override {
    activeBelow = 0;
    GetTransform().ForEachDepthFirst(
        [&](Transform& t) { activeBelow += &t != &GetTransform() && t.Owner().ActiveInHierarchy(); });
  }
};
SG_COMPONENT(ChildCounter, Behaviour) {}

using ActivationTest = WorldTest;

TEST_F(ActivationTest, AComponentWokenByActivationSeesItsChildrenActive) {
  SceneObject& group = world.CreateObject("Level");
  group.SetActive(false);
  SceneObject& enemy = world.CreateObject("Enemy", &group.GetTransform());
  world.CreateObject("Body", &enemy.GetTransform());
  world.CreateObject("Hidden", &enemy.GetTransform()).SetActive(false);
  // Added under an inactive group, so Awake waits for the activation below.
  auto* counter = enemy.AddComponent<ChildCounter>();
  group.SetActive(true);
  EXPECT_EQ(counter->activeBelow, 1) << "Body is already active, Hidden stays inactive";
}

}  // namespace
}  // namespace sg::test

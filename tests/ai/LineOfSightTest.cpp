/*
 * Checks how the agent's state machine sees a target past walls, and where it turns when the sight
 * is lost. SetUp starts an idle agent and places the target; the cases then add colliders or move
 * the target and ask again through Sees or RotateAgent.
 */
#include "AgentFixture.h"
#include "platform/physics/BoxCollider.h"

namespace sg::test {
namespace {

// An agent at the origin looking along +z at a target 10 m ahead, with walls put between.
class LineOfSightTest : public AgentTest {
 protected:
  void SetUp() override {
    Begin(&AddState("Idle"));
    target = &MakeTarget("Hero", {0, 1, 10});
  }
  BoxCollider& Wall(const Vector3& at, const Vector3& size, int layer = 0) {
    SceneObject& o = world.CreateObject("Wall");
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize(size);
    return *box;
  }
  // Passing the target directly leaves the result to the line of sight, with no search for targets
  // involved.
  bool Sees() { return fsm->GetClosestPlayerWithinSight({Ref<Transform>(&target->GetTransform())}) != nullptr; }
  SceneObject* target = nullptr;
};

TEST_F(LineOfSightTest, AWallBetweenHidesTheTarget) {
  EXPECT_TRUE(Sees());
  Wall({0, 1, 5}, {4, 4, 0.5f});
  EXPECT_FALSE(Sees());
}

TEST_F(LineOfSightTest, TheTargetsOwnBodyAndUnwatchedLayersDoNotHide) {
  target->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
  EXPECT_TRUE(Sees()) << "the line ends in the target's own collider";
  Wall({0, 1, 5}, {4, 4, 0.5f}, 3);
  // Clearing bit 3 takes the wall's layer out of the ray's mask; restoring the full mask makes the
  // same wall hide the target again.
  fsm->raycastLayers.value = ~(1u << 3);
  EXPECT_TRUE(Sees());
  fsm->raycastLayers.value = ~0u;
  EXPECT_FALSE(Sees());
}

TEST_F(LineOfSightTest, TheTurnGoesToTheLastPointOnceAWallHidesTheTarget) {
  fsm->RotateAgent(&target->GetTransform(), 0);
  target->GetTransform().SetPosition({10, 1, 0});
  fsm->RotateAgent();
  EXPECT_NEAR(fsm->thisTFM->EulerAngles().y, 90, 1e-3);
  // Seen from above, the line to (10, 1, -10) passes through this wall's middle. Turning to the
  // hidden target would give a yaw of 135, so 90 proves the last seen point is used.
  Wall({5, 1, -5}, {0.5f, 4, 4});  // hides the target once it walks behind
  target->GetTransform().SetPosition({10, 1, -10});
  fsm->RotateAgent();
  EXPECT_FALSE(fsm->lastKnownTarget);
  EXPECT_NEAR(fsm->thisTFM->EulerAngles().y, 90, 1e-3) << "still toward where it was last seen";
}

}  // namespace
}  // namespace sg::test

#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/physics/Joint.h"

namespace sg::test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  RigidBody& Block(const std::string& name, const Vector3& position, const Vector3& size = {0.3f, 0.3f, 0.3f}) {
    SceneObject& o = Make(name, position);
    With<BoxCollider>(o).SetSize(size);
    auto& body = With<RigidBody>(o);
    body.SetMass(5);
    return body;
  }
  template <class J>
  J& Join(RigidBody& body, RigidBody& to, const Vector3& anchor, const Vector3& axis) {
    auto& joint = With<J>(body.Owner());
    joint.connectedBody = &to;
    joint.anchor = anchor;
    joint.axis = axis;
    return joint;
  }
  // Three blocks in a row along x, 0.35 m apart, the outer two joined to the middle one.
  std::vector<RigidBody*> Chain(bool joined, const Vector3& start = {0, 1, 0}) {
    std::vector<RigidBody*> chain;
    for (int i = 0; i < 3; ++i) chain.push_back(&Block("Bone" + std::to_string(i), start + Vector3{0.35f * i, 0, 0}));
    if (joined) {
      Join<ConeTwistJoint>(*chain[0], *chain[1], {0.175f, 0, 0}, {1, 0, 0});
      Join<ConeTwistJoint>(*chain[2], *chain[1], {-0.175f, 0, 0}, {-1, 0, 0});
    }
    return chain;
  }
  static float Gap(const RigidBody& a, const RigidBody& b) { return Distance(Position(a), Position(b)); }
};

void Throw(const std::vector<RigidBody*>& chain) {
  chain[0]->SetVelocity({3, 2, 1});
  chain[1]->SetAngularVelocity({0, 4, 6});
  chain[2]->SetVelocity({-2, 5, -3});
}

// Thrown onto the floor and tumbling, joined bones keep their distance; free ones scatter.
TEST_F(JointTest, AJoinedChainHoldsTogetherWhereFreeBodiesFallApart) {
  Floor();
  std::vector<RigidBody*> joined = Chain(true), free = Chain(false, {0, 1, 10});
  Throw(joined);
  Throw(free);
  float widest = 0;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    widest = std::max({widest, Gap(*joined[0], *joined[1]), Gap(*joined[2], *joined[1])});
  }
  EXPECT_LT(widest, 0.4f);
  EXPECT_GT(Gap(*joined[0], *joined[2]), 0.3f) << "the outer bones do not pass through each other";
  EXPECT_GT(std::max(Gap(*free[0], *free[1]), Gap(*free[2], *free[1])), 1.0f);
}

// A bone hanging from a fixed one and pushed sideways swings no further than its limit, and a
// hinge only turns about its axis.
TEST_F(JointTest, LimitsHoldTheSwing) {
  struct Case {
    const char* name;
    bool hinge;
    Vector3 push;
    float minSwing, maxSwing;  // degrees from hanging straight down
    float maxOutOfPlane;       // metres off the plane the hinge turns in (x = 0)
  };
  const Case cases[] = {
      {"cone of 30 degrees", false, {0, 0, 6}, 10, 30 + 4, 1},
      {"hinge limited to 40 degrees", true, {0, 0, 6}, 10, 40 + 4, 1},
      {"hinge pushed across its axis", true, {6, 0, 0}, 0, 2, 0.02f},
  };
  float x = 0;
  for (const Case& c : cases) {
    RigidBody& top = Block(std::string(c.name) + " top", {x, 3, 0});
    top.SetKinematic(true);
    RigidBody& bob = Block(std::string(c.name) + " bob", {x, 2.5f, 0});
    if (c.hinge) {
      auto& hinge = Join<HingeJoint>(bob, top, {0, 0.25f, 0}, {1, 0, 0});
      hinge.lowerLimit = -40;
      hinge.upperLimit = 40;
    } else {
      auto& cone = Join<ConeTwistJoint>(bob, top, {0, 0.25f, 0}, {0, 1, 0});
      cone.swingSpan1 = cone.swingSpan2 = 30;
    }
    Steps(1);
    bob.SetVelocity(c.push);
    float swing = 0, offPlane = 0;
    for (int i = 0; i < 100; ++i) {
      Steps(1);
      Vector3 hang = Position(bob) - Position(top);
      swing = std::max(swing, Angle(hang, Vec3::down));
      offPlane = std::max(offPlane, std::abs(Position(bob).x - x));
    }
    EXPECT_LT(swing, c.maxSwing) << c.name;
    EXPECT_GE(swing, c.minSwing) << c.name;
    EXPECT_LT(offPlane, c.maxOutOfPlane) << c.name;
    x += 5;
  }
}

// The ragdoll's way: built kinematic, the bodies become dynamic later and the joint holds.
TEST_F(JointTest, AJointSurvivesItsBodiesBeingRebuilt) {
  Floor();
  std::vector<RigidBody*> chain = Chain(true);
  for (RigidBody* b : chain) b->SetKinematic(true);
  Steps(5);
  for (RigidBody* b : chain) b->SetKinematic(false);
  chain[1]->GetComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.32f});
  Throw(chain);
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    ASSERT_LT(Gap(*chain[0], *chain[1]), 0.4f) << "step " << i;
  }
}

// Two bodies that overlap where they are joined stay so; without the joint they would be pushed apart.
TEST_F(JointTest, JoinedBodiesDoNotCollide) {
  RigidBody& a = Block("A", {0, 5, 0}, {1, 1, 1});
  RigidBody& b = Block("B", {0.5f, 5, 0}, {1, 1, 1});
  a.SetUseGravity(false);
  b.SetUseGravity(false);
  Join<ConeTwistJoint>(b, a, {-0.25f, 0, 0}, {1, 0, 0});
  Steps(50);
  EXPECT_NEAR(Gap(a, b), 0.5f, 0.02f);
}

TEST_F(JointTest, AJointWithoutBodiesSaysSoOnceAndHoldsNothing) {
  RigidBody& a = Block("A", {0, 5, 0});
  auto& joint = With<ConeTwistJoint>(a.Owner());
  Steps(3);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "ConeTwistJoint needs a RigidBody"));
  size_t errors = std::count_if(world.log.Entries().begin(), world.log.Entries().end(),
                                [](const auto& e) { return e.level == LogLevel::Error; });
  EXPECT_EQ(errors, 1u);
  EXPECT_LT(Position(a).y, 5.0f) << "it falls";
  (void)joint;
}

// A connected body that goes takes the joint's hold with it; the other body falls freely.
TEST_F(JointTest, DestroyingAJoinedBodyLetsTheOtherGo) {
  RigidBody& top = Block("Top", {0, 5, 0});
  top.SetKinematic(true);
  RigidBody& bob = Block("Bob", {0, 4.5f, 0});
  Join<HingeJoint>(bob, top, {0, 0.25f, 0}, {1, 0, 0});
  Steps(10);
  EXPECT_NEAR(Position(bob).y, 4.5f, 0.05f);
  world.Destroy(&top.Owner());
  Steps(25);
  EXPECT_LT(Position(bob).y, 3.5f);
}

// The same thrown chain in two fresh worlds ends in the same place, bit for bit.
TEST(JointRepeatTest, RunsRepeatExactly) {
  auto run = [] {
    World w;
    SceneObject& floor = w.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    std::vector<RigidBody*> chain;
    for (int i = 0; i < 3; ++i) {
      SceneObject& o = w.CreateObject("Bone");
      o.GetTransform().SetPosition({0.35f * i, 1, 0});
      o.AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
      chain.push_back(o.AddComponent<RigidBody>());
    }
    for (int i : {0, 2}) {
      auto* joint = chain[i]->Owner().AddComponent<ConeTwistJoint>();
      joint->connectedBody = chain[1];
      joint->anchor = {i == 0 ? 0.175f : -0.175f, 0, 0};
    }
    Throw(chain);
    for (int i = 0; i < 80; ++i) w.Step(0.02f);
    std::vector<Vector3> out;
    for (RigidBody* b : chain) out.push_back(b->GetTransform().Position());
    return out;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace sg::test

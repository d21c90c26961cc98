#include "SandboxFixture.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/physics/Collision.h"

namespace sg::test {
namespace {

using MainState = HeroAnim::MainState;

class HeroPhysicTest : public SandboxFixture {
 protected:
  HeroPhysicTest() {
    Place({0, 0, 0}, 0);
    Frames(10);
  }
  // How far each bone has moved from where its parent bone holds it in the rest pose.
  float WorstBoneGap() const {
    float worst = 0;
    for (const char* name : {"spine2", "head", "upperarm_L", "forearm_L", "upperarm_R", "forearm_R", "thigh_L",
                             "shin_L", "thigh_R", "shin_R"}) {
      Transform* bone = Bone(name);
      Transform* parent = bone->Parent();
      worst =
          std::max(worst, std::abs(Distance(bone->Position(), parent->Position()) - Magnitude(bone->LocalPosition())));
    }
    return worst;
  }
  bool BonesFree() const { return !Bone("root")->Owner().GetComponent<RigidBody>()->IsKinematic(); }
};

TEST_F(HeroPhysicTest, ImpactsAreGradedBySpeed) {
  struct Case {
    const char* name;
    float speed;
    bool useRagdoll;
    std::vector<std::string> events;
    bool ragdoll;
  };
  const Case cases[] = {
      {"soft", 8, true, {"Land"}, false},
      {"hard", 8.05f, true, {"Roll_Impact"}, false},
      {"ragdoll", 10, true, {"Roll_Impact", "Start"}, true},
      {"ragdoll switched off", 12, false, {"Roll_Impact"}, false},
  };
  for (const Case& c : cases) {
    events.clear();
    physic->useRagdoll = c.useRagdoll;
    Collision hit;
    hit.relativeVelocity = {0, c.speed, 0};
    physic->OnCollisionEnter(hit);
    EXPECT_EQ(events, c.events) << c.name;
    EXPECT_EQ(physic->isRagdoll, c.ragdoll) << c.name;
    if (c.ragdoll) {
      events.clear();
      physic->OnCollisionEnter(hit);
      EXPECT_TRUE(events.empty()) << c.name << ": a ragdoll raises nothing more";
      physic->EndRagdoll();
    }
  }
}

// Landings in the sandbox: the speed at which the hero meets the ground chooses the landing
// clip; neither is hard enough for a ragdoll. The ground drag that starts as the ground ray
// reaches the ground takes about a fifth off a fall's speed, so the hard one falls from 5.8 m.
TEST_F(HeroPhysicTest, TheLandingClipFollowsTheImpact) {
  struct Case {
    const char* name;
    Vector3 from;   // facing +z
    bool walksOff;  // else dropped from there
    const char* event;
    const char* clip;
  };
  const Case cases[] = {
      {"soft: walked off the stairs' landing, 1.5 m", {-7, 1.5f, 16.6f}, true, "Land", "land"},
      {"hard: dropped 5.8 m onto the meadow", {-18, 5.8f, 6}, false, "Roll_Impact", "roll_impact"},
  };
  for (const Case& c : cases) {
    Place(c.from, 0);
    if (c.walksOff) {
      ASSERT_TRUE(RunUntil([&] { return motor->grounded; }, 1)) << c.name;
      Frames(20);
      world.input.PressKey("W");
    }
    events.clear();
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }, 3)) << c.name;
    world.input.ReleaseKey("W");
    EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.name;
    EXPECT_FALSE(physic->isRagdoll) << c.name;
    EXPECT_NEAR(Position().y, 0, 0.05f) << c.name << ": on the ground";
    ASSERT_TRUE(RunUntil([&] { return anim->mainState == MainState::Landing; }, 0.5f)) << c.name;
    EXPECT_EQ(anim->impactM, c.clip) << c.name;
    Frames(3);
    EXPECT_TRUE(hero->GetComponent<ClipPlayer>()->IsPlaying(c.clip)) << c.name;
    EXPECT_TRUE(RunUntil([&] { return anim->mainState == MainState::Normal; }, 3)) << c.name;
  }
}

// Off the pier's north edge, 6 m up: the hero meets the ground at about 11 m/s.
TEST_F(HeroPhysicTest, AFallFromThePierEndsInARagdollThatStandsUp) {
  Place({30, 6, 27}, 0);
  world.input.PressKey("W");
  ASSERT_TRUE(RunUntil([&] { return physic->isRagdoll; }, 4));
  world.input.ReleaseKey("W");
  EXPECT_EQ(anim->mainState, MainState::Physic);
  EXPECT_FALSE(motor->canMove);
  EXPECT_TRUE(BonesFree());
  EXPECT_NE(world.Find("FX_Dust"), nullptr) << "dust where the hero hit the ground";
  float worst = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        worst = std::max(worst, WorstBoneGap());
        return !physic->isRagdoll;
      },
      8))
      << "the body comes to rest";
  EXPECT_LT(worst, 0.1f) << "the joints hold the body together";
  ASSERT_GE(events.size(), 3u);
  const std::vector<std::string> last(events.end() - 3, events.end());
  EXPECT_EQ(last[0], "Roll_Impact");
  EXPECT_EQ(last[1], "Start");
  EXPECT_TRUE(last[2] == "Front" || last[2] == "Back") << last[2];
  EXPECT_LT(Position().y, 0.4f) << "the hero is where the body lies";
  EXPECT_TRUE(RunUntil([&] { return events.back() == "End"; }, 1));
  EXPECT_FALSE(BonesFree());
  EXPECT_TRUE(motor->canMove);
  Frames(20);
  EXPECT_EQ(anim->mainState, MainState::Normal);
  EXPECT_NEAR(Position().y, 0, 0.05f);
}

// Tripped on flat ground backward or forward, the body lies on its back or its front and the
// matching stand-up clip plays.
struct FallCase {
  const char* name;
  float push;  // m/s along the hero's forward axis, given to the upper body (the shins the other way)
  const char* lies;
  const char* clip;
};

class StandUpTest : public HeroPhysicTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(StandUpTest, StandsUpFromWhereItLies) {
  const FallCase& c = GetParam();
  events.clear();
  physic->start = true;
  Frames(1);
  ASSERT_TRUE(physic->isRagdoll);
  for (const char* bone : {"spine2", "head"})
    Bone(bone)->Owner().GetComponent<RigidBody>()->SetVelocity({0, 0, c.push});
  for (const char* bone : {"shin_L", "shin_R"})
    Bone(bone)->Owner().GetComponent<RigidBody>()->SetVelocity({0, 0, -c.push / 2});
  ASSERT_TRUE(RunUntil([&] { return !physic->isRagdoll; }, 8));
  EXPECT_EQ(events.back(), c.lies);
  Frames(3);
  EXPECT_TRUE(hero->GetComponent<ClipPlayer>()->IsPlaying(c.clip));
  EXPECT_TRUE(RunUntil([&] { return events.back() == "End"; }, 1));
}

INSTANTIATE_TEST_SUITE_P(Falls, StandUpTest,
                         ::testing::Values(FallCase{"backward", -4, "Back", "stand_up_back"},
                                           FallCase{"forward", 4, "Front", "stand_up"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroPhysicTest, TheClimbKeyEndsARagdollAtOnce) {
  physic->start = true;
  Frames(2);
  ASSERT_TRUE(physic->isRagdoll);
  events.clear();
  world.input.PressKey("E");
  Frames(1);
  world.input.ReleaseKey("E");
  EXPECT_EQ(events, std::vector<std::string>{"End"}) << "no stand-up clip";
  EXPECT_FALSE(physic->isRagdoll);
  EXPECT_FALSE(BonesFree());
  EXPECT_TRUE(motor->canMove);
}

}  // namespace
}  // namespace sg::test

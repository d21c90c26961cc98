// Climbing on holds built for each case: what a press of the climb control grabs, how the hero
// keeps its place on a hold, the ends of an edge, the confirmation windows and letting go.
#include <gtest/gtest.h>

#include "hero/ClimbFixture.h"
#include "hero/HeroAnimFixture.h"
#include "hero/HeroClimb.h"
#include "hero/HeroPhysic.h"
#include "hero/HeroSwim.h"
#include "platform/core/SceneObject.h"

namespace sg::test {
namespace {

using State = HeroClimb::ClimbState;

class ClimbTest : public HeroAnimFixture {
 public:  // the grab cases set up holds and the hero's situation from outside
  using HeroFixture::body;
  using HeroFixture::hero;
  using HeroFixture::motor;

  ClimbTest() : climb(hero->GetComponent<HeroClimb>()), swim(hero->GetComponent<HeroSwim>()) { watch.Attach(*climb); }

  // A climbable object on layer 9: its origin on the edge line (or a wall's top), its forward
  // axis into the wall, `length` along its X axis; the collider in its own units.
  SceneObject& AddHold(const std::string& name, const Vector3& at, float yaw = 0, float length = 4,
                       const Vector3& centre = {0, 0, 0}, const Vector3& size = {1, 0.1f, 0.1f}) {
    SceneObject& o = world.CreateObject(name);
    o.SetLayer(HeroClimb::climbLayer);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetRotation(Euler(0, yaw, 0));
    o.GetTransform().SetLocalScale({length, 1, 1});
    BoxCollider* box = o.AddComponent<BoxCollider>();
    box->SetCenter(centre);
    box->SetSize(size);
    box->SetTrigger(true);
    return o;
  }
  // A wall face at z = `face` from `bottom` up to `top`, as the sandbox marks its walls.
  SceneObject& Wall(const std::string& name, float face, float top, float yaw = 0, float bottom = 2.7f) {
    float height = top - bottom;
    return AddHold(name, {0, top, face}, yaw, 6, {0, -height / 2, 0.125f}, {1, height, 0.35f});
  }
  void PressE() {
    Hold("E");
    Frames(1);
    Release("E");
  }
  bool UntilState(State s, int frames = 300) {
    for (int i = 0; i < frames && climb->climbState != s; ++i) {
      Frames(1);
      watch.Note(climb->climbState);
    }
    return climb->climbState == s;
  }
  // Grabs the edge at (0, height, 0.4) from the ground and waits until the hero hangs on it.
  void HangOn(float height = 3.2f) {
    Stand();
    AddHold("climbObject", {0, height, 0.4f});
    PressE();
    ASSERT_TRUE(UntilState(State::Edge));
    Frames(30);  // settled on its spot
  }
  Vector3 InHold() const { return climb->curT->InverseTransformPoint(hero->GetTransform().Position()); }
  Vector3 Position() const { return hero->GetTransform().Position(); }

  HeroClimb* climb;
  HeroSwim* swim;
  ClimbWatch watch;
};

// ---- what a press grabs

struct GrabCase {
  const char* name;
  std::function<void(ClimbTest&)> build;  // holds, and the hero's situation, before the press
  State state;                            // after the press frame
  const char* events;
  bool attached;  // held by climbing (released a frame after the state turns None)
};

class ClimbGrabTest : public ClimbTest, public ::testing::WithParamInterface<GrabCase> {};

// A hold named `name` with its edge 3.2 m up and 0.4 m ahead, turned by `yaw`.
std::function<void(ClimbTest&)> EdgeAhead(const char* name, float yaw = 0) {
  return [=](ClimbTest& t) { t.AddHold(name, {0, 3.2f, 0.4f}, yaw); };
}

// The hero in the air (no ground below), the hold's bottom `gap` above the probe's top.
std::function<void(ClimbTest&)> InAir(const char* name, float gap) {
  return [=](ClimbTest& t) {
    t.hero->GetTransform().SetPosition({0, 20, 0});
    t.body->SetVelocity({0, 0, 0});
    float probeTop = 20 + t.climb->heightOffsetToEdge + t.climb->checkRadius;
    if (std::string(name) == "climbWall")
      t.Wall(name, 0.4f, probeTop + gap + 3, 0, probeTop + gap);
    else
      t.AddHold(name, {0, probeTop + gap + 0.05f, 0.4f});
  };
}

TEST_P(ClimbGrabTest, PressOfTheClimbControl) {
  Stand();
  GetParam().build(*this);
  PressE();
  EXPECT_EQ(climb->climbState, GetParam().state);
  EXPECT_EQ(Join(watch.events), GetParam().events);
  EXPECT_EQ(climb->isClimbing, GetParam().attached);
  EXPECT_EQ(body->IsKinematic(), GetParam().attached);
  EXPECT_EQ(motor->canMove, !GetParam().attached);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClimbGrabTest,
    ::testing::Values(
        GrabCase{"EdgeFromTheGround", EdgeAhead("climbObject"), State::WallJump, "WallJump", true},
        GrabCase{"DuringADodgeNothing",
                 [](ClimbTest& t) {
                   EdgeAhead("climbObject")(t);
                   t.motor->isAfterTap = false;
                 },
                 State::None, "", false},
        GrabCase{"EdgeTurned59Degrees", EdgeAhead("climbObjectTop", 59), State::WallJump, "WallJump", true},
        GrabCase{"EdgeTurned61DegreesNothing", EdgeAhead("climbObject", 61), State::None, "", false},
        GrabCase{"WallTurned80Degrees", [](ClimbTest& t) { t.Wall("climbWall", 0.4f, 6, 80); }, State::WallJump,
                 "WallJump", true},
        GrabCase{"AreaFromTheGround", [](ClimbTest& t) { t.Wall("climbArea", 0.4f, 4.4f); }, State::WallJump,
                 "WallClimb", true},
        GrabCase{"LedgeAhead",
                 [](ClimbTest& t) {
                   t.AddHold("climbLedge", {0, 1.2f, 0.7f}, 0, 3, {0, -0.6f, 0}, {1, 1.2f, 0.4f});
                 },
                 State::LedgeJump, "Ledge", true},
        GrabCase{"LedgeUnderAnEdgeTheEdgeWins",
                 [](ClimbTest& t) {
                   t.AddHold("climbLedge", {0, 1.2f, 0.7f}, 0, 3, {0, -0.6f, 0}, {1, 1.2f, 0.4f});
                   EdgeAhead("climbObject")(t);
                 },
                 State::WallJump, "Ledge WallJump", true},
        GrabCase{"NameNotClimbableNothing",
                 [](ClimbTest& t) {
                   t.AddHold("crate", {0, 3.2f, 0.4f});
                 },
                 State::None, "", false},
        GrabCase{"InTheAirAnEdgeWithinReach", InAir("climbObject", 0.3f), State::Climb, "Catch", true},
        GrabCase{"InTheAirAnEdgeBeyondReach", InAir("climbObject", 0.5f), State::None, "", false},
        GrabCase{"SwimmingTheProbeReachesAsFarAsStanding",
                 [](ClimbTest& t) {
                   InAir("climbObject", 2.0f)(t);
                   t.swim->isSwimming = true;
                 },
                 State::Climb, "Catch", true},
        GrabCase{"SwimmingAWallIsGotOntoAndClimbed",
                 [](ClimbTest& t) {
                   InAir("climbWall", 0.3f)(t);
                   t.swim->isSwimming = true;
                 },
                 State::WallClimb, "WallJump WallClimb", true},
        // Letting go of a wall is the same control: the wall move of the grab's own frame drops.
        GrabCase{"InTheAirAWallGrabbedAndDropped", InAir("climbWall", 0.3f), State::None, "WallClimb", true}),
    [](const ::testing::TestParamInfo<GrabCase>& info) { return std::string(info.param.name); });

TEST_F(ClimbTest, GrabTakesTheHoldsRotationAndDisablesTheMotor) {
  Stand();
  SceneObject& edge = AddHold("climbObjectTop", {0, 3.2f, 0.4f}, 30);
  PressE();
  EXPECT_EQ(climb->curT.Get(), &edge.GetTransform());
  EXPECT_LT(Angle(hero->GetTransform().Rotation(), edge.GetTransform().Rotation()), 0.01f);
  EXPECT_FALSE(motor->canMove);
  EXPECT_TRUE(climb->isPullUp);
  EXPECT_FALSE(climb->isOverhang);
  EXPECT_NEAR(climb->nextPoint.y, 3.15f, 0.01f);  // the edge's underside, where the probe met it
}

// ---- keeping the hero's place on a hold

struct SpotCase {
  const char* name;
  float dist;
  float expectedStep;  // along `positive`; negative: along `negative`
};

TEST_F(ClimbTest, SmoothToSpotClosesAndBacksOffAtItsRates) {
  Stand();
  motor->canMove = false;
  body->SetKinematic(true);
  const float k = climb->climbSpeed * frameTime, s = climb->smoothDistanceSpeed;
  const SpotCase cases[] = {
      {"AgreeingToTheCentimetreAbove", 0.404f, 0},
      {"AgreeingToTheCentimetreBelow", 0.396f, 0},
      {"FarBeyond", 0.6f, k * 2 * s},
      {"JustBeyond", 0.45f, k / s},
      {"TooClose", 0.3f, -k * s},
  };
  for (const SpotCase& c : cases) {
    Vector3 before = Position();
    climb->SmoothToSpot(c.dist, 0.4f, Vec3::forward, -Vec3::forward);
    EXPECT_NEAR(Dot(Position() - before, hero->GetTransform().Forward()), c.expectedStep, 1e-6f) << c.name;
    EXPECT_NEAR(Magnitude(Position() - before), std::abs(c.expectedStep), 1e-6f) << c.name;
  }
}

TEST_F(ClimbTest, HangingKeepsTheWallDistanceAndTheEdgeHeight) {
  HangOn();
  EXPECT_NEAR(InHold().z, -climb->offsetToWall, 0.006f);
  EXPECT_NEAR(InHold().y, -climb->heightOffsetToEdge, 0.006f);
  Vector3 settled = Position();
  Frames(50);
  EXPECT_LT(Distance(Position(), settled), 1e-5f);  // no jitter round the target
  EXPECT_EQ(Join(watch.events), "WallJump Edge");
}

// ---- along an edge

TEST_F(ClimbTest, PastAnEndHangsEveryFrameBackRaisesEdgeOnceFurtherLetsGo) {
  HangOn();
  watch.events.clear();
  hud->right();
  for (int i = 0; i < 500 && InHold().x < 0.46f; ++i) Frames(1);
  hud->right2();
  int hangs = static_cast<int>(std::count(watch.events.begin(), watch.events.end(), "HangR"));
  EXPECT_GE(hangs, 2);
  Frames(3);
  EXPECT_EQ(std::count(watch.events.begin(), watch.events.end(), "HangR"), hangs + 3);  // still past the end
  EXPECT_TRUE(climb->atHangR);

  hud->left();
  for (int i = 0; i < 200 && InHold().x >= 0.4f; ++i) Frames(1);
  hud->left2();
  EXPECT_EQ(Join(watch.Distinct()), "HangR Edge");
  EXPECT_FALSE(climb->atHangR);

  hud->right();
  for (int i = 0; i < 500 && climb->isClimbing; ++i) Frames(1);
  hud->right2();
  EXPECT_EQ(Join(watch.Distinct()), "HangR Edge HangR None");
}

TEST_F(ClimbTest, ShimmyStartsSlowThenMovesAtClimbSpeed) {
  HangOn();
  hud->right();
  Frames(1);
  EXPECT_TRUE(climb->speedInterval);
  EXPECT_FLOAT_EQ(climb->edgeSpeed, 0.2f);
  float x0 = Position().x;
  Frames(19);  // 0.4 s: past the slow start
  EXPECT_FLOAT_EQ(climb->edgeSpeed, climb->climbSpeed);
  float x1 = Position().x;
  Frames(10);
  EXPECT_NEAR(Position().x - x1, 10 * frameTime * climb->climbSpeed, 1e-3f);
  EXPECT_GT(x1, x0);
  hud->right2();
}

// ---- windows that wait for the player

TEST_F(ClimbTest, AReachUpLeftUnconfirmedReturnsToTheOldHold) {
  HangOn();
  Transform* old = climb->curT.Get();
  Vector3 hanging = Position();
  AddHold("climbObject", {0, 4.8f, 0.4f});  // 1.6 m above: a long reach
  watch.events.clear();
  PressE();
  EXPECT_EQ(climb->climbState, State::Prepare);
  EXPECT_TRUE(climb->isPreparing);
  ASSERT_TRUE(UntilState(State::Climb, 70));
  EXPECT_EQ(climb->curT.Get(), old);
  ASSERT_TRUE(UntilState(State::Edge, 5));  // already on its spot
  EXPECT_LT(Distance(Position(), hanging), 0.02f);
  EXPECT_FALSE(climb->isPreparing);
  EXPECT_EQ(Join(watch.events), "Prepare Edge");
}

TEST_F(ClimbTest, AShortHopConfirmedByTheHeldPullButton) {
  HangOn();
  SceneObject& upper = AddHold("climbObject", {0, 3.9f, 0.4f});  // 0.7 m above
  watch.events.clear();
  hud->pull();
  Frames(1);
  EXPECT_EQ(climb->climbState, State::PreShort);
  ASSERT_TRUE(UntilState(State::Edge));
  hud->pull2();
  EXPECT_EQ(climb->curT.Get(), &upper.GetTransform());
  EXPECT_EQ(Join(watch.events), "PreShort Short Edge");
  EXPECT_TRUE(anim->isShort);
}

TEST_F(ClimbTest, LetGoDuringAWindowTheWindowBringsNoStateBack) {
  HangOn();
  AddHold("climbObject", {0, 4.8f, 0.4f});
  PressE();
  ASSERT_EQ(climb->climbState, State::Prepare);
  climb->ExitClimb();  // as a ragdoll does
  watch.events.clear();
  Frames(80);
  EXPECT_EQ(climb->climbState, State::None);
  EXPECT_EQ(Join(watch.events), "");
  EXPECT_FALSE(climb->isPreparing);
  // Climbing still works afterwards.
  for (int i = 0; i < 100 && !motor->grounded; ++i) Frames(1);
  Frames(20);
  PressE();
  EXPECT_EQ(climb->climbState, State::WallJump);
}

// A ragdoll during an overhang hang lets go of the roof; the next plain edge is no overhang.
TEST_F(ClimbTest, ARagdollDuringAnOverhangHangLeavesNoOverhangForTheNextHold) {
  Stand();
  SceneObject& roof = AddHold("climbObjectOh", {0, 3.2f, 0.4f});
  PressE();
  ASSERT_TRUE(UntilState(State::Overhang));
  HeroPhysic* physic = hero->GetComponent<HeroPhysic>();
  physic->start = true;
  Frames(1);
  ASSERT_TRUE(physic->isRagdoll);
  ASSERT_FALSE(climb->isClimbing);
  for (int i = 0; i < 500 && (physic->isRagdoll || !motor->canMove); ++i) Frames(1);
  Frames(120);  // past the end of the hang that the ragdoll cut short
  EXPECT_FALSE(climb->isOverhang);
  EXPECT_FALSE(climb->isPullUp);

  world.Destroy(&roof);
  Stand();
  const Transform& at = hero->GetTransform();
  AddHold("climbObject", at.Position() + at.Forward() * 0.4f + Vector3{0, 3.2f, 0}, at.EulerAngles().y);
  watch.events.clear();
  PressE();
  ASSERT_TRUE(UntilState(State::Edge));
  Frames(120);
  EXPECT_EQ(Join(watch.events), "WallJump Edge");
  EXPECT_EQ(climb->climbState, State::Edge);
}

// ---- letting go

TEST_F(ClimbTest, DroppingCostsTwoMetresPerSecondAndLeavesTheHeroUprightAsItGrabbed) {
  Stand();
  AddHold("climbObject", {0, 3.2f, 0.4f}, 20);
  PressE();
  ASSERT_TRUE(UntilState(State::Edge));
  Frames(30);  // settled: no glide's travel left in the body
  const float yaw = hero->GetTransform().EulerAngles().y;
  hud->backward();
  Frames(1);
  hud->backward2();
  EXPECT_EQ(climb->climbState, State::None);
  EXPECT_TRUE(climb->isClimbing);  // released on the next frame
  Frames(1);
  EXPECT_FALSE(climb->isClimbing);
  EXPECT_TRUE(climb->reset);
  EXPECT_EQ(watch.events.back(), "None");
  Frames(1);  // the velocity change applies in the physics step
  EXPECT_NEAR(Velocity().y, -2 - 9.81f * frameTime, 0.05f);
  EXPECT_NEAR(hero->GetTransform().EulerAngles().y, yaw, 0.01f);
  EXPECT_NEAR(hero->GetTransform().Up().y, 1, 1e-5f);
}

// ---- the partners hear every climb event

TEST_F(ClimbTest, TheCameraIsThirdPersonWhileClimbingAndTheMotorWalksNormallyAfter) {
  Stand();
  Tap("1");  // first person chosen
  Tap("X");  // walking
  ASSERT_EQ(heroCamera->camState, HeroCamera::CameraState::FirstPerson);
  ASSERT_EQ(motor->moveState, MoveState::Walking);
  AddHold("climbObject", {0, 3.2f, 0.4f});
  PressE();
  EXPECT_EQ(heroCamera->camState, HeroCamera::CameraState::ThirdPerson);
  EXPECT_EQ(anim->mainState, MainState::Climbing);
  ASSERT_TRUE(UntilState(State::Edge));
  EXPECT_EQ(motor->moveState, MoveState::Normal);  // "Edge" resets the motor's mode
  hud->backward();
  Frames(2);
  hud->backward2();
  EXPECT_EQ(heroCamera->camState, HeroCamera::CameraState::FirstPerson);
}

TEST_F(ClimbTest, ARagdollLetsGoOfTheHoldAndClimbingWaitsForItsEnd) {
  HangOn();
  HeroPhysic& ragdoll = *hero->GetComponent<HeroPhysic>();
  ragdoll.StartRagdoll();
  EXPECT_FALSE(climb->isClimbing);
  EXPECT_FALSE(climb->canClimb);
  EXPECT_EQ(watch.events.back(), "None");
  EXPECT_FALSE(body->IsKinematic());
  ragdoll.EndRagdoll();
  EXPECT_TRUE(climb->canClimb);
}

TEST_F(ClimbTest, WithoutClimbingTheComponentDoesNothing) {
  Stand();
  climb->canClimb = false;
  AddHold("climbObject", {0, 3.2f, 0.4f});
  PressE();
  EXPECT_EQ(climb->climbState, State::None);
  EXPECT_TRUE(watch.events.empty());
}

}  // namespace
}  // namespace sg::test

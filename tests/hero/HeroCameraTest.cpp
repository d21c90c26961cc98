#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/HeroFixture.h"

namespace sg {
namespace {

using CameraState = HeroCamera::CameraState;

class HeroCameraTest : public test::HeroFixture {
 protected:
  Vector3 CameraPosition() const { return cameraObject->GetTransform().Position(); }
  float CameraYaw() const { return cameraObject->GetTransform().EulerAngles().y; }
  void Press(const char* key) {
    Hold(key);
    Frames(1);
    Release(key);
  }
};

TEST(HeroCameraClampTest, AnglesWrapOnceBeyondAFullTurnAndAreThenClamped) {
  struct Case {
    float angle, expected;
  };
  // At most one full turn is taken off before the clamp: 370 gives 10, but -730 gives only -370
  // and ends at -80, and 720 gives 360 and ends at 80.
  for (Case c : {Case{-370, -10}, {370, 10}, {350, 80}, {-100, -80}, {45, 45}, {-730, -80}, {720, 80}})
    EXPECT_FLOAT_EQ(HeroCamera::ClampAngle(c.angle, -80, 80), c.expected) << c.angle;
}

TEST_F(HeroCameraTest, StartTakesTheCamerasAnglesTheDistanceAndASmallNearPlane) {
  // Set before the first frame, because the start takes its angles from the camera object. That
  // frame then eases the yaw from 30 to 28.2.
  cameraObject->GetTransform().SetRotation(Euler(10, 30, 0));
  Frames(1);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f);
  EXPECT_NEAR(heroCamera->desDist, 5, 1e-5f);
  EXPECT_NEAR(heroCamera->finalDist, 5, 1e-5f);
  // The first frame already eased the yaw from 30 toward the hero's 0 and kept the pitch.
  EXPECT_NEAR(heroCamera->xAngl, 30 - 30 * 3 * frameTime, 1e-3f);
  EXPECT_NEAR(heroCamera->yAngl, 10, 1e-3f);
}

TEST_F(HeroCameraTest, ThirdPersonTrailsBehindAndSwingsTowardTheHeading) {
  Frames(1);
  EXPECT_NEAR(Distance(CameraPosition(), hero->GetTransform().Position() + Vector3{0, 2 / 1.2f, -5}), 0, 1e-3f);
  hero->GetTransform().SetRotation(Euler(0, 90, 0));
  Frames(1);
  EXPECT_NEAR(CameraYaw(), 90 * 3 * frameTime, 1e-3f);
  Frames(1);
  // An easing step covers 0.06 of the gap that is left: 5.4 of the 90 degrees first, then 0.06 of
  // 84.6, which makes 10.476.
  float first = 90 * 0.06f;
  EXPECT_NEAR(CameraYaw(), first + (90 - first) * 0.06f, 1e-3f);
  Frames(300);
  EXPECT_NEAR(CameraYaw(), 90, 0.01f);
}

TEST_F(HeroCameraTest, AWallPullsTheCameraInAtOnceAndItEasesBackOutWhenTheWallGoes) {
  SceneObject& wall = AddBox("Wall", {0, 2, -2.25f}, {10, 4, 0.5f});  // its face at z = -2
  Frames(1);
  // The sight line runs from 2 m above the pivot to 1 m below and 1 m on from the wanted point.
  Vector3 pivot = hero->GetTransform().Position();
  Vector3 look = pivot + Vector3{0, 2, 0}, end = pivot + Vector3{0, 2 / 1.2f - 1, -4};
  Vector3 hit = look + (end - look) * ((-2 - look.z) / (end.z - look.z));
  EXPECT_NEAR(heroCamera->curDist, Distance(look, hit) - 0.1f, 1e-3f);
  EXPECT_NEAR(heroCamera->finalDist, heroCamera->curDist, 1e-5f);
  // The distance along the slanted sight line would put the camera a little into the wall: it
  // stops in front of it.
  EXPECT_NEAR(CameraPosition().z, -2 + HeroCamera::cameraRadius, 1e-3f);

  wall.SetActive(false);
  float before = heroCamera->curDist;
  Frames(1);
  EXPECT_NEAR(heroCamera->curDist, before + (5 - before) * 5 * frameTime, 1e-4f);
  Frames(200);
  EXPECT_NEAR(heroCamera->curDist, 5, 1e-3f);
}

// Where the rules leave the camera in a wall or in the hero, it goes to the nearest clear point.
TEST_F(HeroCameraTest, TheCameraNeverSitsInsideGeometryOrTheHero) {
  struct Case {
    const char* name;
    Vector3 centre, size;
  };
  // The sight line runs below the view: a ledge just above it leaves the wanted point inside.
  // A wall right behind the hero leaves no room: the camera looks over the hero from above.
  // Looking up from below, the ground would show its underside: the camera stays above it.
  for (Case c : {Case{"a ledge over the sight line", {0, 1.7f, -4.5f}, {10, 0.6f, 3}},
                 Case{"a wall right behind", {0, 2, -0.75f}, {10, 6, 0.5f}},
                 Case{"the ground under a camera looking up", {0, -0.5f, 0}, {40, 1, 40}}}) {
    SceneObject& box = AddBox("Box", c.centre, c.size);
    if (std::string(c.name).starts_with("the ground")) heroCamera->yAngl = -60;
    Frames(30);
    Vector3 at = CameraPosition();
    Vector3 look = hero->GetTransform().Position() + Vector3{0, 2, 0};
    Vector3 half = c.size * 0.5f;
    Vector3 d = glm::abs(at - c.centre);
    EXPECT_FALSE(d.x < half.x && d.y < half.y && d.z < half.z) << c.name << ": inside at " << at.y << " " << at.z;
    EXPECT_GE(Distance(at, look), HeroCamera::nearHero - 1e-3f) << c.name;
    world.Destroy(&box);
    heroCamera->yAngl = 0;
    Frames(1);
  }
}

// A fall: the camera stays at the height it began from and looks down toward the hero, and once
// the hero lands it eases back to trailing behind.
TEST_F(HeroCameraTest, AFallIsWatchedFromWhereItBeganNotFollowedUnderTheFloors) {
  world.Destroy(ground);
  Frames(2);
  auto* body = hero->GetComponent<RigidBody>();
  if (body) body->SetKinematic(true);  // the test moves the hero itself
  const float start = CameraPosition().y;
  for (int i = 0; i < 60; ++i) {
    hero->GetTransform().SetPosition(hero->GetTransform().Position() - Vector3{0, 12 * frameTime, 0});
    Frames(1);
    EXPECT_GE(CameraPosition().y, start - 1e-3f) << i;
  }
  Vector3 look = hero->GetTransform().Position() + Vector3{0, 2, 0};
  // Turned from its level view toward the hero below.
  Vector3 forward = cameraObject->GetTransform().Forward();
  EXPECT_LT(forward.y, -0.1f);
  EXPECT_GT(Dot(forward, Normalized(look - CameraPosition())), 0.2f);
  Frames(120);  // landed: back behind the hero
  EXPECT_NEAR(Distance(CameraPosition(), hero->GetTransform().Position() + Vector3{0, 2 / 1.2f, -5}), 0, 0.05f);
}

TEST_F(HeroCameraTest, ZoomStepsAreProportionalToTheDistanceAndStayInRange) {
  Frames(1);
  struct Case {
    float from, scroll, to;
  };
  // One frame: desDist -= scroll · 0.1 · 0.02 · 200 · |desDist|.
  for (Case c : {Case{8, 1, 4.8f}, {3.4f, 1, 2.04f}, {5, -1, 7}, {2.5f, 1, 2}, {9, -1, 10}}) {
    // The factor comes to 0.4, so one step in from 8 takes off 3.2. From 2.5 it would reach 1.5,
    // and outward from 9 it would reach 12.6; the range of 2 to 10 cuts both off.
    heroCamera->desDist = c.from;
    world.input.AddScroll(c.scroll);
    Frames(1);
    EXPECT_NEAR(heroCamera->desDist, c.to, 1e-4f) << c.from << " " << c.scroll;
  }
}

TEST_F(HeroCameraTest, ModeKeysSetTheModeTheFieldOfViewAndTheLastChoice) {
  Frames(1);
  struct Case {
    std::vector<const char*> keys;
    CameraState state;
    float fieldOfView;
    const char* last;
  };
  // With two keys down in one frame, 1 and 2 both win over 3, whichever is pressed first.
  const std::vector<Case> cases = {
      {{"1"}, CameraState::FirstPerson, 80, "FirstPerson"}, {{"2"}, CameraState::Orbit, 70, "Orbit"},
      {{"3"}, CameraState::ThirdPerson, 70, "ThirdPerson"}, {{"3", "1"}, CameraState::FirstPerson, 80, "FirstPerson"},
      {{"2", "3"}, CameraState::Orbit, 70, "Orbit"},
  };
  for (const Case& c : cases) {
    for (const char* k : c.keys) Hold(k);
    Frames(1);
    for (const char* k : c.keys) Release(k);
    EXPECT_EQ(heroCamera->camState, c.state) << c.keys[0];
    EXPECT_EQ(camera->fieldOfView, c.fieldOfView) << c.keys[0];
    EXPECT_EQ(heroCamera->lastState, c.last) << c.keys[0];
  }
}

TEST_F(HeroCameraTest, FirstPersonSitsAtTheHeadAndTheNextOutsideFrameClampsTheDistance) {
  // The prefab has a head of its own. This one is added last under the hero, so it is found last
  // and becomes the eye, at a known height.
  SceneObject& head = world.CreateObject("head", &hero->GetTransform());
  head.GetTransform().SetLocalPosition({0, 1.7f, 0});
  Frames(1);
  Vector3 pivot = hero->GetTransform().Position();
  Press("1");
  // Eye: the head, 0.15 m on along the view and 0.5 m up, by the camera's axes of the frame before.
  EXPECT_NEAR(Distance(CameraPosition(), pivot + Vector3{0, 1.7f + 0.5f, 0.15f}), 0, 2e-3f);
  EXPECT_FLOAT_EQ(heroCamera->desDist, -0.15f);

  // First person narrows the pitch limits: 79 is cut to 80 / 1.1 = 72.73, and -60 to -80 / 1.5 =
  // -53.33.
  heroCamera->yAngl = 79;
  Frames(1);
  EXPECT_NEAR(heroCamera->yAngl, 80 / 1.1f, 1e-4f);
  heroCamera->yAngl = -60;
  Frames(1);
  EXPECT_NEAR(heroCamera->yAngl, -80 / 1.5f, 1e-4f);

  Press("3");
  EXPECT_FLOAT_EQ(heroCamera->desDist, 2);
}

TEST_F(HeroCameraTest, TheLastHeadFoundDepthFirstBecomesTheHeadBone) {
  SceneObject& a = world.CreateObject("spine", &hero->GetTransform());
  SceneObject& first = world.CreateObject("head", &a.GetTransform());
  SceneObject& b = world.CreateObject("weapons", &hero->GetTransform());
  SceneObject& last = world.CreateObject("head", &b.GetTransform());
  world.CreateObject("header", &hero->GetTransform());
  Frames(1);
  EXPECT_NE(heroCamera->headBone.Get(), &first.GetTransform());
  EXPECT_EQ(heroCamera->headBone.Get(), &last.GetTransform());
}

TEST_F(HeroCameraTest, WithoutAHeadFirstPersonLooksFromTheLookPointAndSaysSo) {
  hero->GetTransform().FindDeep("head")->Owner().name = "skull";
  Frames(1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "HeroCamera on \"Hero\": no head bone"));
  Press("1");
  Vector3 pivot = hero->GetTransform().Position();
  EXPECT_NEAR(Distance(CameraPosition(), pivot + Vector3{0, 2 + 0.5f, 0.15f}), 0, 2e-3f);
}

TEST_F(HeroCameraTest, ClimbingForcesThirdPersonAndEndingItRestoresTheChosenMode) {
  Frames(1);
  Press("1");
  // DoClimb changes camState alone. lastState keeps the player's choice, and that is what None
  // goes back to.
  heroCamera->DoClimb("Catch");
  EXPECT_EQ(heroCamera->camState, CameraState::ThirdPerson);
  Frames(1);
  EXPECT_EQ(camera->fieldOfView, 80);  // left as first person set it
  EXPECT_EQ(heroCamera->lastState, "FirstPerson");
  heroCamera->DoClimb("None");
  EXPECT_EQ(heroCamera->camState, CameraState::FirstPerson);

  struct Case {
    const char* last;
    CameraState before;
    const char* event;
    CameraState after;
  };
  // Bogus, an unknown event, leaves the mode as it is, and so does None when lastState names no
  // mode, as with Sideways.
  const std::vector<Case> cases = {
      {"Orbit", CameraState::Orbit, "Ledge", CameraState::ThirdPerson},
      {"Orbit", CameraState::ThirdPerson, "None", CameraState::Orbit},
      {"ThirdPerson", CameraState::FirstPerson, "None", CameraState::ThirdPerson},
      {"ThirdPerson", CameraState::ThirdPerson, "Bogus", CameraState::ThirdPerson},
      {"Sideways", CameraState::Orbit, "None", CameraState::Orbit},
  };
  for (const Case& c : cases) {
    heroCamera->lastState = c.last;
    heroCamera->camState = c.before;
    heroCamera->DoClimb(c.event);
    EXPECT_EQ(heroCamera->camState, c.after) << c.last << " " << c.event;
    EXPECT_EQ(heroCamera->lastState, c.last);
  }
}

TEST_F(HeroCameraTest, ThirdPersonPitchesWithPadTwoUnlessShiftIsHeld) {
  Frames(1);
  hud->RRforward();
  Frames(1);
  EXPECT_NEAR(heroCamera->yAngl, -4, 1e-4f);
  // The pad stays pressed at 4 degrees a frame, so the value rests one step past the limit; with
  // Shift held there is no step, and the clamped -80 remains.
  Frames(30);
  EXPECT_NEAR(heroCamera->yAngl, -84, 1e-4f);  // clamped to -80 before each new step
  Hold("LeftShift");
  Frames(1);
  EXPECT_NEAR(heroCamera->yAngl, -80, 1e-4f);
}

TEST_F(HeroCameraTest, OrbitTurnsAndPitchesWithTheMouse) {
  Frames(1);
  Press("2");
  float yaw = heroCamera->xAngl, pitch = heroCamera->yAngl;
  world.input.SetAxis("Mouse X", 0.5f);
  world.input.SetAxis("Mouse Y", 0.25f);
  hud->RRforward();  // not the orbit's pitch control
  Frames(1);
  EXPECT_NEAR(heroCamera->xAngl, yaw + 2, 1e-4f);
  EXPECT_NEAR(heroCamera->yAngl, pitch - 1, 1e-4f);
  EXPECT_NEAR(CameraYaw(), yaw + 2, 1e-3f);
  // Orbit lifts the camera by heroHeight / 1.5.
  Vector3 pivot = hero->GetTransform().Position();
  // The new yaw goes with the pitch from before this frame, because the pitch step is not yet in
  // the position. At 5 m one degree would shift the camera by almost 0.09 m, far over the
  // tolerance.
  Quaternion r = Euler(pitch, yaw + 2, 0);
  EXPECT_NEAR(Distance(CameraPosition(), pivot - r * Vec3::forward * heroCamera->curDist + Vector3{0, 2 / 1.5f, 0}), 0,
              1e-3f);
}

TEST_F(HeroCameraTest, WithoutACameraObjectNothingMovesAndTheSceneIsTold) {
  heroCamera->cam = nullptr;
  Frames(3);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "HeroCamera on \"Hero\": no camera object (cam) is set"));
  EXPECT_EQ(CameraPosition(), (Vector3{0, 1.667f, -5}));
}

}  // namespace
}  // namespace sg

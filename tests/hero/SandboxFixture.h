#pragma once
// The sandbox scene as the player meets it, with the hero's parts at hand. One physics step per
// frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/HeroAnim.h"
#include "hero/HeroCamera.h"
#include "hero/HeroMotor.h"
#include "hero/HeroPhysic.h"
#include "hero/HeroSwim.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace sg::test {

class SandboxFixture : public ::testing::Test {
 protected:
  static constexpr float frameTime = 0.02f;

  SandboxFixture() : world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false}) {
    world.input.SetScreenSize(1280, 720);
    std::string error;
    if (!world.LoadSceneNow("sandbox", &error)) ADD_FAILURE() << error;
    hero = world.Find("Hero");
    anim = hero->GetComponent<HeroAnim>();
    motor = hero->GetComponent<HeroMotor>();
    swim = hero->GetComponent<HeroSwim>();
    physic = hero->GetComponent<HeroPhysic>();
    heroCamera = hero->GetComponent<HeroCamera>();
    body = hero->GetComponent<RigidBody>();
    physic->doPhysDel.Add([this](const std::string& s) { events.push_back(s); });
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(frameTime);
  }
  // Runs frames until `done` holds or `seconds` have passed; whether it held.
  template <class F>
  bool RunUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / frameTime); ++i) {
      if (done()) return true;
      Frames();
    }
    return done();
  }
  // Puts the hero there, at rest, facing along the yaw (degrees; 0 faces +z).
  void Place(const Vector3& position, float yaw) {
    hero->GetTransform().SetPosition(position);
    hero->GetTransform().SetRotation(Euler(0, yaw, 0));
    body->SetVelocity(Vec3::zero);
  }
  Transform* Bone(const std::string& name) const {
    Transform* found = nullptr;
    hero->GetTransform().ForEachDepthFirst([&](Transform& t) {
      if (!found && t.Owner().name == name) found = &t;
    });
    return found;
  }
  Vector3 Position() const { return hero->GetTransform().Position(); }

  World world;
  SceneObject* hero = nullptr;
  HeroAnim* anim = nullptr;
  HeroMotor* motor = nullptr;
  HeroSwim* swim = nullptr;
  HeroPhysic* physic = nullptr;
  HeroCamera* heroCamera = nullptr;
  RigidBody* body = nullptr;
  std::vector<std::string> events;  // of the ragdoll channel
};

}  // namespace sg::test

#pragma once
// A world with flat ground, the hero from its prefab, its camera object "Main Camera" and the
// HUD from its prefab, wired together as the levels wire them. One physics step per frame.
#include <gtest/gtest.h>

#include <string>

#include "game/hud/guiskript.h"
#include "hero/HeroAnim.h"
#include "hero/HeroCamera.h"
#include "hero/HeroClimb.h"
#include "hero/HeroMotor.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRect.h"

namespace sg::test {

class HeroFixture : public ::testing::Test {
 protected:
  static constexpr float frameTime = 0.02f;  // the physics step: one step per frame

  HeroFixture() : world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false}) {
    world.input.SetScreenSize(1280, 720);
    ground = &AddBox("Ground", {0, -0.5f, 0}, {200, 1, 200});

    hero = Instance("hero");
    motor = hero->GetComponent<HeroMotor>();
    heroCamera = hero->GetComponent<HeroCamera>();
    body = hero->GetComponent<RigidBody>();

    cameraObject = &world.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->GetTransform().SetPosition({0, 1.667f, -5});
    camera = cameraObject->AddComponent<Camera>();

    hudObject = Instance("hud");
    hud = hudObject->GetComponent<guiskript>();

    heroCamera->cam = &cameraObject->GetTransform();
    if (HeroAnim* anim = hero->GetComponent<HeroAnim>()) {
      for (const char* control : {"Buttons/Sword", "Buttons/Attack"})
        hudObject->GetTransform().Find(control)->Owner().GetComponent<UIButton>()->target = anim;
    }
  }

  SceneObject* Instance(const std::string& prefab) {
    std::string error;
    const SceneObject* p = world.LoadPrefab(prefab, &error);
    if (!p) {
      ADD_FAILURE() << error;
      return &world.CreateObject(prefab + " (missing)");
    }
    return world.Instantiate(*p);
  }

  // A static box centred at `centre`.
  SceneObject& AddBox(const std::string& name, const Vector3& centre, const Vector3& size, int layer = 0) {
    SceneObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(centre);
    o.AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  // The hero's animation side with its own behaviour switched off, so that a test can set its
  // state by hand. Call it before the first frame: the hero's components find it when they start.
  HeroAnim& QuietAnim() {
    HeroAnim* anim = hero->GetComponent<HeroAnim>();
    if (!anim) anim = hero->AddComponent<HeroAnim>();
    anim->SetEnabled(false);
    return *anim;
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Step(frameTime);
  }
  void Hold(const char* key) { world.input.PressKey(key); }
  void Release(const char* key) { world.input.ReleaseKey(key); }
  // A finger on (or off) the HUD widget at `path` ("HUD/Pad1/Forward"), for the next frame.
  void Finger(int id, const std::string& path, TouchPhase phase) {
    Rect r{};
    if (SceneObject* o = world.FindByPath(path); o && o->GetComponent<UIRect>())
      r = o->GetComponent<UIRect>()->ScreenRect();
    else
      ADD_FAILURE() << "no HUD widget at " << path;
    world.input.AddTouch({id, {r.x + r.width / 2, r.y + r.height / 2}, phase});
  }

  static Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
  Vector3 Velocity() const { return body->Velocity(); }

  World world;
  SceneObject* ground = nullptr;
  SceneObject* hero = nullptr;
  HeroMotor* motor = nullptr;
  HeroCamera* heroCamera = nullptr;
  RigidBody* body = nullptr;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  SceneObject* hudObject = nullptr;
  guiskript* hud = nullptr;
};

}  // namespace sg::test

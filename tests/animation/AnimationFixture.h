#pragma once
#include <memory>
#include <string>

#include "core/Fixture.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"

namespace sg::test {

// A clip whose "arm" moves along x with its time: the bone's x reads back the sampled time.
inline std::shared_ptr<AnimationClip> RampClip(const std::string& name, float length,
                                               WrapMode wrap = WrapMode::Default) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = length;
  clip->wrapMode = wrap;
  BoneCurves& arm = clip->Bone("arm");
  arm.position.Add(0.0f, {0, 0, 0});
  arm.position.Add(length, {length, 0, 0});
  return clip;
}

// A clip that holds "arm" at one position and rotation (Euler degrees).
inline std::shared_ptr<AnimationClip> PoseClip(const std::string& name, Vector3 position, Vector3 euler = {0, 0, 0}) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = 1.0f;
  clip->wrapMode = WrapMode::Loop;
  BoneCurves& arm = clip->Bone("arm");
  arm.position.Add(0.0f, position);
  arm.rotation.Add(0.0f, Euler(euler));
  return clip;
}

// A character "Hero" with a bone "arm" two levels down, and a clip player on the character.
class AnimationTest : public WorldTest {
 protected:
  AnimationTest()
      : hero(world.CreateObject("Hero")),
        arm(world.CreateObject("arm", &world.CreateObject("root", &hero.GetTransform()).GetTransform()).GetTransform()),
        player(*hero.AddComponent<ClipPlayer>()) {
    arm.SetLocalPosition({5, 5, 5});  // apart from every pose the clips write
  }

  float ArmX() const { return arm.LocalPosition().x; }

  SceneObject& hero;
  Transform& arm;
  ClipPlayer& player;
};

}  // namespace sg::test

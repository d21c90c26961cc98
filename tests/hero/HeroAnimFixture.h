#pragma once
// The hero from its prefab with its animation side running, and ways to reach its clips.
#include <memory>
#include <string>
#include <vector>

#include "hero/HeroFixture.h"
#include "platform/animation/ClipPlayer.h"

namespace sg::test {

class HeroAnimFixture : public HeroFixture {
 protected:
  using MainState = HeroAnim::MainState;
  using WeaponState = HeroAnim::WeaponState;
  using ActionState = HeroAnim::ActionState;
  using EvadeState = HeroAnim::EvadeState;
  using MoveState = HeroMotor::MoveState;

  HeroAnimFixture() : anim(hero->GetComponent<HeroAnim>()), player(hero->GetComponent<ClipPlayer>()) {}

  // Until the hero has touched down and stands in its resting state, and one step more: the
  // last landing step holds the motor's own speeds back for its next step.
  void Stand() {
    for (int i = 0; i < 100 && (anim->mainState == MainState::Landing || anim->mainState == MainState::Falling); ++i)
      Frames(1);
    Frames(1);
    ASSERT_TRUE(motor->grounded);
    ASSERT_TRUE(anim->mainState == MainState::Normal || anim->mainState == MainState::Combat);
  }
  void Tap(const char* key) {
    Hold(key);
    Frames(1);
    Release(key);
  }
  ClipState& Clip(const std::string& name) { return *player->State(name); }
  bool Playing(const std::string& name) { return player->IsPlaying(name); }
  // The clip with the most weight, once its fade-in has gone far enough to lead.
  std::string Leading() {
    std::vector<std::string> playing = player->Playing();
    return playing.empty() ? "" : playing.front();
  }
  // Holds the hero at this velocity, the motor reading no input, so the handlers see it.
  void Glide(const Vector3& velocity) {
    motor->canMove = false;
    body->SetVelocity(velocity);
  }
  SceneObject& Weapon(Ref<SceneObject> HeroAnim::*slot) { return *(anim->*slot); }

  HeroAnim* anim;
  ClipPlayer* player;
};

// A hero made in code: a clip player holding every hero clip name except `without`, each one
// second long with no wrap mode of its own, and the animation side on it.
inline HeroAnim& HeroFromClips(World& world, const std::vector<std::string>& without = {}) {
  SceneObject& o = world.CreateObject("CodeHero");
  ClipPlayer& player = *o.AddComponent<ClipPlayer>();
  for (const std::string& name : HeroAnim::ClipNames()) {
    if (std::find(without.begin(), without.end(), name) != without.end()) continue;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    player.AddClip(clip, name);
  }
  return *o.AddComponent<HeroAnim>();
}

}  // namespace sg::test

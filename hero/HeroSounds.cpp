/*
 * Plays the hero's sounds from two kinds of source. Jumps and rolls arrive through the motor's
 * channels, while landings, blows and footsteps are found in Update by comparing the animation and
 * the distance covered with what earlier frames left behind. All of them go out through Play.
 */
#include "hero/HeroSounds.h"

#include "hero/HeroMotor.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace sg {

using MainState = HeroAnim::MainState;

void HeroSounds::Start() {
  motor = GetComponent<HeroMotor>();
  anim = GetComponent<HeroAnim>();
  body = GetComponent<RigidBody>();
  if (!source) GetWorld().log.Warning("HeroSounds on \"{}\": no audio source; the hero is silent", Owner().Path());
  if (motor) {
    motor->doJumpDel.Listen(this, [this] { Play(jump); });
    motor->doEvadeDel.Listen(this, [this](const std::string& key) {
      if (key != " ") Play(roll);
    });
  }
  // Starting from the real state keeps the default, Falling, from passing for a fall that has just
  // ended.
  if (anim) lastState = anim->mainState;
}

void HeroSounds::Update() {
  if (!anim) return;
  if (anim->mainState == MainState::Landing && (lastState == MainState::Falling || lastState == MainState::Jumping))
    Play(land);
  lastState = anim->mainState;

  // rfind with position 0 can match only at the start, so this is a prefix test.
  bool blow = anim->aC.rfind("sword_slash", 0) == 0 || anim->aC.rfind("unarmed_", 0) == 0;
  if (anim->aC != lastAction && blow) Play(swing);
  // Stored for every action, not just blows, so a blow sounds again after another clip has come
  // between.
  lastAction = anim->aC;

  if (!OnFoot() || !body) {
    // Leaving the ground drops the partial step, so the next one needs a full stepLength.
    travelled = 0;
    return;
  }
  Vector3 v = body->Velocity();
  // Height is left out, so vertical motion adds nothing to the stride.
  float speed = std::sqrt(v.x * v.x + v.z * v.z);
  if (speed < minStepSpeed) return;
  travelled += speed * GetWorld().time.DeltaTime();
  if (travelled < stepLength) return;
  // The remainder is kept so the rhythm does not depend on frame length: at 0.85 m with a 0.8 m
  // step, 0.05 m counts toward the next.
  travelled -= stepLength;
  Play(leftFoot ? stepLeft : stepRight, anim->mainState == MainState::Sneak ? sneakVolume : 1);
  leftFoot = !leftFoot;
}

// Reads anim unchecked; Update returns early when there is none.
bool HeroSounds::OnFoot() const {
  MainState s = anim->mainState;
  bool walking = s == MainState::Normal || s == MainState::Sneak || s == MainState::Balance || s == MainState::Combat;
  return walking && motor && motor->Grounded();
}

void HeroSounds::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!source || !clip) return;
  source->PlayOneShot(clip, volume);
  lastSound = clip->Name();
}

SG_COMPONENT(HeroSounds, Behaviour) {
  t.Field("source", &HeroSounds::source);
  t.Field("stepLeft", &HeroSounds::stepLeft);
  t.Field("stepRight", &HeroSounds::stepRight);
  t.Field("jump", &HeroSounds::jump);
  t.Field("land", &HeroSounds::land);
  t.Field("roll", &HeroSounds::roll);
  t.Field("swing", &HeroSounds::swing);
  t.Field("stepLength", &HeroSounds::stepLength);
  t.Field("sneakVolume", &HeroSounds::sneakVolume);
  t.Field("minStepSpeed", &HeroSounds::minStepSpeed);
  t.State("lastSound", &HeroSounds::lastSound);
}

}  // namespace sg

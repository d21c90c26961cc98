#include "game/level/Prompt.h"

#include "hero/HeroAnim.h"
#include "hero/HeroInput.h"
#include "hero/HeroSwim.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UILabel.h"

namespace sg {

namespace {

constexpr float runningSpeed = 2.0f;  // m/s across the ground that counts as running
constexpr float diveDepth = 1.0f;     // metres below floating depth that count as diving
// A move made this long before the hero left the volume still answers the prompt (a jump from
// the gap's edge lands beyond the volume as a fall or a landing).
constexpr float answerWindow = 1.0f;
constexpr float bodyMiddle = 0.9f;  // above the hero's feet: the point that is in the volume or not

}  // namespace

bool Prompt::Doing(const HeroAnim& hero, Move move, int32_t starsAtShow) {
  using State = HeroAnim::MainState;
  switch (move) {
    case Move::Time:
      return false;
    case Move::Run: {
      const auto* body = hero.GetComponent<RigidBody>();
      Vector3 v = body ? body->Velocity() : Vec3::zero;
      return v.x * v.x + v.z * v.z > runningSpeed * runningSpeed;
    }
    case Move::Jump:
      return hero.mainState == State::Jumping;
    case Move::Star:
      return hero.counter > starsAtShow;
    case Move::Drop:
      return hero.mainState == State::Falling;
    case Move::Sneak:
      return hero.mainState == State::Sneak;
    case Move::Balance:
      return hero.mainState == State::Balance;
    case Move::Roll:
      return hero.mainState == State::Evade;
    case Move::Climb:
      return hero.mainState == State::Climbing;
    case Move::Shimmy: {
      // Along the edge by the same axis the climbing clips follow, or round a corner.
      if (hero.mainState != State::Climbing) return false;
      if (hero.climbState == HeroAnim::ClimbState::Corner) return true;
      return hero.climbState == HeroAnim::ClimbState::Edge && HeroInput::Of(hero.GetWorld()).moveHorizontal != 0;
    }
    case Move::Swim:
      return hero.mainState == State::Swimming;
    case Move::Dive: {
      const HeroSwim* swim = hero.hSwim.Get();
      return hero.mainState == State::Swimming && swim &&
             hero.GetTransform().Position().y < swim->distY - swim->offsetToSurf - diveDepth;
    }
    case Move::Fight:
      return hero.weaponState == HeroAnim::WeaponState::Sword;
    case Move::Bow:
      return hero.weaponState == HeroAnim::WeaponState::Bow;
  }
  return false;
}

void Prompt::OnTriggerEnter(Collider& other) {
  if (phase != Phase::Waiting) return;
  HeroAnim* entering = other.Owner().GetComponentInParent<HeroAnim>();
  UILabel* shown = label.Get();
  if (!entering || !shown) return;
  hero = entering;
  starsAtShow = entering->counter;
  shownAt = GetWorld().time.GameTime();
  shown->text = text;
  shown->Owner().SetActive(true);
  phase = Phase::Showing;
}

void Prompt::Update() {
  if (phase != Phase::Showing) return;
  UILabel* shown = label.Get();
  HeroAnim* h = hero.Get();
  // Another prompt has the label now: this one is over without hiding that one.
  if (!shown || shown->text != text) {
    phase = Phase::Spent;
    return;
  }
  float now = GetWorld().time.GameTime();
  if (h && Doing(*h, doneWhen, starsAtShow)) lastDoneAt = now;
  // A move made well inside the volume is too early (a jump long before the gap's edge): the
  // prompt stays until the move carries the hero out of the volume.
  const Collider* volume = GetComponent<Collider>();
  bool inside = h && volume && volume->WorldBounds().Contains(h->GetTransform().Position() + Vector3{0, bodyMiddle, 0});
  bool answered = !inside && lastDoneAt >= 0 && now - lastDoneAt <= answerWindow;
  // A won level's panel is not to be read through a prompt.
  if (!h || h->finished || now - shownAt >= seconds || answered) {
    shown->Owner().SetActive(false);
    phase = Phase::Spent;
  }
}

SG_ENUM(Prompt::Move, "Time", "Run", "Jump", "Star", "Drop", "Sneak", "Balance", "Roll", "Climb", "Shimmy", "Swim",
        "Dive", "Fight", "Bow");

SG_COMPONENT(Prompt, Behaviour) {
  t.Field("text", &Prompt::text);
  t.Field("doneWhen", &Prompt::doneWhen);
  t.Field("seconds", &Prompt::seconds);
  t.Field("label", &Prompt::label);
}

}  // namespace sg

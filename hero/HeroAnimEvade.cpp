// Rolls, sneaking and balancing on beams.
#include "hero/HeroAnim.h"
#include "platform/core/World.h"

namespace sg {

// ---- rolls

void HeroAnim::DoEvade(const std::string& s) {
  // Any other string keeps the direction of a roll still under way, so only a call with no
  // direction at all is refused.
  if (s == "W")
    evadeState = EvadeState::Forward;
  else if (s == "S")
    evadeState = EvadeState::Backward;
  else if (s == "A")
    evadeState = EvadeState::Left;
  else if (s == "D")
    evadeState = EvadeState::Right;
  else if (evadeState == EvadeState::None)
    return;  // no direction was ever given: no roll
  // EvadeReset reads this to go back, so it must be saved before mainState is overwritten.
  lastMainState = static_cast<int32_t>(mainState);
  mainState = MainState::Evade;
}

void HeroAnim::EvadeMotions() {
  switch (evadeState) {
    case EvadeState::Forward:
      if (Grounded()) {
        Fade("roll", 0.2f);
        aC = "roll";
      } else if (!Playing("roll")) {
        Fade("cliff_jump", 0.4f);  // rolled off an edge: the roll still ends by aC
      }
      break;
    case EvadeState::Backward:
      Fade("roll_back", 0.1f);
      aC = "roll_back";
      break;
    case EvadeState::Left:
      Fade("roll_side_L", 0.2f);
      aC = "roll_side_L";
      break;
    case EvadeState::Right:
      Fade("roll_side_R", 0.1f);
      aC = "roll_side_R";
      break;
    case EvadeState::None:
      break;
  }
  // Ends the roll 0.1 before the clip does: a clip of 1.0 is cut at 0.9, so the next clip can
  // blend in before this one runs out.
  if (ClipTime(aC) >= ClipLength(aC) - 0.1f) EvadeReset();
}

void HeroAnim::EvadeReset() {
  doSwitchDel.Raise(false);
  const auto before = static_cast<MainState>(lastMainState);
  // After a roll these states may no longer hold, since the hero can have landed or left the beam,
  // so the resting state is worked out anew.
  const bool airborneOrBeam =
      before == MainState::Jumping || before == MainState::Falling || before == MainState::Balance;
  mainState = airborneOrBeam ? RestingState() : before;
  // Takes off only a small share of the turn, about a sixtieth at 60 frames per second, while the
  // lean is dropped at once.
  currRot = Lerp(currRot, 0, GetWorld().time.DeltaTime());
  leanRot = 0;
  evadeState = EvadeState::None;
}

// ---- sneaking

void HeroAnim::DoSneak(bool b) {
  const auto before = static_cast<MainState>(lastMainState);
  if (b) {
    // Only Normal and Combat are remembered, so a repeated call with true doesn't store Sneak as
    // the state to return to.
    if (mainState == MainState::Normal || mainState == MainState::Combat)
      lastMainState = static_cast<int32_t>(mainState);
    mainState = MainState::Sneak;
  } else if (before == MainState::Normal || before == MainState::Combat) {
    mainState = before;
  }
}

void HeroAnim::Sneak() {
  // The fields go by position. Sneaking has no stop clip and no jogging clip, and the nulls hold
  // their places.
  static const Gait gait{nullptr, nullptr, "sneak_turn_L", "sneak_turn_R", "sneak_idle", 0.3f, false,
                         "sneak", 0.3f,    nullptr,        0.0f,           1.0f,         true, false};
  Locomote(gait);
}

// ---- balancing

void HeroAnim::DoBalance(bool b) { mainState = b ? MainState::Balance : RestingState(); }

void HeroAnim::BalanceMovement() {
  static const Gait gait{nullptr,
                         nullptr,
                         "balance_turn_L",
                         "balance_turn_R",
                         "balance_idle",
                         0.2f,
                         false,
                         "balance_walk",
                         0.6f,
                         "balance_jogging",
                         0.3f,
                         1.0f,
                         false,
                         false};
  // Unlike Sneak, balancing leaves the clips alone while an action or a roll is running.
  if (actionState == ActionState::None && evadeState == EvadeState::None) Locomote(gait);
}

}  // namespace sg

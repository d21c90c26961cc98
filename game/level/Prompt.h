#pragma once
// A teaching prompt on a trigger volume: when the hero enters the volume the HUD's prompt label
// shows `text` until the hero has done what the prompt asks (`doneWhen`) and that has taken it out
// of the volume, or until `seconds` have passed. A prompt shows once; the next prompt to show takes the label over.
//
//   waiting --hero enters--> showing --move done / time up / label taken--> spent
#include <string>

#include "platform/core/Component.h"

namespace sg {

class Collider;
class HeroAnim;
class UILabel;

class Prompt : public Behaviour {
 public:
  // What the hero does that answers the prompt; Time: nothing, the prompt only times out.
  enum class Move : int32_t {
    Time,
    Run,
    Jump,
    Star,
    Drop,
    Sneak,
    Balance,
    Roll,
    Climb,
    Shimmy,
    Swim,
    Dive,
    Fight,
    Bow,
  };

  std::string text;
  Move doneWhen = Move::Time;
  float seconds = 6.0f;  // longest time on screen
  Ref<UILabel> label;    // the HUD's prompt label

  // Runs when a collider enters the prompt's volume; only the hero's body shows the prompt.
  void OnTriggerEnter(Collider& other) override;
  // Runs every frame while the prompt shows: hides it once answered or timed out.
  void Update() override;

  // Whether the hero is doing `move` now; `starsAtShow` is the hero's star count when it showed.
  static bool Doing(const HeroAnim& hero, Move move, int32_t starsAtShow);

 private:
  enum class Phase { Waiting, Showing, Spent };
  Phase phase = Phase::Waiting;
  Ref<HeroAnim> hero;
  float shownAt = 0;
  float lastDoneAt = -1;  // game time the hero last did the move
  int32_t starsAtShow = 0;
};

}  // namespace sg

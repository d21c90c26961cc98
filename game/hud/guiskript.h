#pragma once
// The in-level HUD: while its on-screen pads and pull button are held it holds the input layer's
// virtual controls that the hero reads (hero/HeroInput.h), and keeps their values in its own
// fields; it runs the level clock, pauses and resumes (its button or Escape), returns to the menu
// and keeps the countdown under "timeLum" in the store.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sg {

class AudioSource;
class SceneObject;
class UILabel;

class guiskript : public Behaviour {
 public:
  float axisH = 0;  // pad 1: -1, 0 or +1
  float axisV = 0;
  float axisH2 = 0;  // pad 2
  float axisV2 = 0;
  bool climbE = false;  // pull button held
  bool rightB = false, rightB2 = false;
  bool leftB = false, leftB2 = false;
  bool forwardB = false, forwardB2 = false;
  bool backwardB = false, backwardB2 = false;
  bool gamepaused = false;
  std::vector<Ref<SceneObject>> tlacitka;  // 0 to 2: controls hidden while paused; 3: the pause menu
  float cas = 0;                           // game time of the last clock tick
  Ref<UILabel> casLabel;
  float cass = 0;             // seconds counted by the clock
  bool clockStopped = false;  // the level was won: its time stands
  int32_t sekundy = 0;
  int32_t minuty = 0;
  std::vector<Ref<SceneObject>> dalsiToasty;  // pop-ups; 1 and up are hidden on pausing
  bool pauza = false;
  float timeLeft = 0;

  // Button handlers: the first of each pair on press, the second on release.
  void forward();
  void forward2();
  void backward();
  void backward2();
  void left();
  void left2();
  void right();
  void right2();
  void RRforward();
  void RRforward2();
  void RRbackward();
  void RRbackward2();
  void RRleft();
  void RRleft2();
  void RRright();
  void RRright2();
  void pull();
  void pull2();
  // The jump control holds the input's "Jump" button (Space) while it is pressed.
  void jump();
  void jump2();

  void pauseGame();
  void toMainMenu();
  void Hide(Ref<SceneObject> nazev);

  // The HUD's own reading of its pads, as the hero's record (hero/HeroInput.h) reads them: the
  // input system's axis when it is deflected beyond 0.005, else pad 1's value ("Horizontal",
  // "Vertical"; 0 for other names). A stick or the keyboard always overrides the pads.
  float InputGetAxis(const std::string& axis) const;
  // The same over pad 2, except that its "Vertical" gives way to "Mouse Y" (the look stick, the
  // mouse), not to the move keys.
  float InputGetAxis2(const std::string& axis) const;
  // Whether the pull button is held; the key's name ("E") is not consulted.
  bool key(const std::string& key) const;

  void saveGameTime();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A pad button: its flag, its pad's axis and the virtual control it holds.
  void Hold(bool& held, float& axis, float value, const char* control);
  void HoldPull(bool held);
  float AxisOr(const std::string& physical, const std::string& axis, float horizontal, float vertical) const;
  void ShowControls(bool controls);

  AudioSource* music = nullptr;
};

}  // namespace sg

#include "game/hud/guiskript.h"

#include <cmath>
#include <limits>

#include "game/hud/LoadingIndicator.h"
#include "hero/HeroEvents.h"
#include "hero/HeroInput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"
#include "platform/ui/UILabel.h"

namespace sg {
namespace {

constexpr size_t controlSlots = 3;  // tlacitka 0 to 2; slot 3 is the pause menu
constexpr size_t pauseMenuSlot = 3;

float PadValue(bool positive, bool negative) { return positive ? 1.0f : negative ? -1.0f : 0.0f; }

void SetActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

void guiskript::forward() { Hold(forwardB, axisV, 1, pads::moveForward); }
void guiskript::forward2() { Hold(forwardB, axisV, 0, pads::moveForward); }
void guiskript::backward() { Hold(backwardB, axisV, -1, pads::moveBackward); }
void guiskript::backward2() { Hold(backwardB, axisV, 0, pads::moveBackward); }
void guiskript::left() { Hold(leftB, axisH, -1, pads::moveLeft); }
void guiskript::left2() { Hold(leftB, axisH, 0, pads::moveLeft); }
void guiskript::right() { Hold(rightB, axisH, 1, pads::moveRight); }
void guiskript::right2() { Hold(rightB, axisH, 0, pads::moveRight); }
void guiskript::RRforward() { Hold(forwardB2, axisV2, 1, pads::lookForward); }
void guiskript::RRforward2() { Hold(forwardB2, axisV2, 0, pads::lookForward); }
void guiskript::RRbackward() { Hold(backwardB2, axisV2, -1, pads::lookBackward); }
void guiskript::RRbackward2() { Hold(backwardB2, axisV2, 0, pads::lookBackward); }
void guiskript::RRleft() { Hold(leftB2, axisH2, -1, pads::lookLeft); }
void guiskript::RRleft2() { Hold(leftB2, axisH2, 0, pads::lookLeft); }
void guiskript::RRright() { Hold(rightB2, axisH2, 1, pads::lookRight); }
void guiskript::RRright2() { Hold(rightB2, axisH2, 0, pads::lookRight); }
void guiskript::pull() { HoldPull(true); }
void guiskript::pull2() { HoldPull(false); }
void guiskript::jump() { GetWorld().input.PressKey("Space"); }
void guiskript::jump2() { GetWorld().input.ReleaseKey("Space"); }

void guiskript::Hold(bool& held, float& axis, float value, const char* control) {
  held = value != 0;
  axis = value;
  GetWorld().input.SetVirtualButton(control, held);
}

void guiskript::HoldPull(bool held) {
  climbE = held;
  GetWorld().input.SetVirtualButton(pads::pull, held);
}

void guiskript::Start() {
  KeyValueStore& store = GetWorld().Store();
  music = GetComponent<AudioSource>();
  if (music) music->volume = store.GetFloatIn(keys::music, 0, 1, 1);
  store.SetInt(keys::remindValue, store.GetInt(keys::remindValue) + 1);
  timeLeft = store.GetFloatIn(keys::timeLum, 0, std::numeric_limits<float>::max(), 0);
  InvokeRepeating("saveGameTime", 1, 1);
  GetWorld().System<HeroEvents>().levelEnded.Listen(this, [this](int32_t) { clockStopped = true; });
  if (tlacitka.size() <= pauseMenuSlot)
    GetWorld().log.Error(
        "guiskript on \"{}\": tlacitka holds {} objects; pausing needs 4 (three control groups, "
        "then the pause menu), so the missing ones are skipped",
        Owner().Path(), tlacitka.size());
}

void guiskript::Update() {
  const Time& time = GetWorld().time;
  if (timeLeft > 0) timeLeft -= time.DeltaTime();

  if (!clockStopped && time.GameTime() - cas > 1.0f) {
    cass += 1;
    sekundy = static_cast<int32_t>(std::fmod(cass, 60.0f));
    minuty = static_cast<int32_t>(cass / 60.0f);
    if (casLabel) casLabel->text = fmt::format("{}:{:02}", minuty, sekundy);
    cas = time.GameTime();
  }

  // Escape (the phone's back button) pauses as the pause button does, and resumes; not while
  // time stands still for another reason (the death freeze), which a resume would undo.
  if (GetWorld().input.GetKeyDown("Escape") && (gamepaused || time.TimeScale() > 0)) pauseGame();

  axisH = PadValue(rightB, leftB);
  axisV = PadValue(forwardB, backwardB);
  axisH2 = PadValue(rightB2, leftB2);
  axisV2 = PadValue(forwardB2, backwardB2);
}

// A HUD that goes lets go of its controls, so the next level's hero starts without them.
void guiskript::OnDestroy() {
  Input& input = GetWorld().input;
  for (const char* control : {pads::moveForward, pads::moveBackward, pads::moveLeft, pads::moveRight, pads::lookForward,
                              pads::lookBackward, pads::lookLeft, pads::lookRight, pads::pull})
    input.SetVirtualButton(control, false);
}

void guiskript::saveGameTime() {
  if (timeLeft > 0) GetWorld().Store().SetFloat(keys::timeLum, timeLeft);
}

void guiskript::pauseGame() {
  gamepaused = !gamepaused;
  Time& time = GetWorld().time;
  if (gamepaused) {
    for (size_t i = 1; i < dalsiToasty.size(); ++i) SetActive(dalsiToasty[i], false);
    time.SetTimeScale(0);
    pauza = true;
  } else {
    time.SetTimeScale(1);
    pauza = false;
  }
  ShowControls(!gamepaused);
}

void guiskript::ShowControls(bool controls) {
  for (size_t i = 0; i < controlSlots && i < tlacitka.size(); ++i) SetActive(tlacitka[i], controls);
  if (pauseMenuSlot < tlacitka.size()) SetActive(tlacitka[pauseMenuSlot], !controls);
}

void guiskript::toMainMenu() { LoadingIndicator::Load(GetWorld(), "mainMenu"); }

void guiskript::Hide(Ref<SceneObject> nazev) { SetActive(nazev, false); }

float guiskript::AxisOr(const std::string& physical, const std::string& axis, float horizontal, float vertical) const {
  float pad = axis == "Horizontal" ? horizontal : axis == "Vertical" ? vertical : 0.0f;
  return GetWorld().input.AxisOverPad(physical, pad);
}

float guiskript::InputGetAxis(const std::string& axis) const { return AxisOr(axis, axis, axisH, axisV); }

// Pad 2 is the look pad: its vertical reading is overridden by the pitch axis that the right stick
// and the mouse drive, never by the move keys' "Vertical", which would tilt the camera while walking.
float guiskript::InputGetAxis2(const std::string& axis) const {
  return AxisOr(axis == "Vertical" ? "Mouse Y" : axis, axis, axisH2, axisV2);
}

bool guiskript::key(const std::string&) const { return climbE; }

SG_COMPONENT(guiskript, Behaviour) {
  t.State("axisH", &guiskript::axisH);
  t.State("axisV", &guiskript::axisV);
  t.State("axisH2", &guiskript::axisH2);
  t.State("axisV2", &guiskript::axisV2);
  t.State("climbE", &guiskript::climbE);
  t.State("rightB", &guiskript::rightB);
  t.State("rightB2", &guiskript::rightB2);
  t.State("leftB", &guiskript::leftB);
  t.State("leftB2", &guiskript::leftB2);
  t.State("forwardB", &guiskript::forwardB);
  t.State("forwardB2", &guiskript::forwardB2);
  t.State("backwardB", &guiskript::backwardB);
  t.State("backwardB2", &guiskript::backwardB2);
  t.State("gamepaused", &guiskript::gamepaused);
  t.Field("tlacitka", &guiskript::tlacitka);
  t.State("cas", &guiskript::cas);
  t.Field("casLabel", &guiskript::casLabel);
  t.State("cass", &guiskript::cass);
  t.State("sekundy", &guiskript::sekundy);
  t.State("minuty", &guiskript::minuty);
  t.Field("dalsiToasty", &guiskript::dalsiToasty);
  t.State("pauza", &guiskript::pauza);
  t.State("timeLeft", &guiskript::timeLeft);
  t.Method("forward", &guiskript::forward);
  t.Method("forward2", &guiskript::forward2);
  t.Method("backward", &guiskript::backward);
  t.Method("backward2", &guiskript::backward2);
  t.Method("left", &guiskript::left);
  t.Method("left2", &guiskript::left2);
  t.Method("right", &guiskript::right);
  t.Method("right2", &guiskript::right2);
  t.Method("RRforward", &guiskript::RRforward);
  t.Method("RRforward2", &guiskript::RRforward2);
  t.Method("RRbackward", &guiskript::RRbackward);
  t.Method("RRbackward2", &guiskript::RRbackward2);
  t.Method("RRleft", &guiskript::RRleft);
  t.Method("RRleft2", &guiskript::RRleft2);
  t.Method("RRright", &guiskript::RRright);
  t.Method("RRright2", &guiskript::RRright2);
  t.Method("pull", &guiskript::pull);
  t.Method("pull2", &guiskript::pull2);
  t.Method("jump", &guiskript::jump);
  t.Method("jump2", &guiskript::jump2);
  t.Method("pauseGame", &guiskript::pauseGame);
  t.Method("toMainMenu", &guiskript::toMainMenu);
  t.Method("saveGameTime", &guiskript::saveGameTime);
  t.Method("Hide", &guiskript::Hide);
}

}  // namespace sg

/*
 * Collects the state of two on-screen pads and a pull button, and runs the level clock, the
 * countdown and pausing around it. The press and release handlers set flags, Update turns the
 * flags into axis values once a frame, and InputGetAxis and InputGetAxis2 serve those values
 * whenever the physical axis is at rest. Jump goes straight to the world's input and leaves no
 * flag here. Pausing works through the time scale, so whatever counts game time stands still with
 * it. Start must run first, as it loads the countdown and schedules its saving.
 */
#include "game/hud/guiskript.h"

#include <cmath>
#include <limits>

#include "game/hud/LoadingIndicator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"
#include "platform/ui/UILabel.h"

namespace sg {
namespace {

// Readings of up to 0.005 either way count as rest: 0.004 gives way to the pad, 0.006 wins over
// it.
constexpr float deadZone = 0.005f;
constexpr size_t controlSlots = 3;  // tlacitka 0 to 2; slot 3 is the pause menu
constexpr size_t pauseMenuSlot = 3;

// The positive side wins when both are held, so right and left together give +1, not 0.
float PadValue(bool positive, bool negative) { return positive ? 1.0f : negative ? -1.0f : 0.0f; }

void SetActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

// The flag is what lasts: Update rebuilds axisV from forwardB and backwardB every frame, so the
// value set here only serves readers until then. The other pad handlers work the same way.
void guiskript::forward() {
  forwardB = true;
  axisV = 1;
}
// The axis drops to 0 only until the next Update, which makes it -1 if backward is still held.
void guiskript::forward2() {
  forwardB = false;
  axisV = 0;
}
void guiskript::backward() {
  backwardB = true;
  axisV = -1;
}
void guiskript::backward2() {
  backwardB = false;
  axisV = 0;
}
void guiskript::left() {
  leftB = true;
  axisH = -1;
}
void guiskript::left2() {
  leftB = false;
  axisH = 0;
}
void guiskript::right() {
  rightB = true;
  axisH = 1;
}
void guiskript::right2() {
  rightB = false;
  axisH = 0;
}
void guiskript::RRforward() {
  forwardB2 = true;
  axisV2 = 1;
}
void guiskript::RRforward2() {
  forwardB2 = false;
  axisV2 = 0;
}
void guiskript::RRbackward() {
  backwardB2 = true;
  axisV2 = -1;
}
void guiskript::RRbackward2() {
  backwardB2 = false;
  axisV2 = 0;
}
void guiskript::RRleft() {
  leftB2 = true;
  axisH2 = -1;
}
void guiskript::RRleft2() {
  leftB2 = false;
  axisH2 = 0;
}
void guiskript::RRright() {
  rightB2 = true;
  axisH2 = 1;
}
void guiskript::RRright2() {
  rightB2 = false;
  axisH2 = 0;
}
void guiskript::pull() { climbE = true; }
void guiskript::pull2() { climbE = false; }
// Presses a key in the world's input, so the press stays there until jump2 releases it.
void guiskript::jump() { GetWorld().input.PressKey("Space"); }
void guiskript::jump2() { GetWorld().input.ReleaseKey("Space"); }

void guiskript::Start() {
  KeyValueStore& store = GetWorld().Store();
  music = GetComponent<AudioSource>();
  if (music) music->volume = store.GetFloatIn(keys::music, 0, 1, 1);
  store.SetInt(keys::remindValue, store.GetInt(keys::remindValue) + 1);
  timeLeft = store.GetFloatIn(keys::timeLum, 0, std::numeric_limits<float>::max(), 0);
  // The method is called by name, first after one second and then every second, so the string has
  // to match its registration below.
  InvokeRepeating("saveGameTime", 1, 1);
  // Slot 3 exists only from four objects on. A shorter list is reported but not fatal, since
  // ShowControls checks every slot against the size.
  if (tlacitka.size() <= pauseMenuSlot)
    GetWorld().log.Error(
        "guiskript on \"{}\": tlacitka holds {} objects; pausing needs 4 (three control groups, "
        "then the pause menu), so the missing ones are skipped",
        Owner().Path(), tlacitka.size());
}

void guiskript::Update() {
  const Time& time = GetWorld().time;
  if (timeLeft > 0) timeLeft -= time.DeltaTime();

  // Ticks once more than a second of game time has passed since the last tick; with the time scale
  // at 0 game time does not advance, so a pause holds the clock too.
  if (time.GameTime() - cas > 1.0f) {
    cass += 1;
    // With cass at 125 this gives 5 seconds and 2 minutes, shown as "2:05".
    sekundy = static_cast<int32_t>(std::fmod(cass, 60.0f));
    minuty = static_cast<int32_t>(cass / 60.0f);
    if (casLabel) casLabel->text = fmt::format("{}:{:02}", minuty, sekundy);
    cas = time.GameTime();
  }

  // Escape (the phone's back button) pauses as the pause button does, and resumes; not while
  // time stands still for another reason (the death freeze), which a resume would undo.
  if (GetWorld().input.GetKeyDown("Escape") && (gamepaused || time.TimeScale() > 0)) pauseGame();

  // Recomputed from the flags so that letting go of one direction brings back the opposite one if
  // it is still held.
  axisH = PadValue(rightB, leftB);
  axisV = PadValue(forwardB, backwardB);
  axisH2 = PadValue(rightB2, leftB2);
  axisV2 = PadValue(forwardB2, backwardB2);
}

// Writes only while time is left, so a level that began without a countdown leaves the stored
// value alone.
void guiskript::saveGameTime() {
  if (timeLeft > 0) GetWorld().Store().SetFloat(keys::timeLum, timeLeft);
}

// The flag flips first and the rest follows its new value, so one handler serves both pausing and
// resuming.
void guiskript::pauseGame() {
  gamepaused = !gamepaused;
  Time& time = GetWorld().time;
  if (gamepaused) {
    // Starts at 1, so the first pop-up keeps its state. Those hidden here are not shown again on
    // resuming.
    for (size_t i = 1; i < dalsiToasty.size(); ++i) SetActive(dalsiToasty[i], false);
    time.SetTimeScale(0);
    pauza = true;
  } else {
    // Resuming sets normal speed; the scale from before the pause is not remembered.
    time.SetTimeScale(1);
    pauza = false;
  }
  ShowControls(!gamepaused);
}

// Controls and pause menu are always switched to opposite states. With only two objects, the loop
// ends after slot 1 and the menu step is skipped.
void guiskript::ShowControls(bool controls) {
  for (size_t i = 0; i < controlSlots && i < tlacitka.size(); ++i) SetActive(tlacitka[i], controls);
  if (pauseMenuSlot < tlacitka.size()) SetActive(tlacitka[pauseMenuSlot], !controls);
}

void guiskript::toMainMenu() { LoadingIndicator::Load(GetWorld(), "mainMenu"); }

void guiskript::Hide(Ref<SceneObject> nazev) { SetActive(nazev, false); }

// The physical reading wins with its own size and sign; the pad value is chosen by `axis`, not by
// `physical`. A reading of 0.3 is returned as it is, while 0.002 on "Horizontal" with the pad at
// -1 returns -1.
float guiskript::AxisOr(const std::string& physical, const std::string& axis, float horizontal, float vertical) const {
  float value = GetWorld().input.GetAxis(physical);
  if (std::fabs(value) > deadZone) return value;
  if (axis == "Horizontal") return horizontal;
  if (axis == "Vertical") return vertical;
  return 0;
}

float guiskript::InputGetAxis(const std::string& axis) const { return AxisOr(axis, axis, axisH, axisV); }

// Pad 2 is the look pad: its vertical reading is overridden by the pitch axis that the right stick
// and the mouse drive, never by the move keys' "Vertical", which would tilt the camera while walking.
float guiskript::InputGetAxis2(const std::string& axis) const {
  // Only the physical name is swapped; `axis` stays "Vertical", so that AxisOr still falls back to
  // axisV2.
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

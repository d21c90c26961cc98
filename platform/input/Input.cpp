/*
 * Turns raw input events into a stable per-frame view. The feeding calls queue keys, touches,
 * pointer motion and virtual buttons, and BeginFrame folds those queues into the state that the
 * getters read, so it must run once a frame before the game looks. Set axis values, screen size
 * and pointer position skip the queue and show at once. While the input is taken, keys, buttons,
 * axes and touches read as idle, and a copy of the frame's state serves the overlay instead.
 */
#include "platform/input/Input.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sg {
namespace {

// A name's index is its key code: "A" is 0, "0" is 26, "Space" is 36 and "Mouse2" is 63. The list
// must stay within keyCount, because codes index the fixed state arrays.
std::vector<std::string> MakeKeyNames() {
  std::vector<std::string> names;
  for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (const char* n : {"Space", "LeftShift", "RightShift", "LeftControl", "LeftAlt", "Escape", "Return", "Tab",
                        "Backspace", "UpArrow", "DownArrow", "LeftArrow", "RightArrow"})
    names.emplace_back(n);
  for (int i = 1; i <= 12; ++i) names.push_back(fmt::format("F{}", i));
  for (const char* n : {"Mouse0", "Mouse1", "Mouse2"}) names.emplace_back(n);
  return names;
}

bool IsFinal(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

const std::vector<std::string>& Input::KeyNames() {
  static const std::vector<std::string> names = MakeKeyNames();
  return names;
}

int Input::KeyCode(std::string_view name) {
  const auto& names = KeyNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

Input::Input() {
  // These names must exist in the key list: RawKeyAxis indexes held with the codes and does not
  // check for -1.
  horizontal = {{KeyCode("A"), KeyCode("LeftArrow")}, {KeyCode("D"), KeyCode("RightArrow")}};
  vertical = {{KeyCode("S"), KeyCode("DownArrow")}, {KeyCode("W"), KeyCode("UpArrow")}};
}

void Input::PressKey(int code) {
  if (code >= 0 && code < keyCount) pendingKeys.push_back({code, true});
}
void Input::ReleaseKey(int code) {
  if (code >= 0 && code < keyCount) pendingKeys.push_back({code, false});
}
bool Input::PressKey(std::string_view name) {
  int code = KeyCode(name);
  // An unknown name gives -1, which the overload drops, so only the return value tells the caller.
  PressKey(code);
  return code >= 0;
}
bool Input::ReleaseKey(std::string_view name) {
  int code = KeyCode(name);
  ReleaseKey(code);
  return code >= 0;
}

void Input::SetAxis(const std::string& name, float value) { setAxes[name] = value; }
void Input::ClearAxis(const std::string& name) { setAxes.erase(name); }
void Input::AddPointerDelta(float dx, float dy) { pendingPointer += Vector2{dx, dy}; }
void Input::AddScroll(float delta) { pendingScroll += delta; }
void Input::SetScreenSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
}
void Input::SetVirtualButton(std::string_view name, bool held) {
  pendingVirtual.insert_or_assign(std::string(name), held);
}

// Either key of a side counts once, and opposite sides cancel: A with D gives 0, A with LeftArrow
// still gives -1.
float Input::RawKeyAxis(const KeyAxis& axis) const {
  bool neg = held[axis.negative[0]] || held[axis.negative[1]];
  bool pos = held[axis.positive[0]] || held[axis.positive[1]];
  return static_cast<float>(pos) - static_cast<float>(neg);
}

void Input::BeginFrame(float dt) {
  pressed.fill(false);
  released.fill(false);
  // Events replay in order, so a press and release queued between two frames set both pressed and
  // released while held ends false. A repeated press of a held key sets no new pressed flag.
  for (const KeyEvent& e : pendingKeys) {
    if (e.down && !held[e.code]) pressed[e.code] = true;
    if (!e.down && held[e.code]) released[e.code] = true;
    held[e.code] = e.down;
  }
  pendingKeys.clear();

  // Keyboard axes move toward their raw value, fall back to zero without input,
  // and snap through zero when reversed.
  for (KeyAxis* axis : {&horizontal, &vertical}) {
    float target = RawKeyAxis(*axis);
    float& v = axis->value;
    if (target != 0.0f) {
      if (v != 0.0f && (v > 0.0f) != (target > 0.0f)) v = 0.0f;
      // At 3 per second and a dt of 0.02 the value moves 0.06 a frame, reaching full deflection in
      // about a third of a second.
      v = MoveTowards(v, target, axisSensitivity * dt);
    } else {
      v = MoveTowards(v, 0.0f, axisGravity * dt);
    }
  }

  // Merged rather than replaced, so a button nobody wrote this frame keeps its last state.
  for (const auto& [name, held] : pendingVirtual) virtualHeld.insert_or_assign(name, held);
  pendingVirtual.clear();

  // Motion is a per-frame sum; without the reset it would count again next frame.
  pointerDelta = pendingPointer;
  pendingPointer = {0, 0};
  scroll = pendingScroll;
  pendingScroll = 0;

  // Fingers that ended last frame are gone; the others stay put until moved. A finger changes
  // phase at most once a frame: a tap that begins and ends between two frames shows as Began in
  // one frame and Ended in the next, so no press is lost.
  std::vector<Touch> next;
  for (const Touch& t : touches)
    if (!IsFinal(t.phase)) next.push_back({t.fingerId, t.position, TouchPhase::Stationary});
  std::vector<Touch> later;
  for (const Touch& p : pendingTouches) {
    auto sameFinger = [&](const Touch& x) { return x.fingerId == p.fingerId; };
    auto t = std::find_if(next.begin(), next.end(), sameFinger);
    bool changedThisFrame = t != next.end() && (t->phase == TouchPhase::Began || IsFinal(t->phase));
    bool movesOnly = p.phase == TouchPhase::Moved || p.phase == TouchPhase::Stationary;
    // Once one event of a finger is put off, its later ones must wait too, or they would overtake
    // it. With Began, Moved and Ended queued together, Began enters now, Moved only updates its
    // position so that the phase stays Began, and Ended waits for the next frame.
    if (std::any_of(later.begin(), later.end(), sameFinger) || (changedThisFrame && !movesOnly))
      later.push_back(p);
    else if (t == next.end())
      next.push_back(p);
    else if (changedThisFrame)
      t->position = p.position;
    else
      *t = p;
  }
  pendingTouches = std::move(later);
  touches = std::move(next);

  // Dropped before copying, so that the copy doesn't hold last frame's copy and grow a chain. The
  // copy's own taken flag is cleared because its getters would otherwise read as idle too.
  overlay.reset();
  if (taken) {
    auto view = std::make_shared<Input>(*this);
    view->taken = false;
    overlay = std::move(view);
  }
}

bool Input::GetKey(std::string_view name) const { return GetKey(KeyCode(name)); }
bool Input::GetKeyDown(std::string_view name) const { return GetKeyDown(KeyCode(name)); }
bool Input::GetKeyUp(std::string_view name) const { return GetKeyUp(KeyCode(name)); }

// Fills keys and returns how many entries are valid; 0 for an unknown button, which therefore
// never reads as held.
int Input::ButtonKeys(std::string_view name, int keys[2]) const {
  if (name == "Fire1") {
    keys[0] = KeyCode("LeftControl");
    keys[1] = KeyCode("Mouse0");
    return 2;
  }
  if (name == "Fire2") {
    keys[0] = KeyCode("LeftAlt");
    keys[1] = KeyCode("Mouse1");
    return 2;
  }
  if (name == "Jump") {
    keys[0] = KeyCode("Space");
    return 1;
  }
  return 0;
}

bool Input::AnyButtonKey(std::string_view name, const std::array<bool, keyCount>& state) const {
  int keys[2];
  int n = ButtonKeys(name, keys);
  for (int i = 0; i < n; ++i)
    if (keys[i] >= 0 && state[keys[i]]) return true;
  return false;
}

bool Input::GetButton(std::string_view name) const { return !taken && AnyButtonKey(name, held); }
bool Input::GetButtonDown(std::string_view name) const { return !taken && AnyButtonKey(name, pressed); }
bool Input::GetButtonUp(std::string_view name) const { return !taken && AnyButtonKey(name, released); }

const Input::KeyAxis* Input::FindKeyAxis(std::string_view name) const {
  if (name == "Horizontal") return &horizontal;
  if (name == "Vertical") return &vertical;
  return nullptr;
}

float Input::GetAxis(std::string_view name) const {
  if (taken) return 0.0f;
  float set = 0.0f;
  if (auto it = setAxes.find(name); it != setAxes.end()) set = it->second;
  // The stronger deflection wins, whatever its sign: a set 0.5 against a keyboard value of -0.8
  // gives -0.8. A tie goes to the keyboard.
  if (const KeyAxis* axis = FindKeyAxis(name)) return std::fabs(set) > std::fabs(axis->value) ? set : axis->value;
  if (name == "Mouse X") return set + pointerDelta.x * 0.1f;
  if (name == "Mouse Y") return set + pointerDelta.y * 0.1f;
  if (name == "Mouse ScrollWheel") return set + scroll * 0.1f;
  return set;
}

// Doesn't look at taken, so virtual buttons stay readable under an overlay.
bool Input::GetVirtualButton(std::string_view name) const {
  auto it = virtualHeld.find(name);
  return it != virtualHeld.end() && it->second;
}

float Input::GetVirtualAxis(std::string_view positive, std::string_view negative) const {
  return GetVirtualButton(positive) ? 1.0f : GetVirtualButton(negative) ? -1.0f : 0.0f;
}

float Input::AxisOverPad(std::string_view axis, float pad) const {
  float value = GetAxis(axis);
  return std::fabs(value) > padDeadZone ? value : pad;
}

float Input::GetAxisRaw(std::string_view name) const {
  if (taken) return 0.0f;
  if (const KeyAxis* axis = FindKeyAxis(name)) {
    // Keys come first; only when they are idle or cancel out does a set value count, reduced to
    // its sign, so 0.3 reads as 1.
    float raw = RawKeyAxis(*axis);
    if (raw != 0.0f) return raw;
    if (auto it = setAxes.find(name); it != setAxes.end()) return it->second > 0 ? 1.0f : it->second < 0 ? -1.0f : 0.0f;
    return 0.0f;
  }
  return GetAxis(name);
}

}  // namespace sg

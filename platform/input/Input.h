#pragma once
// Keys, buttons, axes, touches and virtual controls as the game reads them. A source (the
// desktop build's events, a scenario's script, the HUD's on-screen pads or a test) feeds state;
// BeginFrame makes it visible.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace sg {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // pixels, origin bottom left
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Key names: "A".."Z", "0".."9", "Space", "LeftShift", "RightShift", "LeftControl", "LeftAlt",
  // "Escape", "Return", "Tab", "Backspace", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
  // "F1".."F12", and the mouse buttons "Mouse0", "Mouse1", "Mouse2". -1 for any other name.
  static int KeyCode(std::string_view name);
  static const std::vector<std::string>& KeyNames();

  // Feeding, between frames.
  void PressKey(int code);
  void ReleaseKey(int code);
  bool PressKey(std::string_view name);
  bool ReleaseKey(std::string_view name);
  // An axis value that holds until changed ("Mouse X" from a script, a stick).
  void SetAxis(const std::string& name, float value);
  void ClearAxis(const std::string& name);
  // Pointer motion this frame, in pixels; becomes "Mouse X"/"Mouse Y"/"Mouse ScrollWheel" × 0.1.
  void AddPointerDelta(float dx, float dy);
  void AddScroll(float delta);
  void SetPointerPosition(Vector2 pixels) { pointerPosition = pixels; }
  void AddTouch(const Touch& touch) { pendingTouches.push_back(touch); }
  void SetScreenSize(int width, int height);
  // Virtual controls: on-screen buttons (the HUD's pads), held by a finger on the screen or by a
  // device that stands in for one (a key, a stick). Fed like a device, the last write before a
  // frame holds in it. An overlay that takes the input leaves them alone: the canvas under it
  // lets go of its buttons itself.
  void SetVirtualButton(std::string_view name, bool held);

  // Makes the fed state this frame's state and ramps the keyboard axes over dt (unscaled) seconds.
  void BeginFrame(float dt);

  // Reading.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;
  bool GetKey(int code) const { return !taken && code >= 0 && held[code]; }
  bool GetKeyDown(int code) const { return !taken && code >= 0 && pressed[code]; }
  bool GetKeyUp(int code) const { return !taken && code >= 0 && released[code]; }
  // "Fire1" (left Ctrl or mouse 0), "Fire2" (left Alt or mouse 1), "Jump" (Space).
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // "Horizontal", "Vertical" (ramped keyboard axes, or a set value), "Mouse X", "Mouse Y",
  // "Mouse ScrollWheel". An unknown name reads 0.
  float GetAxis(std::string_view name) const;
  // -1, 0 or +1 for "Horizontal" and "Vertical"; other axes as GetAxis.
  float GetAxisRaw(std::string_view name) const;
  bool GetVirtualButton(std::string_view name) const;
  // -1, 0 or +1 from two virtual buttons, the positive one winning when both are held.
  float GetVirtualAxis(std::string_view positive, std::string_view negative) const;
  // The axis (GetAxis) when it is deflected beyond padDeadZone, else `pad`: a stick or the
  // keyboard always overrides an on-screen pad.
  float AxisOverPad(std::string_view axis, float pad) const;
  const std::vector<Touch>& Touches() const { return taken ? noTouches : touches; }
  Vector2 PointerPosition() const { return pointerPosition; }
  int ScreenWidth() const { return screenWidth; }
  int ScreenHeight() const { return screenHeight; }

  // A full-screen overlay (the house ad) takes the input while it covers the game: from the next
  // frame until it gives it back, the game reads no key, button or touch and every axis at rest,
  // and the overlay reads each frame's input as it came in through Overlay().
  void Take(bool take) { taken = take; }
  bool IsTaken() const { return taken; }
  const Input& Overlay() const { return taken && overlay ? *overlay : *this; }

  static constexpr int keyCount = 80;
  static constexpr float axisSensitivity = 3.0f;
  static constexpr float axisGravity = 3.0f;
  static constexpr float padDeadZone = 0.005f;

 private:
  struct KeyAxis {
    int negative[2];
    int positive[2];
    float value = 0;
  };
  float RawKeyAxis(const KeyAxis& axis) const;
  const KeyAxis* FindKeyAxis(std::string_view name) const;
  int ButtonKeys(std::string_view name, int keys[2]) const;
  bool AnyButtonKey(std::string_view name, const std::array<bool, keyCount>& state) const;

  std::array<bool, keyCount> held{}, pressed{}, released{};
  struct KeyEvent {
    int code;
    bool down;
  };
  std::vector<KeyEvent> pendingKeys;
  KeyAxis horizontal, vertical;
  std::map<std::string, float, std::less<>> setAxes;
  Vector2 pendingPointer{0, 0}, pointerDelta{0, 0};
  float pendingScroll = 0, scroll = 0;
  Vector2 pointerPosition{0, 0};
  std::vector<Touch> pendingTouches, touches;
  std::map<std::string, bool, std::less<>> pendingVirtual, virtualHeld;
  int screenWidth = 1280, screenHeight = 720;
  bool taken = false;
  std::shared_ptr<const Input> overlay;  // this frame's input while taken
  inline static const std::vector<Touch> noTouches;

 public:
  Input();
};

}  // namespace sg

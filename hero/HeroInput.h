#pragma once
// The hero's input of one frame, gathered once from the input layer at the frame's first read,
// so every component of the hero sees the same frame: what the HUD's controls give and what
// the input system's axes and keys give. Each component reads the values its rules name:
//
//   motor      turn, shiftHeld, down.w/s/a/d with horizontalRaw/verticalRaw (double taps),
//              the mode keys down.leftShift/x/v/c/q; each physics step moveHorizontal,
//              moveVertical, jumpHeld, fire1Held, wReleased
//   climbing   moveHorizontal, moveVertical, pull, down.e, eHeld
//   animation  moveHorizontal, moveVertical (the climbing clips); horizontalRaw, verticalRaw
//              (leaning), wReleased, wHeld (stopping), mouseXRaw (turning on the spot),
//              shiftHeld (the sprint jump), down.fire1, down.fire2, fire1Held, down.c, down.r,
//              down.t/b/n/g/h/j (fists, sword, guns, bow, the unarmed actions)
//   ragdoll    pull, down.e
//   swimming   Stroke() and SwimTurn(): horizontal, vertical, mouseX; where they are still,
//              the pads alone (movePad, lookPadHorizontal), so that a phone can swim
//   camera     down.one/two/three, pitch, shiftHeld, mouseX, mouseY, scrollWheel
//   prompts    moveHorizontal (game/level/Prompt: the shimmy along an edge)
//
// The HUD's pads and pull button are virtual controls of the input layer (named below): the
// HUD holds them while their on-screen buttons are held, and the desktop build's devices that
// stand in for them (the key E, a controller's B and right stick) hold them too.
#include "platform/input/Input.h"

namespace sg {

class World;

namespace pads {
inline constexpr const char* moveForward = "Pad1 Forward";  // pad 1: moving and climbing
inline constexpr const char* moveBackward = "Pad1 Backward";
inline constexpr const char* moveLeft = "Pad1 Left";
inline constexpr const char* moveRight = "Pad1 Right";
inline constexpr const char* lookForward = "Pad2 Forward";  // pad 2: turning and the camera's pitch
inline constexpr const char* lookBackward = "Pad2 Backward";
inline constexpr const char* lookLeft = "Pad2 Left";
inline constexpr const char* lookRight = "Pad2 Right";
inline constexpr const char* pull = "Pull";  // grabbing, climbing, getting up: stands in for E
}  // namespace pads

struct HeroInput {
  // From the HUD's controls: a pad's -1, 0 or +1, unless a stick or key is deflected beyond
  // Input::padDeadZone on the axis that overrides it.
  float moveHorizontal = 0;     // pad 1, overridden by "Horizontal"
  float moveVertical = 0;       // pad 1, overridden by "Vertical"
  float turn = 0;               // pad 2's horizontal, overridden by "Horizontal"
  float pitch = 0;              // pad 2's vertical, overridden by "Mouse Y" (the look stick, the mouse)
  bool pull = false;            // the pull button held
  Vector2 movePad{0, 0};        // pad 1 alone, each of x and y -1, 0 or +1
  float lookPadHorizontal = 0;  // pad 2's horizontal alone

  // From the input system.
  float horizontal = 0, vertical = 0;        // the smoothed axes as they stand
  float horizontalRaw = 0, verticalRaw = 0;  // -1, 0 or +1
  float mouseX = 0, mouseY = 0, scrollWheel = 0;
  float mouseXRaw = 0;
  bool fire1Held = false, jumpHeld = false;
  bool wHeld = false;
  bool shiftHeld = false;  // left Shift
  bool eHeld = false;
  bool wReleased = false;
  struct Pressed {  // went down this frame
    bool w = false, s = false, a = false, d = false;
    bool leftShift = false, x = false, v = false, c = false, q = false, e = false;
    bool r = false;
    bool t = false, b = false, n = false, g = false, h = false, j = false;  // the unarmed actions
    bool fire1 = false, fire2 = false;
    bool one = false, two = false, three = false;
  } down;

  // The swimmer's stroke (x sideways, y forward): the axes as they stand, or where they are
  // still the move pad, so that a phone can swim.
  Vector2 Stroke() const { return {horizontal != 0 ? horizontal : movePad.x, vertical != 0 ? vertical : movePad.y}; }
  // The swimmer's turn: the mouse, or where it is still pad 2.
  float SwimTurn() const { return mouseX != 0 ? mouseX : lookPadHorizontal; }

  // This frame's record of the world's input, gathered at its first read in the frame.
  static const HeroInput& Of(World& world);
};

}  // namespace sg

/*
 * Feeds the world's input from SDL. Handle translates events as they come (keys, mouse, touches,
 * controller buttons), while BeginFrame polls what has a lasting value: the screen's size and the
 * controllers' sticks. Positions leave here in drawable pixels with y up. The finger numbers, the
 * open controllers and the held pad directions are kept between calls, so that each release
 * matches its press.
 */
#include "app/InputBridge.h"

#include <algorithm>
#include <cmath>

#include "app/KeyMap.h"
#include "platform/core/World.h"

namespace sg::app {

namespace {

// The HUD's pad 2 buttons the right stick holds, per direction.
constexpr const char* padTwoControls[4] = {pads::lookRight, pads::lookLeft, pads::lookForward, pads::lookBackward};

}  // namespace

InputBridge::InputBridge(World& world, SDL_Window* window) : world(world), window(window) {
  // A failure costs only the controllers; keyboard, mouse and touch work on. Controllers already
  // plugged in are reported by SDL as added events, so Handle opens those too.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    world.log.Warning("game controllers unavailable: {}", SDL_GetError());
  // Touches arrive as touches; SDL's mouse events made from them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

InputBridge::~InputBridge() {
  // The handles belong to the subsystem, so they are closed before it quits.
  for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Window coordinates can be coarser than pixels on dense screens. In a 1280 by 720 window with
// 2560 by 1440 pixels, (100, 700) becomes (200, 40).
Vector2 InputBridge::Pixels(int windowX, int windowY) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
  float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
  return {static_cast<float>(windowX) * sx, static_cast<float>(wh - windowY) * sy};
}

void InputBridge::Press(const std::string& key, bool down) {
  if (key.empty()) return;
  if (down)
    world.input.PressKey(key);
  else
    world.input.ReleaseKey(key);
  // This key also works the HUD's pull control, so both must go down and up together.
  if (key == pullKey) world.input.SetVirtualButton(pads::pull, down);
}

void InputBridge::Finger(const SDL_TouchFingerEvent& e) {
  int dw = 1, dh = 1;
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  Touch t;
  // SDL gives finger positions as shares of the window, from the top left: (0.5, 0.25) on 1280 by
  // 720 pixels is (640, 540).
  t.position = {e.x * static_cast<float>(dw), (1.0f - e.y) * static_cast<float>(dh)};
  auto it = fingers.find(e.fingerId);
  if (e.type == SDL_FINGERDOWN) {
    // SDL's own finger ids can be any number, the game gets small ones. With 0 and 2 held, a new
    // finger becomes 1.
    int id = 0;  // the lowest number no finger holds
    while (std::any_of(fingers.begin(), fingers.end(), [&](auto& f) { return f.second == id; })) ++id;
    fingers[e.fingerId] = id;
    t.fingerId = id;
    t.phase = TouchPhase::Began;
  } else {
    if (it == fingers.end()) return;  // went down before the window had it
    t.fingerId = it->second;
    t.phase = e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
    // The number was copied above, so the ended touch still carries it while the next finger may
    // reuse it.
    if (e.type == SDL_FINGERUP) fingers.erase(it);
  }
  world.input.AddTouch(t);
}

void InputBridge::MouseButton(const SDL_MouseButtonEvent& e) {
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // Set before the press, so that the press happens where the click was.
  world.input.SetPointerPosition(Pixels(e.x, e.y));
  Press(EngineMouseButton(e.button), down);
  // While the right button is held the mouse turns the view: it stays put and reports motion only.
  if (e.button == SDL_BUTTON_RIGHT) SDL_SetRelativeMouseMode(down ? SDL_TRUE : SDL_FALSE);
}

void InputBridge::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Repeats from a key held down are dropped, so it counts as one press.
      if (!event.key.repeat) Press(EngineKey(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) MouseButton(event.button);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      if (event.motion.state & SDL_BUTTON_RMASK)  // screen y grows downward, "Mouse Y" upward
        world.input.AddPointerDelta(static_cast<float>(event.motion.xrel), static_cast<float>(-event.motion.yrel));
      else
        world.input.SetPointerPosition(Pixels(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEWHEEL:
      world.input.AddScroll(event.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      Finger(event.tfinger);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is an index to open it by; for a removed one it is the
      // instance id, hence the different lookup below.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) {
        controllers.push_back(c);
        world.log.Info("game controller: {}", SDL_GameControllerName(c));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers, [&](SDL_GameController* c) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != event.cdevice.which) return false;
        SDL_GameControllerClose(c);
        return true;
      });
      // BeginFrame leaves the axes alone once no controller is left, so the last deflection would
      // stay in force without this.
      if (controllers.empty()) ReleaseSticks();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The loop does not stop at the first match: one button may have several bindings, each with
      // a key, a control or both.
      for (const ControllerBinding& b : controllerButtons)
        if (b.button == event.cbutton.button) {
          bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
          if (b.key) {
            if (down)
              world.input.PressKey(b.key);
            else
              world.input.ReleaseKey(b.key);
          }
          if (b.control) world.input.SetVirtualButton(b.control, down);
        }
      break;
    default:
      break;
  }
}

float InputBridge::Stick(SDL_GameControllerAxis axis) const {
  float strongest = 0;
  for (SDL_GameController* c : controllers) {
    // SDL's range is -32768 to 32767, so full left comes out just past -1 and is clamped. The
    // strongest deflection wins, and an idle second controller does not weaken it.
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    if (std::fabs(v) > std::fabs(strongest)) strongest = std::clamp(v, -1.0f, 1.0f);
  }
  // With a dead zone of 0.2, for example, 0.1 gives 0 and 0.6 gives 0.5, while full deflection
  // still gives 1.
  if (std::fabs(strongest) < stickDeadZone) return 0;
  // Rescaled so that motion starts from zero at the edge of the dead zone.
  return Sign(strongest) * (std::fabs(strongest) - stickDeadZone) / (1.0f - stickDeadZone);
}

void InputBridge::PadTwo(int direction, float deflection) {
  bool& held = padTwoHeld[direction];
  // Two thresholds: a free direction needs more than padPress to go down, a held one stays down
  // while above padRelease.
  bool next = held ? deflection > padRelease : deflection > padPress;
  // Only changes are sent, so an idle stick does not release, frame after frame, a control that
  // something else holds.
  if (next != held) world.input.SetVirtualButton(padTwoControls[direction], next);
  held = next;
}

void InputBridge::ReleaseSticks() {
  for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) world.input.ClearAxis(axis);
  for (int direction = 0; direction < 4; ++direction) PadTwo(direction, 0);
}

void InputBridge::BeginFrame() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  // Done before the controller check, since the HUD needs the size on every machine.
  world.input.SetScreenSize(w, h);
  if (controllers.empty()) return;
  // Stick y grows downward; the engine's axes grow forward and up.
  world.input.SetAxis("Horizontal", Stick(SDL_CONTROLLER_AXIS_LEFTX));
  world.input.SetAxis("Vertical", -Stick(SDL_CONTROLLER_AXIS_LEFTY));
  float lookX = Stick(SDL_CONTROLLER_AXIS_RIGHTX), lookY = -Stick(SDL_CONTROLLER_AXIS_RIGHTY);
  world.input.SetAxis("Mouse X", lookX * stickLookScale);
  world.input.SetAxis("Mouse Y", lookY * stickLookScale);
  // The hero turns and the camera tilts through the HUD's second pad.
  PadTwo(0, lookX);
  // Opposite directions get opposite signs: at 0.8 to the right, direction 0 receives 0.8 and
  // direction 1 receives -0.8, so swinging across lets go of one side as it presses the other.
  PadTwo(1, -lookX);
  PadTwo(2, lookY);
  PadTwo(3, -lookY);
}

}  // namespace sg::app

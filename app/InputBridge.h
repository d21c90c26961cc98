#pragma once
#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace sg {
class World;
}

namespace sg::app {

// Hands SDL's keyboard, mouse, touch and game controller events to the engine's input, in
// the picture's pixels with the origin at the bottom left; the devices that stand in for the
// HUD's buttons (E, a controller's B and right stick) hold its virtual controls there. Everything
// runs on the main thread.
class InputBridge {
 public:
  InputBridge(World& world, SDL_Window* window);
  ~InputBridge();
  InputBridge(const InputBridge&) = delete;
  InputBridge& operator=(const InputBridge&) = delete;

  void Handle(const SDL_Event& event);
  // Before each frame: the screen size, and the sticks as axes (they hold between events).
  void BeginFrame();

  static constexpr float stickDeadZone = 0.18f;
  static constexpr float stickLookScale = 0.6f;               // a full right stick reads as this much "Mouse X"
  static constexpr float padPress = 0.5f, padRelease = 0.3f;  // right stick as HUD pad 2, with hysteresis

 private:
  Vector2 Pixels(int windowX, int windowY) const;
  void Press(const std::string& key, bool down);
  void Finger(const SDL_TouchFingerEvent& e);
  void MouseButton(const SDL_MouseButtonEvent& e);
  float Stick(SDL_GameControllerAxis axis) const;
  void PadTwo(int direction, float deflection);
  void ReleaseSticks();  // the last controller went away

  World& world;
  SDL_Window* window;
  std::vector<SDL_GameController*> controllers;
  std::map<SDL_FingerID, int> fingers;  // SDL's finger ids to small engine ids
  bool padTwoHeld[4] = {};              // right, left, forward, backward
};

}  // namespace sg::app

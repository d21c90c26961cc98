#pragma once
// The one table from SDL's keys, mouse buttons and controller buttons to the engine's key names.
#include <SDL2/SDL.h>

#include <string>

#include "hero/HeroInput.h"

namespace sg::app {

// The engine key for a physical key (by position, so WASD stays WASD on any layout); empty
// for keys the engine does not know.
std::string EngineKey(SDL_Scancode key);
// "Mouse0" for the left button, "Mouse1" right, "Mouse2" middle; empty for others.
std::string EngineMouseButton(Uint8 button);

// What a controller's face button does.
struct ControllerBinding {
  SDL_GameControllerButton button;
  const char* key = nullptr;      // engine key it holds
  const char* control = nullptr;  // virtual control it holds (hero/HeroInput.h)
};
// A jumps, X fires, Y is the second fire button, B is the HUD's pull button (which also holds E).
inline constexpr ControllerBinding controllerButtons[] = {
    {.button = SDL_CONTROLLER_BUTTON_A, .key = "Space"},
    {.button = SDL_CONTROLLER_BUTTON_X, .key = "LeftControl"},
    {.button = SDL_CONTROLLER_BUTTON_Y, .key = "LeftAlt"},
    {.button = SDL_CONTROLLER_BUTTON_B, .key = "E", .control = pads::pull},
};

// The keyboard's E also holds the HUD's pull button, as a finger on it would.
inline constexpr const char* pullKey = "E";

}  // namespace sg::app

#pragma once
// The one table from SDL's keys, mouse buttons and controller buttons to the engine's key names.
#include <SDL2/SDL.h>

#include <string>

namespace sg::app {

// The engine key for a physical key (by position, so WASD stays WASD on any layout); empty
// for keys the engine does not know.
std::string EngineKey(SDL_Scancode key);
// "Mouse0" for the left button, "Mouse1" right, "Mouse2" middle; empty for others.
std::string EngineMouseButton(Uint8 button);

// What a controller's face button does.
struct ControllerBinding {
  SDL_GameControllerButton button;
  const char* key;         // engine key it holds, or null
  const char* hudPress;    // HUD method called on press, or null
  const char* hudRelease;  // HUD method called on release
};
// A jumps, X fires, Y is the second fire button, B is the HUD's pull button (which also holds E).
inline constexpr ControllerBinding controllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "Space", nullptr, nullptr},
    {SDL_CONTROLLER_BUTTON_X, "LeftControl", nullptr, nullptr},
    {SDL_CONTROLLER_BUTTON_Y, "LeftAlt", nullptr, nullptr},
    {SDL_CONTROLLER_BUTTON_B, "E", "pull", "pull2"},
};

// The keyboard's E also works the HUD's pull button: climbing reads only the HUD.
inline constexpr const char* pullKey = "E";

}  // namespace sg::app

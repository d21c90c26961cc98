/*
 * Turns SDL scancodes and mouse button numbers into the engine's key names. Runs of consecutive
 * codes are computed, the rest go through a switch, and an unmatched code gives an empty string.
 */
#include "app/KeyMap.h"

#include <fmt/format.h>

namespace sg::app {

std::string EngineKey(SDL_Scancode key) {
  // SDL numbers the letters consecutively from A, so SDL_SCANCODE_C is 2 past A and gives "C".
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>('A' + (key - SDL_SCANCODE_A)));
  // The 0 key comes after 9 in SDL's numbering, so it needs its own case below.
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9)
    return std::string(1, static_cast<char>('1' + (key - SDL_SCANCODE_1)));
  if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F12) return fmt::format("F{}", 1 + (key - SDL_SCANCODE_F1));
  switch (key) {
    case SDL_SCANCODE_0:
      return "0";
    case SDL_SCANCODE_SPACE:
      return "Space";
    case SDL_SCANCODE_LSHIFT:
      return "LeftShift";
    case SDL_SCANCODE_RSHIFT:
      return "RightShift";
    case SDL_SCANCODE_LCTRL:
      return "LeftControl";
    case SDL_SCANCODE_LALT:
      return "LeftAlt";
    case SDL_SCANCODE_ESCAPE:
      return "Escape";
    case SDL_SCANCODE_RETURN:
      return "Return";
    case SDL_SCANCODE_TAB:
      return "Tab";
    case SDL_SCANCODE_BACKSPACE:
      return "Backspace";
    case SDL_SCANCODE_UP:
      return "UpArrow";
    case SDL_SCANCODE_DOWN:
      return "DownArrow";
    case SDL_SCANCODE_LEFT:
      return "LeftArrow";
    case SDL_SCANCODE_RIGHT:
      return "RightArrow";
    default:
      return {};
  }
}

// SDL numbers the middle button 2 and the right one 3, so subtracting 1 would swap "Mouse1" and
// "Mouse2".
std::string EngineMouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return "Mouse0";
    case SDL_BUTTON_RIGHT:
      return "Mouse1";
    case SDL_BUTTON_MIDDLE:
      return "Mouse2";
    default:
      return {};
  }
}

}  // namespace sg::app

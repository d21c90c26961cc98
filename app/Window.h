#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace sg::app {

// The game's window with its OpenGL context.
class Window {
 public:
  // Null with a one-line reason when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(const char* title, int width, int height, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pixels of the picture (not window points: they differ on high-density screens).
  void DrawableSize(int& width, int& height) const;
  void ToggleFullscreen();
  void SetVsync(bool on);
  void Swap() { SDL_GL_SwapWindow(window); }
  SDL_Window* Handle() const { return window; }
  SDL_GLContext Context() const { return context; }

 private:
  Window() = default;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

}  // namespace sg::app

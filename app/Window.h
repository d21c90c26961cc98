#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace sg::app {

// The game's window with its OpenGL context.
class Window {
 public:
  // Null with a one-line reason when there is no display or no OpenGL 3.3. Asks for `samples`
  // per pixel against jagged edges and settles for one where the display has no such format.
  static std::unique_ptr<Window> Open(const char* title, int width, int height, int samples, std::string* error);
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
  int Samples() const { return samples; }  // per pixel, as the context was made
  bool SoftwareRenderer() const;           // drawing on the processor, not a graphics chip

 private:
  Window() = default;
  bool Create(const char* title, int width, int height, int perPixel, std::string* error);
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int samples = 1;
};

}  // namespace sg::app

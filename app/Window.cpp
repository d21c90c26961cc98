/*
 * Opens an SDL window with an OpenGL context and ties both to one object's lifetime. Open first
 * rules out running without a real display, then sets the context attributes, and lets Create make
 * the window and context, if need be a second time without multisampling. The destructor undoes it
 * all in reverse. The other methods work on the window or on the current context, which Open
 * leaves set.
 */
#include "app/Window.h"

#include "app/Gl.h"

namespace sg::app {

std::unique_ptr<Window> Window::Open(const char* title, int width, int height, int samples, std::string* error) {
  // Without a display SDL falls back to drawing off screen, where no player would see the game;
  // asking for a driver by SDL_VIDEODRIVER still gets it.
  const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
#ifdef __linux__
  if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    *error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver();
  // Even with a display variable set, SDL may have settled on a driver that shows nothing.
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    *error = "no display to open a window on (only SDL's " + driver + " video driver works here)";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // OpenGL ES 3.0: a WebGL 2 context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // SDL reads these attributes when it makes the window and context, so they must be set before
  // Create.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  std::unique_ptr<Window> w(new Window());
  // With `samples` 4 this tries 4, then 1; with 1 or less the first half is skipped and Create
  // runs once.
  if (!(samples > 1 && w->Create(title, width, height, samples, error)) && !w->Create(title, width, height, 1, error))
    return nullptr;
  SDL_GL_MakeCurrent(w->window, w->context);
  return w;
}

bool Window::Create(const char* title, int width, int height, int perPixel, std::string* error) {
  // SDL keeps attributes between calls, so the second try has to put these back to 0.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, perPixel > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, perPixel > 1 ? perPixel : 0);
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    *error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    *error = std::string("cannot make an OpenGL 3.3 core or ES 3.0 context (") + SDL_GetError() + ")";
    SDL_DestroyWindow(window);
    // Cleared so that neither a second Create nor the destructor touches the destroyed window.
    window = nullptr;
    return false;
  }
  samples = perPixel;
  return true;
}

bool Window::SoftwareRenderer() const {
  // OpenGL gives null when no context is current; the empty name then matches nothing and the
  // answer is false.
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string name = renderer ? renderer : "";
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

Window::~Window() {
  // The context goes before its window, and both before the video subsystem. Either may be null
  // after a failed Create.
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

void Window::ToggleFullscreen() {
  // The desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts as
  // full.
  bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The swap interval belongs to the current context, so this needs one.
void Window::SetVsync(bool on) {
  // Adaptive sync first where the driver has it; plain sync otherwise.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace sg::app

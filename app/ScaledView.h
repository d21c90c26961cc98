#pragma once
#include <string>

#include "app/Shader.h"

namespace sg::app {

// The 3D view drawn at a fraction of the screen's pixels and stretched onto the screen, so that a
// high-density screen costs about what a plain one does; the HUD, drawn afterwards at the
// screen's own resolution, stays sharp.
class ScaledView {
 public:
  ScaledView() = default;
  ~ScaledView();
  ScaledView(const ScaledView&) = delete;
  ScaledView& operator=(const ScaledView&) = delete;

  bool Init(std::string* error);
  // The framebuffer to draw the view into, and its size: the screen's own (0) at scale 1.
  GLuint Begin(int screenWidth, int screenHeight, float scale, int& width, int& height);
  // Stretches the view onto the screen (nothing at scale 1) and leaves the screen bound. It is
  // drawn, not blitted: a blit cannot write into a multisampled screen.
  void End();

 private:
  void Free();
  Shader stretch;
  GLuint emptyVertexArray = 0;
  GLuint framebuffer = 0, color = 0, depth = 0;
  int width = 0, height = 0, screenWidth = 0, screenHeight = 0;
  bool scaled = false;
};

}  // namespace sg::app

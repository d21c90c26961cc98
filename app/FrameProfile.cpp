/*
 * Splits frame time among named passes with glFinish and SDL's performance counter. BeginFrame
 * sets the starting point and each Mark books the time since the previous one, so marks must
 * follow BeginFrame in the order the passes run.
 */
#include "app/FrameProfile.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstring>

#include "app/Gl.h"

namespace sg::app {

void FrameProfile::BeginFrame() {
  if (!enabled) return;
  glFinish();
  last = SDL_GetPerformanceCounter();
  ++frames;
}

void FrameProfile::Mark(const char* pass) {
  if (!enabled) return;
  glFinish();
  unsigned long long now = SDL_GetPerformanceCounter();
  double seconds = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
  last = now;
  for (Pass& p : passes)
    if (std::strcmp(p.name, pass) == 0) {
      p.seconds += seconds;
      return;
    }
  // Only the pointer is stored, so the name must outlive this object, as a string literal does.
  passes.push_back({pass, seconds});
}

std::string FrameProfile::Report() const {
  std::string out = "ms a frame:";
  for (const Pass& p : passes) out += fmt::format(" {} {:.2f}", p.name, 1000 * p.seconds / std::max(frames, 1));
  return out;
}

}  // namespace sg::app

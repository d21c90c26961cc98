/*
 * Keeps an offscreen colour texture and depth buffer at the scaled size, and lays the texture over
 * the screen with a single triangle. Init comes first, with the GL context current; then each
 * frame is a Begin, the caller's drawing, and an End. Begin records the screen size and whether
 * scaling is on, and End relies on both. Begin binds the framebuffer but sets no viewport, so the
 * caller has to use the size it returns.
 */
#include "app/ScaledView.h"

#include <algorithm>
#include <cmath>

#include "app/SceneShaders.h"

namespace sg::app {
namespace {

constexpr const char* stretchFragment = R"(
precision highp float;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uView;
void main() { fragColor = texture(uView, vUv); }
)";

}  // namespace

ScaledView::~ScaledView() {
  Free();
  glDeleteVertexArrays(1, &emptyVertexArray);
}

bool ScaledView::Init(std::string* error) {
  if (!stretch.Build("scaled view", shaders::screenVertex, stretchFragment, error)) return false;
  glGenVertexArrays(1, &emptyVertexArray);
  return true;
}

void ScaledView::Free() {
  // GL ignores the name 0 in these calls, so this also works before anything was allocated and
  // when called twice.
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &color);
  glDeleteRenderbuffers(1, &depth);
  framebuffer = color = depth = 0;
  width = height = 0;
}

GLuint ScaledView::Begin(int screenW, int screenH, float scale, int& w, int& h) {
  screenWidth = screenW;
  screenHeight = screenH;
  scaled = scale < 1;
  if (!scaled) {
    w = screenW;
    h = screenH;
    return 0;
  }
  // Rounded to the nearest pixel: 1919 at scale 0.5 is 959.5 and becomes 960. The floor of 1 keeps
  // a tiny screen or scale from asking for an empty texture.
  w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenW) * scale)));
  h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenH) * scale)));
  if (w != width || h != height) {
    Free();
    width = w;
    height = h;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  return framebuffer;
}

void ScaledView::End() {
  // Binding and viewport go back to the screen even when unscaled, since what follows draws at
  // full size.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  if (!scaled) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  stretch.Use();
  stretch.Set("uView", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color);
  // The vertex stage makes its corners from gl_VertexID, so the array holds no attributes.
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace sg::app

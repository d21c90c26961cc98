#include "app/ScaledView.h"

#include <algorithm>
#include <cmath>

namespace sg::app {

ScaledView::~ScaledView() { Free(); }

void ScaledView::Free() {
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &color);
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
  w = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenW) * scale)));
  h = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenH) * scale)));
  if (w != width || h != height) {
    Free();
    width = w;
    height = h;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  return framebuffer;
}

void ScaledView::End() {
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
}

}  // namespace sg::app

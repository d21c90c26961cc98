#pragma once
#include <string>

#include "app/Shader.h"

namespace sg {
class Camera;
}

namespace sg::app {

// The camera's full-screen effects (blur, glow). While one is on, the scene is drawn into a
// picture of its own, which the effects then put on the screen.
class PostEffects {
 public:
  PostEffects() = default;
  ~PostEffects();
  PostEffects(const PostEffects&) = delete;
  PostEffects& operator=(const PostEffects&) = delete;

  bool Init(std::string* error);
  // True when an effect of the camera is on; the scene is then drawn into the effects' picture.
  bool Begin(const Camera* camera, int width, int height, GLuint output = 0);
  // Applies the effects and puts the result into the output framebuffer.
  void End(const Camera& camera);

 private:
  struct Target {
    GLuint framebuffer = 0, texture = 0, depth = 0;
    int width = 0, height = 0;
  };
  // Two half-size pictures that passes go back and forth between.
  struct Pair {
    Target t[2];
    int last = 0;  // the one written last
    GLuint Result() const { return t[last].texture; }
  };
  void Resize(Target& t, int width, int height, bool withDepth);
  static void Free(Target& t);
  void Pass(const Shader& shader, Target& into, GLuint source);
  // Passes of four taps at growing offsets, `source` first copied into the pair by `first`.
  void Blur(Pair& pair, const Shader& first, GLuint source, int iterations, float spread);

  Shader blur, bright, composite;
  GLuint emptyVertexArray = 0;
  Target scene;
  Pair blurred, glow;
  GLuint output = 0;
};

}  // namespace sg::app

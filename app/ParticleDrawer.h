#pragma once
#include <string>
#include <vector>

#include "app/Shader.h"
#include "platform/math/Math.h"

namespace sg {
class World;
class Camera;
}  // namespace sg

namespace sg::app {

// Draws every particle emitter's billboards as soft round sprites facing the camera, far to
// near, blended over the scene and hidden behind what is solid.
class ParticleDrawer {
 public:
  ParticleDrawer() = default;
  ~ParticleDrawer();
  ParticleDrawer(const ParticleDrawer&) = delete;
  ParticleDrawer& operator=(const ParticleDrawer&) = delete;

  bool Init(std::string* error);
  // With blending on and depth writes off, as for the scene's transparent surfaces.
  void Draw(World& world, const Camera& camera, const Matrix4& viewProjection);

 private:
  struct Vertex {
    Vector3 position;
    Vector2 corner;  // -1 to 1 across the sprite
    Vector4 color;
  };
  Shader shader;
  GLuint vertexArray = 0, vertexBuffer = 0;
  std::vector<Vertex> vertices;
};

}  // namespace sg::app

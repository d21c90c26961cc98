#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/MeshCache.h"
#include "app/ParticleDrawer.h"
#include "app/PostEffects.h"
#include "app/Shader.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace sg {
class World;
class Camera;
class Renderer;
}  // namespace sg

namespace sg::app {

// Draws the world as its main camera sees it: the sky gradient, every renderer with its
// material, lit by the first directional light (with a shadow map) and the point lights, through
// the camera's image effects.
class SceneDrawer {
 public:
  SceneDrawer() = default;
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  bool Init(std::string* error);
  // Into `framebuffer` (0: the screen's), `width` × `height` pixels.
  void Draw(World& world, int width, int height, GLuint framebuffer = 0);

  static constexpr int shadowMapSize = 1024;
  static constexpr float shadowRadius = 28;  // metres of scene around the view that cast shadows

 private:
  struct Item {
    const GpuMesh* mesh;
    Matrix4 model;
    Color color;
    GLuint texture;
    Bounds box;       // world space
    float viewDepth;  // along the camera's forward axis
    BlendMode blend;
    bool unlit;
  };
  struct PointLight {
    Vector3 position;
    float range;
    Vector3 color;
  };
  struct Lighting {
    bool hasSun = false;
    Vector3 toSun{0, 1, 0};
    Vector3 sunColor{0, 0, 0};
    Matrix4 lightViewProjection{1.0f};
    std::vector<PointLight> points;  // nearest to the eye first
  };

  void Gather(World& world, const Camera& camera, const Lighting& lights, std::vector<Item>& opaque,
              std::vector<Item>& transparent, std::vector<Item>& casters);
  Lighting GatherLights(World& world, const Camera& camera) const;
  void DrawShadows(const std::vector<Item>& casters, GLuint framebuffer);
  void DrawSky(const Camera& camera, const Matrix4& viewProjection, const Color& top, const Color& bottom,
               const Lighting& lights);
  void DrawItems(const std::vector<Item>& items, const Lighting& lights) const;
  // The texture content/textures/NAME.png, or 0 when it cannot be used (said once on the log).
  GLuint Texture(World& world, const std::string& name);

  MeshCache meshes;
  PostEffects post;
  ParticleDrawer particles;
  Shader lit, depth, sky;
  GLuint emptyVertexArray = 0;
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  GLuint whiteTexture = 0;
  std::map<std::string, GLuint> textures;
};

}  // namespace sg::app

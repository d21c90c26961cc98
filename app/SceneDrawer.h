#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/FrameProfile.h"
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
class Texture;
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

  // `cascadeTexels` along each side of a shadow cascade: see below.
  bool Init(int cascadeTexels, std::string* error);
  // Into `framebuffer` (0: the screen's), `width` × `height` pixels; marks its passes in `profile`.
  void Draw(World& world, int width, int height, GLuint framebuffer, FrameProfile& profile);

  // The sun's shadow map holds two cascades side by side: a fine one near the eye, a coarse one
  // beyond it, each `cascadeSize` texels square: `fullCascade` where a graphics chip draws, half
  // that on a software renderer, whose time goes on filling them.
  static constexpr int fullCascade = 1024;
  static constexpr float cascadeRadius[2] = {10, 40};  // metres of scene around the view in each
  // The far cascade is drawn every fourth frame: what it covers is far off and moves little on
  // screen in a few frames, while it holds three times the near one's triangles.
  static constexpr int farCascadeEvery = 4;

 private:
  struct Item {
    const GpuMesh* mesh;
    int firstIndex, indexCount;  // the part of the mesh drawn
    Matrix4 model;
    const std::vector<Matrix4>* bones;  // a skinned mesh's bone matrices, else null
    Color color;
    GLuint texture;
    GLuint emissionTexture;
    Vector3 emission;
    float alphaCutoff;  // above 0: cut out
    Vector2 surface;    // the highlight's strength, how metallic
    Bounds box;         // world space
    float viewDepth;    // of its box's middle, along the camera's forward axis
    float farDepth;     // of its box's far end
    BlendMode blend;
    bool unlit;
    bool mirrored;  // a negative scale turns its faces inside out
    bool shadowed;  // a cascade reaches it, so it looks the sun up in the shadow map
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
    Matrix4 cascade[2]{Matrix4{1.0f}, Matrix4{1.0f}};  // world to each cascade's clip space
    std::vector<PointLight> points;                    // nearest to the eye first
  };

  // The variants of the lit and shadow programs (see SceneShaders.h), built when first needed;
  // the frame a lit one last had the frame's uniforms for.
  enum LitFeature { textured = 1, unlitColour = 2, shadowed = 4, masked = 8, emissionMapped = 16, skinned = 32 };
  static constexpr int litVariantCount = 64;
  struct LitVariant {
    Shader shader;
    bool tried = false, built = false;
    long long frame = -1;
  };
  struct FrameUniforms {
    Matrix4 viewProjection, cascade[2];
    Vector3 camera, toSun, sunColor, ambientTop, ambientBottom, fogColor;
    Vector2 fogRange, normalOffset;
  };

  // Builds the variant `features` of the lit program (and of the shadow one), once; false, said
  // once on the log, when it does not build.
  bool Prepare(World& world, int features);
  static int FeaturesOf(const Item& item);
  // The far cascade's casters only when `cascades` is 2.
  void Gather(World& world, const Camera& camera, const Lighting& lights, int cascades, std::vector<Item>& opaque,
              std::vector<Item>& transparent, std::vector<Item> (&casters)[2]);
  Lighting GatherLights(World& world, const Camera& camera) const;
  void DrawShadows(const std::vector<Item> (&casters)[2], const Lighting& lights, int cascades, GLuint framebuffer);
  void DrawSky(const Camera& camera, const Matrix4& viewProjection, const Color& top, const Color& bottom,
               const Lighting& lights);
  void DrawItems(const std::vector<Item>& items, const Lighting& lights, bool skipBackFaces);
  // The renderers with a WaterSurface that the camera sees, far to near, after the other
  // transparent ones.
  void DrawWater(World& world, const Camera& camera);
  // Skips the hidden faces of closed meshes, when `allowed`; `viewMirrors` when the view's
  // matrices turn counter-clockwise faces clockwise.
  void Cull(const Item& item, bool allowed, bool viewMirrors);
  // Makes the item's variant current, with the frame's uniforms set once a frame.
  const Shader& UseLit(const Item& item);
  // The texture content/textures/NAME.png, or 0 when it cannot be used (said once on the log).
  GLuint Texture(World& world, const std::string& name);
  // A model's own image, uploaded once.
  GLuint Texture(const std::shared_ptr<const sg::Texture>& image);
  void SetBones(const Shader& shader, const Item& item);

  MeshCache meshes;
  PostEffects post;
  ParticleDrawer particles;
  LitVariant litVariants[litVariantCount];
  FrameUniforms frameUniforms;
  long long frameNumber = 0;
  const Shader* currentLit = nullptr;
  int cullState = -1;       // what Cull last set: 0 none, 1 counter-clockwise faces kept, 2 clockwise ones kept
  Shader depthVariants[4];  // by masked / 8 + skinned / 32 of the lit features
  Shader sky, water;
  GLuint emptyVertexArray = 0;
  int cascadeSize = fullCascade;
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  Matrix4 farCascadeDrawn{1.0f};  // the one the far half of the shadow map was last drawn with
  GLuint whiteTexture = 0;
  std::map<std::string, GLuint> textures;
  std::map<const sg::Texture*, std::pair<std::shared_ptr<const sg::Texture>, GLuint>> images;
};

}  // namespace sg::app

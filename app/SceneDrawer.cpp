/*
 * Draws a frame of the 3D world with OpenGL. Lights and renderers are gathered into items; those
 * that cast shadows go into a shadow map of two cascades side by side, then the view gets the
 * solid items, the sky, the transparent items, water, particles and the camera's effects. Init
 * must succeed before Draw. Gather uploads the meshes and textures and builds the shader variants
 * that DrawItems then relies on. The drawing steps share cullState, currentLit and frameUniforms,
 * so a step that changes culling or the shader in use has to keep them in step with OpenGL.
 */
#include "app/SceneDrawer.h"

#include <algorithm>

#include "app/SceneShaders.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/WaterSurface.h"

namespace sg::app {

namespace {

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// How far the fog reaches: the far end of what the camera shows, within reason.
Vector2 FogRange(const Camera& camera) {
  // A far plane at 1000 gives fog from 112 to 320; one at 100 gives 35 to 100.
  float end = std::min(camera.farClipPlane, 320.0f);
  return {end * 0.35f, end};
}

// The planes of a view-projection's volume, pointing inward (each row combination of the matrix).
Frustum FrustumOf(const Matrix4& m) {
  // glm stores columns, so the transpose makes t[i] a row. A point is inside when -w <= x <= w,
  // that is when row 3 plus row 0 and row 3 minus row 0 both give at least zero; y and z go the
  // same way. The planes are not scaled to unit length, so their values tell the side but not the
  // distance.
  Matrix4 t = glm::transpose(m);
  Frustum f;
  const Vector4 rows[4] = {t[0], t[1], t[2], t[3]};
  for (int i = 0; i < 3; ++i) {
    f.planes[2 * i] = rows[3] + rows[i];
    f.planes[2 * i + 1] = rows[3] - rows[i];
  }
  return f;
}

// Clamping the light's position to the box gives the box's nearest point, which is the light
// itself when it is inside. With a range of 5, a box 3 away is reached (9 < 25), and one exactly 5
// away is not.
bool Reaches(const Vector3& light, float range, const Bounds& box) {
  Vector3 nearest = glm::clamp(light, box.Min(), box.Max());
  return SqrMagnitude(nearest - light) < range * range;
}

// Turns feature bits into the shader's #define lines: 5 gives TEXTURED and SHADOWED. The bits must
// agree with the flags FeaturesOf combines. MAX_BONES comes from the same limit Gather checks
// before it lets an item be skinned.
std::string Defines(int features) {
  std::string d;
  if (features & 1) d += "#define TEXTURED\n";
  if (features & 2) d += "#define UNLIT\n";
  if (features & 4) d += "#define SHADOWED\n";
  if (features & 8) d += "#define MASKED\n";
  if (features & 16) d += "#define EMISSION_MAP\n";
  if (features & 32) d += "#define SKINNED\n#define MAX_BONES " + std::to_string(Mesh::maxBones) + "\n";
  return d;
}

// A texture with its mipmaps, repeating.
GLuint Upload(const sg::Texture& image) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.Pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // No wrap mode is set because OpenGL's default for a new texture is already GL_REPEAT.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return id;
}

// Where a part of a mesh's index buffer begins.
const void* IndexOffset(int firstIndex) {
  // With an index buffer bound, glDrawElements takes its pointer as an offset in bytes: index 300
  // begins at byte 1200.
  return reinterpret_cast<const void*>(static_cast<size_t>(firstIndex) * sizeof(GLuint));
}

}  // namespace

// Needs the OpenGL context still current. A name that found no texture is kept as 0, which has
// nothing to delete.
SceneDrawer::~SceneDrawer() {
  for (auto& [name, id] : textures)
    if (id) glDeleteTextures(1, &id);
  for (auto& [image, entry] : images) glDeleteTextures(1, &entry.second);
  glDeleteTextures(1, &whiteTexture);
  glDeleteTextures(1, &shadowTexture);
  glDeleteFramebuffers(1, &shadowFramebuffer);
  glDeleteVertexArrays(1, &emptyVertexArray);
}

bool SceneDrawer::Init(int cascadeTexels, std::string* error) {
  cascadeSize = cascadeTexels;
  // The variants every scene uses now; the others when a material first asks for them.
  for (int v = 0; v < 8; ++v) {
    if ((v & unlitColour) && (v & shadowed)) continue;  // unlit colours take no light, so no shadow
    // Marks the variant as dealt with, so that Prepare does not build it a second time.
    litVariants[v].tried = true;
    if (!litVariants[v].shader.Build("lit", shaders::litVertex, shaders::litFragment, error, Defines(v))) return false;
    litVariants[v].built = true;
  }
  // Bit 0 of the index is masked and bit 1 is skinned; DrawShadows works out the same index from
  // an item.
  for (int d = 0; d < 4; ++d)
    if (!depthVariants[d].Build("shadow", shaders::depthVertex, shaders::depthFragment, error,
                                Defines((d & 1 ? masked : 0) | (d & 2 ? skinned : 0))))
      return false;
  if (!sky.Build("sky", shaders::skyVertex, shaders::skyFragment, error) ||
      !water.Build("water", shaders::waterVertex, shaders::waterFragment, error) || !post.Init(error) ||
      !particles.Init(error))
    return false;
  glGenVertexArrays(1, &emptyVertexArray);

  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // Twice as wide as high: cascade 0 has the left square and cascade 1 the right. With 1024 texels
  // a cascade, the texture is 2048 by 1024.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 2 * cascadeSize, cascadeSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With this on, a shadow sampler answers whether the depth it is given is at most the stored
  // one, instead of returning the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  GLenum none = GL_NONE;
  // The framebuffer has only a depth attachment, so colour drawing and reading are turned off for
  // it.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    *error = "the shadow map framebuffer is not complete";
    return false;
  }

  // A single white texel, bound wherever an item has no texture of its own.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return true;
}

// Finds or uploads a texture by name. A failure is remembered as 0, so it is looked for and warned
// about once, not on each frame.
GLuint SceneDrawer::Texture(World& world, const std::string& name) {
  auto it = textures.find(name);
  if (it != textures.end()) return it->second;
  GLuint id = 0;
  // "textures/NAME", as texture assets are named, or NAME alone: content/textures/NAME.png.
  const std::string prefix = "textures/";
  std::string error;
  if (auto image = sg::Texture::Find(world, name.rfind(prefix, 0) == 0 ? name : prefix + name, &error))
    id = Upload(*image);
  else
    world.log.Warning("texture \"{}\": {}; drawn untextured", name, error);
  textures[name] = id;
  return id;
}

// The entry shares ownership of the image, so the address used as key cannot pass to another image
// while the entry exists. A null image gives 0, meaning no texture.
GLuint SceneDrawer::Texture(const std::shared_ptr<const sg::Texture>& image) {
  if (!image) return 0;
  auto& entry = images[image.get()];
  if (!entry.first) entry = {image, Upload(*image)};
  return entry.second;
}

// Builds a lit variant when an item first needs it. It is marked as tried before the build, so one
// that fails is logged once and from then on just answers false.
bool SceneDrawer::Prepare(World& world, int features) {
  LitVariant& v = litVariants[features];
  if (!v.tried) {
    v.tried = true;
    std::string error;
    v.built = v.shader.Build("lit", shaders::litVertex, shaders::litFragment, &error, Defines(features));
    if (!v.built) world.log.Error("{}; what needs it is not drawn", error);
  }
  return v.built;
}

// Gather prepares the variant for this number and UseLit picks the shader by it, so what is read
// here must not change in between. Unlit wins over shadowed and over an emission map. A textured,
// shadowed, masked item gives 1 + 4 + 8 = 13.
int SceneDrawer::FeaturesOf(const Item& item) {
  return (item.texture ? textured : 0) | (item.unlit ? unlitColour : (item.shadowed ? shadowed : 0)) |
         (item.alphaCutoff > 0 ? masked : 0) | (item.emissionTexture && !item.unlit ? emissionMapped : 0) |
         (item.bones ? skinned : 0);
}

void SceneDrawer::Gather(World& world, const Camera& camera, const Lighting& lights, int cascades,
                         std::vector<Item>& opaque, std::vector<Item>& transparent, std::vector<Item> (&casters)[2]) {
  const Frustum view = camera.ViewFrustum();
  const Frustum cascadeVolumes[2] = {FrustumOf(lights.cascade[0]), FrustumOf(lights.cascade[1])};
  const Vector3 eye = camera.GetTransform().Position();
  const Vector3 forward = camera.GetTransform().Forward();
  for (Renderer* r : world.System<RenderSystem>().Renderers()) {
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || mesh->triangles.empty()) continue;
    if (r->GetComponent<WaterSurface>()) continue;  // DrawWater's
    // Asked for even when the mesh is out of view, since it may still cast a shadow. Items point
    // at this GpuMesh until EndFrame at the end of Draw.
    const GpuMesh& gpu = meshes.Get(*mesh);
    const Matrix4 model = r->GetTransform().LocalToWorldMatrix();
    // A skinned mesh goes by its bones' matrices, worked out now that clips and late hooks have
    // posed them; one the shaders cannot hold is drawn rigid.
    const std::vector<Matrix4>* bones = nullptr;
    if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r); skinned && gpu.skinned) {
      // Items keep a pointer to these matrices, so they must stay where they are until the frame
      // is drawn.
      const std::vector<Matrix4>& m = skinned->BoneMatrices();
      if (!m.empty() && m.size() <= static_cast<size_t>(Mesh::maxBones)) bones = &m;
    }
    const Bounds box = r->WorldBounds();
    // Measured along the view direction, and negative for a middle behind the camera.
    const float viewDepth = Dot(box.center - eye, forward);
    const bool inView = view.Intersects(box);
    // Its surface is looked up a little off itself, by the normal offset.
    const Bounds lookedUp{box.center, box.extents + Vector3(3 * cascadeRadius[1] / static_cast<float>(cascadeSize))};
    // The box was grown by a texel and a half of the far cascade, the same distance as its normal
    // offset: with a radius of 64 and 1024 texels, 3 * 64 / 1024 = 0.1875. Without it, a box just
    // outside the volume would get the unshadowed variant though its lookups land inside.
    const bool shadowed =
        lights.hasSun && (cascadeVolumes[0].Intersects(lookedUp) || cascadeVolumes[1].Intersects(lookedUp));
    auto add = [&](const Material& m, int firstIndex, int indexCount) {
      // A texture given by name goes before an image held by the material.
      GLuint texture = !m.texture.empty() ? Texture(world, m.texture) : Texture(m.image);
      // The far depth adds the box's reach along the view: a middle at 20 with extents (1, 1, 10),
      // seen along z, ends at 30. A negative determinant means the transform mirrors the mesh and
      // so turns its triangles' winding round, which Cull has to know.
      Item item{.mesh = &gpu,
                .firstIndex = firstIndex,
                .indexCount = indexCount,
                .model = model,
                .bones = bones,
                .color = m.color,
                .texture = texture,
                .emissionTexture = Texture(m.emissionImage),
                .emission = m.emission,
                .alphaCutoff = m.alphaCutoff,
                .surface = {m.specular, m.metallic},
                .box = box,
                .viewDepth = viewDepth,
                .farDepth = viewDepth + Dot(box.extents, glm::abs(forward)),
                .blend = m.blend,
                .unlit = m.unlit,
                .mirrored = glm::determinant(glm::mat3(model)) < 0,
                .shadowed = shadowed};
      // Leaves only this part out, from the shadows as well as the view; the mesh's other parts
      // still get their turn.
      if (!Prepare(world, FeaturesOf(item))) return;
      bool solid = m.IsSolid() || (m.blend == BlendMode::Opaque && m.alphaCutoff > 0);
      // Casters are tested against the cascades and not the view, because something off screen can
      // throw its shadow into the picture. The far list stays empty on frames that keep the old
      // far cascade.
      if (solid && lights.hasSun) {
        if (cascadeVolumes[0].Intersects(item.box)) casters[0].push_back(item);
        if (cascades == 2 && cascadeVolumes[1].Intersects(item.box)) casters[1].push_back(item);
      }
      if (inView) (solid ? opaque : transparent).push_back(item);
    };
    // Parts of one mesh share its box and depths, so the sorts below, which are not stable, may
    // leave them in any order among themselves.
    if (mesh->subMeshes.empty())
      add(r->material, 0, gpu.indexCount);
    else
      for (const SubMesh& sub : mesh->subMeshes) add(sub.material->Under(r->material), sub.firstIndex, sub.indexCount);
  }
  // Solid ones by where they end, nearest first, so that what stretches far (the ground, a long
  // wall) comes after what stands on it and is shaded only where it shows; far to near by their
  // middles for what lets the rest show through.
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.farDepth < b.farDepth; });
  std::sort(transparent.begin(), transparent.end(),
            [](const Item& a, const Item& b) { return a.viewDepth > b.viewDepth; });
}

SceneDrawer::Lighting SceneDrawer::GatherLights(World& world, const Camera& camera) const {
  Lighting l;
  const Vector3 eye = camera.GetTransform().Position();
  for (const Light* light : world.FindObjectsOfType<Light>()) {
    if (!light->IsActiveAndEnabled()) continue;
    Vector3 color = Rgb(light->color) * light->intensity;
    if (light->lightType == LightType::Point) {
      l.points.push_back({light->GetTransform().Position(), std::max(light->range, 0.01f), color});
    } else if (!l.hasSun) {
      // The first active light that is not a point light becomes the sun; further ones are passed
      // over. toSun points against the light's direction, from a surface toward the source.
      l.hasSun = true;
      l.toSun = -Normalized(light->GetTransform().Forward());
      l.sunColor = color;
    }
  }
  // Nearer lights first: when more reach a surface than the shader takes, the far ones go.
  std::sort(l.points.begin(), l.points.end(), [&](const PointLight& a, const PointLight& b) {
    return SqrMagnitude(a.position - eye) < SqrMagnitude(b.position - eye);
  });

  if (l.hasSun) {
    // For each cascade an orthographic view along the light over the ground in front of the
    // camera, moved in whole texels so that shadow edges hold still while the camera moves.
    Vector3 up = std::fabs(l.toSun.y) > 0.99f ? Vec3::forward : Vec3::up;
    // Looks from the world's origin and not from the camera, so the texel grid below stays put
    // while the camera moves. Up is swapped for forward under a nearly vertical sun because lookAt
    // cannot build its axes from two parallel directions.
    Matrix4 view = glm::lookAt(Vec3::zero, -l.toSun, up);
    for (int c = 0; c < 2; ++c) {
      float radius = cascadeRadius[c];
      // Puts most of the square ahead of the camera. With a radius of 50 and a view at right
      // angles to the light, the middle lies 30 ahead, so the cover runs from 20 behind to 80
      // ahead.
      Vector3 focus = eye + camera.GetTransform().Forward() * (radius * 0.6f);
      Vector4 f = view * Vector4(focus, 1);
      float texel = 2 * radius / cascadeSize;
      // With a radius of 32 and 1024 texels a texel is 0.0625, so 10.10 becomes 161 * 0.0625 =
      // 10.0625.
      f.x = std::floor(f.x / texel) * texel;
      f.y = std::floor(f.y / texel) * texel;
      // The view looks down its negative z, so -f.z is the focus's distance along the light. The
      // volume reaches 150 to either side of it, and what stands farther toward the sun casts no
      // shadow.
      l.cascade[c] =
          glm::ortho(f.x - radius, f.x + radius, f.y - radius, f.y + radius, -f.z - 150.0f, -f.z + 150.0f) * view;
    }
  }
  return l;
}

// The first `cascades` of them; the others keep what they hold.
void SceneDrawer::DrawShadows(const std::vector<Item> (&casters)[2], const Lighting& lights, int cascades,
                              GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  // glClear ignores the viewport but keeps to the scissor box, so a frame that redraws only the
  // near cascade leaves the far square as it was.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, cascades * cascadeSize, cascadeSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the light, so that lit surfaces do not shadow
  // themselves.
  glPolygonOffset(2.0f, 4.0f);
  for (int c = 0; c < cascades; ++c) {
    glViewport(c * cascadeSize, 0, cascadeSize, cascadeSize);
    // Starts afresh for each cascade, because every shader used needs that cascade's matrix.
    const Shader* current = nullptr;
    for (const Item& item : casters[c]) {
      const Shader& depth = depthVariants[(item.alphaCutoff > 0 ? 1 : 0) + (item.bones ? 2 : 0)];
      if (current != &depth) {
        depth.Use();
        depth.Set("uLightViewProjection", lights.cascade[c]);
        depth.Set("uTexture", 0);
        current = &depth;
      }
      Cull(item, true, false);  // a closed mesh's faces toward the sun hide the rest of it
      if (item.bones)
        SetBones(depth, item);
      else
        depth.Set("uModel", item.model);
      // Only masked casters need the texture here, to leave holes in the shadow where the surface
      // is cut out.
      if (item.alphaCutoff > 0) {
        depth.Set("uAlphaCutoff", item.alphaCutoff);
        depth.Set("uAlpha", item.color.a);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, item.texture ? item.texture : whiteTexture);
      }
      glBindVertexArray(item.mesh->vertexArray);
      glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT, IndexOffset(item.firstIndex));
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  // Matches the glDisable above; otherwise Cull would skip a change it has to make.
  cullState = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void SceneDrawer::DrawSky(const Camera& camera, const Matrix4& viewProjection, const Color& top, const Color& bottom,
                          const Lighting& lights) {
  glDepthMask(GL_FALSE);
  sky.Use();
  sky.Set("uInverseViewProjection", glm::inverse(viewProjection));
  sky.Set("uCameraPosition", camera.GetTransform().Position());
  sky.Set("uTopColor", Rgb(top));
  sky.Set("uBottomColor", Rgb(bottom));
  sky.Set("uToLight", lights.toSun);
  sky.Set("uLightColor", lights.hasSun ? lights.sunColor : Vec3::zero);
  // The three vertices come without any buffer, but a core profile still wants a vertex array
  // bound to draw.
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Makes the item's variant current and fills in the uniforms shared by the whole frame. A program
// keeps its uniforms while others are in use, so each variant gets them once a frame, at its first
// item. Use must come first, since uniforms go to the program in use.
const Shader& SceneDrawer::UseLit(const Item& item) {
  LitVariant& variant = litVariants[FeaturesOf(item)];
  const Shader& shader = variant.shader;
  if (currentLit != &shader) {
    shader.Use();
    currentLit = &shader;
  }
  if (variant.frame == frameNumber) return shader;
  variant.frame = frameNumber;
  const FrameUniforms& f = frameUniforms;
  shader.Set("uViewProjection", f.viewProjection);
  glUniformMatrix4fv(shader.Uniform("uCascade"), 2, GL_FALSE, &f.cascade[0][0][0]);
  shader.Set("uNormalOffset", f.normalOffset);
  shader.Set("uCameraPosition", f.camera);
  shader.Set("uToLight", f.toSun);
  shader.Set("uLightColor", f.sunColor);
  shader.Set("uAmbientTop", f.ambientTop);
  shader.Set("uAmbientBottom", f.ambientBottom);
  shader.Set("uFogColor", f.fogColor);
  shader.Set("uFogRange", f.fogRange);
  // These units match the bindings made elsewhere: 0 and 2 for each item in DrawItems, 1 for the
  // shadow map in Draw.
  shader.Set("uTexture", 0);
  shader.Set("uShadowMap", 1);
  shader.Set("uEmissionMap", 2);
  return shader;
}

// State 0 culls nothing, 1 takes counter-clockwise faces as front and 2 clockwise ones. Mirroring
// by the item and by the view cancel out: in the camera's view an ordinary closed mesh gets 2 and
// a mirrored one 1, while in the shadow pass it is the other way round. An open mesh is never
// culled, since its back faces can show.
void SceneDrawer::Cull(const Item& item, bool allowed, bool viewMirrors) {
  int state = !allowed || !item.mesh->closed ? 0 : item.mirrored != viewMirrors ? 2 : 1;
  if (state == cullState) return;
  if (state == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(state == 1 ? GL_CCW : GL_CW);
  }
  cullState = state;
}

void SceneDrawer::DrawItems(const std::vector<Item>& items, const Lighting& lights, bool skipBackFaces) {
  for (const Item& item : items) {
    const Shader& lit = UseLit(item);
    Cull(item, skipBackFaces, true);  // the camera's view turns a right-handed world left-handed
    // Only the point lights that reach this renderer, nearest to the eye first.
    Vector4 positionRange[shaders::maxPointLights];
    Vector3 color[shaders::maxPointLights];
    int count = 0;
    for (const PointLight& p : lights.points) {
      if (count == shaders::maxPointLights) break;
      if (!Reaches(p.position, p.range, item.box)) continue;
      positionRange[count] = Vector4(p.position, p.range);
      color[count++] = p.color;
    }
    // Set even when zero, or the count of the last item drawn with this shader would still apply.
    lit.Set("uPointCount", count);
    if (count) {
      glUniform4fv(lit.Uniform("uPointPositionRange"), count, &positionRange[0].x);
      glUniform3fv(lit.Uniform("uPointColor"), count, &color[0].x);
    }
    if (item.bones) {
      SetBones(lit, item);
    } else {
      lit.Set("uModel", item.model);
      // The inverse transpose keeps normals at right angles to the surface under uneven scale:
      // stretching x by 2 halves a normal's x.
      lit.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
    }
    lit.Set("uColor", Vector4(item.color.r, item.color.g, item.color.b, item.color.a));
    lit.Set("uEmission", item.emission);
    lit.Set("uSurface", item.surface);
    if (item.alphaCutoff > 0) lit.Set("uAlphaCutoff", item.alphaCutoff);
    if (item.emissionTexture) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, item.emissionTexture);
    }
    // This matters only in the transparent pass, as Draw leaves blending off for the solid one.
    // Additive items keep the full colour behind them and add their own.
    if (item.blend == BlendMode::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Chosen again because the emission map may have left unit 2 active.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, item.texture ? item.texture : whiteTexture);
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT, IndexOffset(item.firstIndex));
  }
  glDisable(GL_CULL_FACE);
  cullState = 0;
}

// Uploads the item's bone matrices in one call, reading them as one run of floats. Gather gives an
// item bones only when there are between one and Mesh::maxBones, so the first element exists and
// the shader's array is long enough.
void SceneDrawer::SetBones(const Shader& shader, const Item& item) {
  glUniformMatrix4fv(shader.Uniform("uBones"), static_cast<GLsizei>(item.bones->size()), GL_FALSE,
                     &(*item.bones)[0][0][0]);
}

void SceneDrawer::DrawWater(World& world, const Camera& camera) {
  struct Surface {
    const Renderer* renderer;
    const WaterSurface* water;
    float depth;
  };
  const Frustum view = camera.ViewFrustum();
  const Vector3 eye = camera.GetTransform().Position();
  std::vector<Surface> surfaces;
  for (Renderer* r : world.System<RenderSystem>().Renderers()) {
    const auto* w = r->GetComponent<WaterSurface>();
    const Mesh* mesh = r->DrawnMesh();
    if (!w || !w->IsActiveAndEnabled() || !mesh || mesh->triangles.empty()) continue;
    Bounds box = r->WorldBounds();
    // The squared distance will do, as it is only compared for the far to near order.
    if (view.Intersects(box)) surfaces.push_back({r, w, SqrMagnitude(box.center - eye)});
  }
  if (surfaces.empty()) return;
  std::sort(surfaces.begin(), surfaces.end(), [](const Surface& a, const Surface& b) { return a.depth > b.depth; });
  const FrameUniforms& f = frameUniforms;
  water.Use();
  // Another program is in use now, so UseLit must not believe its last one still is.
  currentLit = nullptr;
  water.Set("uViewProjection", f.viewProjection);
  water.Set("uCameraPosition", f.camera);
  water.Set("uToLight", f.toSun);
  water.Set("uLightColor", f.sunColor);
  water.Set("uSkyColor", f.fogColor);
  water.Set("uFogColor", f.fogColor);
  water.Set("uFogRange", f.fogRange);
  water.Set("uTime", world.time.GameTime());
  water.Set("uTexture", 0);
  // The last transparent item may have left additive blending set.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);  // seen from below too, when diving
  cullState = 0;
  for (const Surface& s : surfaces) {
    const Material& m = s.renderer->material;
    GLuint texture = m.texture.empty() ? 0 : Texture(world, m.texture);
    water.Set("uModel", s.renderer->GetTransform().LocalToWorldMatrix());
    water.Set("uColor", Vector4(m.color.r, m.color.g, m.color.b, m.color.a));
    water.Set("uDeepColor", Rgb(s.water->deepColor));
    water.Set("uWave", Vector3(s.water->waveHeight, std::max(s.water->waveLength, 0.1f), s.water->waveSpeed));
    water.Set("uFlow", s.water->flow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
    // Gather passes over water, so this is where its mesh is uploaded and marked as used. Water
    // out of view is not asked for, and its buffers go at the end of the frame unless another
    // renderer shares the mesh. An upload leaves no vertex array bound, so the bind has to follow.
    const GpuMesh& gpu = meshes.Get(*s.renderer->DrawnMesh());
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

void SceneDrawer::Draw(World& world, int width, int height, GLuint framebuffer, FrameProfile& profile) {
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  // Equal depths pass too, so what lies exactly on the far plane still shows where the buffer
  // holds its cleared value of 1.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // content meshes need not be closed; the shader lights back faces too
  cullState = 0;
  glDisable(GL_BLEND);

  Camera* camera = Camera::Main(world);
  if (!camera) {
    // Without a main camera the first one listed is used.
    std::vector<Camera*> all = Camera::All(world);
    camera = all.empty() ? nullptr : all.front();
  }
  if (!camera) {
    // With no camera at all the picture is just cleared to a dark colour, in whichever framebuffer
    // is bound. EndFrame still runs, so buffers of meshes not asked for are let go.
    glClearColor(0.05f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes.EndFrame();
    return;
  }

  Lighting lights = GatherLights(world, *camera);
  // The far cascade is redrawn on some frames only; if farCascadeEvery were 3, on frames 6 and 9
  // but not 7 and 8. In between, the matrix it was drawn with is put back, because lookups with a
  // newer one would miss the depths the map still holds.
  const bool drawFar = frameNumber % farCascadeEvery == 0;
  if (drawFar)
    farCascadeDrawn = lights.cascade[1];
  else
    lights.cascade[1] = farCascadeDrawn;
  std::vector<Item> opaque, transparent, casters[2];
  // Comes after that choice, as casters and shadowed surfaces are sorted out by the matrices the
  // map will really have.
  Gather(world, *camera, lights, drawFar ? 2 : 1, opaque, transparent, casters);
  if (lights.hasSun) DrawShadows(casters, lights, drawFar ? 2 : 1, framebuffer);
  profile.Mark("shadows");
  bool effects = post.Begin(camera, width, height, framebuffer);
  // The shadow pass leaves the viewport on one cascade's square.
  glViewport(0, 0, width, height);

  std::shared_ptr<SkyMaterial> skyMaterial = RenderSettings::Sky(world);
  bool drawSky = camera->clearFlags == CameraClearFlags::Skybox && skyMaterial;
  // Without a sky the clear colour serves as both top and bottom, so the ambient light and the fog
  // still follow the background.
  Color top = drawSky ? skyMaterial->topColor : camera->clearColor;
  Color bottom = drawSky ? skyMaterial->bottomColor : camera->clearColor;
  const Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();

  // The sky shades every pixel the solid scene leaves, so under a sky only depth needs clearing.
  glClearColor(camera->clearColor.r, camera->clearColor.g, camera->clearColor.b, 1);
  glClear(drawSky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Light from the sky above and bounced off the ground below; dimmer where a sun does the work.
  float ambient = lights.hasSun ? 0.45f : 0.8f;
  // Each cascade's clip space to its [0, 1] box.
  const Matrix4 toBox = glm::translate(Matrix4{1.0f}, Vector3{0.5f}) * glm::scale(Matrix4{1.0f}, Vector3{0.5f});
  // The new number makes every variant's shared uniforms out of date, so UseLit sets them again.
  ++frameNumber;
  currentLit = nullptr;
  // The box matrix halves and then shifts, so clip positions -1, 0 and 1 become 0, 0.5 and 1. Fog
  // takes the bottom colour, and the ambient light from below has 0.6 of the strength from above:
  // 0.27 against 0.45 under a sun.
  frameUniforms = {.viewProjection = viewProjection,
                   .cascade = {toBox * lights.cascade[0], toBox * lights.cascade[1]},
                   .camera = camera->GetTransform().Position(),
                   .toSun = lights.toSun,
                   .sunColor = lights.sunColor,
                   .ambientTop = Rgb(top) * ambient,
                   .ambientBottom = Rgb(Lerp(bottom, Color{0.35f, 0.3f, 0.25f, 1}, 0.5f)) * (ambient * 0.6f),
                   .fogColor = Rgb(bottom),
                   .fogRange = FogRange(*camera),
                   // A texel and a half of each cascade.
                   .normalOffset = {3 * cascadeRadius[0] / cascadeSize, 3 * cascadeRadius[1] / cascadeSize}};
  // Bound after Gather, whose texture uploads bind to whichever unit is active and could push the
  // shadow map out.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);

  DrawItems(opaque, lights, true);
  profile.Mark("solid");
  // The sky after the solid scene: only the pixels nothing covers are shaded.
  if (drawSky) DrawSky(*camera, viewProjection, top, bottom, lights);
  profile.Mark("sky");
  // The sky may have changed the program in use.
  currentLit = nullptr;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still hidden by solid ones but do not hide each other, so their far
  // to near order decides the result.
  glDepthMask(GL_FALSE);
  // Both faces: from inside a translucent volume (under water) its far side is what shows.
  DrawItems(transparent, lights, false);
  // Each group is sorted only within itself: water goes over the transparent items, and particles
  // over both.
  DrawWater(world, *camera);
  particles.Draw(world, *camera, viewProjection);
  // Must be on again before the next frame, because glClear leaves depth alone while depth writes
  // are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  profile.Mark("transparent");
  if (effects) post.End(*camera);
  profile.Mark("effects");
  // Last, because the items drawn above point into the cache's entries.
  meshes.EndFrame();
}

}  // namespace sg::app

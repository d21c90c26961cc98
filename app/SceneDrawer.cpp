#include "app/SceneDrawer.h"

#include <stb/stb_image.h>

#include <algorithm>

#include "app/SceneShaders.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace sg::app {

namespace {

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// How far the fog reaches: the far end of what the camera shows, within reason.
Vector2 FogRange(const Camera& camera) {
  float end = std::min(camera.farClipPlane, 320.0f);
  return {end * 0.35f, end};
}

// The planes of a view-projection's volume, pointing inward (each row combination of the matrix).
Frustum FrustumOf(const Matrix4& m) {
  Matrix4 t = glm::transpose(m);
  Frustum f;
  const Vector4 rows[4] = {t[0], t[1], t[2], t[3]};
  for (int i = 0; i < 3; ++i) {
    f.planes[2 * i] = rows[3] + rows[i];
    f.planes[2 * i + 1] = rows[3] - rows[i];
  }
  return f;
}

bool Reaches(const Vector3& light, float range, const Bounds& box) {
  Vector3 nearest = glm::clamp(light, box.Min(), box.Max());
  return SqrMagnitude(nearest - light) < range * range;
}

}  // namespace

SceneDrawer::~SceneDrawer() {
  for (auto& [name, id] : textures)
    if (id) glDeleteTextures(1, &id);
  glDeleteTextures(1, &whiteTexture);
  glDeleteTextures(1, &shadowTexture);
  glDeleteFramebuffers(1, &shadowFramebuffer);
  glDeleteVertexArrays(1, &emptyVertexArray);
}

bool SceneDrawer::Init(std::string* error) {
  if (!lit.Build("lit", shaders::litVertex, shaders::litFragment, error) ||
      !depth.Build("shadow", shaders::depthVertex, shaders::depthFragment, error) ||
      !sky.Build("sky", shaders::skyVertex, shaders::skyFragment, error) || !post.Init(error) || !particles.Init(error))
    return false;
  glGenVertexArrays(1, &emptyVertexArray);

  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    *error = "the shadow map framebuffer is not complete";
    return false;
  }

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  return true;
}

GLuint SceneDrawer::Texture(World& world, const std::string& name) {
  auto it = textures.find(name);
  if (it != textures.end()) return it->second;
  GLuint id = 0;
  // "textures/NAME", as texture assets are named, or NAME alone: content/textures/NAME.png.
  const std::string prefix = "textures/";
  std::string bare = name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
  std::filesystem::path file = world.ContentRoot() / "textures" / (bare + ".png");
  int w = 0, h = 0, channels = 0;
  if (unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4)) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    stbi_image_free(pixels);
  } else {
    world.log.Warning("texture \"{}\": {}: {}; drawn untextured", name, file.string(), stbi_failure_reason());
  }
  textures[name] = id;
  return id;
}

void SceneDrawer::Gather(World& world, const Camera& camera, const Lighting& lights, std::vector<Item>& opaque,
                         std::vector<Item>& transparent, std::vector<Item>& casters) {
  const Frustum view = camera.ViewFrustum();
  const Frustum lit = FrustumOf(lights.lightViewProjection);
  const Vector3 eye = camera.GetTransform().Position();
  const Vector3 forward = camera.GetTransform().Forward();
  for (Renderer* r : world.System<RenderSystem>().Renderers()) {
    const Mesh* mesh = r->DrawnMesh();
    if (!mesh || mesh->triangles.empty()) continue;
    GLuint texture = 0;
    if (!r->material.texture.empty()) texture = Texture(world, r->material.texture);
    Item item{.mesh = &meshes.Get(*mesh),
              .model = r->GetTransform().LocalToWorldMatrix(),
              .color = r->material.color,
              .texture = texture,
              .box = r->WorldBounds(),
              .viewDepth = 0,
              .blend = r->material.blend,
              .unlit = r->material.unlit};
    item.viewDepth = Dot(item.box.center - eye, forward);
    bool solid = r->material.IsSolid();
    if (solid && lights.hasSun && lit.Intersects(item.box)) casters.push_back(item);
    if (!view.Intersects(item.box)) continue;
    (solid ? opaque : transparent).push_back(item);
  }
  // Near to far for what hides what behind it; far to near for what lets it show through.
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) { return a.viewDepth < b.viewDepth; });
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
    // An orthographic view along the light over the ground in front of the camera, moved in
    // whole shadow-map texels so that shadow edges hold still while the camera moves.
    Vector3 focus = eye + camera.GetTransform().Forward() * (shadowRadius * 0.6f);
    Vector3 up = std::fabs(l.toSun.y) > 0.99f ? Vec3::forward : Vec3::up;
    Matrix4 view = glm::lookAt(Vec3::zero, -l.toSun, up);
    Vector4 f = view * Vector4(focus, 1);
    float texel = 2 * shadowRadius / shadowMapSize;
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    Matrix4 projection = glm::ortho(f.x - shadowRadius, f.x + shadowRadius, f.y - shadowRadius, f.y + shadowRadius,
                                    -f.z - 150.0f, -f.z + 150.0f);
    l.lightViewProjection = projection * view;
  }
  return l;
}

void SceneDrawer::DrawShadows(const std::vector<Item>& casters, GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glViewport(0, 0, shadowMapSize, shadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  depth.Use();
  for (const Item& item : casters) {
    depth.Set("uModel", item.model);
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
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
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void SceneDrawer::DrawItems(const std::vector<Item>& items, const Lighting& lights) const {
  for (const Item& item : items) {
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
    lit.Set("uPointCount", count);
    if (count) {
      glUniform4fv(lit.Uniform("uPointPositionRange"), count, &positionRange[0].x);
      glUniform3fv(lit.Uniform("uPointColor"), count, &color[0].x);
    }
    lit.Set("uModel", item.model);
    lit.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
    lit.Set("uColor", Vector4(item.color.r, item.color.g, item.color.b, item.color.a));
    lit.Set("uTextured", item.texture ? 1 : 0);
    lit.Set("uUnlit", item.unlit ? 1 : 0);
    if (item.blend == BlendMode::Additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, item.texture ? item.texture : whiteTexture);
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  }
}

void SceneDrawer::Draw(World& world, int width, int height, GLuint framebuffer) {
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // content meshes need not be closed; the shader lights back faces too
  glDisable(GL_BLEND);

  Camera* camera = Camera::Main(world);
  if (!camera) {
    std::vector<Camera*> all = Camera::All(world);
    camera = all.empty() ? nullptr : all.front();
  }
  if (!camera) {
    glClearColor(0.05f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meshes.EndFrame();
    return;
  }

  Lighting lights = GatherLights(world, *camera);
  std::vector<Item> opaque, transparent, casters;
  Gather(world, *camera, lights, opaque, transparent, casters);
  if (lights.hasSun) {
    depth.Use();
    depth.Set("uLightViewProjection", lights.lightViewProjection);
    DrawShadows(casters, framebuffer);
  }
  bool effects = post.Begin(camera, width, height, framebuffer);
  glViewport(0, 0, width, height);

  std::shared_ptr<SkyMaterial> skyMaterial = RenderSettings::Sky(world);
  bool drawSky = camera->clearFlags == CameraClearFlags::Skybox && skyMaterial;
  Color top = drawSky ? skyMaterial->topColor : camera->clearColor;
  Color bottom = drawSky ? skyMaterial->bottomColor : camera->clearColor;
  const Matrix4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();

  glClearColor(camera->clearColor.r, camera->clearColor.g, camera->clearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  lit.Use();
  lit.Set("uViewProjection", viewProjection);
  lit.Set("uLightViewProjection", lights.lightViewProjection);
  lit.Set("uCameraPosition", camera->GetTransform().Position());
  lit.Set("uToLight", lights.toSun);
  lit.Set("uLightColor", lights.sunColor);
  // Light from the sky above and bounced off the ground below; dimmer where a sun does the work.
  float ambient = lights.hasSun ? 0.45f : 0.8f;
  lit.Set("uAmbientTop", Rgb(top) * ambient);
  lit.Set("uAmbientBottom", Rgb(Lerp(bottom, Color{0.35f, 0.3f, 0.25f, 1}, 0.5f)) * (ambient * 0.6f));
  lit.Set("uFogColor", Rgb(bottom));
  lit.Set("uFogRange", FogRange(*camera));
  lit.Set("uTexture", 0);
  lit.Set("uShadowMap", 1);
  lit.Set("uShadowed", lights.hasSun ? 1 : 0);
  lit.Set("uShadowNormalOffset", 1.5f * 2 * shadowRadius / shadowMapSize);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);

  DrawItems(opaque, lights);
  // The sky after the solid scene: only the pixels nothing covers are shaded.
  if (drawSky) DrawSky(*camera, viewProjection, top, bottom, lights);
  lit.Use();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawItems(transparent, lights);
  particles.Draw(world, *camera, viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  if (effects) post.End(*camera);
  meshes.EndFrame();
}

}  // namespace sg::app

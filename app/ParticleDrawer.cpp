/*
 * Collects the live particles of all enabled emitters into one list, sorts it by depth and draws
 * it as camera-facing squares in a single call. Init must succeed first, as it builds the shader
 * and records the vertex layout that Draw relies on. The squares are built in world space on the
 * CPU, so the vertex shader only projects them, and the fragment shader rounds them off.
 */
#include "app/ParticleDrawer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"

namespace sg::app {
namespace {

constexpr const char* vertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The sprite is full strength up to 0.4 of its radius and fades to nothing at 1; at 0.7 the factor
// is 0.5. The square's corners lie about 1.41 from the centre, so they are discarded.
constexpr const char* fragmentBody = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float edge = 1.0 - smoothstep(0.4, 1.0, length(vCorner));
  if (edge <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

}  // namespace

ParticleDrawer::~ParticleDrawer() {
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteVertexArrays(1, &vertexArray);
}

// Attribute numbers 0, 1 and 2 must match the layout locations in the vertex shader. On a failed
// build nothing is created, and the destructor then deletes names of 0, which GL ignores.
bool ParticleDrawer::Init(std::string* error) {
  if (!shader.Build("particles", vertexBody, fragmentBody, error)) return false;
  glGenVertexArrays(1, &vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

void ParticleDrawer::Draw(World& world, const Camera& camera, const Matrix4& viewProjection) {
  struct Sprite {
    Vector3 centre;
    float half;
    Vector4 color;
    float depth;
  };
  const Transform& eye = camera.GetTransform();
  const Vector3 forward = eye.Forward(), right = eye.Right(), up = eye.Up();
  std::vector<Sprite> sprites;
  for (const ParticleEmitter* e : world.FindObjectsOfType<ParticleEmitter>()) {
    if (!e->IsActiveAndEnabled()) continue;
    const Color& c = e->color;
    for (const ParticleEmitter::Particle& p : e->Particles()) {
      // Distance along the view direction, not straight-line distance, so that it can be compared
      // with the near plane.
      float depth = Dot(p.position - eye.Position(), forward);
      if (depth <= camera.nearClipPlane) continue;
      sprites.push_back({p.position, e->Size(p) * 0.5f, {c.r, c.g, c.b, e->Alpha(p)}, depth});
    }
  }
  if (sprites.empty()) return;
  // Blending depends on order, so sprites of different emitters are sorted together; drawing
  // emitter by emitter would go wrong where they overlap.
  std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
  vertices.clear();
  for (const Sprite& s : sprites) {
    // Half the size goes each way from the centre: a particle of size 2 reaches 1 unit left,
    // right, up and down.
    const Vector3 r = right * s.half, u = up * s.half;
    const Vertex corners[4] = {{s.centre - r - u, {-1, -1}, s.color},
                               {s.centre + r - u, {1, -1}, s.color},
                               {s.centre + r + u, {1, 1}, s.color},
                               {s.centre - r + u, {-1, 1}, s.color}};
    // Two triangles share the diagonal from corner 0 to corner 2, giving six vertices per sprite
    // without an index buffer.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[i]);
  }
  shader.Use();
  shader.Set("uViewProjection", viewProjection);
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
}

}  // namespace sg::app

#include "platform/render/Primitives.h"

#include <map>
#include <string>

#include "platform/math/Trig.h"

namespace sg::Primitives {

namespace {

constexpr int roundSegments = 24;  // around the vertical axis
constexpr int sphereRings = 16;    // pole to pole
constexpr int planeCells = 10;     // per side

std::shared_ptr<Mesh> NewMesh(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  return m;
}

void AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
}

void AddTriangle(Mesh& m, int a, int b, int c) { m.triangles.insert(m.triangles.end(), {a, b, c}); }

// Rings of vertices around the y axis, listed top to bottom, each with one seam vertex more
// than there are segments. Neighbouring rings are joined; rings of radius 0 are poles, where
// the degenerate half of each quad is left out.
struct Ring {
  float y;
  float radius;
  float normalY;  // the normal is (cos φ · normalRadius, normalY, sin φ · normalRadius)
  float normalRadius;
  float v;
};

void AddRings(Mesh& m, const std::vector<Ring>& rings) {
  int first = static_cast<int>(m.vertices.size());
  const int stride = roundSegments + 1;
  for (const Ring& r : rings)
    for (int j = 0; j <= roundSegments; ++j) {
      float phi = 2.0f * Pi * static_cast<float>(j) / roundSegments;
      float c = Cos(phi), s = Sin(phi);
      AddVertex(m, {c * r.radius, r.y, s * r.radius}, Normalized({c * r.normalRadius, r.normalY, s * r.normalRadius}),
                {static_cast<float>(j) / roundSegments, r.v});
    }
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < roundSegments; ++j) {
      int a = first + static_cast<int>(i) * stride + j, b = a + 1, c = a + stride, d = c + 1;
      if (rings[i].radius > 0) AddTriangle(m, a, b, c);
      if (rings[i + 1].radius > 0) AddTriangle(m, b, d, c);
    }
}

// A flat disc at height y facing up (normalY 1) or down (-1).
void AddCap(Mesh& m, float y, float radius, float normalY) {
  int centre = static_cast<int>(m.vertices.size());
  AddVertex(m, {0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
  for (int j = 0; j <= roundSegments; ++j) {
    float phi = 2.0f * Pi * static_cast<float>(j) / roundSegments;
    float c = Cos(phi), s = Sin(phi);
    AddVertex(m, {c * radius, y, s * radius}, {0, normalY, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int j = 1; j <= roundSegments; ++j)
    if (normalY > 0)
      AddTriangle(m, centre, centre + j + 1, centre + j);
    else
      AddTriangle(m, centre, centre + j, centre + j + 1);
}

// Rings of a hemisphere (top: from the pole down to the equator; bottom: from the equator
// down to the pole), its centre at height centreY.
void AddHemisphereRings(std::vector<Ring>& rings, float radius, float centreY, bool top, int ringCount, float v0,
                        float v1) {
  for (int k = 0; k <= ringCount; ++k) {
    float t = static_cast<float>(k) / ringCount;
    float theta = 0.5f * Pi * (top ? t : 1.0f + t);  // from the +y axis
    float s = Sin(theta), c = Cos(theta);
    if (k == (top ? 0 : ringCount)) s = 0;  // exact poles
    rings.push_back({centreY + c * radius, s * radius, c, s, v0 + (v1 - v0) * t});
  }
}

}  // namespace

std::shared_ptr<Mesh> Box(const Vector3& size) {
  auto m = NewMesh("primitive:box");
  m->closed = true;
  const Vector3 half = size * 0.5f;
  const Vector3 faceNormals[6] = {Vec3::right, Vec3::left, Vec3::up, Vec3::down, Vec3::forward, Vec3::back};
  for (const Vector3& n : faceNormals) {
    // u and v span the face with Cross(u, v) = n, so the quad below faces outward.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vec3::right : Vec3::up;
    Vector3 v = Cross(n, u);
    int first = static_cast<int>(m->vertices.size());
    const Vector2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vector2& k : corners)
      AddVertex(*m, (n + u * k.x + v * k.y) * half, n, {(k.x + 1) * 0.5f, (k.y + 1) * 0.5f});
    AddTriangle(*m, first, first + 1, first + 2);
    AddTriangle(*m, first, first + 2, first + 3);
  }
  return m;
}

std::shared_ptr<Mesh> Sphere(float radius) {
  auto m = NewMesh("primitive:sphere");
  m->closed = true;
  std::vector<Ring> rings;
  AddHemisphereRings(rings, radius, 0, true, sphereRings / 2, 1.0f, 0.5f);
  rings.pop_back();  // the equator is shared by both halves
  AddHemisphereRings(rings, radius, 0, false, sphereRings / 2, 0.5f, 0.0f);
  AddRings(*m, rings);
  return m;
}

std::shared_ptr<Mesh> Capsule(float radius, float height) {
  auto m = NewMesh("primitive:capsule");
  m->closed = true;
  float halfSide = std::max(0.0f, height * 0.5f - radius);
  std::vector<Ring> rings;
  // The two equators stay separate rings; the band between them is the straight side.
  AddHemisphereRings(rings, radius, halfSide, true, sphereRings / 2, 1.0f, 0.75f);
  if (halfSide == 0.0f) rings.pop_back();  // no side: a sphere
  AddHemisphereRings(rings, radius, -halfSide, false, sphereRings / 2, 0.25f, 0.0f);
  AddRings(*m, rings);
  return m;
}

std::shared_ptr<Mesh> Cylinder(float radius, float height) {
  auto m = NewMesh("primitive:cylinder");
  m->closed = true;
  float h = height * 0.5f;
  AddRings(*m, {{h, radius, 0, 1, 1}, {-h, radius, 0, 1, 0}});
  AddCap(*m, h, radius, 1);
  AddCap(*m, -h, radius, -1);
  return m;
}

std::shared_ptr<Mesh> Plane(const Vector2& size) {
  auto m = NewMesh("primitive:plane");
  const int n = planeCells;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      AddVertex(*m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, Vec3::up, {u, v});
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      AddTriangle(*m, a, c, b);
      AddTriangle(*m, b, c, d);
    }
  return m;
}

// Scenes share one copy of each default primitive; holders that change a mesh copy it first.
std::shared_ptr<Mesh> Find(const std::string& name, std::string* error) {
  static const std::map<std::string, std::shared_ptr<Mesh> (*)()> makers = {
      {"primitive:box", [] { return Box(); }},         {"primitive:sphere", [] { return Sphere(); }},
      {"primitive:capsule", [] { return Capsule(); }}, {"primitive:cylinder", [] { return Cylinder(); }},
      {"primitive:plane", [] { return Plane(); }},
  };
  static std::map<std::string, std::shared_ptr<Mesh>> made;
  auto maker = makers.find(name);
  if (maker == makers.end()) {
    if (error)
      *error = "unknown mesh \"" + name +
               "\": expected primitive:box, primitive:sphere, primitive:capsule, primitive:cylinder, primitive:plane "
               "or models/FILE.glb#NODE";
    return nullptr;
  }
  auto& mesh = made[name];
  if (!mesh) mesh = maker->second();
  return mesh;
}

}  // namespace sg::Primitives

#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace sg {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  bool Contains(const Vector3& p) const;
  void Encapsulate(const Vector3& p);
};

// Triangle mesh data, shared between the components that show or collide with it.
// A triangle faces the side its normal Cross(b - a, c - a) points to; primitives face outward.
struct Mesh {
  static constexpr const char* assetTypeName = "Mesh";
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<int> triangles;  // three vertex indices per triangle
  // Encloses a volume with every face outward, so that from outside its back faces are hidden
  // and drawing may skip them.
  bool closed = false;

  Bounds ComputeBounds() const;
  void RecalculateNormals();
  // Removes all vertex data and triangles, keeping the name; what is left encloses nothing.
  void Clear();
};

}  // namespace sg

/*
 * Places objects relative to their parents and converts between local and world space. Only local
 * position, rotation and scale are set; world values are worked out on each request by walking the
 * parent chain, so moving a parent needs no update below it. Going from local to world walks from
 * this transform up, while the inverse and the accumulated products go root first through
 * RootFirst. World setters convert into the parent's space and store the local result.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace sg {

namespace {

// The ancestors of a transform, root first, walked without recursion so that a deep hierarchy
// cannot exhaust the stack; the usual shallow ones stay off the heap.
class RootFirst {
 public:
  // Collected from the transform upwards: the nearest 32 go in the array and the rest in the
  // vector. With a chain of 34, the vector holds the top two, the root last.
  explicit RootFirst(const Transform* t) {
    for (; t; t = t->Parent())
      if (count < near.size())
        near[count++] = t;
      else
        far.push_back(t);
  }
  template <class F>
  void ForEach(F&& visit) const {
    // Both stores run from near to far, so the vector is read backwards first, then the array.
    for (auto it = far.rbegin(); it != far.rend(); ++it) visit(**it);
    for (size_t i = count; i-- > 0;) visit(*near[i]);
  }

 private:
  std::array<const Transform*, 32> near{};
  size_t count = 0;
  std::vector<const Transform*> far;
};

// An axis with zero scale cannot be undone; it yields 0 instead of infinity or NaN.
Vector3 DivideByScale(const Vector3& v, const Vector3& scale) {
  return {scale.x != 0 ? v.x / scale.x : 0.0f, scale.y != 0 ? v.y / scale.y : 0.0f,
          scale.z != 0 ? v.z / scale.z : 0.0f};
}

}  // namespace

Vector3 Transform::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

Quaternion Transform::Rotation() const {
  Quaternion q{1, 0, 0, 0};
  // The first rotation is taken as it is, so a root returns exactly its local value with no
  // rounding from a product with identity.
  bool first = true;
  RootFirst(this).ForEach([&](const Transform& t) {
    q = first ? t.localRotation : q * t.localRotation;
    first = false;
  });
  return q;
}

void Transform::SetPosition(const Vector3& p) { localPosition = parent ? parent->InverseTransformPoint(p) : p; }

void Transform::SetRotation(const Quaternion& q) {
  // Removes the parent's world rotation from the left, and normalizes so that rounding does not
  // build up in the stored quaternion.
  localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
}

// Multiplies scales axis by axis and leaves rotations out, so under a rotated parent with uneven
// scale it is an approximation.
Vector3 Transform::LossyScale() const {
  Vector3 s{1, 1, 1};
  bool first = true;
  RootFirst(this).ForEach([&](const Transform& t) {
    s = first ? t.localScale : s * t.localScale;
    first = false;
  });
  return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 x = p;
  // Each level scales, then rotates, then moves. Without rotation, point (1,0,0) at scale 2 and
  // position (5,0,0) becomes (7,0,0).
  for (const Transform* t = this; t; t = t->parent) x = t->localRotation * (t->localScale * x) + t->localPosition;
  return x;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 x = p;
  // Undoes TransformPoint in reverse, outermost level first: (7,0,0) less (5,0,0) is (2,0,0), and
  // divided by scale 2 it is (1,0,0) again.
  RootFirst(this).ForEach([&](const Transform& t) {
    x = DivideByScale(glm::inverse(t.localRotation) * (x - t.localPosition), t.localScale);
  });
  return x;
}

// Positions are left out: a vector has direction and length but no place.
Vector3 Transform::TransformVector(const Vector3& v) const {
  Vector3 x = v;
  for (const Transform* t = this; t; t = t->parent) x = t->localRotation * (t->localScale * x);
  return x;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  Vector3 x = v;
  RootFirst(this).ForEach(
      [&](const Transform& t) { x = DivideByScale(glm::inverse(t.localRotation) * x, t.localScale); });
  return x;
}

Matrix4 Transform::LocalToWorldMatrix() const {
  Matrix4 m(1.0f);
  bool first = true;
  RootFirst(this).ForEach([&](const Transform& t) {
    Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition) * glm::mat4_cast(t.localRotation) *
                    glm::scale(Matrix4(1.0f), t.localScale);
    m = first ? local : m * local;
    first = false;
  });
  return m;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent) return true;
  // IsChildOf counts the transform itself, so parenting to itself is refused as well. A cycle
  // would make every walk up the chain endless.
  if (newParent && newParent->IsChildOf(*this)) {
    GetWorld().log.Error("cannot parent \"{}\" under its own child \"{}\"", Owner().name, newParent->Owner().name);
    return false;
  }
  // The world values must be read before the links change, as they depend on the old parent.
  Vector3 p = Position();
  Quaternion r = Rotation();
  Vector3 s = LossyScale();
  if (parent) std::erase(parent->children, this);
  parent = newParent;
  if (parent) parent->children.push_back(this);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    Vector3 ps = parent ? parent->LossyScale() : Vec3::one;
    // A world scale of 6 under a parent of 2 gives a local 3. Where the parent's axis is 0, the
    // world value is stored instead of dividing.
    localScale = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z};
  }
  // The new parent may be active where the old one was not, or the reverse, so the flags are
  // worked out after relinking.
  Owner().UpdateActiveInHierarchy();
  return true;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < ChildCount() ? children[static_cast<size_t>(index)] : nullptr;
}

int Transform::SiblingIndex() const {
  if (!parent) return 0;
  auto it = std::find(parent->children.begin(), parent->children.end(), this);
  return static_cast<int>(it - parent->children.begin());
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent) t = t->parent;
  return *t;
}

// Follows one name per step, as in "root/head", and takes the first child with that name without
// trying later namesakes. An empty path or a missing step gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children)
      if (c->Owner().name == part) {
        next = c;
        break;
      }
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

// Depth first: everything below the first child is searched before the second child is looked at.
Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children) {
    if (c->Owner().name == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent)
    if (t == &other) return true;
  return false;
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion q = Euler(eulers);
  // Multiplying on the right turns about the object's own axes; on the left, about the world's.
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation * q);
  else
    SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  if (space == Space::Self)
    localRotation = glm::normalize(localRotation * AngleAxis(degrees, axis));
  else
    SetRotation(AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = AngleAxis(degrees, axis);
  // The offset from the point is turned, then added back: from (3,0,0) around (1,0,0), 180 degrees
  // about the vertical turns offset (2,0,0) into (-2,0,0) and ends at (-1,0,0).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - Position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it was.
  if (SqrMagnitude(d) > 1e-12f) SetRotation(LookRotation(d, up));
}

}  // namespace sg

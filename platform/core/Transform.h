#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

enum class Space { World, Self };

// Position, rotation and scale relative to the parent; world values are derived on demand.
class Transform final : public Component {
 public:
  Vector3 LocalPosition() const { return localPosition; }
  Quaternion LocalRotation() const { return localRotation; }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalPosition(const Vector3& p) { localPosition = p; }
  void SetLocalRotation(const Quaternion& q) { localRotation = glm::normalize(q); }
  void SetLocalScale(const Vector3& s) { localScale = s; }
  Vector3 LocalEulerAngles() const { return sg::EulerAngles(localRotation); }
  void SetLocalEulerAngles(const Vector3& e) { localRotation = Euler(e); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const { return sg::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vec3::forward; }
  Vector3 Right() const { return Rotation() * Vec3::right; }
  Vector3 Up() const { return Rotation() * Vec3::up; }
  void SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

  Transform* Parent() const { return parent; }
  // Keeps the world pose unless told otherwise; a parent inside this transform's own subtree is refused.
  bool SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& Children() const { return children; }
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  int SiblingIndex() const;
  Transform& Root();
  // A child by name path ("root/spine/head"), or null.
  Transform* Find(std::string_view path) const;
  // Depth-first search below this transform (not including it) by name.
  Transform* FindDeep(std::string_view name) const;
  bool IsChildOf(const Transform& other) const;  // true for itself too

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;
  Matrix4 LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  // Turns about `axis` through `point`, moving and rotating.
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& up = Vec3::up);

  // Visits this transform and everything below it, depth first, children in order.
  template <class F>
  void ForEachDepthFirst(F&& visit) {
    visit(*this);
    for (Transform* c : children) c->ForEachDepthFirst(visit);
  }

 private:
  friend class SceneObject;
  friend class World;
  Vector3 localPosition{0, 0, 0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1, 1, 1};
  Transform* parent = nullptr;
  std::vector<Transform*> children;
};

}  // namespace sg

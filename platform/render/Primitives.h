#pragma once
// Unit shapes centred on the origin, sized like the usual editor primitives. Each call makes
// a new mesh; scenes name the default sizes as "primitive:box", "primitive:sphere",
// "primitive:capsule", "primitive:cylinder" and "primitive:plane".
#include <memory>
#include <string>

#include "platform/geometry/Mesh.h"

namespace sg::Primitives {

std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
std::shared_ptr<Mesh> Sphere(float radius = 0.5f);
// Height is end to end, hemispheres included; it never gets shorter than the two hemispheres.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f);
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f);
// Lies in the x-z plane and faces up; size is along x and z.
std::shared_ptr<Mesh> Plane(const Vector2& size = {10, 10});
// "primitive:box" and the others at their default sizes, one shared copy each; null with a
// message for another name.
std::shared_ptr<Mesh> Find(const std::string& name, std::string* error);

}  // namespace sg::Primitives

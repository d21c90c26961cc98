#pragma once
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sg::test {

// Writes every trigger and collision callback its object gets as "Self enter Other",
// "Self exit Other" or "Self hit Other" into the journal of the running test.
class ContactJournal : public Behaviour {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Note("hit", *c.collider);
  }

 private:
  void Note(const char* what, Collider& other) {
    if (journal) journal->push_back(Name() + " " + what + " " + other.Name());
  }
};

// A world with its physics and a few ways to furnish it.
class PhysicsTest : public WorldTest {
 protected:
  PhysicsTest() { ContactJournal::journal = &journal; }
  ~PhysicsTest() override { ContactJournal::journal = nullptr; }

  SceneObject& Make(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
  }
  template <class C>
  C& With(SceneObject& o) {
    return *o.AddComponent<C>();
  }
  // A static box, 40 m square, whose top is at `top`.
  BoxCollider& Floor(float top = 0, const std::string& name = "Floor") {
    auto& box = With<BoxCollider>(Make(name, {0, top - 0.5f, 0}));
    box.SetSize({40, 1, 40});
    return box;
  }
  BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1}) {
    auto& box = With<BoxCollider>(Make(name, position));
    box.SetSize(size);
    return box;
  }
  RigidBody& Ball(const std::string& name, const Vector3& position, float radius = 0.5f) {
    SceneObject& o = Make(name, position);
    With<SphereCollider>(o).SetRadius(radius);
    return With<RigidBody>(o);
  }
  ContactJournal& Listen(SceneObject& o) { return With<ContactJournal>(o); }
  void Steps(int n) { Frames(n, world.time.FixedDeltaTime()); }
  static Vector3 Position(const Component& c) { return c.GetTransform().Position(); }

  PhysicsWorld& physics = world.System<PhysicsWorld>();
  std::vector<std::string> journal;
};

}  // namespace sg::test

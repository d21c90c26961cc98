#pragma once
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSystem.h"

namespace sg::test {

// A floor slab whose top is at y = 0, centred on (x, z).
inline void AddFloor(NavMeshSources& s, float x, float z, float sizeX, float sizeZ, float top = 0.0f) {
  s.AddBox({x, top - 0.25f, z}, {sizeX, 0.5f, sizeZ}, Matrix4(1.0f));
}

// A world with a navigation system and helpers to make agents.
class NavWorldTest : public ::testing::Test {
 protected:
  NavigationSystem& Nav() { return world.System<NavigationSystem>(); }

  void BakeOrFail(const NavMeshSources& sources, NavMeshBuildSettings settings = {}) {
    std::string error;
    ASSERT_TRUE(Nav().Bake(sources, settings, &error)) << error;
  }

  NavAgent& MakeAgent(const std::string& name, const Vector3& at) {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    return *o.AddComponent<NavAgent>();
  }

  void Frames(int n, float dt = 1.0f / 30.0f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  World world;
};

}  // namespace sg::test

/*
 * Loads levels from JSON and checks which colliders end up in the navigation mesh that the scene
 * load bakes. Load writes kLevel, loads it and keeps the resulting mesh for OnMesh and the path
 * query. The later tests load other scenes, where a failed bake or a scene without settings leaves
 * the navigation system with no mesh although the load itself succeeds.
 */
#include "core/Fixture.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavigationSystem.h"

namespace sg::test {
namespace {

// A 20 x 20 m floor with, across its middle: a solid block, a trigger volume, a block on a layer
// that is not walkable, and a block moved by a rigid body. A link joins the floor to a raised
// platform beside it.
const char* kLevel = R"({"objects": [
  {"id": 1, "name": "Navigation", "components": [
    {"type": "NavMeshSettings", "agentRadius": 0.5, "walkableLayers": [0]}]},
  {"id": 2, "name": "Floor", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"id": 3, "name": "Block", "transform": {"position": [-6, 1, 0]},
   "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"id": 4, "name": "Volume", "transform": {"position": [-2, 1, 0]},
   "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}]},
  {"id": 5, "name": "Ghost", "layer": 5, "transform": {"position": [2, 1, 0]},
   "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"id": 6, "name": "Crate", "transform": {"position": [6, 1, 0]},
   "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "RigidBody"}]},
  {"id": 7, "name": "Platform", "transform": {"position": [0, 2.5, 16], "rotation": [0, 45, 0]},
   "components": [{"type": "CapsuleCollider", "radius": 0.6, "height": 4, "direction": "Z"},
                  {"type": "BoxCollider", "size": [6, 1, 6]}]},
  {"id": 8, "name": "Jump", "components": [
    {"type": "OffMeshLink", "startTransform": {"ref": 9}, "endTransform": {"ref": 10}}]},
  {"id": 9, "name": "Jump start", "transform": {"position": [0, 0, 9]}},
  {"id": 10, "name": "Jump end", "transform": {"position": [0, 3, 14]}}]})";

class SceneBakeTest : public WorldTest {
 protected:
  // The mesh pointer is borrowed from the navigation system and belongs to the scene just loaded.
  // After another load, ask the system again, as the last test does.
  void Load() {
    Write("level.json", kLevel);
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow((dir / "level.json").string(), &error)) << error;
    mesh = world.System<NavigationSystem>().Mesh();
    ASSERT_NE(mesh, nullptr) << (world.log.Entries().empty() ? "" : world.log.Entries().back().text);
  }
  bool OnMesh(const Vector3& p) {
    NavMeshHit hit;
    // The reach is kept short on purpose. The blocks are 2 m wide and 2 m tall, so from the middle
    // of a block's base the open floor is at least 1 m away and its top 2 m up, both beyond 0.3 m.
    return mesh->SamplePosition(p, 0.3f, AllAreas, hit);
  }
  NavMesh* mesh = nullptr;
};

TEST_F(SceneBakeTest, OnlyStaticSolidCollidersOnWalkableLayersBlock) {
  Load();
  EXPECT_TRUE(OnMesh({-8, 0, 8}));
  EXPECT_FALSE(OnMesh({-6, 0, 0})) << "inside the block";
  EXPECT_TRUE(OnMesh({-2, 0, 0})) << "a trigger volume is walked through";
  EXPECT_TRUE(OnMesh({2, 0, 0})) << "a layer that is not walkable is left out";
  EXPECT_TRUE(OnMesh({6, 0, 0})) << "what a rigid body moves is left out";
  // The box is centred at y = 2.5 and 1 m tall, which puts its top at y = 3.
  EXPECT_TRUE(OnMesh({0, 3, 16})) << "the platform's top";
}

TEST_F(SceneBakeTest, TheLinkJoinsTheFloorToThePlatform) {
  Load();
  NavMeshPath path;
  // The floor ends at z = 10. The platform, turned by 45 degrees, has its nearest corner at about
  // z = 16 - 4.24 = 11.76 and its top 3 m up, so a complete path has to use the link.
  ASSERT_TRUE(mesh->CalculatePath({0, 0, 0}, {0, 3, 16}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(SceneBakeTest, AFailedBakeSaysWhyAndLeavesNoMesh) {
  Write("empty.json", R"({"objects": [{"id": 1, "name": "Navigation", "components": [
    {"type": "NavMeshSettings", "cellSize": 0.001}, {"type": "BoxCollider", "size": [50, 1, 50]}]}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow((dir / "empty.json").string(), &error)) << error;
  EXPECT_EQ(world.System<NavigationSystem>().Mesh(), nullptr);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "scene \"empty\": navigation mesh bake:"));
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "raise the cell size"));
}

TEST_F(SceneBakeTest, ASceneWithoutSettingsHasNoMesh) {
  // The first level gives the system a mesh, so the null below shows that loading a scene without
  // settings drops the old one.
  Load();
  Write("menu.json", R"({"objects": [{"id": 1, "name": "Floor", "components": [{"type": "BoxCollider"}]}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow((dir / "menu.json").string(), &error)) << error;
  EXPECT_EQ(world.System<NavigationSystem>().Mesh(), nullptr);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sg::test

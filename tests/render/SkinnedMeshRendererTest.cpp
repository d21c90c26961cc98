#include "core/Fixture.h"
#include "platform/core/Transform.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "render/TestModel.h"

namespace sg {
namespace {

// The test model's body on a character at (5, 0, 0) whose bones, "root" and "arm", stand where
// the file's joints do, though the game's arm is not turned as the file's joint is.
class SkinnedMeshRendererTest : public test::WorldTest {
 protected:
  SkinnedMeshRendererTest() { Write("models/fix.glb", test::TestModel().Glb()); }

  bool Load(const std::string& rendererFields, const std::string& armName, std::string* error) {
    Write("scenes/s.json", R"({"objects": [{"id": 1, "name": "Char", "transform": {"position": [5, 0, 0]},
      "components": [{"type": "SkinnedMeshRenderer", "mesh": "models/fix.glb#body")" +
                               rendererFields + R"(}],
      "children": [{"id": 2, "name": "root", "transform": {"position": [0, 1, 0]},
        "children": [{"id": 3, "name": ")" +
                               armName + R"(", "transform": {"position": [1, 0, 0]}}]}]}]})");
    return world.LoadSceneNow((dir / "scenes/s.json").string(), error);
  }

  // Where the vertex shader puts vertex `i`.
  static Vector3 Skinned(const Mesh& mesh, const std::vector<Matrix4>& bones, size_t i) {
    const BoneWeights& w = mesh.boneWeights[i];
    Vector4 p{0, 0, 0, 0};
    for (int k = 0; k < 4; ++k)
      p += w.weights[k] * (bones[static_cast<size_t>(w.bones[k])] * Vector4(mesh.vertices[i], 1));
    return Vector3(p);
  }
};

TEST_F(SkinnedMeshRendererTest, VerticesFollowTheirBonesByWeight) {
  std::string error;
  ASSERT_TRUE(Load("", "arm", &error)) << error;
  auto* body = world.Find("Char")->GetComponent<SkinnedMeshRenderer>();
  const Mesh& mesh = *body->mesh;
  ASSERT_EQ(2u, body->BoneMatrices().size());
  for (size_t i = 0; i < 3; ++i)  // at rest, where the model has them, placed by the character
    EXPECT_NEAR(0, Magnitude(Skinned(mesh, body->BoneMatrices(), i) - (mesh.vertices[i] + Vector3(5, 0, 0))), 1e-5f)
        << "vertex " << i;

  // The arm raised 1 m and turned half a turn about y: the vertex it alone holds goes with its
  // origin; the one it shares with the root goes half way.
  Transform& arm = *world.Find("Char")->GetTransform().Find("root/arm");
  arm.SetLocalPosition({1, 1, 0});
  arm.SetLocalEulerAngles({0, 180, 0});
  const std::vector<Matrix4>& bones = body->BoneMatrices();
  struct Case {
    const char* name;
    size_t vertex;
    Vector3 at;
  };
  const Case cases[] = {
      {"on the root only", 0, {5, 1, 0}},
      // the root keeps it at (5.5, 1, 0); the arm turns (-0.5, 0, 0) about itself to (6.5, 2, 0)
      {"half on each", 1, {6, 1.5f, 0}},
      {"on the arm only", 2, {6, 2, 0}},
  };
  for (const Case& c : cases) EXPECT_NEAR(0, Magnitude(Skinned(mesh, bones, c.vertex) - c.at), 1e-5f) << c.name;
  const Bounds box = body->WorldBounds();
  for (const Case& c : cases) EXPECT_TRUE(box.Contains(c.at)) << c.name;
}

TEST_F(SkinnedMeshRendererTest, AJointWithoutABoneStopsTheLoad) {
  struct Case {
    const char* name;
    const char* fields;
    const char* arm;
    const char* says;
  };
  const Case cases[] = {
      {"a bone named otherwise", "", "elbow", "no bone object named \"arm\" (a joint of models/fix.glb#body)"},
      {"the root bone below the joint's bone", R"(, "rootBone": {"ref": 3})", "arm",
       "no bone object named \"root\" (a joint of models/fix.glb#body) at or below \"arm\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Load(c.fields, c.arm, &error)) << c.name;
    EXPECT_NE(std::string::npos, error.find("s.json: /objects/0/components/0: ")) << c.name << ": " << error;
    EXPECT_NE(std::string::npos, error.find(c.says)) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace sg

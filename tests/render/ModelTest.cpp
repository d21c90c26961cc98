/*
 * Checks that meshes are read correctly from glTF files and that bad references or damaged files
 * fail with a useful message. TestModel supplies a valid model whose JSON the tests can alter
 * before WriteModel turns it into bytes. Most checks then go through a whole scene load, so they
 * cover the component's mesh field and the place named in the error as well as the model reader.
 * One test calls Model::FindMesh directly to show that a world keeps what it has read.
 */
#include <fstream>

#include "core/Fixture.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "render/TestModel.h"

namespace sg {
namespace {

class ModelTest : public test::WorldTest {
 protected:
  void WriteModel(const std::string& relative, const test::TestModel& model) { Write(relative, model.Glb()); }
  bool Load(const std::string& components, std::string* error) {
    Write("scenes/s.json", R"({"objects": [{"id": 1, "name": "A", "components": [)" + components + "]}]}");
    return world.LoadSceneNow((dir / "scenes/s.json").string(), error);
  }
};

TEST_F(ModelTest, ReadsMeshesMaterialsAndSkins) {
  WriteModel("models/fix.glb", test::TestModel());
  std::string error;
  ASSERT_TRUE(Load(R"({"type": "MeshRenderer", "mesh": "models/fix.glb#crate"},
                      {"type": "MeshFilter", "mesh": "models/fix.glb#body"})",
                   &error))
      << error;
  const Mesh& crate = *world.Find("A")->GetComponent<MeshRenderer>()->mesh;
  EXPECT_EQ("models/fix.glb#crate", crate.name);
  EXPECT_TRUE(crate.readOnly);
  ASSERT_EQ(3u, crate.vertices.size());
  // The file has (1, 0, 0) here and the crate's node moves it by (0, 2, 0).
  EXPECT_EQ(Vector3(1, 2, 0), crate.vertices[1]);  // its node's place baked in
  EXPECT_EQ(Vector3(0, 0, 1), crate.normals[0]);
  EXPECT_EQ(Vector2(0, 1), crate.uv[2]);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), crate.triangles);
  EXPECT_FALSE(crate.Skinned());
  ASSERT_EQ(1u, crate.subMeshes.size());
  const Material& paint = *crate.subMeshes[0].material;
  EXPECT_EQ((Color{1, 0, 0, 0.8f}), paint.color);
  ASSERT_TRUE(paint.image);
  EXPECT_EQ(2, paint.image->Width());
  EXPECT_NEAR(1, paint.emission.y, 1e-6f);  // 0.5 at strength 2
  EXPECT_FLOAT_EQ(0.25f, paint.alphaCutoff);
  // The file's alpha mode is MASK: it stays in the opaque blend and is cut out by alphaCutoff,
  // even with a colour alpha of 0.8.
  EXPECT_EQ(BlendMode::Opaque, paint.blend);
  EXPECT_FLOAT_EQ(1, paint.metallic);
  EXPECT_FLOAT_EQ(0.25f, paint.specular);

  const Mesh& body = *world.Find("A")->GetComponent<MeshFilter>()->mesh;
  ASSERT_TRUE(body.Skinned());
  EXPECT_EQ((std::vector<std::string>{"root", "arm"}), body.boneNames);
  EXPECT_EQ(Vector3(0.5f, 1, 0), body.vertices[1]);                   // a skinned mesh stays in its skin's space
  // The file's weights are 2 and 2; divided by their sum, 4, they become 0.5 each.
  EXPECT_EQ(Vector4(0.5f, 0.5f, 0, 0), body.boneWeights[1].weights);  // normalised
  EXPECT_EQ(1, body.boneWeights[2].bones.x);
  ASSERT_EQ(2u, body.boneRests.size());
  // Column 3 of a glm matrix is its translation: the root's (0, 1, 0) plus the arm's (1, 0, 0).
  EXPECT_NEAR(0, glm::length(Vector3(body.boneRests[1][3]) - Vector3(1, 1, 0)), 1e-6f);
  // At rest the two matrices cancel out. The bind pose takes (0.5, 1, 0) to (0, 0.5, 0) in the
  // arm's frame; the rest pose turns that by 90° to (-0.5, 0, 0) and adds (1, 1, 0), which gives
  // (0.5, 1, 0) again.
  EXPECT_NEAR(
      0, glm::length(Vector3(body.boneRests[1] * body.bindPoses[1] * Vector4(0.5f, 1, 0, 1)) - Vector3(0.5f, 1, 0)),
      1e-5f);
}

TEST_F(ModelTest, AFileIsReadOncePerWorld) {
  WriteModel("models/fix.glb", test::TestModel());
  std::string error;
  auto a = Model::FindMesh(world, "models/fix.glb#crate", &error);
  ASSERT_TRUE(a) << error;
  // With the file gone, a second lookup can succeed only from what the world kept; equal pointers
  // show it is the same mesh.
  std::filesystem::remove(dir / "models/fix.glb");
  EXPECT_EQ(a, Model::FindMesh(world, "models/fix.glb#crate", &error));
}

TEST_F(ModelTest, BadReferencesAndFilesStopTheLoadWithWhatIsMissing) {
  test::TestModel bigImage;
  // A PNG header that claims 5000 × 5000 pixels: refused before it is decoded.
  std::vector<uint8_t> huge = test::TestModel::Png(1, 1);
  // 0x1388 is 5000, highest byte first as PNG stores it. The width is at byte 16 of the file and
  // the height at byte 20.
  const uint8_t side[4] = {0, 0, 0x13, 0x88};
  std::memcpy(&huge[16], side, 4);
  std::memcpy(&huge[20], side, 4);
  bigImage.ReplaceImage(huge);
  WriteModel("models/big.glb", bigImage);
  test::TestModel badIndex;
  // Accessor 3 holds the crate's indices. Its view has room for four, so the count of 4 stays in
  // bounds and fails only because it does not divide by 3.
  badIndex.doc["accessors"][3]["count"] = 4;  // reads the padding index 0 as a fourth: not whole triangles
  WriteModel("models/partial.glb", badIndex);
  test::TestModel overrun;
  // Accessor 0 holds the crate's positions: 1000 of them need 12000 bytes, but its view has 36.
  overrun.doc["accessors"][0]["count"] = 1000;
  WriteModel("models/overrun.glb", overrun);
  test::TestModel longAccessor;
  longAccessor.doc["accessors"][0]["count"] = 1000000000000;  // refused before anything is allocated for it
  WriteModel("models/long.glb", longAccessor);
  test::TestModel wrapping;
  // The offset is 2^64 - 16; adding the view's 36 bytes in 64 bits gives 20, which would pass a
  // plain end-of-buffer check.
  wrapping.doc["bufferViews"][0]["byteOffset"] = 18446744073709551600u;  // wraps round with its length
  WriteModel("models/wrapping.glb", wrapping);
  test::TestModel loop;
  // Node 3, the arm, is already a child of node 2, the root. The case below asks for the crate,
  // which is outside the loop, and the file is still refused.
  loop.doc["nodes"][3]["children"] = {2};
  WriteModel("models/loop.glb", loop);
  WriteModel("models/fix.glb", test::TestModel());
  Write("models/text.glb", "not a model");
  Write("models/outside.gltf",
        R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "../../secret.bin", "byteLength": 4}]})");
  Write("secret.bin", "1234");

  struct Case {
    const char* name;
    const char* mesh;
    // Each of these must occur somewhere in the error. Rows that list only the file name leave the
    // rest of the wording open.
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"a missing file", "models/missing.glb#body", {"models/missing.glb: no such file"}},
      {"a missing node", "models/fix.glb#legs", {"models/fix.glb has no mesh node \"legs\" (it has body, crate)"}},
      {"no node named", "models/fix.glb", {"expected models/FILE.glb#NODE"}},
      {"a path leaving content", "models/../../fix.glb#crate", {"leaves the content folder"}},
      {"another kind of file", "models/fix.obj#crate", {"unknown model"}},
      {"not glTF", "models/text.glb#crate", {"text.glb: "}},
      {"an image too large",
       "models/big.glb#crate",
       {"big.glb: ", "the image is 5000 x 5000, larger than 4096 a side"}},
      {"an accessor beyond its buffer", "models/overrun.glb#crate", {"reaches beyond its buffer"}},
      {"an accessor too long", "models/long.glb#crate", {"has more than 1048576 elements"}},
      {"a view that wraps round", "models/wrapping.glb#crate", {"wrapping.glb: "}},
      {"indices that are not triangles", "models/partial.glb#crate", {"not whole triangles"}},
      {"nodes in a loop", "models/loop.glb#crate", {"its nodes form a loop"}},
      {"a buffer outside content", "models/outside.gltf#x", {"outside.gltf: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(Load(std::string(R"({"type": "MeshRenderer", "mesh": ")") + c.mesh + "\"}", &error));
    // The error names the scene file, then the path to the field within its JSON.
    EXPECT_NE(std::string::npos, error.find("s.json: /objects/0/components/0/mesh: ")) << error;
    for (const std::string& text : c.says) EXPECT_NE(std::string::npos, error.find(text)) << error;
    // No load in this test succeeds, so an "A" could only come from a partly built scene.
    EXPECT_EQ(nullptr, world.Find("A"));  // nothing half loaded
  }
}

}  // namespace
}  // namespace sg

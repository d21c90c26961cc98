/*
 * Checks when a material counts as solid, how a model's material combines with a renderer's, and
 * how a scene file sets a material's fields. The first two tests build materials by hand and need
 * no world. The last writes a scene to disk, loads it and reads the material back from the
 * component.
 */
#include "core/Fixture.h"
#include "platform/render/MeshRenderer.h"

namespace sg::test {
namespace {

TEST(MaterialTest, OnlyAnOpaqueMaterialOfFullAlphaIsSolid) {
  struct Case {
    const char* name;
    BlendMode blend;
    float alpha;
    bool solid;
  };
  const Case cases[] = {
      {"opaque", BlendMode::Opaque, 1, true},
      {"opaque, faded colour", BlendMode::Opaque, 0.5f, false},
      {"transparent: fades by its vertices", BlendMode::Transparent, 1, false},
      {"additive", BlendMode::Additive, 1, false},
  };
  for (const Case& c : cases) {
    // A fresh material for each row, so that only alpha and blend are set and the other fields
    // keep their defaults.
    Material m;
    m.color.a = c.alpha;
    m.blend = c.blend;
    EXPECT_EQ(m.IsSolid(), c.solid) << c.name;
  }
}

TEST(MaterialTest, AModelsMaterialUnderARenderersIsTintedAndGlowsWithBoth) {
  Material model;
  model.color = {0.5f, 1, 1, 1};
  model.emission = {0.1f, 0, 0};
  model.texture = "textures/skin";
  Material renderer;
  renderer.color = {0.5f, 0.5f, 1, 1};
  renderer.emission = {0.5f, 0.5f, 0.5f};
  // Colours multiply channel by channel (red 0.5 × 0.5 = 0.25), while emissions add (red 0.1 + 0.5
  // = 0.6).
  Material m = model.Under(renderer);
  EXPECT_EQ(m.color, (Color{0.25f, 0.5f, 1, 1}));
  EXPECT_EQ(m.emission, (Vector3{0.6f, 0.5f, 0.5f})) << "a hit's flash on a model glows through";
  EXPECT_EQ(m.texture, "textures/skin") << "a renderer without a texture keeps the model's";
}

using MaterialSceneTest = WorldTest;

TEST_F(MaterialSceneTest, ScenesWriteTheBlendAndUnlit) {
  Write("build.json", R"({"scenes": ["s"]})");
  Write("scenes/s.json", R"({"objects": [{"name": "Trail", "components": [
    {"type": "MeshRenderer", "color": [1, 0.9, 0.6, 1], "blend": "Additive", "unlit": true}]}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("s", &error)) << error;
  const Material& m = world.Find("Trail")->GetComponent<MeshRenderer>()->material;
  EXPECT_EQ(m.blend, BlendMode::Additive);
  EXPECT_TRUE(m.unlit);
  // The same scene with a blend that is no enumerator: the load must fail, and its error must list
  // the accepted names.
  Write("scenes/s.json",
        R"({"objects": [{"name": "Trail", "components": [{"type": "MeshRenderer", "blend": "Glow"}]}]})");
  EXPECT_FALSE(world.LoadSceneNow("s", &error));
  EXPECT_NE(error.find("one of BlendMode (Opaque, Transparent, Additive)"), std::string::npos) << error;
}

}  // namespace
}  // namespace sg::test

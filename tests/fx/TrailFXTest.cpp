#include <gtest/gtest.h>

#include <vector>

#include "fx/TrailFX.h"
#include "hero/HeroAnim.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"

namespace sg::test {
namespace {

// A bare hero root whose animation state the test sets, with a blade below it.
class TrailFXTest : public ::testing::Test {
 protected:
  TrailFXTest() {
    SceneObject& hero = world.CreateObject("Hero");
    anim = hero.AddComponent<HeroAnim>();
    anim->useMotions = false;  // the test owns mainState
    blade = &world.CreateObject("trail", &hero.GetTransform());
    filter = blade->AddComponent<MeshFilter>();
    trail = blade->AddComponent<TrailFX>();
    trail->endPoint = &world.CreateObject("trailTip", &blade->GetTransform()).GetTransform();
    trail->endPoint->SetLocalPosition({0, 0, 0.8f});
    Frame();  // starts: the trail joins the melee channel
  }
  void Frame() { world.Step(frameTime); }
  void Attack(const char* step) {
    anim->mainState = HeroAnim::MainState::Combat;
    anim->doMeleeDel.Raise(step);
  }
  void MoveBlade(float x) { blade->GetTransform().SetPosition({x, 1, 0}); }
  const Mesh* Drawn() const { return filter->mesh.get(); }
  size_t Triangles() const { return Drawn() ? Drawn()->triangles.size() : 0; }

  static constexpr float frameTime = 0.02f;
  World world;
  HeroAnim* anim = nullptr;
  SceneObject* blade = nullptr;
  MeshFilter* filter = nullptr;
  TrailFX* trail = nullptr;
};

TEST_F(TrailFXTest, AStillBladeKeepsOneSampleAndDrawsNothing) {
  Attack("Atk_R1");
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(trail->sections.size(), 1u);
  EXPECT_EQ(Triangles(), 0u);
}

TEST_F(TrailFXTest, TwoSamplesMakeOneQuadWhoseNewestEdgeIsFullStartColour) {
  trail->startColor = {1, 0, 0, 1};
  trail->endColor = {0, 0, 1, 0};
  Attack("Atk_L1");
  MoveBlade(0);
  Frame();
  MoveBlade(0.05f);  // not beyond minDistance: no new sample
  Frame();
  EXPECT_EQ(trail->sections.size(), 1u);
  MoveBlade(0.2f);
  Frame();
  ASSERT_EQ(trail->sections.size(), 2u);
  const Mesh& mesh = *Drawn();
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 2, 1, 3}));
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // Vertices are in the blade's space: the newest base sits at its origin, its tip 0.8 m on.
  EXPECT_NEAR(glm::length(mesh.vertices[0]), 0, 1e-5f);
  EXPECT_NEAR(mesh.vertices[1].z, 0.8f, 1e-5f);
  EXPECT_NEAR(mesh.vertices[2].x, -0.2f, 1e-5f);
  EXPECT_EQ(mesh.colors[0], trail->startColor);
  EXPECT_EQ(mesh.uv[0], Vector2(0, 0));
  EXPECT_EQ(mesh.uv[1], Vector2(0, 1));
  const float u = 2 * frameTime / trail->time;  // the older sample's age over the lifetime
  EXPECT_NEAR(mesh.uv[2].x, u, 1e-5f);
  EXPECT_NEAR(mesh.colors[2].b, u, 1e-5f);
  EXPECT_NEAR(mesh.colors[2].a, 1 - u, 1e-5f);
}

TEST_F(TrailFXTest, ASampleLivesExactlyItsTimeAndGoesAfter) {
  trail->time = 4 * frameTime;
  Attack("Atk_R2");
  MoveBlade(0);
  Frame();  // the first sample is taken at the time of this frame
  const float first = trail->sections.back().time;
  while (world.time.GameTime() + frameTime <= first + trail->time + 1e-6f) {
    MoveBlade(trail->sections.size() * 0.3f);
    Frame();
  }
  EXPECT_FLOAT_EQ(trail->sections.back().time, first);  // exactly `time` old: kept
  Frame();
  EXPECT_GT(trail->sections.back().time, first);
}

TEST_F(TrailFXTest, NothingIsDrawnWithoutAnAttackStepOrOutsideCombatAndAShortAttackLeavesNoRibbon) {
  struct Case {
    const char* name;
    const char* step;
    HeroAnim::MainState state;
  };
  for (Case c : {Case{"no step in combat", "None", HeroAnim::MainState::Combat},
                 Case{"a step outside combat", "Atk_R1", HeroAnim::MainState::Normal}}) {
    SCOPED_TRACE(c.name);
    anim->doMeleeDel.Raise(c.step);
    anim->mainState = c.state;
    for (int i = 0; i < 4; ++i) {
      MoveBlade(i * 0.3f);
      Frame();
    }
    EXPECT_TRUE(trail->sections.empty());
    EXPECT_EQ(Triangles(), 0u);
  }
  // A swing shorter than the samples' lifetime, then the action ends.
  Attack("Atk_R1");
  for (int i = 0; i < 4; ++i) {
    MoveBlade(i * 0.3f);
    Frame();
  }
  EXPECT_GT(Triangles(), 0u);
  anim->doMeleeDel.Raise("None");
  Frame();
  EXPECT_TRUE(trail->sections.empty());
  EXPECT_EQ(Triangles(), 0u);
}

}  // namespace
}  // namespace sg::test

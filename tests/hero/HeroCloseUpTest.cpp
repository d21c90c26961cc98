#include <gtest/gtest.h>

#include "hero/HeroCloseUp.h"
#include "hero/HeroFixture.h"
#include "platform/render/Renderer.h"

namespace sg {
namespace {

class HeroCloseUpTest : public test::HeroFixture {
 protected:
  int DrawnRenderers() const {
    int n = 0;
    for (Renderer* r : hero->GetComponentsInChildren<Renderer>()) n += r->IsEnabled();
    return n;
  }
  void Press(const char* key) {
    Hold(key);
    Frames(1);
    Release(key);
  }
};

TEST_F(HeroCloseUpTest, TheHeroHidesWhileTheCameraIsInsideItsBodyAndShowsAgainAfter) {
  Frames(1);
  const int all = DrawnRenderers();
  ASSERT_GE(all, 2);  // the body and the sword on the back
  EXPECT_FALSE(hero->GetComponent<HeroCloseUp>()->hidden);

  Press("1");  // first person: the eye is at the head
  Frames(1);
  EXPECT_EQ(DrawnRenderers(), 0);

  Press("3");
  Frames(100);
  EXPECT_EQ(DrawnRenderers(), all);
}

TEST_F(HeroCloseUpTest, AWallAtTheHerosBackHidesItAndOnlyWhatItHidItShowsAgain) {
  // Its face 0.3 m behind the hero, under a low roof: the camera finds no clear place off the hero.
  SceneObject& wall = AddBox("Wall", {0, 2, -0.45f}, {10, 4, 0.3f});
  SceneObject& roof = AddBox("Roof", {0, 2.25f, 0}, {10, 0.2f, 10});
  Renderer* body = hero->GetTransform().Find("Body")->Owner().GetComponent<Renderer>();
  body->SetEnabled(false);  // switched off by someone else
  Frames(2);
  EXPECT_TRUE(hero->GetComponent<HeroCloseUp>()->hidden);
  EXPECT_EQ(DrawnRenderers(), 0);

  wall.SetActive(false);
  roof.SetActive(false);
  Frames(100);
  EXPECT_FALSE(hero->GetComponent<HeroCloseUp>()->hidden);
  EXPECT_FALSE(body->IsEnabled());
  EXPECT_EQ(DrawnRenderers(), 1);  // the sword on the back
}

}  // namespace
}  // namespace sg

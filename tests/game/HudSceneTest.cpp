#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/core/AIBehaviors.h"
#include "fx/HitFeedback.h"
#include "game/hud/HudStatus.h"
#include "game/hud/guiskript.h"
#include "game/level/PanelButtons.h"
#include "hero/HeroAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/GUI.h"
#include "platform/ui/ScreenElement.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"
#include "platform/waypoints/Waypoint.h"

namespace sg {
namespace {

struct Screen {
  const char* name;
  int width, height;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
  return fmt::format("({:.0f}, {:.0f}, {:.0f} x {:.0f})", r.x, r.y, r.width, r.height);
}

// The game scene "1" with its HUD and markers, on one of the screens players have.
class HudScene : public ::testing::TestWithParam<Screen> {
 protected:
  void Start(int level) {
    world = std::make_unique<World>(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false});
    world->input.SetScreenSize(GetParam().width, GetParam().height);
    world->Store().SetInt("level", level);
    std::string error;
    ASSERT_TRUE(world->LoadSceneNow("1", &error)) << error;
    Frames(2);
    anim = world->FindByPath("Hero")->GetComponent<HeroAnim>();
    hud = world->FindByPath("HUD")->GetComponent<guiskript>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(0.02f);
  }

  // What the draw list shows of the markers: each drawn element's rectangle (the arrows from the
  // GUI pass, turned into the same bottom-left pixels), grouped by the widget it belongs to.
  std::map<const SceneObject*, std::vector<Rect>> MarkerRects() const {
    std::map<const SceneObject*, std::vector<Rect>> out;
    for (const ScreenElement* e : ScreenElement::InDrawOrder(*world))
      if (const Transform* parent = e->GetTransform().Parent()) out[&parent->Owner()].push_back(e->ScreenRect());
    const float height = static_cast<float>(world->input.ScreenHeight());
    for (const GUICommand& c : GUI::Of(*world).Commands()) {
      if (c.kind != GUICommand::Kind::Texture) continue;
      // The arrow turns about the widget's centre: the square it can sweep holds it.
      Vector2 a = Apply(c.matrix, {c.rect.x, c.rect.y}),
              b = Apply(c.matrix, {c.rect.x + c.rect.width, c.rect.y + c.rect.height});
      Rect r{std::min(a.x, b.x), height - std::max(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
      out[nullptr].push_back(r);
    }
    return out;
  }
  // The HUD's drawn widgets in play: controls, labels and pictures, and the shown panels.
  void HudRects(std::vector<std::pair<std::string, Rect>>& controls,
                std::vector<std::pair<std::string, Rect>>& panels) const {
    const float width = static_cast<float>(world->input.ScreenWidth());
    const float height = static_cast<float>(world->input.ScreenHeight());
    for (const UIRect* r : world->FindByPath("HUD")->GetComponentsInChildren<UIRect>()) {
      const SceneObject& o = r->Owner();
      if (!o.ActiveInHierarchy()) continue;
      Rect s = r->ScreenRect();
      bool tint =
          s.x <= 0 && s.y <= 0 && s.x + s.width >= width && s.y + s.height >= height && !o.GetComponent<UIPanel>();
      if (tint) continue;  // a flash over everything (a hit taken) covers markers as it covers the world
      if (o.GetComponent<UIPanel>())
        panels.emplace_back(o.Path(), r->ScreenRect());
      else if (o.GetComponent<UIControl>() || o.GetComponent<UILabel>() || o.GetComponent<UIImage>())
        controls.emplace_back(o.Path(), r->ScreenRect());
    }
  }
  // No marker on a HUD widget or a shown panel, no two markers on each other; how many show.
  int CheckMarkers(const std::string& when) {
    std::vector<std::pair<std::string, Rect>> controls, panels;
    HudRects(controls, panels);
    auto markers = MarkerRects();
    int shown = 0;
    for (const auto& [widget, rects] : markers)
      for (const Rect& r : rects) {
        if (r.width <= 0 || r.height <= 0) continue;  // an empty text draws nothing
        ++shown;
        for (const auto& [name, c] : controls)
          EXPECT_FALSE(Overlap(r, c)) << when << ": a marker " << Describe(r) << " on " << name;
        for (const auto& [name, p] : panels)
          EXPECT_FALSE(Overlap(r, p)) << when << ": a marker " << Describe(r) << " on " << name;
      }
    for (auto a = markers.begin(); a != markers.end(); ++a)
      for (auto b = std::next(a); b != markers.end(); ++b)
        if (a->first && b->first) {
          for (const Rect& ra : a->second)
            for (const Rect& rb : b->second)
              EXPECT_FALSE(Overlap(ra, rb)) << when << ": " << a->first->Path() << " " << Describe(ra) << " on "
                                            << b->first->Path() << " " << Describe(rb);
        }
    return shown;
  }

  std::unique_ptr<World> world;
  HeroAnim* anim = nullptr;
  guiskript* hud = nullptr;
};

TEST_P(HudScene, TheStarSlotsAndTheLifeBarFollowTheHero) {
  Start(1);
  auto slot = [&](int i) { return world->FindByPath("HUD/Status/Stars/Star" + std::to_string(i + 1)); };
  auto* status = world->FindByPath("HUD")->GetComponent<HudStatus>();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->StarsInLevel(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(slot(i)->ActiveInHierarchy()) << i;
  auto taken = [&] {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += slot(i)->GetComponent<UIImage>()->texture == status->starTaken;
    return n;
  };
  EXPECT_EQ(taken(), 0);
  anim->counter = 2;
  Frames(1);
  EXPECT_EQ(taken(), 2);
  EXPECT_EQ(slot(0)->GetComponent<UIImage>()->texture, status->starTaken);

  UIRect* fill = world->FindByPath("HUD/Status/Life/Fill")->GetComponent<UIRect>();
  const float full = fill->ScreenRect().width;
  for (int hit = 0; hit < 3; ++hit) anim->utok();
  Frames(1);
  EXPECT_NEAR(fill->ScreenRect().width, full * 0.85f, 0.5f);
  EXPECT_EQ(world->FindByPath("HUD/Status/Life/Points")->GetComponent<UILabel>()->text, "85");
  EXPECT_EQ(fill->GetComponent<UIImage>()->color, status->lifeColor);
  for (int hit = 0; hit < 13; ++hit) anim->utok();  // 20 left: low
  std::vector<Color> flashes;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    flashes.push_back(fill->GetComponent<UIImage>()->color);
  }
  EXPECT_NEAR(fill->ScreenRect().width, full * 0.2f, 0.5f);
  EXPECT_NE(flashes.front(), status->lifeColor);
  EXPECT_NE(std::find_if(flashes.begin(), flashes.end(), [&](const Color& c) { return c != flashes.front(); }),
            flashes.end());  // it flashes
  // Readable on a phone: the bar and its number are no smaller than a thumb's tip allows.
  const float thumb = std::min(GetParam().width, GetParam().height) * 4.0f / 65;  // about 4 mm
  EXPECT_GE(world->FindByPath("HUD/Status/Life")->GetComponent<UIRect>()->ScreenRect().height, thumb);
  EXPECT_GE(slot(0)->GetComponent<UIRect>()->ScreenRect().height, thumb);
}

// Level 8 runs a chain of checkpoints and a countdown ahead; level 6 two enemies the same way.
// Walking in and turning about, the markers keep off the HUD and each other, and off the pause
// and death panels.
TEST_P(HudScene, MarkersKeepOffTheHudThePanelsAndEachOther) {
  for (int level : {8, 6}) {
    SCOPED_TRACE(level);
    Start(level);
    int seen = 0;
    world->input.PressKey("W");
    for (int frame = 0; frame < 200; ++frame) {
      if (frame == 100) world->input.PressKey("D");  // turn: the markers go to the edges
      Frames(1);
      if (frame % 10 == 0) seen += CheckMarkers(fmt::format("level {} frame {}", level, frame));
    }
    world->input.ReleaseKey("W");
    world->input.ReleaseKey("D");
    EXPECT_GT(seen, 0);
    hud->pauseGame();
    Frames(2);
    CheckMarkers("paused");
    hud->pauseGame();
    for (int hit = 0; hit < 20; ++hit) anim->utok();
    Frames(2);
    CheckMarkers("dead");
  }
}

TEST_P(HudScene, AnEnemysMarkerGoesWhenItIsDownAndMarkersScaleWithTheScreen) {
  Start(6);
  Frames(10);
  const float scale = std::min(GetParam().width, GetParam().height) / 720.0f;
  SceneObject* guard = world->FindByPath("Levels/Level6/Course/Guard");
  ASSERT_TRUE(guard);
  Waypoint* marker = guard->GetComponent<Waypoint>();
  ASSERT_TRUE(marker);
  for (SceneObject* widget : {marker->OnScreenWidget(), marker->OffScreenWidget()}) {
    ASSERT_TRUE(widget);
    for (const ScreenTexture* icon : widget->GetComponentsInChildren<ScreenTexture>(true))
      EXPECT_NEAR(icon->ScreenRect().width, icon->size.x * scale, 0.01f);
  }
  guard->GetComponent<AIBehaviors>()->SetHealthValue(0);
  Frames(2);
  for (SceneObject* widget : {marker->OnScreenWidget(), marker->OffScreenWidget()}) {
    if (widget) {
      for (const ScreenElement* e : widget->GetComponentsInChildren<ScreenElement>(true))
        EXPECT_FALSE(e->IsActiveAndEnabled()) << e->Owner().Path();
    }
  }
}

// A hit taken flashes the hero and the screen, shakes the camera and sounds; a hit given throws
// sparks at the enemy, and the blow that downs it throws more and flashes longer.
TEST_P(HudScene, HitsFlashSparkShakeAndSound) {
  Start(6);
  auto* feedback = world->FindByPath("HUD")->GetComponent<HitFeedback>();
  ASSERT_TRUE(feedback);
  AudioSource* sounds = feedback->audioSource.Get();
  ASSERT_TRUE(sounds);
  Renderer* body = anim->Owner().GetComponentsInChildren<Renderer>().front();
  const Color authored = body->material.color;
  const Vector3 authoredGlow = body->material.emission;
  Transform& cam = world->FindByPath("Main Camera")->GetTransform();
  Frames(1);
  const Vector3 still = cam.Position();
  anim->utok();
  Frames(1);
  EXPECT_GT(feedback->ShakeLeft(), 0);
  EXPECT_GT(Distance(cam.Position(), still), 0.001f);
  EXPECT_TRUE(world->FindByPath("HUD/HurtFlash")->ActiveSelf());
  EXPECT_GT(body->material.emission.x, authoredGlow.x + 0.5f) << "the hit body flashes white";
  EXPECT_TRUE(sounds->IsPlaying());
  Frames(30);
  EXPECT_EQ(feedback->ShakeLeft(), 0);
  EXPECT_FALSE(world->FindByPath("HUD/HurtFlash")->ActiveSelf());
  EXPECT_EQ(body->material.color, authored);
  EXPECT_EQ(body->material.emission, authoredGlow);

  auto bursts = [&] {
    std::vector<int> out;
    for (const ParticleEmitter* e : world->FindObjectsOfType<ParticleEmitter>())
      if (e->Owner().name == "FX_Sparks") out.push_back(e->burst);
    return out;
  };
  auto* guard = world->FindByPath("Levels/Level6/Course/Guard")->GetComponent<AIBehaviors>();
  guard->SubtractHealthValue(10);
  Frames(1);
  EXPECT_EQ(bursts(), std::vector<int>{feedback->sparksOnHit});
  Frames(30);
  guard->SetHealthValue(0);
  Frames(1);
  EXPECT_EQ(bursts(), std::vector<int>{feedback->sparksOnDown});
}

// Retry and the menu put the loading sign up for a frame before the scene goes.
TEST_P(HudScene, TheLoadingSignShowsBeforeTheSceneLoads) {
  Start(1);
  for (int hit = 0; hit < 20; ++hit) anim->utok();
  Frames(40);  // time stands still after the death
  world->FindByPath("HUD")->GetComponent<PanelButtons>()->Retry();
  EXPECT_TRUE(world->FindByPath("HUD/Loading")->ActiveSelf());
  Frames(1);  // drawn with the sign; the load follows at the frame's end
  Frames(1);
  EXPECT_FALSE(world->FindByPath("HUD/Loading")->ActiveSelf());
  EXPECT_EQ(world->FindByPath("Hero")->GetComponent<HeroAnim>()->zivoty, 100);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudScene,
                         ::testing::Values(Screen{"Desktop1280x720", 1280, 720}, Screen{"Phone2400x1080", 2400, 1080},
                                           Screen{"Phone844x390", 844, 390}, Screen{"Portrait390x844", 390, 844},
                                           Screen{"Portrait720x1280", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sg

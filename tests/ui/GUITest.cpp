// The immediate-mode draw list and the screen-space elements, read headless.
#include "core/Fixture.h"
#include "platform/ui/GUI.h"
#include "platform/ui/ScreenElement.h"

namespace sg::test {
namespace {

// Draws an arrow turned about its pivot, the way a rotated GUI texture does, and a caption.
class ArrowPainter : public Behaviour {
 public:
  std::shared_ptr<Texture> texture = Texture::Create("arrow", 2, 2, std::vector<uint8_t>(16, 255));
  float rotation = 90;
  void OnGUI() override {
    GUI& gui = GUI::Of(GetWorld());
    Matrix3 saved = gui.GetMatrix();
    gui.RotateAroundPivot(rotation, {200, 100});
    gui.SetColor({1, 0, 0, 0.5f});
    gui.DrawTexture({180, 80, 40, 40}, texture);
    gui.SetMatrix(saved);
    gui.Label({0, 0, 100, 20}, "2:05", 18);
  }
};
SG_COMPONENT(ArrowPainter, Behaviour) {}

using GUITest = WorldTest;

TEST_F(GUITest, OnGUIRecordsEachFramesDrawingWithItsMatrixAndColour) {
  ArrowPainter* painter = world.CreateObject("Arrow").AddComponent<ArrowPainter>();
  Frames(2);
  const std::vector<GUICommand>& list = GUI::Of(world).Commands();
  ASSERT_EQ(list.size(), 2u);  // this frame's only
  const GUICommand& arrow = list[0];
  EXPECT_EQ(arrow.kind, GUICommand::Kind::Texture);
  EXPECT_EQ(arrow.texture, painter->texture);
  EXPECT_EQ(arrow.color, (Color{1, 0, 0, 0.5f}));
  // A quarter turn clockwise about the pivot: the rectangle's top left (180, 80) goes to (220, 80).
  Vector2 corner = Apply(arrow.matrix, {arrow.rect.x, arrow.rect.y});
  EXPECT_NEAR(corner.x, 220, 1e-3f);
  EXPECT_NEAR(corner.y, 80, 1e-3f);
  Vector2 pivot = Apply(arrow.matrix, {200, 100});
  EXPECT_NEAR(pivot.x, 200, 1e-3f);
  EXPECT_NEAR(pivot.y, 100, 1e-3f);
  const GUICommand& label = list[1];
  EXPECT_EQ(label.kind, GUICommand::Kind::Label);
  EXPECT_EQ(label.text, "2:05");
  EXPECT_EQ(label.matrix, Matrix3(1.0f));          // restored
  EXPECT_EQ(label.color, (Color{1, 0, 0, 0.5f}));  // the colour stays as set

  painter->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(GUI::Of(world).Commands().empty());
  EXPECT_EQ(GUI::Of(world).GetColor(), (Color{1, 1, 1, 1}));  // a new frame starts white
}

// Sizes and offsets are pixels of a 720-pixel short side, scaled to the screen.
TEST_F(GUITest, ScreenElementsSitAtTheirViewportPositionInDrawOrderAndScaleWithTheScreen) {
  world.input.SetScreenSize(1440, 720);
  auto make = [&](const char* name, Vector3 at) -> SceneObject& {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    return o;
  };
  ScreenTexture* icon = make("Icon", {0.25f, 0.5f, 2}).AddComponent<ScreenTexture>();
  icon->size = {40, 20};
  ScreenText* label = make("Label", {0.5f, 1, 1}).AddComponent<ScreenText>();
  label->text = "Gate";
  ScreenTexture* hidden = make("Hidden", {0, 0, 0}).AddComponent<ScreenTexture>();
  hidden->Owner().SetActive(false);
  EXPECT_EQ(icon->ScreenRect(), (Rect{340, 350, 40, 20}));
  icon->pixelOffset = {0, -30};
  EXPECT_EQ(icon->ScreenRect(), (Rect{340, 320, 40, 20}));
  world.input.SetScreenSize(2880, 1440);
  EXPECT_EQ(icon->ScreenRect(), (Rect{680, 640, 80, 40}));
  EXPECT_FLOAT_EQ(label->ScaledFontSize(), 2 * label->fontSize);
  EXPECT_EQ(ScreenElement::InDrawOrder(world), (std::vector<const ScreenElement*>{label, icon}));
}

}  // namespace
}  // namespace sg::test

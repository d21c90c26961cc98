/*
 * Checks the rule that a solid box must be visible on the sides a player can meet. Each case
 * builds a small world with one collider slab, something drawn for it or nothing, and perhaps a
 * second block on top, then collects what CheckCoverage reports through its callback. A case
 * expects either silence or exactly one fault with a given text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "tools/checkcontent/CoverageCheck.h"

namespace sg::check {
namespace {

// A 4 × 1 × 4 m solid box on the ground, and what is drawn for it.
struct Case {
  // Cases name only the fields they change and the rest keep these defaults. Designated
  // initializers must follow the order of declaration, so moving a field here means reordering the
  // cases.
  const char* name;
  // The drawn box's offset from the collider and its size; no size: nothing drawn.
  Vector3 drawnOffset{0};
  Vector3 drawnSize{0};
  BlendMode blend = BlendMode::Opaque;
  bool stackedOnTop = false;  // a second box (drawn) lies on it, hiding its top
  const char* fault;          // what the one fault expected says, or null for none
};

std::vector<std::string> Check(const Case& c) {
  World world;
  SceneObject& slab = world.CreateObject("Slab");
  // With a height of 1 this puts the slab's top at y = 0.
  slab.GetTransform().SetPosition({0, -0.5f, 0});
  slab.AddComponent<BoxCollider>()->SetSize({4, 1, 4});
  // The drawn box is an object of its own, so it can be shifted or resized without touching the
  // collider. A zero size leaves the slab with nothing drawn.
  if (c.drawnSize != Vector3{0}) {
    SceneObject& look = world.CreateObject("Look");
    look.GetTransform().SetPosition(Vector3{0, -0.5f, 0} + c.drawnOffset);
    auto* r = look.AddComponent<MeshRenderer>();
    r->mesh = Primitives::Box(c.drawnSize);
    r->material.blend = c.blend;
  }
  if (c.stackedOnTop) {
    SceneObject& block = world.CreateObject("Block");
    // The block is 2 high, so it spans y = 0 to 2 and rests exactly on the slab, covering its
    // whole 4 × 4 top.
    block.GetTransform().SetPosition({0, 1, 0});
    block.AddComponent<BoxCollider>()->SetSize({4, 2, 4});
    block.AddComponent<MeshRenderer>()->mesh = Primitives::Box({4, 2, 4});
  }
  world.Step(0.02f);
  std::vector<std::string> faults;
  CheckCoverage(world, nullptr,
                [&](const SceneObject& o, const std::string& what) { faults.push_back(o.name + ": " + what); });
  return faults;
}

TEST(CoverageCheckTest, SolidBoxesAreDrawnWhereAPlayerMeetsThem) {
  // The allowed overhang is 0.15 on each side and 0.05 on top (4.3 against 4, 1.1 against 1). The
  // sunk box has its top 0.3 too low, and the narrow one leaves 0.5 bare at both X ends, which
  // still makes one fault.
  const Case cases[] = {
      {.name = "drawn as it stands", .drawnSize = {4, 1, 4}, .fault = nullptr},
      {.name = "nothing drawn", .fault = "Slab: the solid box is not drawn where a player meets it: -X side"},
      {.name = "drawn a little proud", .drawnSize = {4.3f, 1.1f, 4.3f}, .fault = nullptr},
      {.name = "drawn sunk below its top",
       .drawnOffset = {0, -0.3f, 0},
       .drawnSize = {4, 1, 4},
       .fault = "top at 25 of 25"},
      {.name = "drawn too narrow",
       .drawnSize = {3, 1, 4},
       .fault = "Slab: the solid box is not drawn where a player meets it: -X side"},
      {.name = "drawn see-through",
       .drawnSize = {4, 1, 4},
       .blend = BlendMode::Transparent,
       .fault = "Slab: the solid box is not drawn where a player meets it: -X side"},
      {.name = "top hidden under another solid", .drawnSize = {4, 1, 4}, .stackedOnTop = true, .fault = nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults = Check(c);
    if (!c.fault) {
      EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.name;
      EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.name << ": " << faults.front();
    }
  }
}

}  // namespace
}  // namespace sg::check

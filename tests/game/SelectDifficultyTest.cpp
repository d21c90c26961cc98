/*
 * Loads a small menu scene from JSON, presses its buttons and compares the state of three toggles.
 * Each button calls one SelectDifficulty method and hands it all three toggles, so the choice lies
 * in the method and not in the arguments. Load() has to run first, because the other helpers find
 * their objects by path in the loaded scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/menu/SelectDifficulty.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToggle.h"

namespace sg {
namespace {

// Three difficulty toggles and a button per choice, bound in the scene as a menu binds them.
class SelectDifficultyTest : public test::WorldTest {
 protected:
  // Ids tie the scene together: 2 is the SelectDifficulty component the buttons target, and 3, 4
  // and 5 are the toggles, passed in the order easy, medium, hard.
  void Load() {
    auto toggle = [](int id, const char* name) {
      return std::string(R"({"id": )") + std::to_string(id) + R"(, "name": ")" + name +
             R"(", "components": [{"type": "UIRect"}, {"type": "UIToggle"}]})";
    };
    auto button = [](const char* name, const char* method) {
      return std::string(R"({"name": ")") + name +
             R"(", "components": [{"type": "UIRect"}, {"type": "UIButton", "target": {"ref": 2}, "onPress": ")" +
             method + R"(", "arguments": [{"ref": 3}, {"ref": 4}, {"ref": 5}]}]})";
    };
    Write("scenes/menu.json", R"({"objects": [{"id": 1, "name": "Menu", "components": [{"type": "UICanvas"},
      {"type": "SelectDifficulty", "id": 2}], "children": [)" +
                                  toggle(3, "Easy") + "," + toggle(4, "Med") + "," + toggle(5, "Hard") + "," +
                                  button("PickEasy", "SelectEasy") + "," + button("PickMed", "SelectMed") + "," +
                                  button("PickHard", "SelectHard") + "]}]}");
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow((dir / "scenes/menu.json").string(), &error)) << error;
    Frames(1);
  }
  // Same order as the arguments, so {false, true, false} means medium alone is on.
  std::vector<bool> On() const {
    std::vector<bool> out;
    for (const char* name : {"Menu/Easy", "Menu/Med", "Menu/Hard"})
      out.push_back(world.FindByPath(name)->GetComponent<UIToggle>()->IsOn());
    return out;
  }
  void Press(const std::string& button) {
    UIButton* b = world.FindByPath("Menu/" + button)->GetComponent<UIButton>();
    b->Press();
    b->Release();
  }
};

TEST_F(SelectDifficultyTest, EachButtonSwitchesItsToggleOnAndTheOthersOff) {
  Load();
  // Two toggles are on before the first press, so PickEasy has to switch both off and not just the
  // last one chosen.
  world.FindByPath("Menu/Hard")->GetComponent<UIToggle>()->SetIsOn(true);
  world.FindByPath("Menu/Med")->GetComponent<UIToggle>()->SetIsOn(true);
  struct Case {
    const char* button;
    std::vector<bool> on;
  };
  const Case cases[] = {
      {.button = "PickEasy", .on = {true, false, false}},
      {.button = "PickEasy", .on = {true, false, false}},  // again: stays
      {.button = "PickHard", .on = {false, false, true}},
      {.button = "PickMed", .on = {false, true, false}},
  };
  for (const Case& c : cases) {
    Press(c.button);
    EXPECT_EQ(On(), c.on) << c.button;
  }
  // Loading, binding and pressing must log nothing at any level.
  EXPECT_EQ(world.log.Entries().size(), 0u);
}

TEST_F(SelectDifficultyTest, ObjectsWithoutAToggleAreSkipped) {
  Load();
  auto* select = world.FindByPath("Menu")->GetComponent<SelectDifficulty>();
  SceneObject& plain = world.CreateObject("Plain");
  // Called directly, since the buttons' arguments are fixed. An object with no toggle and a null
  // stand on either side of the medium toggle, which must still be switched on.
  select->SelectMed(&plain, world.FindByPath("Menu/Med"), nullptr);
  EXPECT_EQ(On(), (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace sg

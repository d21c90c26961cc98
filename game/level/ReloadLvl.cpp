/*
 * Checks two keys each frame and loads a scene by its build index.
 */
#include "game/level/ReloadLvl.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {
namespace {

constexpr int menuScene = 0;
constexpr int gameScene = 1;

// The two keys as they went this frame.
struct ReloadKeys {
  bool menu;
  bool game;
};

}  // namespace

void ReloadLvl::Update() {
  const Input& input = GetWorld().input;
  const ReloadKeys keys{.menu = input.GetKeyDown("0"), .game = input.GetKeyDown("9")};
  // The menu key wins if both go down in the same frame, so at most one load is requested.
  if (keys.menu)
    GetWorld().LoadScene(menuScene);
  else if (keys.game)
    GetWorld().LoadScene(gameScene);
}

SG_COMPONENT(ReloadLvl, Behaviour) {}

}  // namespace sg

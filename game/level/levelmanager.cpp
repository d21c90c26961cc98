/*
 * Sets up a level in one pass when the scene starts: hero position, level content, banner and sky.
 * The level number comes from the store, where the menu or the level-complete panel has put it,
 * while the spawn point and the sky are drawn at random.
 */
#include "game/level/levelmanager.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"

namespace sg {
namespace {

constexpr int spawnChoices = 4;
constexpr int skyChoices = 4;
constexpr float bannerSeconds = 3.0f;

}  // namespace

void levelmanager::Start() {
  World& world = GetWorld();
  // Draws 0 to 3. If that slot is missing or empty, the hero stays where the scene placed it.
  int r = world.random.Range(0, spawnChoices);
  if (r < static_cast<int>(spawnpointy.size()) && spawnpointy[r] && hrac)
    hrac->GetTransform().SetPosition(spawnpointy[r]->Position());

  int n = world.Store().GetInt(keys::level);
  // Levels count from 1 and slots from 0, so level 3 wakes levely[2]; 0 or a number past the list
  // only logs a warning.
  if (n >= 1 && n <= static_cast<int>(levely.size()) && levely[n - 1]) {
    std::vector<Transform*> children = levely[n - 1]->GetTransform().Children();  // waking may add more
    // Activates the group's direct children, not the group object itself.
    for (Transform* child : children) child->Owner().SetActive(true);
  } else {
    world.log.Warning("levelmanager on '{}': no content group for level {} ({} groups)", Owner().Path(), n,
                      levely.size());
  }

  if (zacatek) zacatek->SetActive(true);
  // Called by name, so the string must match the registration below.
  Invoke("zacatek2", bannerSeconds);

  int s = world.random.Range(0, skyChoices);
  if (s < static_cast<int>(materialy.size()) && materialy[s]) RenderSettings::SetSky(world, materialy[s]);
}

void levelmanager::zacatek2() {
  if (zacatek) zacatek->SetActive(false);
}

SG_COMPONENT(levelmanager, Behaviour) {
  t.Field("hrac", &levelmanager::hrac);
  t.Field("spawnpointy", &levelmanager::spawnpointy);
  t.Field("levely", &levelmanager::levely);
  t.Field("materialy", &levelmanager::materialy);
  t.Field("zacatek", &levelmanager::zacatek);
  t.Method("zacatek2", &levelmanager::zacatek2);
}

}  // namespace sg

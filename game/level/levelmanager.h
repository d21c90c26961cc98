#pragma once
// Starts a level of the game scene: puts the hero on one of four spawn points, switches on the
// content group of the level chosen in the menu, shows the start banner for three seconds and
// picks one of four skies.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace sg {

class SceneObject;
class Transform;
struct SkyMaterial;

class levelmanager : public Behaviour {
 public:
  Ref<SceneObject> hrac;                                // "player": the hero
  std::vector<Ref<Transform>> spawnpointy;              // "spawn points"; 0 to 3 are used
  std::vector<Ref<SceneObject>> levely;                 // "levels": content groups; slot n - 1 is level n
  std::vector<std::shared_ptr<SkyMaterial>> materialy;  // "materials": skies; 0 to 3 are used
  Ref<SceneObject> zacatek;                             // "start": the start banner

  // Runs once when the game scene starts; the hero and the groups exist, none has started.
  void Start() override;
  void zacatek2();  // "start 2": hides the start banner
};

}  // namespace sg

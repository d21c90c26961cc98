#pragma once
// Three toggles of which one is on: the chosen difficulty. The choice is neither kept nor read.
#include "platform/core/Component.h"

namespace sg {

class SceneObject;

class SelectDifficulty : public Behaviour {
 public:
  // Each switches the toggle of the named object on and the other two off.
  void SelectEasy(Ref<SceneObject> easy, Ref<SceneObject> med, Ref<SceneObject> hard);
  void SelectMed(Ref<SceneObject> easy, Ref<SceneObject> med, Ref<SceneObject> hard);
  void SelectHard(Ref<SceneObject> easy, Ref<SceneObject> med, Ref<SceneObject> hard);
};

}  // namespace sg

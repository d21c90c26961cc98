/*
 * Makes three toggles act as one choice. Each Select method passes its own position and the same
 * three objects, in the order easy, medium, hard, to Choose, which sets every toggle it finds. The
 * component keeps no state of its own.
 */
#include "game/menu/SelectDifficulty.h"

#include <initializer_list>

#include "platform/core/Register.h"
#include "platform/ui/UIToggle.h"

namespace sg {
namespace {

// Switches the toggle on the chosen object on and those on the others off.
void Choose(size_t chosen, std::initializer_list<Ref<SceneObject>> objects) {
  // Counts empty references and objects without a toggle too, so a gap does not shift the others:
  // with `easy` missing, position 1 is still `med`.
  size_t i = 0;
  for (const Ref<SceneObject>& o : objects) {
    if (o)
      if (auto* toggle = o->GetComponent<UIToggle>()) toggle->SetIsOn(i == chosen);
    ++i;
  }
}

}  // namespace

void SelectDifficulty::SelectEasy(Ref<SceneObject> easy, Ref<SceneObject> med, Ref<SceneObject> hard) {
  Choose(0, {easy, med, hard});
}

void SelectDifficulty::SelectMed(Ref<SceneObject> easy, Ref<SceneObject> med, Ref<SceneObject> hard) {
  Choose(1, {easy, med, hard});
}

void SelectDifficulty::SelectHard(Ref<SceneObject> easy, Ref<SceneObject> med, Ref<SceneObject> hard) {
  Choose(2, {easy, med, hard});
}

SG_COMPONENT(SelectDifficulty, Behaviour) {
  t.Method("SelectEasy", &SelectDifficulty::SelectEasy);
  t.Method("SelectMed", &SelectDifficulty::SelectMed);
  t.Method("SelectHard", &SelectDifficulty::SelectHard);
}

}  // namespace sg

/*
 * Shows a loading sign and starts scene loads behind it. Load and Show both look up an indicator
 * through Find, so a scene without a usable one still loads. The delayed load runs as a routine on
 * the indicator itself, while Update turns the spinner.
 */
#include "game/hud/LoadingIndicator.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UIImage.h"

namespace sg {

LoadingIndicator* LoadingIndicator::Find(World& world) {
  for (LoadingIndicator* l : world.FindObjectsOfType<LoadingIndicator>())
    if (l->IsActiveAndEnabled() && l->sign) return l;
  return nullptr;
}

void LoadingIndicator::Show(World& world) {
  if (LoadingIndicator* l = Find(world)) l->sign->SetActive(true);
}

void LoadingIndicator::Load(World& world, const std::string& scene) {
  LoadingIndicator* l = Find(world);
  if (!l) return world.LoadScene(scene);
  l->sign->SetActive(true);
  l->StartRoutine(l->LoadAfterAFrame(scene));
}

// Takes the name by value: the routine resumes after Load has returned, when a reference could be
// dangling.
Routine LoadingIndicator::LoadAfterAFrame(std::string scene) {
  co_await NextFrame();
  GetWorld().LoadScene(scene);
}

void LoadingIndicator::Update() {
  // At 1.2 turns a second, 2 s gives 864 degrees, which wraps to 144.
  if (UIImage* s = spinner.Get(); s && sign && sign->ActiveInHierarchy())
    s->rotation = std::fmod(GetWorld().time.UnscaledTime() * turnsPerSecond * 360.0f, 360.0f);
}

SG_COMPONENT(LoadingIndicator, Behaviour) {
  t.Field("sign", &LoadingIndicator::sign);
  t.Field("spinner", &LoadingIndicator::spinner);
  t.Field("turnsPerSecond", &LoadingIndicator::turnsPerSecond);
}

}  // namespace sg

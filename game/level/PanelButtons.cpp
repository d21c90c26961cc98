/*
 * Handles the panel buttons by way of the stored level number and a scene load through
 * LoadingIndicator. Next raises the number and then reuses Retry, which reloads the current scene.
 */
#include "game/level/PanelButtons.h"

#include "game/hud/LoadingIndicator.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"

namespace sg {
namespace {

constexpr int lastLevel = 12;
constexpr char menuScene[] = "mainMenu";

}  // namespace

void PanelButtons::Retry() { LoadingIndicator::Load(GetWorld(), GetWorld().SceneName()); }

void PanelButtons::Next() {
  KeyValueStore& store = GetWorld().Store();
  int level = store.GetInt(keys::level);
  // From 11 it stores 12 and reloads; at 12 the number stays and the menu loads.
  if (level >= lastLevel) {
    LoadingIndicator::Load(GetWorld(), menuScene);
    return;
  }
  store.SetInt(keys::level, level + 1);
  Retry();
}

SG_COMPONENT(PanelButtons, Behaviour) {
  t.Method("Retry", &PanelButtons::Retry);
  t.Method("Next", &PanelButtons::Next);
}

}  // namespace sg

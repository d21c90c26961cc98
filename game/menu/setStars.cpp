/*
 * Hides the star icons at start, then turns on as many from the front of the list as the store
 * holds for this level.
 */
#include "game/menu/setStars.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"

namespace sg {
namespace {

constexpr int32_t levelCount = 12;

}  // namespace

void setStars::Start() {
  // Everything goes dark first because aktivace only switches icons on.
  for (auto& icon : hvezdy)
    if (icon) icon->SetActive(false);
  if (level >= 1 && level <= levelCount) aktivace(keys::BestStars(level));
}

void setStars::aktivace(const std::string& j) {
  int32_t stored = GetWorld().Store().GetInt(j);
  // With three icons, a stored 5 shows 3 and a stored -1 shows none.
  size_t shown = static_cast<size_t>(std::clamp<int32_t>(stored, 0, static_cast<int32_t>(hvezdy.size())));
  for (size_t i = 0; i < shown; ++i)
    if (hvezdy[i]) hvezdy[i]->SetActive(true);
}

SG_COMPONENT(setStars, Behaviour) {
  t.Field("level", &setStars::level);
  t.Field("hvezdy", &setStars::hvezdy);
  t.Method("aktivace", &setStars::aktivace);
}

}  // namespace sg

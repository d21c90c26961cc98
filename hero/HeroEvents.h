#pragma once
// What the hero's level rules tell the rest of the game. The world holds one set, so listeners
// that outlive a level (the ads on their persistent object) hear every hero that comes after.
#include <cstdint>

#include "platform/core/Channel.h"
#include "platform/core/World.h"

namespace sg {

class HeroEvents : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;

  // The death panel shows: the life points ran out, or the hero fell into a death volume.
  Channel<> died;
  // The end volume was reached, with the stars collected in this run (already stored as the
  // level's best where they beat it).
  Channel<int32_t> levelEnded;
};

}  // namespace sg

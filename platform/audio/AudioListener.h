#pragma once
#include "platform/core/Component.h"

namespace sg {

class World;

// Where the player hears from; distances to sources are measured from its position.
class AudioListener : public Behaviour {
 public:
  // The first enabled listener on an active object, or null (then nothing is heard).
  static AudioListener* Active(const World& world);
};

}  // namespace sg

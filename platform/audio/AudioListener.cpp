/*
 * Finds the listener by searching the world on each call, so a listener switched off needs no
 * bookkeeping.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

AudioListener* AudioListener::Active(const World& world) {
  for (AudioListener* l : world.FindObjectsOfType<AudioListener>())
    if (l->IsActiveAndEnabled()) return l;
  return nullptr;
}

SG_COMPONENT(AudioListener, Behaviour) {}

}  // namespace sg

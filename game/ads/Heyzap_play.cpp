/*
 * Start books Showad after showDelay seconds; Showad and Fetch have empty bodies, so the call
 * changes nothing.
 */
#include "game/ads/Heyzap_play.h"

#include "platform/core/Register.h"

namespace sg {
namespace {

constexpr float showDelay = 3.0f;

}  // namespace

void Heyzap_play::Start() { Invoke("Showad", showDelay); }

void Heyzap_play::Showad() {}

void Heyzap_play::Fetch() {}

SG_COMPONENT(Heyzap_play, Behaviour) {
  t.Method("Showad", &Heyzap_play::Showad);
  t.Method("Fetch", &Heyzap_play::Fetch);
}

}  // namespace sg

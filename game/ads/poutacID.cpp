/*
 * Registers poutacID with its one field, ID_hry; nothing runs here.
 */
#include "game/ads/poutacID.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(poutacID, Component) { t.Field("ID_hry", &poutacID::ID_hry); }

}  // namespace sg

#pragma once
// The hero's event channels: how its components tell each other what happened.
#include <string>

#include "platform/core/Channel.h"

namespace sg {

using JumpDelegate = Channel<>;
using BalanceDelegate = Channel<bool>;
using CombatDelegate = Channel<>;
using EvadeDelegate = Channel<const std::string&>;
using SneakDelegate = Channel<bool>;
using MotionSendSpeedDelegate = Channel<float>;
using EvadeSwitchDelegate = Channel<bool>;
using MeleeDelegate = Channel<const std::string&>;
using ClimbDelegate = Channel<const std::string&>;
using PhysDelegate = Channel<const std::string&>;
using SwimDelegate = Channel<>;

}  // namespace sg

/*
 * Registers names for the values of the shared enumerations, listed in their numeric order.
 */
#include "ai/core/AIEnums.h"

#include "platform/core/Register.h"

namespace sg {

SG_ENUM(CachePoint, "Creation", "StateChanged", "EveryFrame");
SG_ENUM(DistanceNegotiation, "Default", "Any", "All");
SG_ENUM(IsAndIsNot, "Is", "IsNot");
SG_ENUM(AnimationType, "Auto", "Blendgraph", "Legacy", "TwoD");

}  // namespace sg

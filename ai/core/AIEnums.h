#pragma once
// The agent framework's shared enumerations.

namespace sg {

// When a TaggedObjectFinder rebuilds its list of targets.
enum class CachePoint {
  Creation = 0,      // when the owning component is created
  StateChanged = 1,  // whenever the agent changes state, and when the owner is initialised
  EveryFrame = 2,
};

// How a distance trigger combines several targets.
enum class DistanceNegotiation { Default = 0, Any = 1, All = 2 };

enum class IsAndIsNot { Is = 0, IsNot = 1 };

// Which kind of animation system a character uses; recorded for designers, nothing branches on it.
enum class AnimationType { Auto = 0, Blendgraph = 1, Legacy = 2, TwoD = 3 };

}  // namespace sg

#pragma once

namespace sg {

// What a clip's time does at and past the clip's ends. The values are the ones designers
// and stored records use (an enemy's animation record keeps them as plain integers).
enum class WrapMode {
  Default = 0,       // the clip's own mode; a clip that has none plays Once
  Once = 1,          // plays to the end, then stops and rewinds
  Clamp = 1,         // the older name of Once
  Loop = 2,          // repeats
  PingPong = 4,      // goes back and forth
  ClampForever = 8,  // holds the last pose while its time runs on
};

}  // namespace sg

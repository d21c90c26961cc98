#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace sg {

// A sky drawn behind everything: a vertical gradient from the horizon down (bottomColor) to
// straight up (topColor). Scenes name one as "skies/NAME", read from content/skies/NAME.json:
//   {"topColor": [r, g, b], "bottomColor": [r, g, b]}
// Colours may carry a fourth value (alpha); a colour left out keeps the default below.
struct SkyMaterial {
  static constexpr const char* assetTypeName = "SkyMaterial";
  std::string name;
  Color topColor{0.25f, 0.45f, 0.85f, 1};
  Color bottomColor{0.75f, 0.85f, 0.95f, 1};

  // Null with a message naming the file and the fault when the file cannot be used.
  static std::shared_ptr<SkyMaterial> Load(const std::filesystem::path& file, const std::string& name,
                                           std::string* error);
};

}  // namespace sg

/*
 * Turns names from content into paths below a root, refusing bad ones with an empty path and a
 * quoted reason.
 */
#include "platform/core/ContentName.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace sg {

std::string QuotedName(const std::string& name) {
  // The replace handler substitutes invalid UTF-8, where the default would throw.
  return nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::filesystem::path ContentFile(const std::filesystem::path& root, const std::string& relative, std::string* error) {
  auto refuse = [&](const char* why) {
    if (error) *error = "the name " + QuotedName(relative) + " " + why;
    return std::filesystem::path();
  };
  // The unsigned cast keeps UTF-8 bytes from 0x80 up from counting as control characters.
  if (std::any_of(relative.begin(), relative.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return refuse("holds a control character");
  if (relative.empty() || relative.front() == '/') return refuse("must be a path below the content folder");
  // Running up to start == size catches a trailing slash: "a/" ends in an empty part.
  for (size_t start = 0; start <= relative.size();) {
    size_t end = std::min(relative.find('/', start), relative.size());
    std::string_view part(relative.data() + start, end - start);
    if (part.empty() || part == "." || part == "..")
      return refuse("leaves the content folder or has an empty part (no \"..\", \".\" or \"//\")");
    start = end + 1;
  }
  return root / relative;
}

}  // namespace sg

/*
 * Builds the store file's path from the first usable place, the environment before the password
 * database and the working directory last, without creating any folder.
 */
#include "platform/store/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace sg {

namespace {

std::filesystem::path Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::filesystem::path(value) : std::filesystem::path();
}

// HOME can be missing under service managers; the password database still knows.
std::filesystem::path HomeFolder() {
  std::filesystem::path home = Env("HOME");
  if (!home.empty()) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no limit to report.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // An unknown user can also give 0, with found null. pw_dir points into buffer, so the returned
  // path copies it in time.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path StorePathIn(const std::filesystem::path& folder) { return folder / "progress.db"; }

std::filesystem::path DefaultStorePath() {
  if (std::filesystem::path own = Env("STARGRIP_DATA_DIR"); !own.empty()) return StorePathIn(own);
  // An empty path is not absolute, so this also skips an unset variable.
  if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute()) return StorePathIn(xdg / "stargrip");
  if (std::filesystem::path home = HomeFolder(); !home.empty())
    return StorePathIn(home / ".local" / "share" / "stargrip");
  return StorePathIn("stargrip");
}

}  // namespace sg

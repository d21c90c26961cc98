/*
 * Checks which folder the store file lands in for given values of three environment variables.
 * Each FolderCase row sets or clears all three through EnvGuard, compares the answer of
 * DefaultStorePath with the expected path, and then the guards put the process's environment back
 * for the next test.
 */
#include "platform/store/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sg {
namespace {

// Sets the variables for one test and puts the old ones back afterwards.
class EnvGuard {
 public:
  EnvGuard(const char* name, std::optional<std::string> value) : name(name) {
    // The old value is copied into a string before the change, because the pointer from getenv may
    // go stale once setenv or unsetenv runs.
    if (const char* old = std::getenv(name)) saved = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    // No saved value means the variable did not exist, so it is removed again rather than left
    // behind with an empty text.
    if (saved)
      setenv(name, saved->c_str(), 1);
    else
      unsetenv(name);
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name;
  std::optional<std::string> saved;
};

struct FolderCase {
  const char* name;
  std::optional<std::string> ownDir;  // STARGRIP_DATA_DIR; nullopt: unset
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  const char* expected;
};

class DefaultStorePathFrom : public testing::TestWithParam<FolderCase> {};

TEST_P(DefaultStorePathFrom, Environment) {
  const FolderCase& c = GetParam();
  EnvGuard own("STARGRIP_DATA_DIR", c.ownDir);
  EnvGuard xdg("XDG_DATA_HOME", c.xdgDataHome);
  EnvGuard home("HOME", c.home);
  EXPECT_EQ(DefaultStorePath(), std::filesystem::path(c.expected));
}

// A relative path is dropped for XDG_DATA_HOME but kept for STARGRIP_DATA_DIR: "data" falls
// through to HOME, while "saves" gives saves/progress.db even with a usable XDG folder.
const FolderCase FolderCases[] = {
    {"OwnFolderFirst", "/games/sg", "/x/data", "/home/p", "/games/sg/progress.db"},
    {"XdgNext", std::nullopt, "/x/data", "/home/p", "/x/data/stargrip/progress.db"},
    {"HomeLast", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/stargrip/progress.db"},
    {"EmptyCountsAsUnset", "", "", "/home/p", "/home/p/.local/share/stargrip/progress.db"},
    {"RelativeXdgIgnored", std::nullopt, "data", "/home/p", "/home/p/.local/share/stargrip/progress.db"},
    {"RelativeOwnFolderKept", "saves", "/x/data", "/home/p", "saves/progress.db"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DefaultStorePathFrom, testing::ValuesIn(FolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StorePathIn, NamesTheFileInsideTheFolder) {
  EXPECT_EQ(StorePathIn("/tmp/run 1"), std::filesystem::path("/tmp/run 1/progress.db"));
  EXPECT_EQ(StorePathIn("rel"), std::filesystem::path("rel/progress.db"));
}

}  // namespace
}  // namespace sg

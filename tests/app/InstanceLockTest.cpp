#include "app/InstanceLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A lock that cannot be taken is not a lock skipped: the game is told, and keeps no progress.
TEST(InstanceLock, OneThatCannotBeTakenIsNotHeldAndSaysWhy) {
  const fs::path folder = fs::temp_directory_path() / ("stargrip-lock-" + std::to_string(getpid()));
  fs::create_directories(folder / "instance.lock");  // not a file a lock can be taken on
  std::string error;
  auto lock = sg::app::InstanceLock::Acquire(folder, &error);
  ASSERT_NE(lock, nullptr) << error;
  EXPECT_FALSE(lock->Held());
  EXPECT_NE(lock->Problem().find((folder / "instance.lock").string()), std::string::npos) << lock->Problem();
  EXPECT_NE(lock->Problem().find("progress will not be kept"), std::string::npos) << lock->Problem();
  fs::remove(folder / "instance.lock");
  lock = sg::app::InstanceLock::Acquire(folder, &error);
  ASSERT_NE(lock, nullptr) << error;
  EXPECT_TRUE(lock->Held());
  fs::remove_all(folder);
}

}  // namespace

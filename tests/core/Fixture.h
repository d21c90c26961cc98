/*
 * Gives each test its own World and a content folder, named from the process id and a counter so
 * that tests running side by side do not share one; the folder is deleted afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg::test {

// A world whose content folder is a fresh temporary directory that tests write files into.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : dir(MakeDir()), world(WorldOptions{dir, {}, 1, false}) {}
  ~WorldTest() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& relative, const std::string& text) {
    auto p = dir / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }

  static std::filesystem::path MakeDir() {
    static int counter = 0;
    auto p = std::filesystem::temp_directory_path() /
             ("sg_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(p);
    return p;
  }

  // Must stay declared before world: members are initialised in declaration order, and world is
  // built from dir.
  std::filesystem::path dir;
  World world;
};

}  // namespace sg::test

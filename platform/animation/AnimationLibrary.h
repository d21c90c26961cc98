#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/animation/AnimationClip.h"
#include "platform/core/World.h"

namespace sg {

struct AnimatorController;

// Clips, clip sets and animator controllers by name, each read once per world. A name is a
// path below the content folder without ".json": the clip "clips/hero/idle" is
// content/clips/hero/idle.json, the clip set "clips/hero" every clip file in content/clips/hero/,
// the controller "controllers/guard" content/controllers/guard.json. Scene files name them the
// same way in asset fields. On a fault: null, and `error` names the file and what is wrong.
class AnimationLibrary : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  std::shared_ptr<AnimationClip> LoadClip(const std::string& name, std::string* error);
  std::shared_ptr<ClipSet> LoadClipSet(const std::string& name, std::string* error);
  std::shared_ptr<AnimatorController> LoadController(const std::string& name, std::string* error);

 private:
  std::unordered_map<std::string, std::shared_ptr<AnimationClip>> clips;
  std::unordered_map<std::string, std::shared_ptr<ClipSet>> clipSets;
  std::unordered_map<std::string, std::shared_ptr<AnimatorController>> controllers;
};

}  // namespace sg

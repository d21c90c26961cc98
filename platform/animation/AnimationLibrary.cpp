/*
 * Loads clips, clip sets and animator controllers by content name and keeps one shared copy of
 * each. Every load passes through Cached, and sets and controllers fetch their clips through
 * LoadClip, so a clip used in several places under the same name is read once. Failures come back
 * as null, with a message in the caller's error string if one was given.
 */
#include "platform/animation/AnimationLibrary.h"

#include <algorithm>
#include <fstream>

#include "platform/animation/AnimatorController.h"
#include "platform/core/ContentName.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StrictJson.h"

namespace sg {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool ReadJson(const fs::path& file, json& out, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read";
    return false;
  }
  // The fault carries the place inside the JSON when there is one, so the message reads file, then
  // path, then what went wrong.
  JsonFault fault;
  if (ParseStrictJson(in, out, &fault)) return true;
  if (error) *error = file.string() + ": " + (fault.path.empty() ? "" : fault.path + ": ") + fault.what;
  return false;
}

// Loads through `cache`, keeping only what loaded.
template <class A, class Load>
std::shared_ptr<A> Cached(std::unordered_map<std::string, std::shared_ptr<A>>& cache, const std::string& name,
                          Load load) {
  // A hit leaves the error string untouched. The key is the name exactly as given, so two
  // spellings of one file are loaded as two assets.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<A> asset = load();
  // A failure is not remembered: the next request reads the file again and reports its error anew.
  if (asset) cache[name] = asset;
  return asset;
}

// Asset fields of scenes and prefabs name clips, clip sets and controllers through the library.
const bool loadersRegistered = [] {
  // The library is looked up in the world passed to each call, so every world fills its own
  // caches.
  RegisterAssetLoader<AnimationClip>(
      [](World& w, const std::string& name, std::string* e) { return w.System<AnimationLibrary>().LoadClip(name, e); });
  RegisterAssetLoader<ClipSet>([](World& w, const std::string& name, std::string* e) {
    return w.System<AnimationLibrary>().LoadClipSet(name, e);
  });
  RegisterAssetLoader<AnimatorController>([](World& w, const std::string& name, std::string* e) {
    return w.System<AnimationLibrary>().LoadController(name, e);
  });
  // The value itself is unused; initialising the constant is what runs the registrations.
  return true;
}();

}  // namespace

std::shared_ptr<AnimationClip> AnimationLibrary::LoadClip(const std::string& name, std::string* error) {
  return Cached(clips, name, [&]() -> std::shared_ptr<AnimationClip> {
    fs::path file = ContentFile(world.ContentRoot(), name + ".json", error);
    if (file.empty()) return nullptr;
    json j;
    if (!ReadJson(file, j, error)) return nullptr;
    std::string e;
    // The clip is named after the file alone while the cache uses the full name: "hero/run" is
    // stored under that key but the clip is called "run". Clips in different folders may therefore
    // share a name.
    auto clip = AnimationClip::FromJson(j, file.filename().replace_extension().string(), &e);
    if (!clip && error) *error = file.string() + ": " + e;
    return clip;
  });
}

std::shared_ptr<ClipSet> AnimationLibrary::LoadClipSet(const std::string& name, std::string* error) {
  return Cached(clipSets, name, [&]() -> std::shared_ptr<ClipSet> {
    fs::path folder = ContentFile(world.ContentRoot(), name, error);
    if (folder.empty()) return nullptr;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      if (error) *error = folder.string() + ": no such folder of clips";
      return nullptr;
    }
    std::vector<std::string> stems;
    // If the folder cannot be opened, the error code form yields an empty range instead of
    // throwing, and the check for no clip files reports it.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        stems.push_back(entry.path().filename().replace_extension().string());
    if (stems.empty()) {
      if (error) *error = folder.string() + ": holds no clip files (*.json)";
      return nullptr;
    }
    // Directory order is unspecified, so sorting gives the same set everywhere. The order is by
    // character: "run10" comes before "run2".
    std::sort(stems.begin(), stems.end());
    auto set = std::make_shared<ClipSet>();
    set->name = name;
    for (const std::string& stem : stems) {
      auto clip = LoadClip(name + "/" + stem, error);
      // One bad clip fails the whole set, though clips loaded before it stay cached for later
      // requests.
      if (!clip) return nullptr;
      set->clips.push_back(std::move(clip));
    }
    return set;
  });
}

std::shared_ptr<AnimatorController> AnimationLibrary::LoadController(const std::string& name, std::string* error) {
  return Cached(controllers, name, [&]() -> std::shared_ptr<AnimatorController> {
    fs::path file = ContentFile(world.ContentRoot(), name + ".json", error);
    if (file.empty()) return nullptr;
    json j;
    if (!ReadJson(file, j, error)) return nullptr;
    std::string e;
    // Handing the parser this callback lets a controller share clips already loaded for scenes or
    // sets.
    auto loadClip = [this](const std::string& clipName, std::string* clipError) {
      return LoadClip(clipName, clipError);
    };
    // Unlike a clip, a controller keeps the full content name.
    auto controller = AnimatorController::FromJson(j, name, loadClip, &e);
    if (!controller && error) *error = file.string() + ": " + e;
    return controller;
  });
}

}  // namespace sg

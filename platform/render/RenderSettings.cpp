/*
 * Loads skies from JSON files and holds the one the world currently shows. LoadSky, registered as
 * the asset loader for SkyMaterial, turns a name into a file for SkyMaterial::Load. RenderSettings
 * takes its sky from the scene's Skybox, and SetSky replaces it until the next scene load.
 */
#include "platform/render/RenderSettings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/ContentName.h"
#include "platform/core/Register.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StrictJson.h"

namespace sg {

namespace {

bool ColorFromJson(const nlohmann::json& j, Color& out) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
  // Alpha stays 1 when the array has three numbers, so [0.2, 0.4, 0.6] is opaque; out is written
  // only once every channel has parsed.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i)
    if (!JsonFloat(j[i], &c[i])) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace

std::shared_ptr<SkyMaterial> SkyMaterial::Load(const std::filesystem::path& file, const std::string& name,
                                               std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = file.string() + ": " + what;
    return nullptr;
  };
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  nlohmann::json j;
  JsonFault fault;
  if (!ParseStrictJson(in, j, &fault)) return fail((fault.path.empty() ? "" : fault.path + ": ") + fault.what);
  if (!j.is_object()) return fail("expected a JSON object");
  auto sky = std::make_shared<SkyMaterial>();
  sky->name = name;
  for (auto& [key, value] : j.items()) {
    Color* target = key == "topColor" ? &sky->topColor : key == "bottomColor" ? &sky->bottomColor : nullptr;
    // A misspelt key fails the whole load, while a colour left out keeps the value a new
    // SkyMaterial has.
    if (!target) return fail("/" + key + ": unknown field (expected topColor or bottomColor)");
    if (!ColorFromJson(value, *target)) return fail("/" + key + ": expected a colour [r, g, b] or [r, g, b, a]");
  }
  return sky;
}

// Reading the scene here covers a RenderSettings made after the scene loaded, which would
// otherwise stay without a sky until the next load.
RenderSettings::RenderSettings(World& world) : WorldSystem(world), sky(SceneSky()) {}

void RenderSettings::SetSky(World& world, std::shared_ptr<SkyMaterial> sky) {
  world.System<RenderSettings>().sky = std::move(sky);
}

std::shared_ptr<SkyMaterial> RenderSettings::Sky(World& world) { return world.System<RenderSettings>().sky; }

void RenderSettings::OnSceneLoaded() { sky = SceneSky(); }

std::shared_ptr<SkyMaterial> RenderSettings::SceneSky() const {
  const Skybox* box = world.FindObjectOfType<Skybox>();
  return box ? box->material : nullptr;
}

namespace {

std::shared_ptr<SkyMaterial> LoadSky(World& world, const std::string& name, std::string* error) {
  const std::string prefix = "skies/";
  // rfind from position 0 can only match at the start, so this is a prefix test; "skies/" alone is
  // refused too.
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) {
    if (error) *error = "unknown sky \"" + name + "\": expected skies/NAME (content/skies/NAME.json)";
    return nullptr;
  }
  std::filesystem::path file = ContentFile(world.ContentRoot(), name + ".json", error);
  return file.empty() ? nullptr : SkyMaterial::Load(file, name, error);
}

const bool registered = (RegisterAssetLoader<SkyMaterial>(LoadSky), true);

}  // namespace

SG_COMPONENT(Skybox, Component) { t.Field("material", &Skybox::material); }

}  // namespace sg

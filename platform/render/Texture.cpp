/*
 * Decodes image files to RGBA pixels and shares them through a cache in each world. Scene loading
 * and direct callers meet in Find, which looks in the cache, checks the name, then loads and
 * stores. Load and Create go round the cache and make a new texture each time.
 */
#include "platform/render/Texture.h"

#include <stb/stb_image.h>

#include <unordered_map>

#include "platform/core/SceneLoader.h"

namespace sg {
namespace {

// Loaded textures of one world, by name.
class TextureCache : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  std::unordered_map<std::string, std::shared_ptr<Texture>> byName;
};

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string name, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so the buffer has w * h * 4
  // bytes: 24 for a 2 by 3 image.
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    if (error) *error = file.string() + ": " + stbi_failure_reason();
    return nullptr;
  }
  std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return Create(std::move(name), w, h, std::move(rgba));
}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height, std::vector<uint8_t> rgba) {
  // The constructor is private, which make_shared could not reach.
  return std::shared_ptr<Texture>(new Texture(std::move(name), width, height, std::move(rgba)));
}

std::shared_ptr<Texture> Texture::Find(World& world, const std::string& name, std::string* error) {
  auto& cache = world.System<TextureCache>().byName;
  // Can come before the name check, since only names that passed it are ever stored.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const std::string prefix = "textures/";
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() || name.find("..") != std::string::npos) {
    if (error) *error = "unknown texture \"" + name + "\": expected textures/NAME (content/textures/NAME.png)";
    return nullptr;
  }
  std::shared_ptr<Texture> texture = Load(world.ContentRoot() / (name + ".png"), name, error);
  // A failure is not stored, so the next call tries the file again.
  if (texture) cache[name] = texture;
  return texture;
}

namespace {

const bool registered = (RegisterAssetLoader<Texture>([](World& world, const std::string& name, std::string* error) {
                           return Texture::Find(world, name, error);
                         }),
                         true);

}  // namespace

}  // namespace sg

/*
 * Turns a content name or encoded image bytes into a shared RGBA texture. Find looks in the
 * world's cache first, then builds the file's path and hands it to Load, which reads the bytes for
 * Decode, which ends in Create. A failure along the way gives null, with a message if the caller
 * passed an error string. The loader registered at the end sends asset lookups by name through
 * Find.
 */
#include "platform/render/Texture.h"

#include <fmt/format.h>
#include <stb/stb_image.h>

#include <limits>
#include <unordered_map>

#include "platform/core/ContentName.h"
#include "platform/core/FileBytes.h"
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
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(file);
  if (!bytes) {
    if (error) *error = file.string() + ": cannot be read";
    return nullptr;
  }
  // Decode knows no file name, so its message is caught here and the path put in front.
  std::string e;
  std::shared_ptr<Texture> texture = Decode(bytes->data(), bytes->size(), std::move(name), &e);
  if (!texture && error) *error = file.string() + ": " + e;
  return texture;
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* bytes, size_t size, std::string name, std::string* error) {
  // Gives a bare nullptr, which `return fail(...)` turns into the empty shared_ptr.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  // stb gives no reason for some damaged files.
  auto unreadable = [&] {
    const char* reason = stbi_failure_reason();
    return fail(std::string("not a readable image (") + (reason ? reason : "damaged") + ")");
  };
  // stb takes the length as an int, so a larger size would not survive the cast below.
  if (size > static_cast<size_t>(std::numeric_limits<int>::max())) return fail("too large to be an image");
  int length = static_cast<int>(size), w = 0, h = 0, channels = 0;
  // The size comes from the header, before a huge image is decoded.
  if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) return unreadable();
  if (w > maxSide || h > maxSide)
    return fail(fmt::format("the image is {} x {}, larger than {} a side", w, h, maxSide));
  // The final 4 makes stb deliver RGBA whatever channels the file holds; at the largest size, 4096
  // x 4096, that is 67,108,864 bytes.
  unsigned char* data = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
  if (!data) return unreadable();
  std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return Create(std::move(name), w, h, std::move(rgba));
}

// make_shared cannot reach the private constructor, hence the plain new.
std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height, std::vector<uint8_t> rgba) {
  return std::shared_ptr<Texture>(new Texture(std::move(name), width, height, std::move(rgba)));
}

std::shared_ptr<Texture> Texture::Find(World& world, const std::string& name, std::string* error) {
  auto& cache = world.System<TextureCache>().byName;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const std::string prefix = "textures/";
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) {
    if (error) *error = "unknown texture \"" + name + "\": expected textures/NAME (content/textures/NAME.png)";
    return nullptr;
  }
  std::filesystem::path file = ContentFile(world.ContentRoot(), name + ".png", error);
  if (file.empty()) return nullptr;
  std::shared_ptr<Texture> texture = Load(file, name, error);
  // Only successes are kept, so a name that failed is looked up on disk again at the next request.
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

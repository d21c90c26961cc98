// The sandbox as a player sees it: the real program under Xvfb, 120 frames, with and without
// the on-screen forward pad held, judged from its screenshots. One test, so that the program
// runs twice, not once per check.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <unistd.h>
#include <fstream>
#include <iterator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace sg {
namespace {

const std::filesystem::path content = std::filesystem::path(SG_SOURCE_DIR) / "content";

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Color At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

bool Load(const std::filesystem::path& file, Picture& out) {
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &out.width, &out.height, &channels, 3);
  if (!data) return false;
  out.rgb.assign(data, data + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
  stbi_image_free(data);
  return true;
}

float Difference(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The share of each channel in the colour: what lighting and shadow leave of a surface's colour.
Vector3 Chroma(const Color& c) {
  float sum = c.r + c.g + c.b;
  return sum > 0.05f ? Vector3(c.r, c.g, c.b) / sum : Vector3(1.0f / 3);
}

// The colours a renderer shows over at least a tenth of its triangles: its own, or where its
// model paints the triangles from a texture, the texels at their corners, tinted.
std::vector<Color> ShownColours(const Renderer& r) {
  const Mesh* mesh = r.DrawnMesh();
  if (!mesh || mesh->subMeshes.empty()) return {r.material.color};
  std::map<std::array<uint8_t, 3>, int> triangles;
  int total = 0;
  for (const SubMesh& part : mesh->subMeshes) {
    const Texture* image = part.material->image.get();
    if (!image || mesh->uv.empty()) continue;
    for (int i = part.firstIndex; i < part.firstIndex + part.indexCount; i += 3, ++total) {
      Vector2 uv = mesh->uv[static_cast<size_t>(mesh->triangles[static_cast<size_t>(i)])];
      int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(image->Width())), 0, image->Width() - 1);
      int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(image->Height())), 0, image->Height() - 1);
      const uint8_t* texel =
          &image->Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(image->Width()) + static_cast<size_t>(x)) * 4];
      ++triangles[{texel[0], texel[1], texel[2]}];
    }
  }
  std::vector<Color> shown;
  for (const auto& [rgb, count] : triangles)
    if (count * 10 >= total) {
      Color tint = r.material.color;
      shown.push_back({rgb[0] / 255.0f * tint.r, rgb[1] / 255.0f * tint.g, rgb[2] / 255.0f * tint.b, 1});
    }
  return shown;
}

// The colours the scene's content gives the sky and the hero.
struct Expected {
  Color skyTop, skyBottom;
  std::vector<Color> hero;  // only colours distinct enough to be found on screen
};

Expected ReadContent() {
  World world(WorldOptions{content, {}, 1, false});
  std::string error;
  Expected e;
  if (!world.LoadSceneNow("sandbox", &error)) {
    ADD_FAILURE() << error;
    return e;
  }
  std::shared_ptr<SkyMaterial> sky = RenderSettings::Sky(world);
  if (!sky) {
    ADD_FAILURE() << "the sandbox has no sky";
    return e;
  }
  e.skyTop = sky->topColor;
  e.skyBottom = sky->bottomColor;
  const SceneObject* hero = world.Find("Hero");
  if (!hero) {
    ADD_FAILURE() << "the sandbox has no Hero";
    return e;
  }
  for (const Renderer* r : hero->GetComponentsInChildren<Renderer>())
    for (const Color& c : ShownColours(*r))
      if (glm::length(Chroma(c) - Vector3(1.0f / 3)) > 0.15f) e.hero.push_back(c);
  if (e.hero.empty()) ADD_FAILURE() << "the hero has no coloured renderers";
  return e;
}

// Runs the program on its own virtual screen for `frames` frames of `scene` and returns its last
// picture; `extra` adds flags. Its output goes to NAME.log in `folder`.
Picture Shoot(const std::filesystem::path& folder, const std::string& name, const std::string& scene, int frames,
              const std::string& extra) {
  std::filesystem::path shot = folder / (name + ".png");
  std::string command = "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                        (std::filesystem::path(SG_SOURCE_DIR) / "scripts/with-xvfb").string() + " 1280x720x24 " +
                        std::string(STARGRIP_PROGRAM) + " --content " + content.string() + " --data-dir " +
                        (folder / "data").string() + " --scene " + scene + " --frames " + std::to_string(frames) +
                        " --size 1280x720 --screenshot " + shot.string() + " " + extra + " > " +
                        (folder / (name + ".log")).string() + " 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::ifstream log(folder / (name + ".log"));
    ADD_FAILURE() << command << "\nfailed, saying:\n" << std::string(std::istreambuf_iterator<char>(log), {});
  }
  Picture p;
  EXPECT_TRUE(Load(shot, p)) << "no screenshot " << shot;
  return p;
}

bool IsBlank(const Picture& p) {
  std::vector<bool> seen(4096);
  int distinct = 0;
  for (int y = 0; y < p.height; y += 2)
    for (int x = 0; x < p.width; x += 2) {
      Color c = p.At(x, y);
      size_t key = static_cast<size_t>(c.r * 15.99f) * 256 + static_cast<size_t>(c.g * 15.99f) * 16 +
                   static_cast<size_t>(c.b * 15.99f);
      if (!seen[key]) distinct += (seen[key] = true);
    }
  return distinct < 40;
}

// The share of the top rows (which look up into the sky) that lies on the sky's gradient.
float SkyShare(const Picture& p, const Expected& e) {
  int onGradient = 0, total = 0;
  for (int y = 0; y < p.height / 10; ++y)  // stb's rows run top down
    for (int x = 0; x < p.width; x += 4, ++total) {
      Color c = p.At(x, y);
      float best = 1e9f;
      for (float t = 0; t <= 1.0f; t += 0.02f) best = std::min(best, Difference(c, Lerp(e.skyBottom, e.skyTop, t)));
      onGradient += best < 0.08f;
    }
  return total ? static_cast<float>(onGradient) / static_cast<float>(total) : 0;
}

// Pixels that show one of the hero's colours, however lit.
int HeroPixels(const Picture& p, const Expected& e) {
  int count = 0;
  for (int y = 0; y < p.height; y += 2)
    for (int x = 0; x < p.width; x += 2) {
      Color c = p.At(x, y);
      if (c.r + c.g + c.b < 0.15f) continue;
      for (const Color& h : e.hero)
        if (glm::length(Chroma(c) - Chroma(h)) < 0.025f) {
          ++count;
          break;
        }
    }
  return count;
}

float ChangedShare(const Picture& a, const Picture& b) {
  int changed = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) changed += Difference(a.At(x, y), b.At(x, y)) > 0.1f;
  return static_cast<float>(changed) / static_cast<float>(a.width * a.height);
}

TEST(Sandbox, TheForwardPadWalksTheHeroThroughTheLevel) {
  Expected expected = ReadContent();
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stargrip-smoke-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  Picture walking = Shoot(folder, "walk", "sandbox", 120, "--call HUD:guiskript.forward");
  Picture standing = Shoot(folder, "stand", "sandbox", 120, "");
  std::filesystem::remove_all(folder);
  ASSERT_FALSE(walking.rgb.empty());
  ASSERT_EQ(walking.rgb.size(), standing.rgb.size());

  EXPECT_FALSE(IsBlank(walking));
  EXPECT_GT(SkyShare(walking, expected), 0.5f);
  // Every 2nd pixel of every 2nd row: the hero covers thousands of screen pixels.
  EXPECT_GT(HeroPixels(walking, expected), 300);
  EXPECT_GT(HeroPixels(standing, expected), 300);
  // Two seconds of walking leave the start behind: the level around the hero looks different.
  EXPECT_GT(ChangedShare(walking, standing), 0.05f);
}

// The widgets scene and the ad service's house ad, which is drawn from the GUI draw list.
TEST(Widgets, ImagesPanelsAndTheHouseAdReachTheScreen) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stargrip-widgets-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto shoot = [&](const std::string& name, const std::string& extra) {
    return Shoot(folder, name, "widgets", 20, extra);
  };
  Picture widgets = shoot("widgets", "");
  Picture ad = shoot("ad", "--house-ad 5");
  std::filesystem::remove_all(folder);
  ASSERT_FALSE(widgets.rgb.empty() || ad.rgb.empty());
  auto share = [](const Picture& p, int x0, int y0, int x1, int y1, const Color& colour) {
    int near = 0, total = 0;
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2, ++total) near += Difference(p.At(x, y), colour) < 0.12f;
    return static_cast<float>(near) / static_cast<float>(total);
  };
  // The won star at the top left of the three (rows run top down): gold in its middle.
  EXPECT_GT(share(widgets, 505, 60, 545, 95, Color{0.85f, 0.68f, 0.13f, 1}), 0.3f);
  // The house ad covers the screen with its background and its yellow title.
  EXPECT_GT(share(ad, 0, 0, 1280, 720, Color{0.05f, 0.1f, 0.22f, 1}), 0.8f);
  EXPECT_GT(share(ad, 380, 190, 900, 300, Color{1, 0.85f, 0.3f, 1}), 0.05f);
}

}  // namespace
}  // namespace sg

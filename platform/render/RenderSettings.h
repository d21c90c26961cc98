#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/render/SkyMaterial.h"

namespace sg {

// The scene's sky. Each scene starts with the sky of its Skybox component (none without one);
// game code may change it at any time.
class RenderSettings : public WorldSystem {
 public:
  explicit RenderSettings(World& world);

  static void SetSky(World& world, std::shared_ptr<SkyMaterial> sky);
  static std::shared_ptr<SkyMaterial> Sky(World& world);

  void OnSceneLoaded() override;

 private:
  std::shared_ptr<SkyMaterial> SceneSky() const;
  std::shared_ptr<SkyMaterial> sky;
};

// Names a scene's sky; it is read when the scene loads (one per scene, the first one counts).
class Skybox : public Component {
 public:
  std::shared_ptr<SkyMaterial> material;
};

}  // namespace sg

#pragma once
#include <map>
#include <memory>

#include "app/Gl.h"

namespace sg {
class Texture;
}

namespace sg::app {

// GPU copies of the engine's textures for the HUD's drawing, made on first use and kept while
// the program runs (a texture never changes once made).
class GuiTextures {
 public:
  GuiTextures() = default;
  ~GuiTextures();
  GuiTextures(const GuiTextures&) = delete;
  GuiTextures& operator=(const GuiTextures&) = delete;

  // The texture's id for ImGui's draw lists.
  void* Id(const std::shared_ptr<Texture>& texture);

 private:
  struct Entry {
    std::shared_ptr<Texture> texture;  // kept, so that its address is not reused
    GLuint id;
  };
  std::map<const Texture*, Entry> entries;
};

}  // namespace sg::app

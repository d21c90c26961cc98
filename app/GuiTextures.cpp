/*
 * Uploads each texture once, when Id first meets it, and returns the same GL name from then on.
 * Uploading and destruction both make GL calls, so the context must still be current when this
 * object dies. The texture passed in must not be null.
 */
#include "app/GuiTextures.h"

#include <cstdint>

#include "platform/render/Texture.h"

namespace sg::app {

GuiTextures::~GuiTextures() {
  for (auto& [key, e] : entries) glDeleteTextures(1, &e.id);
}

void* GuiTextures::Id(const std::shared_ptr<Texture>& texture) {
  auto it = entries.find(texture.get());
  if (it == entries.end()) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels().data());
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // sample as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    it = entries.emplace(texture.get(), Entry{texture, id}).first;
  }
  // The GL name itself is carried in the pointer, as ImGui's OpenGL backend expects; it is no
  // address to follow.
  return reinterpret_cast<void*>(static_cast<intptr_t>(it->second.id));
}

}  // namespace sg::app

/*
 * Reads the framebuffer back as packed RGB bytes and writes them as a PNG, creating the target's
 * folder first.
 */
#include "app/Screenshot.h"

#include <stb/stb_image_write.h>

#include <vector>

#include "app/Gl.h"

namespace sg::app {

bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  // Rows must sit back to back: at the default alignment of 4, a 3 pixel row of 9 bytes would take
  // 12 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // OpenGL's rows run bottom up, PNG's top down.
  const int stride = width * 3;
  stbi_flip_vertically_on_write(1);
  bool ok = stbi_write_png(file.string().c_str(), width, height, 3, pixels.data(), stride) != 0;
  if (!ok) *error = "cannot write the screenshot " + file.string();
  return ok;
}

}  // namespace sg::app

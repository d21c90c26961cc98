// glTF binary files as models are read (tinygltf's parsing, then the engine's accessors, skins and
// bounds), with their images.
#include "FuzzInput.h"
#include "platform/render/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::filesystem::path file = sg::fuzz::AsFile(data, size, "model.glb");
  sg::Model::Load(file, file.parent_path(), "models/model.glb", &error);
  return 0;
}

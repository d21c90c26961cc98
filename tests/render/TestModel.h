#pragma once
// A small glTF model written in code, for the loader's and the skinned renderer's tests: a rigid
// "crate" (one triangle, placed by its node, with a textured cut-out material) and a skinned
// "body" (three vertices on the joints "root" and "arm").
#include <stb/stb_image_write.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sg::test {

class TestModel {
 public:
  nlohmann::json doc;

  // The arm joint: 1 m right of the root and turned a quarter about z, so that its frame in the
  // file is not the game bone's.
  static constexpr float rootHeight = 1;

  TestModel() {
    using nlohmann::json;
    doc = {{"asset", {{"version", "2.0"}}},
           {"extensionsUsed", {"KHR_materials_emissive_strength"}},
           {"scene", 0},
           {"scenes", {{{"nodes", {0, 1, 2}}}}}};
    const float crate[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const float uv[] = {0, 0, 1, 0, 0, 1};
    const uint16_t indices[] = {0, 1, 2, 0};  // the last pads the view to four bytes
    // The body: a vertex at the root, one between the joints, one at the arm.
    const float body[] = {0, 1, 0, 0.5f, 1, 0, 1, 1, 0};
    const uint8_t joints[] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    const float weights[] = {1, 0, 0, 0, 2, 2, 0, 0, 1, 0, 0, 0};  // the middle one's add up to 4
    // Inverse bind matrices: the root at (0, 1, 0); the arm at (1, 1, 0), turned 90° about z.
    const float inverseBind[] = {1, 0,  0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  -1, 0, 1,
                                 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -1, 1,  0, 1};
    int p = Accessor(View(crate, sizeof crate), 5126, 3, "VEC3");
    doc["accessors"][p]["min"] = {0, 0, 0};
    doc["accessors"][p]["max"] = {1, 1, 0};
    int n = Accessor(View(normals, sizeof normals), 5126, 3, "VEC3");
    int t = Accessor(View(uv, sizeof uv), 5126, 3, "VEC2");
    int i = Accessor(View(indices, sizeof indices), 5123, 3, "SCALAR");
    int b = Accessor(View(body, sizeof body), 5126, 3, "VEC3");
    doc["accessors"][b]["min"] = {0, 1, 0};
    doc["accessors"][b]["max"] = {1, 1, 0};
    int j = Accessor(View(joints, sizeof joints), 5121, 3, "VEC4");
    int w = Accessor(View(weights, sizeof weights), 5126, 3, "VEC4");
    int ibm = Accessor(View(inverseBind, sizeof inverseBind), 5126, 2, "MAT4");
    const std::vector<uint8_t> png = Png(2, 2);
    int image = View(png.data(), png.size());

    doc["meshes"] = {
        {{"name", "crate"},
         {"primitives",
          {{{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t}}}, {"indices", i}, {"material", 0}}}}},
        {{"name", "body"}, {"primitives", {{{"attributes", {{"POSITION", b}, {"JOINTS_0", j}, {"WEIGHTS_0", w}}}}}}}};
    doc["materials"] = {{{"name", "paint"},
                         {"pbrMetallicRoughness",
                          {{"baseColorFactor", {1, 0, 0, 0.8}},
                           {"baseColorTexture", {{"index", 0}}},
                           {"metallicFactor", 1},
                           {"roughnessFactor", 0.5}}},
                         {"emissiveFactor", {0, 0.5, 0}},
                         {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 2}}}}},
                         {"alphaMode", "MASK"},
                         {"alphaCutoff", 0.25}}};
    doc["textures"] = {{{"source", 0}}};
    doc["images"] = {{{"bufferView", image}, {"mimeType", "image/png"}}};
    doc["nodes"] = {{{"name", "crate"}, {"mesh", 0}, {"translation", {0, 2, 0}}},
                    {{"name", "body"}, {"mesh", 1}, {"skin", 0}},
                    {{"name", "root"}, {"translation", {0, rootHeight, 0}}, {"children", {3}}},
                    {{"name", "arm"}, {"translation", {1, 0, 0}}, {"rotation", {0, 0, 0.70710678, 0.70710678}}}};
    doc["skins"] = {{{"joints", {2, 3}}, {"inverseBindMatrices", ibm}}};
  }

  // A PNG of `width` × `height` opaque white pixels.
  static std::vector<uint8_t> Png(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
          auto* bytes = static_cast<std::vector<uint8_t>*>(context);
          bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
  }

  // The file as a .glb: the JSON chunk and the binary one.
  std::string Glb() const {
    nlohmann::json d = doc;
    d["buffers"] = {{{"byteLength", bin.size()}}};
    std::string json = d.dump();
    while (json.size() % 4) json += ' ';
    std::string binary(bin.begin(), bin.end());
    while (binary.size() % 4) binary += '\0';
    std::string out;
    auto word = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    word(0x46546C67);  // "glTF"
    word(2);
    word(static_cast<uint32_t>(12 + 8 + json.size() + 8 + binary.size()));
    word(static_cast<uint32_t>(json.size()));
    word(0x4E4F534A);  // "JSON"
    out += json;
    word(static_cast<uint32_t>(binary.size()));
    word(0x004E4942);  // "BIN"
    out += binary;
    return out;
  }

  // Replaces the image's bytes (before Glb()), keeping the rest of the buffer in place.
  void ReplaceImage(const std::vector<uint8_t>& bytes) {
    doc["bufferViews"][doc["images"][0]["bufferView"].get<int>()]["byteOffset"] = bin.size();
    doc["bufferViews"][doc["images"][0]["bufferView"].get<int>()]["byteLength"] = bytes.size();
    bin.insert(bin.end(), bytes.begin(), bytes.end());
    while (bin.size() % 4) bin.push_back(0);
  }

 private:
  int View(const void* data, size_t size) {
    nlohmann::json view = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}};
    bin.insert(bin.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    while (bin.size() % 4) bin.push_back(0);
    doc["bufferViews"].push_back(view);
    return static_cast<int>(doc["bufferViews"].size()) - 1;
  }
  int Accessor(int view, int componentType, int count, const char* type) {
    doc["accessors"].push_back(
        {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return static_cast<int>(doc["accessors"].size()) - 1;
  }

  std::vector<uint8_t> bin;
};

}  // namespace sg::test

/*
 * Loads glTF files into meshes, one per named node that carries a mesh, and answers references
 * such as models/FILE.glb#NODE. A reference goes from LoadMesh through Model::FindMesh to
 * Model::Find, which keeps loaded models by name for each world and calls Model::Load on a miss.
 * Load reads the bytes, lets tinygltf parse them with callbacks that confine file access and
 * decode images, then has ModelReader convert the result. Node matrices come before any mesh,
 * since placing and skinning both use them. What ModelReader refuses is thrown as ReadError and
 * becomes Load's error text.
 */
#include "platform/render/Model.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <unordered_map>

#include "platform/core/ContentName.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture.h"

namespace sg {

namespace gltf = tinygltf;

namespace {

// Loaded models of one world, by name.
class ModelCache : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  // The entries share ownership, so a model stays loaded while its entry stands, even when no
  // object shows its meshes.
  std::unordered_map<std::string, std::shared_ptr<Model>> byName;
};

// Thrown inside one read and caught at its top.
struct ReadError {
  std::string what;
};

// Compares canonical paths, so that ".." and existing symbolic links are resolved first. The
// comparison goes by path component: under the root /content, /content/a.bin is inside and
// /content2/a.bin is not. A path that cannot be resolved counts as outside.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::path f = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  std::filesystem::path r = std::filesystem::weakly_canonical(root, ec);
  if (ec) return false;
  // Both ends are given because the file's path may be shorter than the root's; it then runs out
  // first and rootEnd stays short of r.end().
  auto [rootEnd, unused] = std::mismatch(r.begin(), r.end(), f.begin(), f.end());
  return rootEnd == r.end();
}

// Reads a whole file, asking for its size first so that one over the limit is refused before any
// of it is held in memory. `error` is written without a test, so callers must pass a string.
bool ReadBytes(const std::filesystem::path& file, std::vector<unsigned char>& out, std::string* error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    *error = "no such file";
    return false;
  }
  if (size > Model::maxFileBytes) {
    *error = std::to_string(size) + " bytes: at most " + std::to_string(Model::maxFileBytes);
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that does not open gives no bytes, and one cut short gives too few; both show as a
  // difference from the size asked for above.
  if (out.size() != size) {
    *error = "cannot be read";
    return false;
  }
  return true;
}

// Files a .gltf names (buffers, images) are read only from inside the content folder.
struct Confined {
  // tinygltf's callbacks get this object as their user pointer, so it has to live until parsing is
  // done.
  std::filesystem::path root;
};

// A file outside the root is reported as absent, whether or not it exists.
bool ConfinedExists(const std::string& file, void* user) {
  std::error_code ec;
  return Inside(file, static_cast<Confined*>(user)->root) && std::filesystem::is_regular_file(file, ec);
}

// Passes the path on as written, with no expansion of "~" or environment variables.
std::string KeepPath(const std::string& file, void*) { return file; }

// Checks the folder itself instead of counting on an earlier ConfinedExists call. The size limit
// in ReadBytes applies to each named file separately, not to their sum.
bool ConfinedRead(std::vector<unsigned char>* out, std::string* error, const std::string& file, void* user) {
  if (!Inside(file, static_cast<Confined*>(user)->root)) {
    *error = file + ": outside the content folder";
    return false;
  }
  std::string e;
  if (!ReadBytes(file, *out, &e)) {
    *error = file + ": " + e;
    return false;
  }
  return true;
}

// Reports failure for each write, so loading a model leaves the disk as it was.
bool NoWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Images through the engine's own reader, with its bound on their size.
struct Images {
  std::string modelName;
  // Indexed by the file's image number; a null entry is an image that was not decoded.
  std::vector<std::shared_ptr<Texture>> decoded;
  // Summed over all images of one model, so many small images can reach the limit as well as one
  // big one.
  size_t pixels = 0;
};

// Called by tinygltf with the encoded bytes of one image. The texture goes into Images, where
// ModelReader::Image picks it up by index; tinygltf's own image receives only the size and format,
// not the pixels.
bool DecodeImage(gltf::Image* image, const int index, std::string* error, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
  auto& images = *static_cast<Images*>(user);
  std::string name = images.modelName + "#image" + std::to_string(index);
  std::string e;
  std::shared_ptr<Texture> texture = Texture::Decode(bytes, static_cast<size_t>(size), name, &e);
  if (!texture) {
    *error = "image " + std::to_string(index) + (image->name.empty() ? "" : " \"" + image->name + "\"") + ": " + e;
    return false;
  }
  images.pixels += static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height());
  if (images.pixels > Model::maxPixels) {
    *error = "its images hold more than " + std::to_string(Model::maxPixels) + " pixels";
    return false;
  }
  // Grows the list to reach the index: if image 2 comes first, the list gets three entries and 0
  // and 1 stay null until their turn.
  if (images.decoded.size() <= static_cast<size_t>(index)) images.decoded.resize(static_cast<size_t>(index) + 1);
  images.decoded[static_cast<size_t>(index)] = texture;
  image->width = texture->Width();
  image->height = texture->Height();
  image->component = 4;
  image->bits = 8;
  return true;
}

// The node's transform relative to its parent. A full matrix takes precedence; otherwise whichever
// of translation, rotation and scale are present are combined, and a node with none of them gets
// the identity.
Matrix4 LocalMatrix(const gltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix4 m;
    // glTF and glm both store columns one after another, so element c * 4 + r belongs at m[c][r]:
    // element 12 is m[3][0], the x translation.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(node.matrix[static_cast<size_t>(c * 4 + r)]);
    return m;
  }
  // Multiplied in the order translation, rotation, scale, so a point is scaled first, then turned,
  // then moved.
  Matrix4 m{1.0f};
  if (node.translation.size() == 3)
    m = glm::translate(m, Vector3(node.translation[0], node.translation[1], node.translation[2]));
  // glTF stores a quaternion as x, y, z, w, while the constructor takes w first; hence index 3
  // leads.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                   static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, Vector3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

}  // namespace

// Turns tinygltf's view of one file into the engine's meshes.
class ModelReader {
 public:
  // Keeps references only: both arguments must outlive the reader.
  ModelReader(const gltf::Model& file, const Images& images) : file(file), images(images) {}

  // Fills `model` node by node. A ReadError can leave it half filled, so the caller has to drop it
  // then.
  void Read(Model& model) {
    NodeMatrices();
    for (size_t n = 0; n < file.nodes.size(); ++n) {
      const gltf::Node& node = file.nodes[n];
      // A mesh is looked up by its node's name, so a nameless node yields none. Its matrix still
      // counts for the nodes below it.
      if (node.mesh < 0 || node.name.empty()) continue;
      if (model.meshes.count(node.name)) throw ReadError{"two nodes are named \"" + node.name + "\""};
      std::string where = "node \"" + node.name + "\"";
      auto mesh = std::make_shared<Mesh>();
      // The same form as a reference: node "Arm" of models/a.glb becomes "models/a.glb#Arm".
      mesh->name = model.name + "#" + node.name;
      // The model hands the same mesh to everyone who asks; the flag makes MeshFilter::MutableMesh
      // copy it before a change.
      mesh->readOnly = true;
      ReadMesh(At(file.meshes, node.mesh, where + ": mesh"), *mesh, where);
      // A skinned mesh keeps its vertices as stored, because its joints place it and glTF ignores
      // the node's own transform. A mesh without bone weights is placed by its node even if that
      // node names a skin.
      if (node.skin >= 0 && !mesh->boneWeights.empty())
        ReadSkin(At(file.skins, node.skin, where + ": skin"), *mesh, where);
      else if (!mesh->boneWeights.empty())
        throw ReadError{where + ": has bone weights but no skin"};
      else
        Place(*mesh, world[n]);
      model.meshes[node.name] = std::move(mesh);
    }
  }

 private:
  // Guards each index taken from the file. tinygltf marks an index that was not given as -1, which
  // is refused here too, so callers test optional ones beforehand.
  template <class T>
  static const T& At(const std::vector<T>& list, int index, const std::string& what) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
      throw ReadError{what + " " + std::to_string(index) + " does not exist"};
    return list[static_cast<size_t>(index)];
  }

  // Each node's matrix in the file's space, from the roots down; a node below two parents or in
  // a loop is refused.
  void NodeMatrices() {
    const size_t count = file.nodes.size();
    std::vector<int> parent(count, -1);
    for (size_t n = 0; n < count; ++n)
      for (int c : file.nodes[n].children) {
        // Called for its check alone: `c` indexes `parent` next.
        At(file.nodes, c, "node " + std::to_string(n) + ": child node");
        // A child listed twice by the same node is caught here as well, since its parent is
        // already set.
        if (parent[static_cast<size_t>(c)] >= 0 || static_cast<size_t>(c) == n)
          throw ReadError{"node " + std::to_string(c) + " has more than one parent"};
        parent[static_cast<size_t>(c)] = static_cast<int>(n);
      }
    world.assign(count, Matrix4{1.0f});
    std::vector<size_t> order;
    // The roots come first and each visited node appends its children, so a parent's matrix is
    // ready before any child needs it.
    for (size_t n = 0; n < count; ++n)
      if (parent[n] < 0) order.push_back(n);
    for (size_t i = 0; i < order.size(); ++i) {
      // Walked by index because the push_back below may move the vector's storage.
      size_t n = order[i];
      Matrix4 above = parent[n] < 0 ? Matrix4{1.0f} : world[static_cast<size_t>(parent[n])];
      world[n] = above * LocalMatrix(file.nodes[n]);
      // The dot product is not finite if any number in the column is infinite or NaN. It also
      // overflows for finite but huge ones: 1e20 squared exceeds a float's range and is refused.
      for (int c = 0; c < 4; ++c)
        if (!std::isfinite(glm::dot(world[n][c], world[n][c])))
          throw ReadError{"node " + std::to_string(n) + " is not placed by finite numbers"};
      for (int c : file.nodes[n].children) order.push_back(static_cast<size_t>(c));
    }
    // Nodes in a loop all have a parent, so no root leads to them: with nodes 1 and 2 naming each
    // other and node 0 apart, only 1 of 3 is visited.
    if (order.size() != count) throw ReadError{"its nodes form a loop"};
  }

  // The accessor's elements, `components` numbers each, as doubles (normalised integers in
  // [0, 1]); refused unless it is of one of the `types` and lies inside its buffer.
  std::vector<double> Numbers(int index, int type, std::initializer_list<int> componentTypes,
                              const std::string& what) const {
    const gltf::Accessor& a = At(file.accessors, index, what + ": accessor");
    if (a.type != type) throw ReadError{what + ": accessor " + std::to_string(index) + " has the wrong type"};
    if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) == componentTypes.end())
      throw ReadError{what + ": accessor " + std::to_string(index) + " has the wrong component type"};
    if (a.sparse.isSparse) throw ReadError{what + ": sparse accessors are not read"};
    // The count is the file's claim, so it is bounded before the vector below is sized by it.
    if (a.count > maxElements)
      throw ReadError{what + ": accessor " + std::to_string(index) + " has more than " + std::to_string(maxElements) +
                      " elements"};
    const size_t n = static_cast<size_t>(gltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
    std::vector<double> out(a.count * n, 0.0);
    if (a.bufferView < 0 || a.count == 0) return out;  // all zeros, as glTF says
    const gltf::BufferView& view = At(file.bufferViews, a.bufferView, what + ": buffer view");
    const gltf::Buffer& buffer = At(file.buffers, view.buffer, what + ": buffer");
    const size_t size = static_cast<size_t>(gltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)));
    const size_t element = size * n;
    // A byteStride of 0 means the elements are packed without gaps.
    const size_t stride = view.byteStride ? view.byteStride : element;
    // In this order, so that no sum can wrap around.
    const size_t bytes = buffer.data.size();
    // The last element needs only its own size, not a full stride. For packed VEC3 floats in a
    // view of 100 bytes at offset 4, 8 elements take 12 * 7 + 12 = 96 of the 96 bytes left and
    // pass; 9 would need 108. The count is at least 1 here, so count - 1 cannot wrap.
    if (view.byteOffset > bytes || view.byteLength > bytes - view.byteOffset || stride < element || stride > 256 ||
        a.byteOffset > view.byteLength || stride * (a.count - 1) + element > view.byteLength - a.byteOffset)
      throw ReadError{what + ": accessor " + std::to_string(index) + " reaches beyond its buffer"};
    const unsigned char* base = buffer.data.data() + view.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i)
      for (size_t k = 0; k < n; ++k) out[i * n + k] = Component(base + i * stride + k * size, a);
    return out;
  }

  // Of one accessor: a bound on what it may make the loader allocate.
  static constexpr size_t maxElements = 4 * Model::maxVertices;

  // Reads one number as a double, which holds each of these types exactly. A normalised integer is
  // divided by its type's maximum: byte 51 becomes 51 / 255 = 0.2.
  static double Component(const unsigned char* p, const gltf::Accessor& a) {
    // The argument only selects T. The bytes are copied because `p` need not be aligned for T.
    auto read = [p]<class T>(T) {
      T v;
      std::memcpy(&v, p, sizeof v);
      return v;
    };
    switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return read(float{});
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return read(uint8_t{}) / (a.normalized ? 255.0 : 1.0);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return read(uint16_t{}) / (a.normalized ? 65535.0 : 1.0);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        return read(uint32_t{});
      // Not reached through Numbers: its callers list only the four types above.
      default:
        return 0;
    }
  }

  // Joins all primitives into one set of vertices and triangles, with a SubMesh per primitive for
  // its index range and material. Fills boneWeights, which Read then uses to choose between
  // ReadSkin and Place.
  void ReadMesh(const gltf::Mesh& source, Mesh& mesh, const std::string& where) {
    for (size_t p = 0; p < source.primitives.size(); ++p) {
      const gltf::Primitive& primitive = source.primitives[p];
      std::string what = where + ": primitive " + std::to_string(p);
      // tinygltf leaves the mode at -1 when none is set, and glTF's default is triangles.
      if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES)
        throw ReadError{what + ": only triangle lists are drawn"};
      auto attribute = [&](const char* key) {
        auto it = primitive.attributes.find(key);
        return it == primitive.attributes.end() ? -1 : it->second;
      };
      if (attribute("POSITION") < 0) throw ReadError{what + ": has no POSITION"};
      // Where this primitive's vertices begin in the joined mesh. Its indices are shifted by this:
      // after a primitive of 24 vertices, index 3 of the next becomes 27.
      const size_t first = mesh.vertices.size();
      const std::vector<double> positions =
          Numbers(attribute("POSITION"), TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT}, what + " POSITION");
      const size_t count = positions.size() / 3;
      if (first + count > Model::maxVertices)
        throw ReadError{where + ": more than " + std::to_string(Model::maxVertices) + " vertices"};
      for (size_t i = 0; i < count; ++i) {
        mesh.vertices.emplace_back(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
        // As with the node matrices, coordinates whose squares overflow a float are refused too.
        if (!std::isfinite(glm::dot(mesh.vertices.back(), mesh.vertices.back())))
          throw ReadError{what + ": vertex " + std::to_string(i) + " is not at a finite position"};
      }

      // Reads a further attribute and insists on one element per position, so that the loops below
      // can index up to `count`. The attribute must exist: callers test for it first.
      auto matching = [&](const char* key, int type, std::initializer_list<int> components) {
        std::vector<double> v = Numbers(attribute(key), type, components, what + " " + key);
        if (v.size() / static_cast<size_t>(gltf::GetNumComponentsInType(static_cast<uint32_t>(type))) != count)
          throw ReadError{what + ": " + key + " and POSITION differ in length"};
        return v;
      };
      constexpr auto f = TINYGLTF_COMPONENT_TYPE_FLOAT, b = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                     s = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
      if (attribute("NORMAL") >= 0) {
        std::vector<double> v = matching("NORMAL", TINYGLTF_TYPE_VEC3, {f});
        for (size_t i = 0; i < count; ++i) mesh.normals.emplace_back(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
      }
      if (attribute("TEXCOORD_0") >= 0) {
        std::vector<double> v = matching("TEXCOORD_0", TINYGLTF_TYPE_VEC2, {f, b, s});
        for (size_t i = 0; i < count; ++i) mesh.uv.emplace_back(v[2 * i], v[2 * i + 1]);
      }
      if (attribute("COLOR_0") >= 0) {
        const gltf::Accessor& a = At(file.accessors, attribute("COLOR_0"), what + " COLOR_0: accessor");
        // Whatever is not VEC3 is read as VEC4, so Numbers refuses any other type. Colours without
        // alpha get 1.
        const int n = a.type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
        std::vector<double> v = matching("COLOR_0", n == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4, {f, b, s});
        for (size_t i = 0; i < count; ++i)
          mesh.colors.push_back({static_cast<float>(v[n * i]), static_cast<float>(v[n * i + 1]),
                                 static_cast<float>(v[n * i + 2]), n == 4 ? static_cast<float>(v[n * i + 3]) : 1.0f});
      }
      if (attribute("JOINTS_0") >= 0 || attribute("WEIGHTS_0") >= 0) {
        if (attribute("JOINTS_0") < 0 || attribute("WEIGHTS_0") < 0)
          throw ReadError{what + ": JOINTS_0 and WEIGHTS_0 come together"};
        std::vector<double> joints = matching("JOINTS_0", TINYGLTF_TYPE_VEC4, {b, s});
        std::vector<double> weights = matching("WEIGHTS_0", TINYGLTF_TYPE_VEC4, {f, b, s});
        for (size_t i = 0; i < count; ++i) {
          BoneWeights w;
          double sum = 0;
          for (int k = 0; k < 4; ++k) {
            w.bones[k] = static_cast<int>(joints[4 * i + k]);
            // A negative weight counts as 0.
            w.weights[k] = static_cast<float>(std::max(weights[4 * i + k], 0.0));
            sum += w.weights[k];
          }
          if (sum <= 0) throw ReadError{what + ": vertex " + std::to_string(i) + " has no bone weight"};
          // Scales the weights to a sum of 1, so the file's need not add up: 2, 1, 1, 0 becomes
          // 0.5, 0.25, 0.25, 0. The check above keeps this from dividing by zero.
          w.weights /= static_cast<float>(sum);
          mesh.boneWeights.push_back(w);
        }
      }
      // Every attribute is there for every vertex of a mesh, or for none.
      auto complete = [&](size_t have, const char* key) {
        // Run after each primitive, so it catches either order: 10 vertices without normals
        // followed by 5 with them gives 5 normals for 15 vertices, and the reverse gives 10 for
        // 15.
        if (have != 0 && have != mesh.vertices.size())
          throw ReadError{where + ": " + key + " is given for some of its primitives only"};
      };
      complete(mesh.normals.size(), "NORMAL");
      complete(mesh.uv.size(), "TEXCOORD_0");
      complete(mesh.colors.size(), "COLOR_0");
      complete(mesh.boneWeights.size(), "JOINTS_0");

      SubMesh sub;
      sub.firstIndex = static_cast<int>(mesh.triangles.size());
      if (primitive.indices >= 0) {
        std::vector<double> indices = Numbers(primitive.indices, TINYGLTF_TYPE_SCALAR,
                                              {b, s, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}, what + " indices");
        for (double i : indices) {
          // Compared with this primitive's own count before the shift, so an index cannot reach
          // into another primitive's vertices.
          if (i >= static_cast<double>(count)) throw ReadError{what + ": an index names a vertex it does not have"};
          mesh.triangles.push_back(static_cast<int>(first + static_cast<size_t>(i)));
        }
      } else {
        // Without indices, the vertices form triangles in the order they are stored.
        for (size_t i = 0; i < count; ++i) mesh.triangles.push_back(static_cast<int>(first + i));
      }
      // Counted per primitive: leftovers of two primitives must not combine into a triangle across
      // them.
      if ((mesh.triangles.size() - static_cast<size_t>(sub.firstIndex)) % 3)
        throw ReadError{what + ": its indices are not whole triangles"};
      sub.indexCount = static_cast<int>(mesh.triangles.size()) - sub.firstIndex;
      bool singleSided = false;
      // A primitive without a material keeps these defaults and counts as double-sided.
      Material look;
      if (primitive.material >= 0) {
        const gltf::Material& m = At(file.materials, primitive.material, what + ": material");
        look = ReadMaterial(m, where + ": material \"" + m.name + "\"");
        singleSided = !m.doubleSided;
      }
      sub.material = std::make_shared<const Material>(std::move(look));
      // Stays true only if each primitive has a single-sided material; one exception clears it for
      // the rest of the mesh.
      mesh.closed = (p == 0 || mesh.closed) && singleSided;
      mesh.subMeshes.push_back(std::move(sub));
    }
    // Covers a mesh with no primitives as well as one whose primitives are all empty.
    if (mesh.triangles.empty()) throw ReadError{where + ": has no triangles"};
  }

  // The decoded texture behind a material's slot, or null when the slot is unused. The texture is
  // shared, so it outlives the Images it was decoded into.
  std::shared_ptr<const Texture> Image(const gltf::TextureInfo& info, const std::string& what) const {
    if (info.index < 0) return nullptr;
    if (info.texCoord != 0) throw ReadError{what + ": only TEXCOORD_0 is read"};
    const gltf::Texture& t = At(file.textures, info.index, what + ": texture");
    At(file.images, t.source, what + ": image");
    size_t i = static_cast<size_t>(t.source);
    // The file may list an image for which DecodeImage stored nothing, so the index being valid is
    // not enough.
    if (i >= images.decoded.size() || !images.decoded[i]) throw ReadError{what + ": its image was not read"};
    return images.decoded[i];
  }

  Material ReadMaterial(const gltf::Material& m, const std::string& what) const {
    Material out;
    const auto& pbr = m.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      out.color = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                   static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
    out.image = Image(pbr.baseColorTexture, what + " base colour");
    // Blender writes a glow stronger than 1 as an extension.
    double strength = 1;
    // Without the extension, or with a value that is not a number, the strength stays 1. A factor
    // of 0.5 with strength 4 gives an emission of 2.
    if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end())
      if (const gltf::Value& v = it->second.Get("emissiveStrength"); v.IsNumber()) strength = v.GetNumberAsDouble();
    if (m.emissiveFactor.size() == 3)
      out.emission =
          Vector3(m.emissiveFactor[0], m.emissiveFactor[1], m.emissiveFactor[2]) * static_cast<float>(strength);
    out.emissionImage = Image(m.emissiveTexture, what + " emission");
    // The lit shader has one highlight: smoother surfaces get a stronger one.
    const float roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
    // Squared, so the highlight fades quickly: roughness 0 gives 1, 0.5 gives 0.25 and 1 gives
    // none.
    out.specular = (1 - roughness) * (1 - roughness);
    out.metallic = std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f);
    if (m.alphaMode == "BLEND") {
      out.blend = BlendMode::Transparent;
    } else if (m.alphaMode == "MASK") {
      // A cutoff of 0 would switch cutting out off, so a masked material keeps at least a tiny
      // one.
      out.alphaCutoff = std::max(static_cast<float>(m.alphaCutoff), 1e-4f);
    } else {
      // Material::IsSolid also looks at alpha: a leftover 0.5 would make this surface count as not
      // solid.
      out.color.a = 1;  // an opaque surface ignores alpha
    }
    return out;
  }

  // Appends a name, a bind matrix and a rest matrix for each joint, so the three lists share the
  // index that the bone weights use. Needs `world` from NodeMatrices.
  void ReadSkin(const gltf::Skin& skin, Mesh& mesh, const std::string& where) const {
    if (skin.joints.empty() || skin.joints.size() > static_cast<size_t>(Mesh::maxBones))
      throw ReadError{where + ": its skin has " + std::to_string(skin.joints.size()) + " joints (1 to " +
                      std::to_string(Mesh::maxBones) + ")"};
    std::vector<double> inverse;
    if (skin.inverseBindMatrices >= 0) {
      inverse = Numbers(skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, {TINYGLTF_COMPONENT_TYPE_FLOAT},
                        where + ": inverse bind matrices");
      if (inverse.size() != 16 * skin.joints.size())
        throw ReadError{where + ": its skin has not one inverse bind matrix per joint"};
    }
    for (size_t j = 0; j < skin.joints.size(); ++j) {
      const gltf::Node& joint = At(file.nodes, skin.joints[j], where + ": joint node");
      if (joint.name.empty()) throw ReadError{where + ": joint " + std::to_string(j) + " has no name"};
      // Bones are told apart by name, so a name may occur once per skin.
      if (std::find(mesh.boneNames.begin(), mesh.boneNames.end(), joint.name) != mesh.boneNames.end())
        throw ReadError{where + ": two joints are named \"" + joint.name + "\""};
      mesh.boneNames.push_back(joint.name);
      // Stays the identity when the skin gives no inverse bind matrices, as glTF defines it.
      Matrix4 bind{1.0f};
      // Sixteen numbers per joint, column by column: joint 2's matrix starts at 32.
      if (!inverse.empty())
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 4; ++r) bind[c][r] = static_cast<float>(inverse[16 * j + 4 * c + r]);
      mesh.bindPoses.push_back(bind);
      mesh.boneRests.push_back(world[static_cast<size_t>(skin.joints[j])]);
    }
    for (BoneWeights& w : mesh.boneWeights)
      for (int k = 0; k < 4; ++k)
        if (static_cast<size_t>(w.bones[k]) >= skin.joints.size()) {
          // Files may put any number in a slot of weight 0, so only a weighted slot with an
          // unknown joint is an error.
          if (w.weights[k] > 0)
            throw ReadError{where + ": a vertex names joint " + std::to_string(w.bones[k]) + " of a skin of " +
                            std::to_string(skin.joints.size())};
          w.bones[k] = 0;  // unweighted, but the shader still reads its matrix
        }
  }

  // A rigid mesh where its node puts it in the file.
  static void Place(Mesh& mesh, const Matrix4& m) {
    if (m == Matrix4{1.0f}) return;
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // (1, 1, 0) turns to (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (Vector3& v : mesh.vertices) v = Vector3(m * Vector4(v, 1));
    for (Vector3& n : mesh.normals) n = Normalized(normalMatrix * n);
    // Swapping two corners, (0, 1, 2) to (0, 2, 1), reverses the winding and makes the faces point
    // outward again. A scale of (-1, 1, 1) has determinant -1.
    if (glm::determinant(glm::mat3(m)) < 0)  // a mirroring node turns the faces inside out
      for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
  }

  const gltf::Model& file;
  const Images& images;
  // One matrix per node, by node index; empty until NodeMatrices has run.
  std::vector<Matrix4> world;
};

// Reads one file without touching the cache. Gives null on failure, with the reason after the
// file's path in `error`, which may be null.
std::shared_ptr<Model> Model::Load(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                                   std::string name, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = file.string() + ": " + what;
    return nullptr;
  };
  std::vector<unsigned char> bytes;
  std::string e;
  if (!ReadBytes(file, bytes, &e)) return fail(e);

  Confined confined{contentRoot};
  // Copies the name, which is moved into the model further down.
  Images images{name, {}};
  gltf::TinyGLTF loader;
  // The loader holds plain pointers to `confined` and `images`, so both must stay in scope until
  // parsing ends.
  loader.SetFsCallbacks({&ConfinedExists, &KeepPath, &ConfinedRead, &NoWrite, &confined});
  loader.SetImageLoader(&DecodeImage, &images);
  gltf::Model parsed;
  std::string err, warn;
  // Relative names of buffers and images in the file start from its own folder.
  const std::string folder = file.parent_path().string();
  // Text only for exactly ".gltf"; any other extension is parsed as the binary form.
  bool ok = file.extension() == ".gltf"
                ? loader.LoadASCIIFromString(&parsed, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<unsigned>(bytes.size()), folder)
                : loader.LoadBinaryFromMemory(&parsed, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()),
                                              folder);
  if (!ok) {
    while (!err.empty() && err.back() == '\n') err.pop_back();
    return fail(err.empty() ? "not a glTF 2.0 file" : err);
  }
  auto model = std::shared_ptr<Model>(new Model());
  model->name = std::move(name);
  try {
    ModelReader(parsed, images).Read(*model);
  } catch (const ReadError& r) {
    return fail(r.what);
  }
  return model;
}

// Looks in the world's cache first and loads on a miss. Only a successful load is stored, so a
// failed name is tried afresh next time.
std::shared_ptr<Model> Model::Find(World& world, const std::string& name, std::string* error) {
  auto& cache = world.System<ModelCache>().byName;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const std::string prefix = "models/";
  std::filesystem::path relative = name;
  // The name must start with the prefix, have something after it and end in a known extension:
  // "models/" alone is refused.
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size() ||
      (relative.extension() != ".glb" && relative.extension() != ".gltf")) {
    if (error) *error = "unknown model " + QuotedName(name) + ": expected models/NAME.glb or .gltf (in content/models)";
    return nullptr;
  }
  std::filesystem::path file = ContentFile(world.ContentRoot(), name, error);
  if (file.empty()) return nullptr;
  std::shared_ptr<Model> model = Load(file, world.ContentRoot(), name, error);
  if (model) cache[name] = model;
  return model;
}

// Splits at the first '#', so a node's name may contain one but the file's may not:
// "models/a.glb#Arm#L" asks models/a.glb for "Arm#L".
std::shared_ptr<Mesh> Model::FindMesh(World& world, const std::string& reference, std::string* error) {
  size_t hash = reference.find('#');
  if (hash == std::string::npos || hash + 1 == reference.size()) {
    if (error) *error = "mesh \"" + reference + "\": expected models/FILE.glb#NODE";
    return nullptr;
  }
  std::shared_ptr<Model> model = Find(world, reference.substr(0, hash), error);
  if (!model) return nullptr;
  const std::string node = reference.substr(hash + 1);
  if (std::shared_ptr<Mesh> mesh = model->MeshOf(node)) return mesh;
  // Lists the nodes that do exist, so that a misspelt name is easy to correct.
  if (error) {
    std::string names;
    for (const std::string& n : model->MeshNodes()) names += (names.empty() ? "" : ", ") + n;
    *error = model->Name() + " has no mesh node \"" + node + "\" (it has " + (names.empty() ? "none" : names) + ")";
  }
  return nullptr;
}

// Returns the model's own mesh, not a copy, or null for an unknown node.
std::shared_ptr<Mesh> Model::MeshOf(const std::string& node) const {
  auto it = meshes.find(node);
  return it == meshes.end() ? nullptr : it->second;
}

std::vector<std::string> Model::MeshNodes() const {
  std::vector<std::string> names;
  for (const auto& [n, mesh] : meshes) names.push_back(n);
  return names;
}

namespace {

// Meshes named in files: "primitive:NAME" or "models/FILE.glb#NODE".
std::shared_ptr<Mesh> LoadMesh(World& world, const std::string& name, std::string* error) {
  // Only names that start with "models/" go to the model loader; the rest are left to Primitives,
  // which also reports unknown ones.
  if (name.rfind("models/", 0) == 0) return Model::FindMesh(world, name, error);
  return Primitives::Find(name, error);
}

// The comma expression gives the call a value to initialise a constant with, so the loader is
// registered during static initialisation.
const bool registered = (RegisterAssetLoader<Mesh>(LoadMesh), true);

}  // namespace

}  // namespace sg

/*
 * Ties a skinned mesh to bone objects found by name and gives the matrices that pose it. Bind
 * stores an offset for each bone, BoneMatrices combines the offsets with where the bones are now,
 * and WorldBounds boxes the same bones. The last two compare boundMesh with mesh to notice a swap.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace sg {

Transform* SkinnedMeshRenderer::FindBone(const std::string& name) const {
  const Transform& root = rootBone ? rootBone->GetTransform() : GetTransform();
  return root.Owner().name == name ? const_cast<Transform*>(&root) : root.FindDeep(name);
}

bool SkinnedMeshRenderer::CheckBones(std::string* error) const {
  if (!mesh) return true;
  for (const std::string& name : mesh->boneNames)
    if (!FindBone(name)) {
      *error = "no bone object named \"" + name + "\" (a joint of " + mesh->name + ") at or below \"" +
               (rootBone ? rootBone->name : Owner().name) + "\"";
      return false;
    }
  return true;
}

bool SkinnedMeshRenderer::Bind(std::string* error) {
  // Recorded before anything can fail, so BoneMatrices doesn't retry and log the same failure on
  // every call.
  boundMesh = mesh.get();
  bones.clear();
  offsets.clear();
  matrices.clear();
  reach = 0;
  if (!mesh || !mesh->Skinned()) return true;
  if (!CheckBones(error)) return false;
  const Matrix4 placed = GetTransform().LocalToWorldMatrix();
  for (size_t j = 0; j < mesh->boneNames.size(); ++j) {
    Transform* bone = FindBone(mesh->boneNames[j]);
    bones.emplace_back(bone);
    // Chosen so that the bone's matrix times this offset gives placed * rest * bind pose at this
    // moment; afterwards only the bone's movement since binding changes the result.
    offsets.push_back(glm::inverse(bone->LocalToWorldMatrix()) * placed * mesh->boneRests[j] * mesh->bindPoses[j]);
  }
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const BoneWeights& w = mesh->boneWeights[i];
    int heaviest = 0;
    for (int k = 1; k < 4; ++k)
      if (w.weights[k] > w.weights[heaviest]) heaviest = k;
    const size_t bone = static_cast<size_t>(w.bones[heaviest]);
    if (bone >= bones.size()) continue;
    Vector3 p = Vector3(placed * Vector4(mesh->vertices[i], 1));
    reach = std::max(reach, Magnitude(p - bones[bone]->Position()));
  }
  return true;
}

void SkinnedMeshRenderer::Awake() {
  std::string error;
  if (!Bind(&error)) GetWorld().log.Error("{}: {}; drawn unskinned", Owner().name, error);
}

const std::vector<Matrix4>& SkinnedMeshRenderer::BoneMatrices() {
  if (boundMesh != mesh.get()) {
    std::string error;
    if (!Bind(&error)) GetWorld().log.Error("{}: {}; drawn unskinned", Owner().name, error);
  }
  matrices.resize(bones.size());
  for (size_t j = 0; j < bones.size(); ++j) {
    const Transform* bone = bones[j].Get();
    // One lost bone empties the whole list, so no caller gets a half-filled pose.
    if (!bone) {
      matrices.clear();
      break;
    }
    matrices[j] = bone->LocalToWorldMatrix() * offsets[j];
  }
  return matrices;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  // Being const, this can't bind again, so a swapped mesh gets the plain box until BoneMatrices
  // has run.
  if (bones.empty() || boundMesh != mesh.get()) return Renderer::WorldBounds();
  Bounds box;
  bool first = true;
  for (const Ref<Transform>& bone : bones) {
    if (!bone) return Renderer::WorldBounds();
    Vector3 p = bone->Position();
    if (first)
      box = {p, Vec3::zero};
    else
      box.Encapsulate(p);
    first = false;
  }
  // Bones at x 0 and 2 with a reach of 0.5 give a box from -0.5 to 2.5 along x.
  box.extents += Vector3(reach);
  return box;
}

SG_COMPONENT(SkinnedMeshRenderer, Renderer) {
  t.Field("rootBone", &SkinnedMeshRenderer::rootBone);
  t.Check(&SkinnedMeshRenderer::CheckBones);
}

}  // namespace sg

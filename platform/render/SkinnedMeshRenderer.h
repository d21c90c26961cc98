#pragma once
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace sg {

// Draws a skinned mesh (a model's, "models/FILE.glb#NODE") moved by the character's own bone
// objects: each joint of the skin is bound to the object of its name at or below `rootBone`
// (or this object). The bones' pose when they are bound is the pose the mesh was modelled in;
// the mesh is placed by this object then, and by the bones from then on, so clips, ragdolls and
// code move it by moving the bones. A mesh without a skin is drawn rigid, as a MeshRenderer's.
class SkinnedMeshRenderer : public Renderer {
 public:
  Ref<SceneObject> rootBone;

  const Mesh* DrawnMesh() const override { return mesh.get(); }
  // Around the bones, as far out as the mesh reaches from them.
  Bounds WorldBounds() const override;
  // Runs once when the renderer joins the running world, before any clip has moved the bones.
  void Awake() override;

  // Binds the mesh's joints to the bones by name, their present pose being the rest pose; false,
  // naming the joint, when a bone is missing.
  bool Bind(std::string* error);
  // Per bone of the skin: the matrix from the mesh's space to the world in the bones' present
  // pose (bound first if the mesh changed). Empty when the mesh has no skin or a bone is gone.
  const std::vector<Matrix4>& BoneMatrices();
  // The load's test: every joint has a bone.
  bool CheckBones(std::string* error) const;

 private:
  Transform* FindBone(const std::string& name) const;

  const Mesh* boundMesh = nullptr;
  std::vector<Ref<Transform>> bones;
  std::vector<Matrix4> offsets;  // each bone's world space at rest to the mesh's, placed
  std::vector<Matrix4> matrices;
  float reach = 0;  // how far a vertex lies from its heaviest bone, at rest
};

}  // namespace sg

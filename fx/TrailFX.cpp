/*
 * Builds a ribbon mesh from recent world positions of a blade. Start subscribes to the hero's
 * melee channel, which sets atkState. While that names an attack and the hero is in combat,
 * LateUpdate samples and rebuilds; otherwise it clears samples and mesh once, with isClean
 * recording that this is done.
 */
#include "fx/TrailFX.h"

#include "hero/HeroAnim.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"

namespace sg {

void TrailFX::Start() {
  startPoint = &GetTransform();
  hMotion = GetTransform().Root().Owner().GetComponent<HeroAnim>();
  mf = GetComponent<MeshFilter>();
  Log& log = GetWorld().log;
  if (!mf) log.Error("TrailFX on \"{}\": no MeshFilter beside it; the trail is not drawn", Owner().Path());
  if (!endPoint) log.Error("TrailFX on \"{}\": no endPoint (the blade's tip) is set", Owner().Path());
  if (hMotion)
    hMotion->doMeleeDel.Add([this](const std::string& s) { DoAtkState(s); });
  else
    log.Error("TrailFX on \"{}\": no HeroAnim on the root object", Owner().Path());
}

void TrailFX::LateUpdate() {
  const float now = GetWorld().time.GameTime();
  bool active = atkState != "None" && hMotion && hMotion->mainState == HeroAnim::MainState::Combat;
  if (active && endPoint) {
    Sample(now);
    Rebuild(now);
  } else if (!isClean) {
    sections.clear();
    if (mf && mf->mesh) mf->MutableMesh().Clear();
    isClean = true;
  }
}

void TrailFX::Sample(float now) {
  while (!sections.empty() && now > sections.back().time + time) sections.pop_back();
  // Only the base's movement counts: with minDistance 0.1, its squared distance from the newest
  // sample must exceed 0.01.
  Vector3 base = startPoint->Position();
  if (sections.empty() ||
      glm::dot(sections.front().startP - base, sections.front().startP - base) > minDistance * minDistance)
    sections.push_front({base, endPoint->Position(), now});
  // Whatever was drawn now needs clearing once the attack is over, even after a short one.
  isClean = false;
}

void TrailFX::Rebuild(float now) {
  if (!mf) return;
  Mesh& mesh = mf->MutableMesh();
  mesh.Clear();
  // A strip needs two samples; the mesh is already cleared, so no old ribbon stays.
  if (sections.size() < 2) return;
  const Transform& self = GetTransform();
  for (size_t k = 0; k < sections.size(); ++k) {
    const TrailSection& s = sections[k];
    // The newest sample stays at 0 however old it is. With time 0.4, another taken 0.1 s ago gets
    // 0.25.
    float u = k == 0 ? 0.0f : Clamp01((now - s.time) / time);
    Color c = Lerp(startColor, endColor, u);
    // Samples are in world space but the mesh is local, so they are converted again each frame as
    // the object moves.
    mesh.vertices.push_back(self.InverseTransformPoint(s.startP));
    mesh.vertices.push_back(self.InverseTransformPoint(s.endP));
    mesh.colors.insert(mesh.colors.end(), {c, c});
    mesh.uv.insert(mesh.uv.end(), {Vector2{u, 0}, Vector2{u, 1}});
  }
  // Section j owns vertices 2j (base) and 2j + 1 (tip), so j = 1 gives triangles 2, 3, 4 and 4, 3,
  // 5.
  for (int j = 0; j + 1 < static_cast<int>(sections.size()); ++j)
    mesh.triangles.insert(mesh.triangles.end(), {2 * j, 2 * j + 1, 2 * j + 2, 2 * j + 2, 2 * j + 1, 2 * j + 3});
}

SG_COMPONENT(TrailFX, Behaviour) {
  t.Field("endPoint", &TrailFX::endPoint);
  t.Field("time", &TrailFX::time);
  t.Field("minDistance", &TrailFX::minDistance);
  t.Field("startColor", &TrailFX::startColor);
  t.Field("endColor", &TrailFX::endColor);
  t.State("atkState", &TrailFX::atkState);
  t.State("isClean", &TrailFX::isClean);
  t.Method("DoAtkState", &TrailFX::DoAtkState);
}

}  // namespace sg

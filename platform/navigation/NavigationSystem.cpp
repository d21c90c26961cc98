#include "platform/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sg {

namespace {

constexpr int initialCapacity = 64;
// An agent this near its destination has arrived even with a stopping distance of 0: the crowd
// slows down toward the goal and would otherwise creep on for a long time.
constexpr float arrivalTolerance = 0.05f;
constexpr float minimumRadius = 0.01f;
constexpr float neighbourRange = 5.0f;  // agent radii within which a walking agent heeds the others
constexpr size_t shortcutInterval = 4;  // frames between an agent's looks for a shorter way

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

dtCrowdAgentParams ParamsOf(const NavAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, minimumRadius);
  p.height = std::max(a.height, minimumRadius);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * neighbourRange;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  return p;
}

float ArrivalDistance(const NavAgent& a) { return std::max(a.stoppingDistance, arrivalTolerance); }

// The speed from which the agent can still brake to rest at its stopping distance.
float BrakingSpeed(const NavAgent& a, float remaining) {
  float room = std::max(0.0f, remaining - ArrivalDistance(a));
  return a.acceleration > 0 ? std::sqrt(2.0f * a.acceleration * room) : std::numeric_limits<float>::infinity();
}

// Length of what is left of the agent's path, when its corners reach the goal.
bool RemainingToGoal(const dtCrowdAgent& ag, float* remaining) {
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
  float sum = 0;
  const float* from = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    sum += dtVdist(from, &ag.cornerVerts[i * 3]);
    from = &ag.cornerVerts[i * 3];
  }
  *remaining = sum;
  return true;
}

// The link one of whose ends is nearest `end`.
const dtOffMeshConnection* LinkEndingAt(const dtNavMesh& mesh, const Vector3& end) {
  const dtMeshTile* tile = mesh.getTile(0);
  const dtOffMeshConnection* best = nullptr;
  float bestDistance = 0;
  for (int i = 0; tile->header && i < tile->header->offMeshConCount; ++i) {
    const dtOffMeshConnection& con = tile->offMeshCons[i];
    float d = std::min(dtVdist(con.pos, &end.x), dtVdist(con.pos + 3, &end.x));
    if (!best || d < bestDistance) {
      best = &con;
      bestDistance = d;
    }
  }
  return best;
}

// Whether a rigid body on the collider's object or above it moves it. Asked of the objects
// rather than the physics world, whose answer would set up its bodies early and so change the
// order in which they later step.
bool MovedByBody(const Collider& c) {
  if (dynamic_cast<const MeshCollider*>(&c)) return false;  // mesh colliders are static whatever is above them
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
    for (RigidBody* b : t->Owner().GetComponents<RigidBody>())
      if (b->IsActiveAndEnabled()) return true;
  return false;
}

// The colliders that make the walkable world: enabled, solid, not moved by a rigid body, on a walkable layer.
void AddColliders(World& world, LayerMask layers, NavMeshSources& sources) {
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    if (!c->IsActiveAndEnabled() || c->IsTrigger() || MovedByBody(*c) || !layers.Contains(c->Owner().Layer())) continue;
    Matrix4 toWorld = c->GetTransform().LocalToWorldMatrix();
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      sources.AddBox(box->Center(), box->Size(), toWorld);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
      sources.AddCapsule(sphere->Center(), sphere->Radius(), 2 * sphere->Radius(), toWorld);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
      // Capsules are baked along local y; turn x and z ones onto it.
      Matrix4 axis = glm::translate(toWorld, capsule->Center());
      if (capsule->Direction() == CapsuleDirection::X) axis *= glm::mat4_cast(AngleAxis(-90, Vec3::forward));
      if (capsule->Direction() == CapsuleDirection::Z) axis *= glm::mat4_cast(AngleAxis(90, Vec3::right));
      sources.AddCapsule(Vec3::zero, capsule->Radius(), capsule->Height(), axis);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(c); mesh && mesh->GetMesh()) {
      sources.AddTriangles(mesh->GetMesh()->vertices, mesh->GetMesh()->triangles, toWorld);
    }
  }
}

void CheckAgentValues(World& world, const NavAgent& a) {
  if (a.radius < minimumRadius || a.height < minimumRadius || a.speed < 0 || a.acceleration < 0)
    world.log.Warning(
        "NavAgent on \"{}\": radius {} and height {} must be above {}, speed {} and acceleration {} "
        "not negative; the crowd uses the nearest allowed values",
        a.Name(), a.radius, a.height, minimumRadius, a.speed, a.acceleration);
}

}  // namespace

NavigationSystem::NavigationSystem(World& world) : WorldSystem(world) {}

NavigationSystem::~NavigationSystem() { dtFreeCrowd(crowd); }

// --- Baking ----------------------------------------------------------------------------------

void NavigationSystem::OnSceneLoaded() {
  if (!world.FindObjectOfType<NavMeshSettings>()) {
    SetMesh(nullptr);
    return;
  }
  std::string error;
  if (!Bake(&error)) world.log.Error("scene \"{}\": {}", world.SceneName(), error);
}

bool NavigationSystem::Bake(std::string* error) {
  const NavMeshSettings* settings = world.FindObjectOfType<NavMeshSettings>();
  if (!settings) {
    SetMesh(nullptr);
    if (error) *error = "navigation mesh bake: the scene has no NavMeshSettings";
    return false;
  }
  NavMeshSources sources;
  AddColliders(world, settings->walkableLayers, sources);
  for (const OffMeshLink* l : world.FindObjectsOfType<OffMeshLink>()) {
    if (!l->startTransform || !l->endTransform) {
      world.log.Warning("OffMeshLink on \"{}\" lacks its start or end transform; it is left out", l->Name());
      continue;
    }
    sources.links.push_back({l->startTransform->Position(), l->endTransform->Position(), l->biDirectional, l->area});
  }
  return Bake(sources, settings->BuildSettings(), error);
}

bool NavigationSystem::Bake(const NavMeshSources& sources, const NavMeshBuildSettings& settings, std::string* error) {
  std::unique_ptr<NavMesh> baked = NavMesh::Bake(sources, settings, error);
  bool ok = baked != nullptr;
  SetMesh(std::move(baked));
  return ok;
}

void NavigationSystem::SetMesh(std::unique_ptr<NavMesh> newMesh) {
  for (NavAgent* a : agents) {
    a->crowdIndex = -1;
    a->onLink = false;
    a->toLinkStart = false;
  }
  dtFreeCrowd(crowd);
  crowd = nullptr;
  draining.clear();
  mesh = std::move(newMesh);
  if (!mesh) return;
  int wanted = initialCapacity;
  while (wanted < static_cast<int>(agents.size())) wanted *= 2;
  RebuildCrowd(wanted);
  for (NavAgent* a : agents) Place(*a, a->GetTransform().Position());
}

void NavigationSystem::RebuildCrowd(int newCapacity) {
  // Agents already in the crowd keep their places in the new one.
  std::vector<std::pair<NavAgent*, Vector3>> walking;
  for (NavAgent* a : agents)
    if (a->crowdIndex >= 0) walking.emplace_back(a, ToVector(crowd->getAgent(a->crowdIndex)->npos));
  dtFreeCrowd(crowd);
  crowd = dtAllocCrowd();
  capacity = newCapacity;
  crowdCount = 0;
  draining.clear();
  // The crowd files agents in a grid of cells three of these radii wide; cells as wide as a
  // neighbour search keeps each search to a few cells.
  crowd->init(capacity, mesh->Settings().agentRadius * neighbourRange / 3.0f, &mesh->Detour());
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  // A coarse velocity search: plenty for enemies, and it keeps hundreds of agents cheap.
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  for (auto& [a, place] : walking) {
    a->crowdIndex = -1;
    Place(*a, place);
  }
}

// --- Agents joining and leaving ---------------------------------------------------------------

void NavigationSystem::Join(NavAgent& agent) {
  CheckAgentValues(world, agent);
  agent.onLink = false;
  agent.toLinkStart = false;
  agents.push_back(&agent);
  if (mesh) Place(agent, agent.GetTransform().Position());
}

void NavigationSystem::Leave(NavAgent& agent) {
  RemoveFromCrowd(agent);
  std::erase(agents, &agent);
  agent.velocity = Vec3::zero;
}

bool NavigationSystem::Place(NavAgent& agent, const Vector3& position) {
  if (!mesh) return false;
  if (crowdCount >= capacity) RebuildCrowd(capacity * 2);
  Vector3 point;
  if (!mesh->Nearest(position, mesh->QueryExtents(), AllAreas, &point)) {
    world.log.Warning("NavAgent on \"{}\" is off the navigation mesh at ({:.2f}, {:.2f}, {:.2f})", agent.Name(),
                      position.x, position.y, position.z);
    return false;
  }
  dtCrowdAgentParams params = ParamsOf(agent);
  agent.crowdIndex = crowd->addAgent(&point.x, &params);
  if (agent.crowdIndex < 0) return false;
  crowdCount++;
  agent.simPosition = point;
  if (agent.updatePosition) agent.GetTransform().SetPosition(OnGround(point));
  if (agent.moving) RequestTarget(agent, agent.destination);
  return true;
}

void NavigationSystem::RemoveFromCrowd(NavAgent& agent) {
  if (agent.crowdIndex < 0) return;
  // A slot whose link crossing is under way keeps it until the crossing ends: the crowd would
  // carry on with it in whichever agent took the slot next.
  if (crowd->getAgent(agent.crowdIndex)->state == DT_CROWDAGENT_STATE_OFFMESH) {
    draining.push_back(agent.crowdIndex);
  } else {
    crowd->removeAgent(agent.crowdIndex);
    crowdCount--;
  }
  agent.crowdIndex = -1;
}

bool NavigationSystem::RequestTarget(NavAgent& agent, const Vector3& target) {
  if (!mesh) return false;
  // States ask for the same point frame after frame: that needs no search of the mesh.
  if (agent.hasDestination && agent.crowdIndex >= 0 && target == agent.requestedTarget) {
    const dtCrowdAgent& ag = *crowd->getAgent(agent.crowdIndex);
    if (agent.moving ? ag.targetState == DT_CROWDAGENT_TARGET_VALID
                     : dtVdist(ag.npos, &agent.destination.x) <= ArrivalDistance(agent))
      return true;
  }
  dtPolyRef ref = 0;
  Vector3 point;
  if (!mesh->Nearest(target, mesh->QueryExtents(), AllAreas, &point, &ref)) return false;
  agent.destination = point;
  agent.requestedTarget = target;
  agent.hasDestination = true;
  if (agent.crowdIndex < 0) {
    agent.moving = true;  // asked again when it joins
    return true;
  }
  dtCrowdAgent& ag = *crowd->getEditableAgent(agent.crowdIndex);
  if (dtVdist(ag.npos, &point.x) <= ArrivalDistance(agent)) {
    if (agent.moving) crowd->resetMoveTarget(agent.crowdIndex);
    agent.moving = false;
    return true;
  }
  agent.moving = true;
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
    float shift = dtVdist(ag.targetPos, &point.x);
    if (shift < 1e-3f) return true;
    // A target that moved a little (a walking player) slides the end of the path instead of a new search.
    if (shift < ag.params.radius * 2.0f &&
        ag.corridor.moveTargetPosition(&point.x, &mesh->Query(), crowd->getFilter(0)) &&
        dtVdist(ag.corridor.getTarget(), &point.x) < 0.01f) {
      ag.targetRef = ag.corridor.getLastPoly();
      dtVcopy(ag.targetPos, &point.x);
      return true;
    }
  }
  crowd->requestMoveTarget(agent.crowdIndex, ref, &point.x);
  return true;
}

// --- The frame -------------------------------------------------------------------------------

void NavigationSystem::Animate(float deltaTime) {
  if (!crowd || !(deltaTime > 0)) return;
  frame++;
  for (size_t i = 0; i < agents.size(); ++i) {
    NavAgent* a = agents[i];
    if (a->crowdIndex < 0) continue;
    dtCrowdAgentParams params = ParamsOf(*a);
    const dtCrowdAgent& ag = *crowd->getAgent(a->crowdIndex);
    float remaining = 0;
    if (a->moving && RemainingToGoal(ag, &remaining))
      params.maxSpeed = std::min(params.maxSpeed, BrakingSpeed(*a, remaining));
    if (!a->moving) {
      // Standing agents only keep apart from those that touch them: no velocity search, no path
      // upkeep, and a short neighbour search.
      params.updateFlags = DT_CROWD_SEPARATION;
      params.collisionQueryRange = params.radius * 3.0f;
    } else {
      // Nobody and no wall was near in the last frame: the velocity search would find the
      // straight way anyway.
      if (ag.nneis == 0 && ag.boundary.getSegmentCount() == 0) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
      // Shortcuts along the path are looked for by a few agents a frame, each in its turn.
      if ((frame + i) % shortcutInterval != 0) params.updateFlags &= ~DT_CROWD_OPTIMIZE_VIS;
    }
    crowd->updateAgentParameters(a->crowdIndex, &params);
  }
  crowd->update(deltaTime, nullptr);
  std::erase_if(draining, [&](int slot) {
    if (crowd->getAgent(slot)->state == DT_CROWDAGENT_STATE_OFFMESH) return false;
    crowd->removeAgent(slot);
    crowdCount--;
    return true;
  });
  for (NavAgent* a : agents) {
    if (a->toLinkStart)
      WalkToLinkStart(*a, deltaTime);
    else
      StepAgent(*a, deltaTime);
  }
}

void NavigationSystem::StepAgent(NavAgent& a, float deltaTime) {
  if (a.crowdIndex < 0) return;
  const dtCrowdAgent& ag = *crowd->getAgent(a.crowdIndex);
  if (ag.state == DT_CROWDAGENT_STATE_OFFMESH) {
    StopOnLink(a);
    return;
  }
  float remaining = 0;
  if (a.moving && ag.targetState == DT_CROWDAGENT_TARGET_VALID && RemainingToGoal(ag, &remaining) &&
      remaining <= ArrivalDistance(a)) {
    crowd->resetMoveTarget(a.crowdIndex);
    a.moving = false;
  }
  a.simPosition = ToVector(ag.npos);
  a.velocity = ToVector(ag.vel);
  Transform& t = a.GetTransform();
  if (a.updatePosition) t.SetPosition(OnGround(a.simPosition));
  Vector3 heading(a.velocity.x, 0, a.velocity.z);
  if (a.updateRotation && a.angularSpeed > 0 && SqrMagnitude(heading) > 1e-4f)
    t.SetRotation(RotateTowards(t.Rotation(), LookRotation(heading), a.angularSpeed * deltaTime));
}

Vector3 NavigationSystem::OnGround(const Vector3& meshPoint) const {
  Vector3 p = meshPoint;
  mesh->GroundHeight(meshPoint, &p.y);
  return p;
}

void NavigationSystem::StopOnLink(NavAgent& a) {
  // The crowd takes a link when the agent is a couple of radii from its start, and would slide
  // it across; game code carries it instead, from the link's start, so the agent walks there first.
  Vector3 end = ToVector(crowd->getAgent(a.crowdIndex)->corridor.getPos());
  OffMeshLinkData data{a.simPosition, end, true};
  if (const dtOffMeshConnection* con = LinkEndingAt(mesh->Detour(), end)) {
    Vector3 p0 = ToVector(con->pos), p1 = ToVector(con->pos + 3);
    bool forward = Distance(p1, end) <= Distance(p0, end);
    data.startPos = forward ? p0 : p1;
    data.endPos = forward ? p1 : p0;
  }
  a.link = data;
  a.toLinkStart = true;
  RemoveFromCrowd(a);
}

void NavigationSystem::WalkToLinkStart(NavAgent& a, float deltaTime) {
  Vector3 toStart = a.link.startPos - a.simPosition;
  float left = Magnitude(toStart), step = a.speed * deltaTime;
  if (left <= step) {
    a.simPosition = a.link.startPos;
    a.velocity = Vec3::zero;
    a.toLinkStart = false;
    a.onLink = true;
  } else {
    a.velocity = toStart * (a.speed / left);
    a.simPosition += a.velocity * deltaTime;
  }
  Transform& t = a.GetTransform();
  if (a.updatePosition) t.SetPosition(a.simPosition);
  Vector3 heading(toStart.x, 0, toStart.z);
  if (a.updateRotation && a.angularSpeed > 0 && SqrMagnitude(heading) > 1e-4f)
    t.SetRotation(RotateTowards(t.Rotation(), LookRotation(heading), a.angularSpeed * deltaTime));
}

}  // namespace sg

/*
 * Forwards an agent's requests to the world's navigation system, which does the crowd work, and
 * keeps the agent's own flags in step. Enabling fetches the system and joins it, so the calls that
 * place the agent first check that it is enabled.
 */
#include "platform/navigation/NavAgent.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace sg {

void NavAgent::OnEnable() {
  system = &GetWorld().System<NavigationSystem>();
  system->Join(*this);
}

void NavAgent::OnDisable() { system->Leave(*this); }

// `system` is null until the first enable; a request before that returns false.
bool NavAgent::SetDestination(const Vector3& target) { return system && system->RequestTarget(*this, target); }

bool NavAgent::Warp(const Vector3& position) {
  if (!IsActiveAndEnabled()) return false;
  system->RemoveFromCrowd(*this);
  // Cleared before placing, so a Warp that returns false has still given up the old walk and link.
  onLink = false;
  toLinkStart = false;
  moving = false;
  return system->Place(*this, position);
}

void NavAgent::CompleteOffMeshLink() {
  if (!IsActiveAndEnabled() || !onLink) return;
  // A repeated call now returns early. Unlike in Warp, `moving` is left alone, so the walk can go
  // on from the link's end.
  onLink = false;
  system->Place(*this, link.endPos);
}

SG_COMPONENT(NavAgent, Behaviour) {
  t.Field("speed", &NavAgent::speed);
  t.Field("angularSpeed", &NavAgent::angularSpeed);
  t.Field("acceleration", &NavAgent::acceleration);
  t.Field("stoppingDistance", &NavAgent::stoppingDistance);
  t.Field("radius", &NavAgent::radius).Range(0, maxLength);
  t.Field("height", &NavAgent::height).Range(0, maxLength);
  t.Field("updatePosition", &NavAgent::updatePosition);
  t.Field("updateRotation", &NavAgent::updateRotation);
  t.Property("destination", &NavAgent::Destination);
  t.Property("velocity", &NavAgent::Velocity);
  t.Property("isOnOffMeshLink", &NavAgent::IsOnOffMeshLink);
  t.Property("isOnNavMesh", &NavAgent::IsOnNavMesh);
  t.Method("CompleteOffMeshLink", &NavAgent::CompleteOffMeshLink);
}

}  // namespace sg

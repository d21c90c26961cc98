#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

class NavigationSystem;

// The link an agent stands on: it walked from near `startPos` and wants to get to `endPos`.
struct OffMeshLinkData {
  Vector3 startPos{0, 0, 0};
  Vector3 endPos{0, 0, 0};
  bool valid = false;
};

// A body that walks the navigation mesh with the other agents of the crowd.
//
// While enabled it is in the crowd: each frame the navigation system steers it toward its
// destination and, as asked, writes its object's position and turns the object toward where it
// goes. Disabled, it leaves the crowd and the object stays where it is; enabled again, it joins
// where the object is and carries on toward its destination.
//
// An agent that comes to an off-mesh link walks up to the link's start, stops there
// (isOnOffMeshLink) and waits for game code
// to carry the body across and let it go: CompleteOffMeshLink() puts it at the link's end,
// Warp() anywhere, and disabling then enabling it where the body has been put.
class NavAgent : public Behaviour {
 public:
  float speed = 3.5f;             // metres per second at most
  float angularSpeed = 120.0f;    // degrees per second the object turns toward its heading; 0: never
  float acceleration = 8.0f;      // metres per second squared
  float stoppingDistance = 0.0f;  // it stops this near its destination
  float radius = 0.5f;
  float height = 2.0f;
  bool updatePosition = true;
  bool updateRotation = true;

  // False when no point of the mesh is near `target`; the agent then keeps what it was doing.
  bool SetDestination(const Vector3& target);
  Vector3 Destination() const { return destination; }
  Vector3 Velocity() const { return velocity; }
  // Puts the agent (and its object) at `position` and forgets its path. False when that is off the mesh.
  bool Warp(const Vector3& position);
  bool IsOnOffMeshLink() const { return IsEnabled() && onLink; }
  OffMeshLinkData CurrentOffMeshLinkData() const { return onLink ? link : OffMeshLinkData{}; }
  // Lets an agent that stands on a link go on from the link's end.
  void CompleteOffMeshLink();
  bool IsOnNavMesh() const { return crowdIndex >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system = nullptr;
  int crowdIndex = -1;  // slot in the crowd; -1 while outside it
  bool hasDestination = false;
  bool moving = false;  // has a target it has not reached
  bool onLink = false;
  bool toLinkStart = false;          // walking, outside the crowd, the last stretch to the link's start
  Vector3 destination{0, 0, 0};      // on the mesh
  Vector3 requestedTarget{0, 0, 0};  // what was asked for
  Vector3 simPosition{0, 0, 0};      // where the crowd has it, whether or not it moves the body
  Vector3 velocity{0, 0, 0};
  OffMeshLinkData link;
};

}  // namespace sg

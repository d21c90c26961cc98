#pragma once
#include "platform/core/Component.h"
#include "platform/core/Register.h"

namespace sg {

// A shot (an enemy's arrow): flies straight along its forward axis until the first solid
// collider on hitLayers stops it, or lifeTime runs out. A hero it stops loses life points
// (HeroAnim.utok). Its colliders, which enemy hit volumes know by a ProjectileCollider, wake once
// it is armDistance from where it started, so it never hurts the one who shot it.
class Projectile : public Behaviour {
 public:
  float damage = 10;  // set by the shooter; the hero's loss per hit is its own
  float speed = 20;
  float lifeTime = 3;
  float armDistance = 1;
  LayerMask hitLayers;
  Vector3 launchedFrom{0, 0, 0};  // set at start
  float launchedAt = 0;
  bool armed = false;  // its colliders are awake

  // Runs before its first frame; the shooter has placed and aimed it by then.
  void Start() override;
  void Update() override;

 private:
  void SetCollidersEnabled(bool enabled);
};

}  // namespace sg

#pragma once
// Rays against Bullet's primitive shapes, solved in closed form. Bullet's general convex ray test
// iterates towards the same answer and costs most of a line-of-sight check. Only physics sources
// include this.
#include <btBulletDynamicsCommon.h>

namespace sg {

// Does what world.rayTest(from, to, callback) does, with the same hits, filters and order, but
// spheres, capsules and boxes (alone or as parts of a compound) are solved exactly. A ray that
// starts inside or on one of them reports no hit there, where Bullet reports one at the very start.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

}  // namespace sg

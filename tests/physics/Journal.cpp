/*
 * Registers the ContactJournal behaviour as a component, with an empty body.
 */
#include "PhysicsFixture.h"

namespace sg::test {
SG_COMPONENT(ContactJournal, Behaviour) {}
}  // namespace sg::test

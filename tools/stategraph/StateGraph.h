#pragma once
// The enemies' state graphs, which live in prefab and scene data, as text a designer can read:
// each state with its triggers and where they lead.
#include <string>

namespace sg {
class SceneObject;
}

namespace sg::stategraph {

// Every agent (AIBehaviors) under `root`, one block each.
std::string Describe(const SceneObject& root);

}  // namespace sg::stategraph

#pragma once
// Marks that keep a state or trigger class out of the editor's lists of kinds: a class derives
// from the mark as well as from its base.

namespace sg {

struct ExcludeFromStatesList {};
struct ExcludeFromTriggersList {};
struct ExcludeFromSubTriggersList {};

}  // namespace sg

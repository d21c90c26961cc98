/*
 * Resolves the key name to a code once in Init, then asks the world's input about that code on
 * each evaluation. The subclasses supply only the question, key down or key up.
 */
#include "ai/triggers/KeyTriggers.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void KeyTrigger::Init(AIBehaviors& fsm) {
  code = Input::KeyCode(keycode);
  if (code < 0) ReportSetting(fsm, fmt::format("keycode \"{}\" is no key name; it never fires", keycode));
}

// A negative code never reaches KeyEvent.
bool KeyTrigger::Evaluate(AIBehaviors&) { return code >= 0 && KeyEvent(GetWorld().input, code); }

bool KeyDownTrigger::KeyEvent(const Input& input, int key) const { return input.GetKeyDown(key); }

bool KeyUpTrigger::KeyEvent(const Input& input, int key) const { return input.GetKeyUp(key); }

SG_COMPONENT(KeyTrigger, BaseTrigger) { t.Field("keycode", &KeyTrigger::keycode); }
SG_COMPONENT(KeyDownTrigger, KeyTrigger) {}
SG_COMPONENT(KeyUpTrigger, KeyTrigger) {}

}  // namespace sg

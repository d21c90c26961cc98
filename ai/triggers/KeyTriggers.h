#pragma once
#include <string>

#include "ai/core/BaseTrigger.h"

namespace sg {

class Input;

// Watches one key by its input name ("E", "Space", "F1"...; Input::KeyNames lists them). An
// unknown name is reported once and never fires.
class KeyTrigger : public BaseTrigger {
 public:
  std::string keycode = "E";

  void Init(AIBehaviors& fsm) override;
  bool Evaluate(AIBehaviors& fsm) override;

 protected:
  virtual bool KeyEvent(const Input& input, int code) const = 0;

 private:
  int code = -1;  // keycode resolved at Init
};

// The key went down during this frame.
class KeyDownTrigger : public KeyTrigger {
 protected:
  bool KeyEvent(const Input& input, int code) const override;
};

// The key went up during this frame.
class KeyUpTrigger : public KeyTrigger {
 protected:
  bool KeyEvent(const Input& input, int code) const override;
};

}  // namespace sg

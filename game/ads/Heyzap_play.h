#pragma once
// The shell of a second ad network: it schedules a show that does nothing.
#include "platform/core/Component.h"

namespace sg {

class Heyzap_play : public Behaviour {
 public:
  // Runs before the object's first frame.
  void Start() override;
  void Showad();
  void Fetch();
};

}  // namespace sg

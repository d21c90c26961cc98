#pragma once
#include "platform/core/Component.h"

namespace sg {

// Hands out save identifiers: 1, 2, 3... for components that have none yet.
class SaveIdDistributor {
 public:
  static int currentId;
  // A new identifier for -1; any other id is returned as it is.
  static int GetId(int id);
  // Makes sure later identifiers come after `id`.
  static void SetId(int id);
};

// A component with a save identifier, given on first request.
class SavableComponent : public Behaviour {
 public:
  int saveId = -1;  // -1: not assigned yet

  int GetSaveID();
  void SetSaveID(int id);
};

}  // namespace sg

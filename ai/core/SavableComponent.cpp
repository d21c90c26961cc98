/*
 * Draws save ids from one static counter shared by the components that ask for one.
 */
#include "ai/core/SavableComponent.h"

#include "platform/core/Register.h"

namespace sg {

int SaveIdDistributor::currentId = 0;

int SaveIdDistributor::GetId(int id) { return id == -1 ? ++currentId : id; }

void SaveIdDistributor::SetId(int id) {
  // The counter only rises: at 4, restoring id 9 makes the next new one 10, while restoring 2
  // changes nothing.
  if (id > currentId) currentId = id;
}

int SavableComponent::GetSaveID() {
  saveId = SaveIdDistributor::GetId(saveId);
  return saveId;
}

void SavableComponent::SetSaveID(int id) {
  saveId = id;
  SaveIdDistributor::SetId(id);
}

SG_COMPONENT(SavableComponent, Behaviour) { t.Field("saveId", &SavableComponent::saveId); }

}  // namespace sg

/*
 * Passes the live state along linked checkpoints. Start sets each link from m_StartEnabled, and a
 * trigger entry switches the next link on and this one off.
 */
#include "game/level/Checkpoint.h"

#include "platform/core/Register.h"
#include "platform/core/SceneObject.h"
#include "platform/waypoints/Waypoint.h"

namespace sg {

void Checkpoint::Start() {
  Enable(m_StartEnabled);
  Owner().SetActive(m_StartEnabled);
}

void Checkpoint::OnTriggerEnter(Collider&) {
  // The last link has no next one and simply switches itself off.
  if (m_NextCheckpoint) {
    m_NextCheckpoint->Enable(true);
    m_NextCheckpoint->Owner().SetActive(true);
  }
  Enable(false);
  Owner().SetActive(false);
}

// Changes the marker only, so callers switch the object's active state separately.
void Checkpoint::Enable(bool value) {
  if (m_Waypoint) m_Waypoint->displayStyle = value ? Waypoint::DisplayStyle::Normal : Waypoint::DisplayStyle::Off;
}

SG_COMPONENT(Checkpoint, Behaviour) {
  t.Field("m_Waypoint", &Checkpoint::m_Waypoint);
  t.Field("m_NextCheckpoint", &Checkpoint::m_NextCheckpoint);
  t.Field("m_StartEnabled", &Checkpoint::m_StartEnabled);
  t.Method("Enable", &Checkpoint::Enable);
}

}  // namespace sg

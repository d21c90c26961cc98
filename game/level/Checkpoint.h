#pragma once
// One link of a chain of checkpoints: while live its object is active and its marker shows;
// whatever enters its volume hands the chain on to the next checkpoint.
#include "platform/core/Component.h"

namespace sg {

class Collider;
class Waypoint;

class Checkpoint : public Behaviour {
 public:
  Ref<Waypoint> m_Waypoint;          // the marker that shows it on screen
  Ref<Checkpoint> m_NextCheckpoint;  // none for the last
  bool m_StartEnabled = false;       // live when the level starts

  // Runs once when the checkpoint's object first becomes active (with its level's content).
  void Start() override;
  // Runs when any collider enters the checkpoint's volume; the entering object is not examined.
  void OnTriggerEnter(Collider& other) override;
  void Enable(bool value);  // the marker shows (normal) or not (off)
};

}  // namespace sg

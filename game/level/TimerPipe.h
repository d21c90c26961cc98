#pragma once
// A countdown shown by a waypoint marker: the marker's text turns red in the last seconds and
// the marker goes once the time has run out.
#include "platform/core/Component.h"

namespace sg {

class Waypoint;

class TimerPipe : public Behaviour {
 public:
  float m_Duration = 120;     // seconds
  float m_CriticalTime = 10;  // from this remaining time on the text is red
  Ref<Waypoint> m_Waypoint;
  float m_TimeLeft = -1;

  // Runs once when it starts: the countdown begins.
  void Start() override;
  void Update() override;
};

}  // namespace sg

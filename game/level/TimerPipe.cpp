/*
 * Counts down from m_Duration and copies the remaining time to a waypoint marker each frame, until
 * it destroys the marker.
 */
#include "game/level/TimerPipe.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/waypoints/Waypoint.h"

namespace sg {
namespace {

constexpr Color criticalColor{1, 0, 0, 1};

}  // namespace

void TimerPipe::Start() { m_TimeLeft = m_Duration; }

void TimerPipe::Update() {
  // Tested before the subtraction, so the marker goes on the update after the time falls below 0.
  // The reference is cleared so that it is destroyed only once.
  if (m_TimeLeft < 0) {
    if (m_Waypoint) GetWorld().Destroy(m_Waypoint.Get());
    m_Waypoint = nullptr;
    return;
  }
  m_TimeLeft -= GetWorld().time.DeltaTime();
  if (!m_Waypoint) return;
  m_Waypoint->timer = m_TimeLeft;
  if (m_TimeLeft <= m_CriticalTime) m_Waypoint->fontColor = criticalColor;
}

SG_COMPONENT(TimerPipe, Behaviour) {
  t.Field("m_Duration", &TimerPipe::m_Duration);
  t.Field("m_CriticalTime", &TimerPipe::m_CriticalTime);
  t.Field("m_Waypoint", &TimerPipe::m_Waypoint);
  t.State("m_TimeLeft", &TimerPipe::m_TimeLeft);
}

}  // namespace sg

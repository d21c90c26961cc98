#pragma once
#include <vector>

#include "ai/core/BaseState.h"

namespace sg {

// What a patrol does after its last point.
enum class PatrolMode { Once = 0, Loop = 1, PingPong = 2, Random = 3 };
// Where a patrol resumes when the state is entered again.
enum class ContinuePatrolMode { Reset = 0, ContinuePrevious = 1, NearestNode = 2, NearestNextNode = 3, Random = 4 };

// Walks a chain of points: the descendants of `patrolPointsGroup`, ordered by their names.
//
//   enter: resume at a point chosen by continuePatrolMode
//   frame: walk to the current point; within pointDistanceThreshold, on to the next
//          (Loop wraps, PingPong turns at both ends, Random draws another point)
//   Once:  past the last point -> patrolEndedState (index back at 0)
class PatrolState : public BaseState {
 public:
  Ref<Transform> rotationHelper;  // 1 m ahead of the agent, made at the first entry
  Ref<Transform> patrolPointsGroup;
  std::vector<Ref<Transform>> patrolPoints;  // sorted by name
  int currentPatrolPoint = 0;
  int patrolDirection = 1;  // +1 or -1
  float pointDistanceThreshold = 1;
  PatrolMode patrolMode = PatrolMode::Loop;
  ContinuePatrolMode continuePatrolMode = ContinuePatrolMode::NearestNextNode;
  Ref<BaseState> patrolEndedState;  // after a Once patrol

  // The creation hook: points of a set group are sorted once, here.
  void Awake() override;
  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors& fsm) override;
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}

  virtual float GetSquarePointDistanceThreshold(float threshold) const { return threshold * threshold; }
  virtual bool CheckIfWithinThreshold(const Vector3& currentPosition, const Vector3& destination,
                                      float sqrDistanceThreshold) const {
    return SqrMagnitude(currentPosition - destination) < sqrDistanceThreshold;
  }

  // A group (its descendants become the points; none: no points) or at least two points.
  void SetPatrolPoints(Transform* group);
  void SetPatrolPoints(const std::vector<Ref<Transform>>& newPatrolPoints);
  Transform* GetCurrentPatrolTarget() const;
  void ResetPatrol() {
    currentPatrolPoint = 0;
    patrolDirection = 1;
  }
  void GetNextPatrolPoint();
  void SortPatrolPoints();

 private:
  int PointCount() const { return static_cast<int>(patrolPoints.size()); }
  int NearestPoint(const Vector3& from) const;  // -1 without points
};

}  // namespace sg

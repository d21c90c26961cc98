/*
 * Turns the active descendants of a group, or a list handed in, into an ordered route and walks
 * the agent along it. The methods share currentPatrolPoint: Init may move it on entry, Action
 * walks towards it and calls GetNextPatrolPoint once close, and Reason checks whether a Once
 * patrol has run past the end. The index may lie outside the list, at -1 or at the point count;
 * GetCurrentPatrolTarget then gives null and Action does nothing.
 */
#include "ai/states/PatrolState.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

namespace {

// Collation rank of a character: punctuation and symbols, then digits, then letters
// (case-blind); names are compared character by character, not by number value.
int PrimaryRank(unsigned char c) {
  // The offsets keep the three groups apart, since a bare character is at most 255: '1' ranks 305,
  // while 'a' and 'A' both rank 609.
  if (std::isalpha(c)) return 512 + std::tolower(c);
  if (std::isdigit(c)) return 256 + c;
  return c;
}

// Orders names as a designer's file browser does: "1" < "10" < "2", "a" < "B" < "c", and where
// names differ only in case the lower-case one first.
bool NameBefore(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ra = PrimaryRank(static_cast<unsigned char>(a[i])), rb = PrimaryRank(static_cast<unsigned char>(b[i]));
    if (ra != rb) return ra < rb;
  }
  // Equal so far, so the shorter name goes first ("1" before "10"); the case rule below therefore
  // only decides between names of equal length.
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
  // Identical names must give false both ways round, because std::stable_sort needs a strict
  // ordering.
  return false;
}

// Every transform below `t` whose object is active, depth first; an inactive object hides its subtree.
void CollectActive(Transform& t, std::vector<Ref<Transform>>& out) {
  for (Transform* child : t.Children()) {
    if (!child->Owner().ActiveSelf()) continue;
    // A parent goes in ahead of its children, and the stable sort keeps that order where names are
    // equal.
    out.emplace_back(child);
    CollectActive(*child, out);
  }
}

}  // namespace

void PatrolState::Awake() {
  BaseState::Awake();
  // A state disabled at this point leaves the sorting to Init, which does it only while
  // patrolPoints is empty.
  if (isEnabled && patrolPointsGroup) SortPatrolPoints();
}

void PatrolState::SortPatrolPoints() {
  std::vector<Ref<Transform>> points;
  if (Transform* group = patrolPointsGroup.Get()) CollectActive(*group, points);
  std::stable_sort(points.begin(), points.end(),
                   [](const Ref<Transform>& a, const Ref<Transform>& b) { return NameBefore(a->Name(), b->Name()); });
  // The index is left as it was, so whoever swaps the route has to reset it, as SetPatrolPoints
  // does.
  patrolPoints = std::move(points);
}

void PatrolState::SetPatrolPoints(Transform* group) {
  if (!group) {
    patrolPoints.clear();
    return;
  }
  patrolPointsGroup = group;
  SortPatrolPoints();
  ResetPatrol();
  // Steps on from the index 0 just set: with three points in Loop mode the walk heads for index 1.
  GetNextPatrolPoint();
}

void PatrolState::SetPatrolPoints(const std::vector<Ref<Transform>>& newPatrolPoints) {
  if (newPatrolPoints.size() < 2) {
    GetWorld().log.Error("In order to set patrol points, the array must contain at least two points");
    return;
  }
  patrolPoints = newPatrolPoints;
  ResetPatrol();
  GetNextPatrolPoint();
}

Transform* PatrolState::GetCurrentPatrolTarget() const {
  return currentPatrolPoint >= 0 && currentPatrolPoint < PointCount()
             ? patrolPoints[static_cast<size_t>(currentPatrolPoint)].Get()
             : nullptr;
}

void PatrolState::GetNextPatrolPoint() {
  int reached = currentPatrolPoint;
  int count = PointCount();
  currentPatrolPoint += patrolDirection;
  switch (patrolMode) {
    case PatrolMode::Once:
      break;  // may pass the end; Reason ends the patrol
    case PatrolMode::Loop:
      // With four points, stepping on from index 3 gives 4 % 4 = 0; the count test avoids a modulo
      // by zero.
      currentPatrolPoint = count > 0 ? currentPatrolPoint % count : 0;
      break;
    case PatrolMode::PingPong:
      // With three points the index runs 0, 1, 2, 2, 1, 0, 1: at 0 only the direction flips, so
      // that end is not repeated.
      if (patrolDirection == 1 && currentPatrolPoint == count) {
        currentPatrolPoint = count - 1;  // the last point again, already reached: the next frame moves on
        patrolDirection = -1;
      } else if (currentPatrolPoint == 0) {
        patrolDirection = 1;
      }
      break;
    case PatrolMode::Random:
      // The redraw needs a second point to land on; with a single one it could never leave the
      // index just reached.
      if (count >= 2) {
        do currentPatrolPoint = GetWorld().random.Range(0, count);
        while (currentPatrolPoint == reached);
      }
      break;
  }
}

int PatrolState::NearestPoint(const Vector3& from) const {
  int best = -1;
  float bestSq = std::numeric_limits<float>::infinity();
  for (int i = 0; i < PointCount(); ++i) {
    Transform* p = patrolPoints[static_cast<size_t>(i)].Get();
    // bestSq is already squared, as the check expects. The comparison is strict, so the first of
    // two equally near points wins, and an override of the check also changes this search.
    if (!p || !CheckIfWithinThreshold(from, p->Position(), bestSq)) continue;
    best = i;
    bestSq = SqrMagnitude(from - p->Position());
  }
  return best;
}

void PatrolState::Init(AIBehaviors& fsm) {
  if (!patrolPointsGroup && patrolPoints.empty())
    GetWorld().log.Warning("The variable 'patrolPointsGroup' is unassigned for the 'Patrol' state on {}", fsm.Name());
  else if (patrolPoints.empty())
    SortPatrolPoints();
  if (!rotationHelper) {
    SceneObject& helper = GetWorld().CreateObject("RotationHelper", fsm.thisTFM);
    helper.GetTransform().SetLocalPosition({0, 0, 1});
    rotationHelper = &helper.GetTransform();
  }
  int count = PointCount();
  switch (continuePatrolMode) {
    case ContinuePatrolMode::Reset:
      ResetPatrol();
      break;
    case ContinuePatrolMode::ContinuePrevious:
      break;
    case ContinuePatrolMode::NearestNode:
      // Gives -1 when there is no live point, which leaves Action without a target.
      currentPatrolPoint = NearestPoint(fsm.thisTFM->Position());
      break;
    case ContinuePatrolMode::NearestNextNode:
      // With four points and the last one nearest, (3 + 1) % 4 = 0 wraps to the first; a search
      // that finds nothing, -1, also lands on 0.
      if (count > 0) currentPatrolPoint = (NearestPoint(fsm.thisTFM->Position()) + 1) % count;
      break;
    case ContinuePatrolMode::Random:
      currentPatrolPoint = GetWorld().random.Range(0, count);
      break;
  }
  fsm.RotateAgent(rotationHelper.Get(), rotationSpeed);
  fsm.PlayAudio();
}

bool PatrolState::Reason(AIBehaviors& fsm) {
  if (patrolMode == PatrolMode::Once && currentPatrolPoint >= PointCount()) {
    // Rewound before leaving, or a ContinuePrevious re-entry would find the patrol already over
    // and end it at once.
    currentPatrolPoint = 0;
    fsm.ChangeActiveState(patrolEndedState.Get());
    return false;
  }
  return true;
}

void PatrolState::Action(AIBehaviors& fsm) {
  Transform* point = GetCurrentPatrolTarget();
  if (!point) return;
  Vector3 target = point->Position();
  // Arrival is judged from where the agent stood before this frame's step, so a step that brings
  // it into range counts on the next frame.
  Vector3 before = fsm.thisTFM->Position();
  fsm.MoveAgent(target, movementSpeed, rotationSpeed);
  if (CheckIfWithinThreshold(before, target, GetSquarePointDistanceThreshold(pointDistanceThreshold)))
    GetNextPatrolPoint();
}

SG_ENUM(PatrolMode, "Once", "Loop", "PingPong", "Random");
SG_ENUM(ContinuePatrolMode, "Reset", "ContinuePrevious", "NearestNode", "NearestNextNode", "Random");

SG_COMPONENT(PatrolState, BaseState) {
  t.Field("rotationHelper", &PatrolState::rotationHelper);
  t.Field("patrolPointsGroup", &PatrolState::patrolPointsGroup);
  t.Field("patrolPoints", &PatrolState::patrolPoints);
  t.Field("currentPatrolPoint", &PatrolState::currentPatrolPoint);
  t.Field("patrolDirection", &PatrolState::patrolDirection);
  t.Field("pointDistanceThreshold", &PatrolState::pointDistanceThreshold);
  t.Field("patrolMode", &PatrolState::patrolMode);
  t.Field("continuePatrolMode", &PatrolState::continuePatrolMode);
  t.Field("patrolEndedState", &PatrolState::patrolEndedState);
  t.Method("ResetPatrol", &PatrolState::ResetPatrol);
  t.Method("GetNextPatrolPoint", &PatrolState::GetNextPatrolPoint);
  t.Method("SortPatrolPoints", &PatrolState::SortPatrolPoints);
}

}  // namespace sg

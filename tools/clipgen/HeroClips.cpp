/*
 * Builds the hero's animation clips as functions from a time in seconds to a body pose. Small
 * builders make still stances, and others turn these into motion, either by computing a pose from
 * a phase that runs 0 to 1 over the clip or by blending between timed key poses. HeroClips gives
 * each motion a name, a length and a wrap mode and returns the list sorted by name; nothing is
 * posed until a clip's function is called. The functions share no state, since they hold copies of
 * the stances they start from. Order matters inside a builder: Ground follows the leg angles, a
 * weapon hold follows the stride whose arms it replaces, and GripEdge follows the body movements
 * it must make up for.
 */
#include "HeroClips.h"

namespace clipgen {

namespace {

using sg::WrapMode;
constexpr float TwoPi = 2.0f * sg::Pi;

// Phases are counted in whole turns, not radians: Sin(0.25) is 1 and Sin(1) is back at 0. Any
// motion built from whole multiples of a phase therefore closes on itself when a looping clip
// starts again.
float Sin(float phase) { return std::sin(TwoPi * phase); }
float Cos(float phase) { return std::cos(TwoPi * phase); }
// Cuts a wave down to its upper half, so that one leg or hand moves during half a cycle and rests
// in the other; Positive(s) and Positive(-s) give the two sides their turns.
float Positive(float v) { return std::max(v, 0.0f); }

// --- Stances ------------------------------------------------------------------------------------

Pose Stand() {
  Pose p;
  p[Spine] = {2, 0, 0};
  SetArm(p, L, 12, 0, 12);
  SetArm(p, R, 12, 0, 12);
  return p;
}

// Feet apart, knees soft, weight low: the stance of every fight and weapon.
Pose Ready() {
  // The yaws cancel: the hips turn 10 degrees and the two spine joints turn back 6 and 4, so the
  // chest still faces ahead. Ground is called last because it needs the final legs and hips.
  Pose p = Stand();
  SetLeg(p, L, -12, 18, 0, 4);
  SetLeg(p, R, 8, 14, 0, 4);
  p[Root] = {4, 10, 0};
  p[Spine] = {4, -6, 0};
  p[Spine2] = {2, -4, 0};
  Ground(p);
  return p;
}

// The hold functions overwrite whatever the arms were doing and are passed as plain function
// pointers to Moving and With. This one sets the right arm only, so in a walk the left arm goes on
// swinging; HoldBow does the reverse.
void HoldSword(Pose& p) { SetArm(p, R, 18, -38, 55, 10); }
void HoldBow(Pose& p) { SetArm(p, L, 10, -22, 20); }
void HoldRifle(Pose& p) {
  SetArm(p, R, 22, -45, 85, 20);
  SetArm(p, L, 10, -72, 40, -30);
  // This is added to the pose, not set, so applying the hold twice to one pose would turn the
  // chest 16 degrees.
  p[Spine2].y += 8;  // the supporting shoulder leads
}
void HoldPistol(Pose& p) {
  SetArm(p, R, 8, -70, 15);
  SetArm(p, L, 12, -55, 60, -20);
}
// A positive wobble raises the left arm and lowers the right by the same amount: 10 gives lifts of
// 92 and 72 degrees.
void BalanceArms(Pose& p, float wobble) {
  SetArm(p, L, 82 + wobble, -5, 12);
  SetArm(p, R, 82 - wobble, -5, 12);
}

Pose Crouch() {
  Pose p = Stand();
  p[Root] = {20, 0, 0};
  p[Spine] = {8, 0, 0};
  p[Head] = {-20, 0, 0};
  SetLeg(p, L, -55, 75, -20);
  SetLeg(p, R, -55, 75, -20);
  SetArm(p, L, 15, -25, 50);
  SetArm(p, R, 15, -25, 50);
  Ground(p);
  return p;
}

// Climbing holds the hero's pivot 2.12 m under the edge and 0.4 m back from it (HeroClimb's
// heightOffsetToEdge and offsetToWall): the fists close over the edge there, shoulder-wide.
constexpr float edgeHeight = 2.12f, edgeAhead = 0.4f, gripApart = 0.26f;

// The target lies 3 cm above the edge. With no shift the right hand goes to x 0.26, y 2.15, z 0.4,
// and the left hand to the same point at x -0.26.
Vector3 OnEdge(Side s, float along = 0) { return {Outward(s) * gripApart + along, edgeHeight + 0.03f, edgeAhead}; }

// Both hands back on the edge, each moved `along` it (metres, +x right) from its own place.
void GripEdge(Pose& p, float alongL = 0, float alongR = 0) {
  // The targets are fixed relative to the hero's pivot, not to the body, so this has to run after
  // hips, root and spine are final. Moving the body afterwards would carry the hands off the edge.
  ReachFor(p, L, OnEdge(L, alongL));
  ReachFor(p, R, OnEdge(R, alongR));
}

// Hanging from the hands with the body against the wall: the body sits forward and the hands
// lie on the edge.
Pose Hang() {
  Pose p;
  p.hips = {0, 0.12f, 0.2f};
  p[Head] = {-15, 0, 0};
  // Brings the arms overhead first; GripEdge then places the hands exactly.
  SetArm(p, L, 20, -155, 10);
  SetArm(p, R, 20, -155, 10);
  SetLeg(p, L, -8, 12);
  SetLeg(p, R, -4, 8);
  GripEdge(p);
  return p;
}

// --- Cycles -------------------------------------------------------------------------------------

// Breathing on top of a held stance.
Pose Breathe(Pose p, float phase, float sway = 1.0f) {
  // The pose is a copy, so the offsets are added afresh to the same stance at each sample and
  // never pile up. `sway` scales only the sideways roll of the hips; 0 leaves that roll to the
  // caller, as balance_idle does.
  float s = Sin(phase);
  p[Spine].x += 1.5f * s;
  p[Spine2].x += 1.0f * s;
  p[Head].x -= 1.2f * s;
  p[Root].z += 1.2f * sway * Cos(phase);
  for (Side side : {L, R}) p[side == L ? UpperArmL : UpperArmR].z -= 2.0f * s * Outward(side);  // arms sink a little
  // Since s runs from -1 to 1, the hips sink between 0 and 8 mm and never rise above the stance,
  // which would lift the feet.
  p.hips.y -= 0.004f * (1.0f + s);
  return p;
}

// The defaults are the walk; the other gaits change only what differs. Angles are in degrees, and
// a negative thigh angle is forward.
struct Gait {
  float stride = 25;  // thigh swing each way
  float knee = 40;    // extra knee bend through the swing
  float kneeBase = 5;
  float hip = 0;  // thighs forward throughout (crouch)
  float lean = 3;
  float twist = 6;  // hips turn with the stride
  float armSwing = 20;
  float armLift = 12;
  float elbow = 15;
};

// One stride of each leg per cycle; arms swing against the legs.
Pose Stride(const Gait& g, float phase) {
  // At phase 0.25 of a walk the left thigh is 25 degrees forward and the right 25 back; half a
  // cycle later they have changed places. A negative swing also brings an arm forward, so each arm
  // gets the opposite sign to the leg on its side.
  Pose p = Stand();
  float s = Sin(phase), c = Cos(phase);
  auto swingKnee = [&](float cc) {
    // Squaring keeps the bend short. For a walk the knee bends 45 degrees as the leg swings
    // forward under the body (cc = 1), 15 at full stride (cc = 0) and 5 while the leg travels back
    // carrying the weight (cc = -1).
    float k = 0.5f + 0.5f * cc;
    return g.kneeBase + g.knee * k * k;
  };
  p[Root] = {g.lean, g.twist * s, 0};
  // Spine and Spine2 take back 0.6 and 0.4 of the hips' twist, which together is all of it, so the
  // shoulders stay square while the hips turn.
  p[Spine] = {2, -0.6f * g.twist * s, 0};
  p[Spine2] = {1, -0.4f * g.twist * s, 0};
  p[Head] = {-0.6f * g.lean, 0.3f * g.twist * s, 0};
  SetLeg(p, L, g.hip - g.stride * s, swingKnee(c), 0.3f * g.stride * s);
  SetLeg(p, R, g.hip + g.stride * s, swingKnee(-c), -0.3f * g.stride * s);
  SetArm(p, L, g.armLift, g.armSwing * s, g.elbow);
  SetArm(p, R, g.armLift, -g.armSwing * s, g.elbow);
  Ground(p);  // the stance leg carries the body: it bobs by itself
  return p;
}

Gait Walking() { return {}; }
Gait Jogging() {
  Gait g;
  g.stride = 38, g.knee = 75, g.kneeBase = 15, g.lean = 9, g.twist = 8;
  g.armSwing = 32, g.armLift = 14, g.elbow = 75;
  return g;
}
// Starts from Jogging, so a change to the jog's kneeBase, twist or armLift changes the run too.
Gait Running() {
  Gait g = Jogging();
  g.stride = 48, g.knee = 95, g.lean = 15, g.armSwing = 45, g.elbow = 85;
  return g;
}
// With the thighs centred 50 degrees forward and a stride of 18, they move between 32 and 68
// degrees forward and never pass behind the body; the knees stay bent between 50 and 80.
Gait Sneaking() {
  Gait g;
  g.stride = 18, g.knee = 30, g.kneeBase = 50, g.hip = -50, g.lean = 20, g.twist = 4;
  g.armSwing = 8, g.armLift = 15, g.elbow = 50;
  return g;
}
// Shortens whatever gait it is given, so the walk's stride of 25 becomes 15 and the jog's 38
// becomes 22.8, while twist and lean are set outright.
Gait OnBeam(Gait g) {
  g.stride *= 0.6f, g.twist = 3, g.lean = 4;
  return g;
}

// A locomotion cycle with the arms held by `hold` (or swinging when there is none).
std::function<Pose(float)> Moving(Gait g, float length, void (*hold)(Pose&) = nullptr) {
  // `length` must equal the clip length given to `add`: the phase is t / length, and a different
  // value would cut the loop off in mid stride. `hold` runs after Stride, so it can replace the
  // arms and can also read the stride's values, as balance_walk does.
  return [g, length, hold](float t) {
    Pose p = Stride(g, t / length);
    if (hold) hold(p);
    return p;
  };
}

std::function<Pose(float)> Still(Pose base, float length, float sway = 1.0f) {
  return [base, length, sway](float t) { return Breathe(base, t / length, sway); };
}

// Small steps on the spot while the hips lead a turn (dir -1 left, +1 right, 0 none).
std::function<Pose(float)> TurnOnTheSpot(Pose base, float length, float dir) {
  // The left foot steps in the first half of the cycle and the right in the second. The hips turn
  // up to 10 degrees toward `dir` at mid cycle and come back, so the clip itself adds no lasting
  // turn, while the head stays turned 12 degrees throughout.
  return [base, length, dir](float t) {
    float phase = t / length, s = Sin(phase);
    Pose p = base;
    p[Root].y += 10.0f * dir * (0.5f - 0.5f * Cos(phase));
    p[Head].y += 12.0f * dir;
    // Leg angles are added to those of `base`, so the step works from a crouch or a beam stance as
    // well as from standing. The shin folds back twice as far as the thigh lifts, which raises the
    // foot roughly under the hip.
    p[ThighL].x -= 14.0f * Positive(s);
    p[ShinL].x += 28.0f * Positive(s);
    p[ThighR].x -= 14.0f * Positive(-s);
    p[ShinR].x += 28.0f * Positive(-s);
    p.hips.y -= 0.01f * std::fabs(s);
    return p;
  };
}

// The keys are given in rising order of time, beginning at 0 and ending at the clip's length. Two
// neighbouring keys with the same pose make a pause.
std::function<Pose(float)> Keys(std::vector<std::pair<float, Pose>> keys) {
  return [keys = std::move(keys)](float t) { return Keyed(keys, t); };
}

// The same clip on the other side of the body.
std::function<Pose(float)> Mirrored(std::function<Pose(float)> f) {
  // Mirrors the finished pose at each sample, so a change to one side's motion reaches the other
  // side without a second set of angles.
  return [f = std::move(f)](float t) { return Mirror(f(t)); };
}

Pose SwordReady() {
  Pose p = Ready();
  HoldSword(p);
  return p;
}
Pose With(Pose p, void (*hold)(Pose&)) {
  hold(p);
  return p;
}
Pose BalanceStance(float wobble = 0) {
  Pose p = Stand();
  BalanceArms(p, wobble);
  SetLeg(p, L, -4, 10, 0, -2);
  SetLeg(p, R, 4, 10, 0, -2);
  Ground(p);
  return p;
}

// --- Swimming -----------------------------------------------------------------------------------

// The body level in the water; arms circle (dir +1 forward, -1 backward), legs flutter.
Pose Crawl(float phase, float dir) {
  // Each arm turns one full circle per cycle, the right half a circle behind the left, so that one
  // pulls while the other recovers. A whole circle ends in the direction it started from, which
  // closes the loop.
  Pose p;
  p[Root] = {dir > 0 ? 84.0f : 70.0f, 0, 6.0f * Sin(phase)};
  p[Neck] = {-25, 0, 0};
  p[Head] = {-30, 0, 0};
  SetArm(p, L, 10, -360.0f * phase * dir, 25);
  SetArm(p, R, 10, -360.0f * phase * dir - 180.0f, 25);
  // The legs run at twice the phase, two kicks to each circle of the arms, and the knee bends
  // further only on one half of the kick: at phase 0.125 the left knee is at 32 degrees and the
  // right at 20.
  SetLeg(p, L, 12.0f * Sin(2.0f * phase), 20 + 12.0f * Positive(Sin(2.0f * phase)), 30);
  SetLeg(p, R, -12.0f * Sin(2.0f * phase), 20 + 12.0f * Positive(-Sin(2.0f * phase)), 30);
  return p;
}

// Upright, sculling with the arms and cycling the legs.
Pose TreadWater(float phase) {
  // The arms scull together while the legs cycle half a turn apart. There is no floor to stand on,
  // so Ground is not used and the hips simply bob 3 cm each way.
  Pose p;
  p[Root] = {10, 0, 0};
  p[Head] = {-10, 0, 0};
  float s = Sin(phase);
  SetArm(p, L, 45 + 15 * s, -35, 40 + 10 * s);
  SetArm(p, R, 45 + 15 * s, -35, 40 + 10 * s);
  SetLeg(p, L, -30 - 20 * s, 50 + 25 * Cos(phase));
  SetLeg(p, R, -30 + 20 * s, 50 - 25 * Cos(phase));
  p.hips.y = -0.03f * s;
  return p;
}

// On the side, pulling with the leading arm, scissor kick (toward the left).
Pose SideStroke(float phase) {
  Pose p;
  float s = Sin(phase);
  p[Root] = {35, -15, 40};
  p[Head] = {-10, -30, -30};
  SetArm(p, L, 150 - 60 * s, -10, 30 + 30 * s);
  SetArm(p, R, 20 + 40 * s, -30, 60);
  SetLeg(p, L, -30 * s, 30, 20);
  SetLeg(p, R, 30 * s, 30, 20);
  return p;
}

// --- Climbing -----------------------------------------------------------------------------------

// Hands take turns reaching up the wall's face, feet push against it.
Pose WallClimb(float phase) {
  // The leg opposite the raised hand is drawn up: at phase 0.25 the left hand is high while the
  // right thigh is at -70 degrees and its knee at 100. The hips bob twice a cycle, once for each
  // hand's reach.
  Pose p = Hang();
  float s = Sin(phase);
  SetLeg(p, L, -45 + 25 * s, 70 - 30 * s, -20);
  SetLeg(p, R, -45 - 25 * s, 70 + 30 * s, -20);
  p.hips.y += 0.03f * Sin(2.0f * phase);
  constexpr float palm = 0.03f;  // the hands lie flat on the wall, short of its plane
  // These targets replace the edge grip from Hang. The hands move in opposition about a point 5 cm
  // under the edge: at phase 0.25 the left is at 2.27 m and the right at 1.87 m.
  ReachFor(p, L, {-gripApart, edgeHeight - 0.05f + 0.2f * s, edgeAhead - palm});
  ReachFor(p, R, {gripApart, edgeHeight - 0.05f - 0.2f * s, edgeAhead - palm});
  return p;
}

// The body sways along a ledge between the hands, which hand over hand slide out along the
// edge; `turn` swings the body round a corner.
Pose Shimmy(float phase, float reach, Pose base = Hang(), float turn = 0) {
  // The roll and the sideways shift of the hips replace those of `base`, while `turn` is added to
  // its yaw.
  Pose p = base;
  float s = Sin(phase);
  p[Root].z = -4.0f * s;
  p[Root].y += turn;
  p[ThighL].z += 6.0f * s;
  p[ThighR].z += 6.0f * s;
  p.hips.x = 0.03f * s;
  // In the first half cycle only the left hand slides out and back, in the second only the right,
  // so one hand is always in its place. A `reach` of 1 slides 12 cm, 0.6 about 7 cm.
  GripEdge(p, -0.12f * reach * Positive(s), 0.12f * reach * Positive(-s));
  return p;
}

// Pulling up over an edge: hang, arms pull, a knee comes up, the body rises, then stands.
std::function<Pose(float)> PullUp(float length, Side lead, float kneeLift) {
  // The hips carry the climb: 0.12, 0.47, 0.6 and then 0.9 m up, moving from 0.2 to 0.45 m
  // forward. The clip ends at that raised position and does not return to the start.
  Pose hang = Hang();
  Pose pull = Hang();
  SetArm(pull, L, 30, -120, 110);
  SetArm(pull, R, 30, -120, 110);
  pull[Spine] = {15, 0, 0};
  pull.hips += Vector3{0, 0.35f, 0.05f};
  SetLeg(pull, L, -30, 60);
  SetLeg(pull, R, -10, 30);
  Pose knee = Crouch();
  SetArm(knee, L, 30, -30, 20);
  SetArm(knee, R, 30, -30, 20);
  // Replaces the crouch on the leading side only; the other leg keeps the crouch's bend and
  // trails.
  SetLeg(knee, lead, -kneeLift, 120, -20);
  knee.hips = {0, 0.6f, 0.3f};
  Pose up = Stand();
  up.hips = {0, 0.9f, 0.45f};
  return Keys({{0, hang}, {0.3f * length, pull}, {0.65f * length, knee}, {length, up}});
}

// Gathering against the wall before a jump up: knees in, arms bent.
Pose Gathered(float depth) {
  // `depth` scales the knees, the elbows and the rise of the hips; at 1 the hips are 10 cm above
  // Hang and the thighs 60 and 50 degrees forward. It is not limited to 1: climb_prepare2 goes to
  // 1.1. The grip is renewed last because the hips have moved.
  Pose p = Hang();
  SetArm(p, L, 25, -150, 40 + 40 * depth);
  SetArm(p, R, 25, -150, 40 + 40 * depth);
  SetLeg(p, L, -60 * depth, 100 * depth, -20);
  SetLeg(p, R, -50 * depth, 90 * depth, -20);
  p.hips.y += 0.1f * depth;
  GripEdge(p);
  return p;
}

// A hop up the wall: gather, push, reach, catch.
std::function<Pose(float)> Hop(float length, float reach) {
  // GripEdge is left out here on purpose of the motion: the hands are off the edge in this key,
  // with the hips 25 cm above Hang for a `reach` of 1. The keys on either side hold the edge.
  Pose reached = Hang();
  SetArm(reached, L, 15, -175, 5);
  SetArm(reached, R, 15, -175, 5);
  reached.hips.y += 0.25f * reach;
  SetLeg(reached, L, 10, 5);
  SetLeg(reached, R, 5, 5);
  return Keys({{0, Gathered(0.6f)}, {0.35f * length, Gathered(1.0f)}, {0.65f * length, reached}, {length, Hang()}});
}

// Hanging under an overhang and swinging the body through.
std::function<Pose(float)> Overhang(float length, float swing) {
  Pose hang = Hang();
  SetArm(hang, L, 15, -180, 20);
  SetArm(hang, R, 15, -180, 20);
  Pose back = hang, front = hang;
  back[Root] = {-20 * swing, 0, 0};
  SetLeg(back, L, 20, 30);
  SetLeg(back, R, 20, 30);
  front[Root] = {25 * swing, 0, 0};
  SetLeg(front, L, -70, 40);
  SetLeg(front, R, -60, 30);
  front.hips += Vector3{0, 0.1f, 0.1f};
  // Each pose is gripped again after its body has swung, so the hands stay on the edge while the
  // hips pass under it. The pointers make the loop change the poses themselves and not copies.
  for (Pose* p : {&hang, &back, &front}) GripEdge(*p);
  return Keys({{0, hang}, {0.3f * length, back}, {0.7f * length, front}, {length, hang}});
}

// --- Actions ------------------------------------------------------------------------------------

Pose Lying(bool onBack) {
  Pose p = Stand();
  p[Root] = {onBack ? -88.0f : 88.0f, 0, 0};
  p.hips = {0, -0.85f, 0};
  SetArm(p, L, 40, 0, 20);
  SetArm(p, R, 40, 0, 20);
  return p;
}

// Both ways pass through the crouch and end standing, but the first move differs: from the back
// the hero sits up, from the front the arms push the chest off the ground. The hips' pitch runs
// steadily, -88, -20, 20, 0 or 88, 60, 20, 0.
std::function<Pose(float)> StandUp(float length, bool fromBack) {
  Pose lying = Lying(fromBack);
  Pose up = Crouch();
  if (fromBack) {
    Pose sit = Stand();
    sit[Root] = {-20, 0, 0};
    sit[Spine] = {25, 0, 0};
    sit.hips = {0, -0.75f, 0};
    SetLeg(sit, L, -110, 120);
    SetLeg(sit, R, -90, 100);
    SetArm(sit, L, 30, 30, 10);
    SetArm(sit, R, 30, 30, 10);
    return Keys({{0, lying}, {0.35f * length, sit}, {0.7f * length, up}, {length, Stand()}});
  }
  Pose push = lying;
  push[Root] = {60, 0, 0};
  push.hips = {0, -0.6f, 0};
  SetArm(push, L, 15, -60, 10);
  SetArm(push, R, 15, -60, 10);
  SetLeg(push, L, -30, 90);
  SetLeg(push, R, -20, 80);
  return Keys({{0, lying}, {0.3f * length, push}, {0.65f * length, up}, {length, Stand()}});
}

// A tumble about one axis of the hips, tucked in the middle (x: forward or backward, z: sideways).
std::function<Pose(float)> Tumble(float length, Vector3 turn, Vector3 travel) {
  return [=](float t) {
    // The turn takes the middle of the clip: f stays 0 for the first tenth and reaches 1 at 85
    // percent of the length. For a 1 s roll, t = 0.475 gives f = 0.5, a half turn and the tightest
    // tuck.
    float f = sg::Clamp01((t / length - 0.1f) / 0.75f);
    // Smoothstep: the turn starts and stops without a jerk.
    float eased = f * f * (3.0f - 2.0f * f);
    float tuck = std::sin(sg::Pi * f);
    Pose p = Mix(Stand(), Crouch(), tuck);
    SetLeg(p, L, -100 * tuck, 130 * tuck, -20 * tuck);
    SetLeg(p, R, -100 * tuck, 130 * tuck, -20 * tuck);
    SetArm(p, L, 20, -40 * tuck, 100 * tuck);
    SetArm(p, R, 20, -40 * tuck, 100 * tuck);
    p[Head] = {40 * tuck, 0, 0};
    // A full 360 degree turn bends each of the three joints below by 35 degrees at the tightest
    // point. The sign follows the turn, so a backward roll curls the other way and a sideways one
    // bends to the side.
    Vector3 curl = turn / 360.0f * 35.0f * tuck;  // curled up along the turn
    p[Spine] += curl;
    p[Spine2] += curl;
    p[Neck] += curl;
    // A whole turn leaves the hips facing as they began, so the end of the roll lines up with a
    // standing pose.
    p[Root] += turn * eased;
    // The travel is an excursion, greatest at mid roll and back to zero at the end, so the clip
    // leaves the body over its starting point.
    p.hips = travel * std::sin(sg::Pi * f) + Vector3{0, -0.4f * tuck, 0};
    return p;
  };
}

// Adds the ready stance at 0 and at `length`, so the keys passed in must lie between those times.
// Each slash can then follow another or return to sword_idle without a jump.
std::function<Pose(float)> Slash(float length, std::vector<std::pair<float, Pose>> keys) {
  keys.insert(keys.begin(), {0.0f, SwordReady()});
  keys.push_back({length, SwordReady()});
  return Keys(std::move(keys));
}

// Sword arm at `lift` and `swing`, body turned by `twist`, weight forward by `lunge`.
Pose Cut(float lift, float swing, float elbow, float twist, float lunge = 0) {
  Pose p = SwordReady();
  SetArm(p, R, lift, swing, elbow, 20);
  // The twist is spread over three joints in parts of 0.5, 0.3 and 0.3, on top of Ready's own
  // turn. A twist of 35 adds 17.5 degrees to the hips and 10.5 to each spine joint.
  p[Root].y += 0.5f * twist;
  p[Spine].y += 0.3f * twist;
  p[Spine2].y += 0.3f * twist;
  p[Spine].x += lunge * 20;
  // With no lunge this gives Ready's thigh and knee, -12 and 18; a lunge of 1 brings them to -37
  // and 48.
  SetLeg(p, L, -25 * lunge - 12, 30 * lunge + 18);
  Ground(p);
  return p;
}

// Does for any stance what Slash does for the sword: the clip starts and ends in `base`.
std::function<Pose(float)> Action(float length, Pose base, std::vector<std::pair<float, Pose>> keys) {
  keys.insert(keys.begin(), {0.0f, base});
  keys.push_back({length, base});
  return Keys(std::move(keys));
}

Pose Punch(Side s, float extend) {
  Pose p = Ready();
  SetArm(p, L, 15, -50, 110);
  SetArm(p, R, 15, -50, 110);
  // Overrides the guard on the punching side. An `extend` of 1 gives a nearly straight arm (elbow
  // 5, swing -85), 0 is the guard itself, and a negative value draws the fist back: -0.2 folds the
  // elbow to 131 degrees.
  SetArm(p, s, 10 + 5 * extend, -50 - 35 * extend, 110 - 105 * extend);
  // The trunk turns the punching shoulder forward, 25 degrees one way for the left fist and the
  // other way for the right.
  p[Spine].y += (s == L ? -1.0f : 1.0f) * -25 * extend;
  return p;
}

// `twist` turns the hips so that the kicking side comes forward.
Pose Kick(Side s, float hip, float knee, float spread, float twist) {
  Pose p = Ready();
  SetArm(p, L, 25, -40, 90);
  SetArm(p, R, 25, -40, 90);
  SetLeg(p, s, hip, knee, 30, spread);
  // The other leg becomes the support, almost straight. The hips' height is then set by hand
  // below, in place of the one Ready had with both feet down.
  SetLeg(p, s == L ? R : L, 0, 10);
  p[Root].y -= Outward(s) * twist;
  p[Root].x -= 10;
  p.hips.y = -0.03f;
  return p;
}

// Moving a weapon between the body and the hands: reach to `where` (an arm pose), then back.
std::function<Pose(float)> Fetch(float length, Pose from, Pose reach, Pose to) {
  // Drawing and holstering use the same reach with `from` and `to` exchanged. The hand arrives at
  // 45 percent of the length, 0.36 s into a 0.8 s clip.
  return Keys({{0, from}, {0.45f * length, reach}, {length, to}});
}

Pose ReachBack(Side s) {
  Pose p = Stand();
  SetArm(p, s, 60, -150, 130, 30);
  p[Spine2].y = s == R ? 10.0f : -10.0f;
  return p;
}
Pose ReachHip(Side s) {
  Pose p = Stand();
  SetArm(p, s, 20, 15, 45);
  p[Spine2].z = -5.0f * Outward(s);  // leaning to the reaching side
  return p;
}

Pose Dance(int style, float t) {
  Pose p = Stand();
  // `t` is in seconds, not a phase. `s` therefore repeats every half second and `b` every second,
  // whatever the clip's length.
  float beat = t * 2.0f;  // two beats a second
  float s = Sin(beat), b = Sin(beat * 0.5f);
  switch (style) {
    case 1:  // side steps, arms waving overhead
      p[Root] = {0, 0, 8 * s};
      SetLeg(p, L, -10 * Positive(s), 25 * Positive(s), 0, 12);
      SetLeg(p, R, -10 * Positive(-s), 25 * Positive(-s), 0, 12);
      SetArm(p, L, 150 + 20 * s, 0, 20);
      SetArm(p, R, 150 - 20 * s, 0, 20);
      break;
    case 2:  // hips sway, hands on the beat
      p[Root] = {0, 20 * b, 10 * s};
      p[Spine] = {5, -10 * b, -8 * s};
      SetLeg(p, L, -8, 20 + 10 * s);
      SetLeg(p, R, 8, 20 - 10 * s);
      SetArm(p, L, 40, -60 + 30 * s, 90);
      SetArm(p, R, 40, -60 - 30 * s, 90);
      break;
    default:  // spins and hops
      // One turn every 2 s: the 4 s of dance_3 make two whole turns and end facing the way they
      // began.
      p[Root] = {0, 360.0f * t / 2.0f, 0};
      SetLeg(p, L, -30 * Positive(s), 60 * Positive(s));
      SetLeg(p, R, -5, 10);
      SetArm(p, L, 90, 0, 10 + 40 * Positive(b));
      SetArm(p, R, 90, 0, 10 + 40 * Positive(-b));
      p.hips.y = 0.08f * Positive(s);
      break;
  }
  // Style 3 sets its own hip height for the hops, which grounding would undo.
  if (style != 3) Ground(p, 0.02f * s);
  return p;
}

std::function<Pose(float)> Dancing(int style, float length) {
  return [style, length](float t) {
    // The blend takes 0.3 s at each end: 0.15 s in, the pose is half standing, half dance. This
    // lets a dance have any length, as it need not end on a beat.
    float fade = sg::Clamp01(std::min(t, length - t) / 0.3f);  // from and back to standing
    return Mix(Stand(), Dance(style, t), fade);
  };
}

}  // namespace

std::vector<ClipDescription> HeroClips() {
  std::vector<ClipDescription> c;
  // The stored functions outlive this call, so a lambda passed here must capture its poses by
  // value. `length` is only recorded; builders that depend on it are given the same number
  // separately.
  auto add = [&](const char* name, float length, WrapMode wrap, std::function<Pose(float)> pose) {
    c.push_back({name, length, wrap, std::move(pose)});
  };
  const WrapMode Loop = WrapMode::Loop, Once = WrapMode::Once, Hold = WrapMode::ClampForever;

  // On foot, unarmed.
  add("idle", 2.0f, Loop, Still(Stand(), 2.0f));
  add("walk", 1.1f, Loop, Moving(Walking(), 1.1f));
  add("jogging", 0.75f, Loop, Moving(Jogging(), 0.75f));
  add("run2", 0.65f, Loop, Moving(Running(), 0.65f));
  add("turn", 0.8f, Loop, TurnOnTheSpot(Stand(), 0.8f, 0));
  add("turn_L", 0.8f, Loop, TurnOnTheSpot(Stand(), 0.8f, -1));
  add("turn_R", 0.8f, Loop, TurnOnTheSpot(Stand(), 0.8f, 1));
  add("shuffle", 0.8f, Loop, [](float t) {
    Pose p = TurnOnTheSpot(Stand(), 0.8f, 0)(t);
    p.hips.x = 0.04f * Sin(t / 0.8f);
    p[Root].z = -3.0f * Sin(t / 0.8f);
    return p;
  });
  {
    Pose braced = Stand();
    braced[Root] = {-14, 0, 0};
    braced[Spine] = {-4, 0, 0};
    SetLeg(braced, L, -38, 12, -15);
    SetLeg(braced, R, 10, 45, 10);
    SetArm(braced, L, 30, -45, 40);
    SetArm(braced, R, 30, -45, 40);
    Ground(braced);
    Pose swordBraced = braced;
    HoldSword(swordBraced);
    // Phase 0.25 is the jog at full stride with the left thigh 38 degrees forward, the very angle
    // of the braced leg, so the foot already in front is the one that brakes.
    add("stop", 0.5f, Hold, Keys({{0, Stride(Jogging(), 0.25f)}, {0.2f, braced}, {0.5f, Stand()}}));
    add("sword_stop", 0.5f, Hold,
        Keys({{0, With(Stride(Jogging(), 0.25f), HoldSword)}, {0.2f, swordBraced}, {0.5f, SwordReady()}}));
  }

  // Jumping, falling, landing, getting up.
  {
    Pose crouch = Crouch();
    Pose push = Stand();  // arms swing forward and up with the take-off
    push[Root] = {8, 0, 0};
    SetArm(push, L, 22, -125, 25);
    SetArm(push, R, 22, -125, 25);
    SetLeg(push, L, 5, 5, 30);
    SetLeg(push, R, 10, 10, 30);
    Pose tuck = Stand();  // knees drawn up, arms forward and bent for balance
    tuck[Root] = {12, 0, 0};
    tuck[Head] = {-10, 0, 0};
    SetArm(tuck, L, 28, -70, 65);
    SetArm(tuck, R, 28, -70, 65);
    SetLeg(tuck, L, -85, 110, 20);
    SetLeg(tuck, R, -65, 100, 20);
    tuck.hips = {0, 0.1f, 0};
    // Shared by the end of both jumps and the start of the landing, so the body does not jump
    // between poses when land takes over.
    Pose reachDown = Stand();
    SetArm(reachDown, L, 45, -40, 20);
    SetArm(reachDown, R, 45, -40, 20);
    SetLeg(reachDown, L, -25, 25);
    SetLeg(reachDown, R, -15, 20);
    add("jump", 0.9f, Hold, Keys({{0, Stand()}, {0.12f, crouch}, {0.25f, push}, {0.55f, tuck}, {0.9f, reachDown}}));
    Pose leap = Stand();
    leap[Root] = {12, 0, 0};
    SetLeg(leap, L, -65, 30);
    SetLeg(leap, R, 40, 70);
    SetArm(leap, L, 30, 40, 30);
    SetArm(leap, R, 30, -70, 30);
    add("jump2", 1.0f, Hold, Keys({{0, Stride(Running(), 0.25f)}, {0.15f, push}, {0.5f, leap}, {1.0f, reachDown}}));
    add("fall", 0.8f, Loop, [](float t) {
      float ph = t / 0.8f;
      Pose p = Stand();
      p[Root] = {-5, 0, 0};
      // Arms up and forward, reaching for something to hold, not spread to the sides.
      SetArm(p, L, 140 + 15 * Sin(ph), -40 - 15 * Cos(ph), 35);
      // Half a cycle behind the left arm, so the arms paddle in turn: at ph 0.25 the left lift is
      // 155 degrees and the right 125.
      SetArm(p, R, 140 + 15 * Sin(ph + 0.5f), -40 - 15 * Cos(ph + 0.5f), 35);
      SetLeg(p, L, -30 - 20 * Sin(ph), 50 + 20 * Cos(ph));
      SetLeg(p, R, -30 + 20 * Sin(ph), 50 - 20 * Cos(ph));
      return p;
    });
    Pose impact = Crouch();
    SetArm(impact, L, 40, -30, 30);
    SetArm(impact, R, 40, -30, 30);
    add("land", 0.5f, Hold, Keys({{0, reachDown}, {0.12f, impact}, {0.5f, Stand()}}));
    auto roll = Tumble(0.8f, {360, 0, 0}, {0, 0, 0.5f});
    // The 0.8 s roll begins 0.15 s in and is over at 0.95 s; the min keeps its last pose for the
    // rest of the 1.1 s.
    add("roll_impact", 1.1f, Hold, [roll, impact](float t) {
      if (t < 0.15f) return Mix(Stand(), impact, t / 0.15f);
      return roll(std::min(t - 0.15f, 0.8f));
    });
    add("stand_up", 1.6f, Once, StandUp(1.6f, false));
    add("stand_up_back", 1.8f, Once, StandUp(1.8f, true));
  }

  // Rolls.
  add("roll", 1.0f, Once, Tumble(1.0f, {360, 0, 0}, {0, 0, 0.6f}));
  add("roll_back", 0.9f, Once, Tumble(0.9f, {-360, 0, 0}, {0, 0, -0.5f}));
  add("roll_side_L", 0.8f, Hold, Tumble(0.8f, {0, 0, 360}, {-0.5f, 0, 0}));  // left is -x
  add("roll_side_R", 0.8f, Hold, Mirrored(Tumble(0.8f, {0, 0, 360}, {-0.5f, 0, 0})));
  {
    Pose dive = Stand();
    dive[Root] = {35, 0, 0};
    dive[Head] = {-30, 0, 0};
    SetArm(dive, L, 20, -170, 5);
    SetArm(dive, R, 20, -170, 5);
    SetLeg(dive, L, 10, 15);
    SetLeg(dive, R, 20, 25);
    add("cliff_jump", 1.0f, Hold, Keys({{0, Stand()}, {0.2f, Crouch()}, {0.5f, dive}, {1.0f, dive}}));
  }

  // Sneaking and balancing.
  Pose sneakStance = Stride(Sneaking(), 0.0f);
  add("sneak", 1.3f, Loop, Moving(Sneaking(), 1.3f));
  add("sneak_idle", 2.0f, Loop, Still(sneakStance, 2.0f, 0.5f));
  add("sneak_turn_L", 1.0f, Loop, TurnOnTheSpot(sneakStance, 1.0f, -1));
  add("sneak_turn_R", 1.0f, Loop, TurnOnTheSpot(sneakStance, 1.0f, 1));
  add("balance_idle", 2.0f, Loop, [](float t) {
    float ph = t / 2.0f;
    Pose p = BalanceStance(10 * Sin(ph));
    // The chest leans 3 degrees against the hips' 4, as a body does to keep its weight over the
    // beam. Breathe gets a sway of 0 so that it adds no roll of its own.
    p[Root].z = 4 * Sin(ph);
    p[Spine].z = -3 * Sin(ph);
    return Breathe(p, ph, 0);
  });
  // The arms follow the hips' twist, which on a beam is 3 degrees at most: 6 * 3 gives a wobble of
  // 18, so the lifts reach 100 and 64 degrees.
  add("balance_walk", 1.2f, Loop, Moving(OnBeam(Walking()), 1.2f, [](Pose& p) { BalanceArms(p, 6 * p[Root].y); }));
  add("balance_jogging", 0.8f, Loop, Moving(OnBeam(Jogging()), 0.8f, [](Pose& p) { BalanceArms(p, 0); }));
  add("balance_turn_L", 1.0f, Loop, TurnOnTheSpot(BalanceStance(), 1.0f, -1));
  add("balance_turn_R", 1.0f, Loop, TurnOnTheSpot(BalanceStance(), 1.0f, 1));

  // Unarmed actions.
  add("unarmed_punch1", 0.7f, Hold, Action(0.7f, Ready(), {{0.2f, Punch(L, 1)}, {0.4f, Punch(L, 0)}}));
  add("unarmed_punch2", 0.7f, Hold,
      Action(0.7f, Ready(), {{0.1f, Punch(R, -0.2f)}, {0.3f, Punch(R, 1)}, {0.5f, Punch(R, 0)}}));
  // The knee is folded (110), thrown almost straight (5) and folded again (100) before the foot
  // goes down; the thigh hardly moves meanwhile.
  add("unarmed_kick1", 0.8f, Hold,
      Action(0.8f, Ready(),
             {{0.15f, Kick(R, -70, 110, 0, 0)}, {0.35f, Kick(R, -85, 5, 0, 0)}, {0.55f, Kick(R, -60, 100, 0, 0)}}));
  add("unarmed_kick2", 0.9f, Hold,
      Action(0.9f, Ready(),
             {{0.2f, Kick(L, -40, 110, 50, 40)}, {0.4f, Kick(L, -20, 10, 75, 80)}, {0.65f, Kick(L, -30, 90, 30, 20)}}));
  {
    Pose windUp = Ready(), release = Ready();
    SetArm(windUp, R, 120, 30, 100);
    windUp[Spine].y = 20;
    SetArm(release, R, 20, -85, 5);
    release[Spine].y = -20;
    add("throw_shuriken", 0.8f, Hold, Action(0.8f, Stand(), {{0.25f, windUp}, {0.4f, release}, {0.6f, release}}));
  }
  add("dance_1", 3.0f, Hold, Dancing(1, 3.0f));
  add("dance_2", 3.2f, Hold, Dancing(2, 3.2f));
  add("dance_3", 4.0f, Hold, Dancing(3, 4.0f));
  {
    Pose reach = Stand(), pulled = Crouch();
    SetArm(reach, L, 20, -120, 20);
    SetArm(reach, R, 20, -120, 20);
    reach[Spine].x = 10;
    SetArm(pulled, L, 15, -45, 30);
    SetArm(pulled, R, 15, -45, 30);
    add("pull_lever", 1.2f, Hold, Action(1.2f, Stand(), {{0.35f, reach}, {0.8f, pulled}, {0.95f, pulled}}));
    Pose press = Stand();
    SetArm(press, R, 15, -85, 20);
    press[Spine].x = 8;
    Pose pressed = press;
    SetArm(pressed, R, 15, -88, 2);
    add("push_button", 1.0f, Hold, Action(1.0f, Stand(), {{0.35f, press}, {0.5f, pressed}, {0.65f, press}}));
  }

  // The sword.
  add("sword_idle", 2.0f, Loop, Still(SwordReady(), 2.0f));
  add("sword_walk", 1.1f, Loop, Moving(Walking(), 1.1f, HoldSword));
  add("sword_jogging", 0.75f, Loop, Moving(Jogging(), 0.75f, HoldSword));
  add("sword_turn", 0.8f, Loop, TurnOnTheSpot(SwordReady(), 0.8f, 0));
  add("sword_turn_L", 0.8f, Loop, TurnOnTheSpot(SwordReady(), 0.8f, -1));
  add("sword_turn_R", 0.8f, Loop, TurnOnTheSpot(SwordReady(), 0.8f, 1));
  add("sword_draw", 0.7f, Hold, Fetch(0.7f, Stand(), ReachBack(R), SwordReady()));
  add("sword_holster", 0.7f, Hold, Fetch(0.7f, SwordReady(), ReachBack(R), Stand()));
  add("sword_slash1", 0.7f, Hold,
      Slash(
          0.7f,
          {{0.15f, Cut(85, 30, 40, 35)}, {0.35f, Cut(80, -95, 10, -40, 0.5f)}, {0.5f, Cut(70, -110, 20, -50, 0.4f)}}));
  // The backhand to sword_slash1: it winds up at lift 70 and swing -110, where the first slash
  // finishes, and cuts back the other way.
  add("sword_slash2", 0.8f, Hold,
      Slash(0.8f,
            {{0.2f, Cut(70, -110, 60, -45)}, {0.45f, Cut(85, -20, 10, 40, 0.5f)}, {0.6f, Cut(75, 10, 20, 50, 0.4f)}}));
  add("sword_slash2.5", 0.8f, Hold,
      Slash(
          0.8f,
          {{0.2f, Cut(160, -60, 70, 20)}, {0.45f, Cut(30, -70, 10, -30, 0.8f)}, {0.6f, Cut(20, -50, 20, -35, 0.6f)}}));
  add("sword_slash3", 1.0f, Hold, [](float t) {
    Pose p = Slash(
        1.0f,
        {{0.2f, Cut(85, 20, 40, 40)}, {0.5f, Cut(85, -90, 5, -20, 0.3f)}, {0.75f, Cut(80, -100, 15, -30, 0.2f)}})(t);
    // The spin runs from 0.2 to 0.7 s with eased ends and is half done at 0.45 s. Being a whole
    // turn, it leaves the last key facing as SwordReady does.
    float f = sg::Clamp01((t - 0.2f) / 0.5f);
    p[Root].y -= 360.0f * f * f * (3.0f - 2.0f * f);  // spins round once
    return p;
  });
  add("sword_slash4", 0.8f, Hold,
      Slash(0.8f, {{0.2f, Cut(10, 20, 30, 30, 0.2f)},
                   {0.4f, Cut(150, -100, 10, -20, 0.4f)},
                   {0.6f, Cut(140, -80, 30, -10, 0.3f)}}));
  add("sword_slash5", 0.9f, Hold,
      Slash(0.9f,
            {{0.25f, Cut(170, -120, 90, 0)}, {0.5f, Cut(20, -80, 5, 0, 1.0f)}, {0.7f, Cut(15, -60, 15, 0, 0.8f)}}));

  // Bow, rifle and pistol.
  Pose bowStand = With(Stand(), HoldBow), rifleStand = With(Ready(), HoldRifle),
       pistolStand = With(Ready(), HoldPistol);
  add("bow_idle", 2.0f, Loop, Still(bowStand, 2.0f));
  add("bow_walk", 1.1f, Loop, Moving(Walking(), 1.1f, HoldBow));
  add("bow_jogging", 0.75f, Loop, Moving(Jogging(), 0.75f, HoldBow));
  add("bow_turn_L", 0.8f, Loop, TurnOnTheSpot(bowStand, 0.8f, -1));
  add("bow_turn_R", 0.8f, Loop, TurnOnTheSpot(bowStand, 0.8f, 1));
  add("bow_draw", 0.8f, Hold, Fetch(0.8f, Stand(), ReachBack(L), bowStand));
  add("bow_holster", 0.8f, Hold, Fetch(0.8f, bowStand, ReachBack(L), Stand()));
  {
    Pose aim = Ready(), drawn = Ready(), loosed = Ready();
    aim[Root].y = 60;
    // Turns the head back toward the target: with Ready's spine yaws of -6 and -4 the sum is 60 -
    // 6 - 4 - 55 = -5, almost straight ahead, though the body stands side-on.
    aim[Head].y = -55;
    SetArm(aim, L, 8, -88, 5);
    aim[HandL].x = 85;  // the wrist turns the bow upright as the arm comes up
    SetArm(aim, R, 10, -85, 60);
    // Each pose is copied from the one before, so the aim must be complete here; the turned body
    // and the bow arm carry over and only the string hand changes.
    drawn = aim;
    SetArm(drawn, R, 25, -80, 150, 20);
    loosed = drawn;
    SetArm(loosed, R, 40, -60, 120, 30);
    add("bow_shoot", 1.0f, Once,
        Action(1.0f, bowStand, {{0.25f, aim}, {0.55f, drawn}, {0.65f, loosed}, {0.8f, loosed}}));
  }
  add("rifle_idle2", 2.0f, Loop, Still(rifleStand, 2.0f, 0.5f));
  add("rifle_walk", 1.1f, Loop, Moving(Walking(), 1.1f, HoldRifle));
  add("rifle_jogging", 0.75f, Loop, Moving(Jogging(), 0.75f, HoldRifle));
  add("rifle_turn_L", 0.8f, Loop, TurnOnTheSpot(rifleStand, 0.8f, -1));
  add("rifle_turn_R", 0.8f, Loop, TurnOnTheSpot(rifleStand, 0.8f, 1));
  add("rifle_draw", 0.8f, Hold, Fetch(0.8f, Stand(), ReachBack(R), rifleStand));
  add("rifle_holster", 0.8f, Hold, Fetch(0.8f, rifleStand, ReachBack(R), Stand()));
  {
    Pose kick = rifleStand, magazine = rifleStand, pouch = rifleStand;
    kick[Spine2].x -= 6;
    kick[UpperArmR].x -= 8;
    // The kick is reached in 0.05 s and is gone by 0.2 s; the rest of the clip holds the stance.
    add("rifle_shoot", 0.4f, Once, Action(0.4f, rifleStand, {{0.05f, kick}, {0.2f, rifleStand}}));
    SetArm(magazine, L, 10, -50, 70, -20);
    SetArm(pouch, L, 25, 10, 30);
    pouch[Head].x = 25;
    // Only the left arm leaves the weapon: to the magazine, down to the pouch, a pause there from
    // 0.7 to 1.1 s, and back to the magazine. The right hand keeps its grip throughout.
    add("rifle_reload", 1.8f, Hold,
        Action(1.8f, rifleStand, {{0.3f, magazine}, {0.7f, pouch}, {1.1f, pouch}, {1.5f, magazine}}));
  }
  add("pistol_idle1", 2.0f, Loop, Still(pistolStand, 2.0f, 0.5f));
  add("pistol_walk", 1.1f, Loop, Moving(Walking(), 1.1f, HoldPistol));
  add("pistol_jogging", 0.75f, Loop, Moving(Jogging(), 0.75f, HoldPistol));
  add("pistol_turn_L", 0.8f, Loop, TurnOnTheSpot(pistolStand, 0.8f, -1));
  add("pistol_turn_R", 0.8f, Loop, TurnOnTheSpot(pistolStand, 0.8f, 1));
  add("pistol_draw", 0.6f, Hold, Fetch(0.6f, Stand(), ReachHip(R), pistolStand));
  add("pistol_holster", 0.6f, Hold, Fetch(0.6f, pistolStand, ReachHip(R), Stand()));
  {
    Pose kick = pistolStand, open = pistolStand, pouch = pistolStand;
    kick[ForearmR].y -= 25 * Outward(R);  // the recoil bends the elbow
    add("pistol_shoot", 0.35f, Once, Action(0.35f, pistolStand, {{0.05f, kick}, {0.18f, pistolStand}}));
    SetArm(open, R, 10, -45, 70);
    SetArm(open, L, 15, -40, 80);
    SetArm(pouch, L, 20, 15, 25);
    pouch[Head].x = 20;
    add("pistol_reload", 1.4f, Hold, Action(1.4f, pistolStand, {{0.25f, open}, {0.55f, pouch}, {0.85f, open}}));
  }

  // Swimming.
  add("swim", 1.2f, Loop, [](float t) { return TreadWater(t / 1.2f); });
  add("swim_forwards", 1.2f, Loop, [](float t) { return Crawl(t / 1.2f, 1); });
  add("swim_backwards", 1.2f, Loop, [](float t) { return Crawl(t / 1.2f, -1); });
  add("swim_left", 1.2f, Loop, [](float t) { return SideStroke(t / 1.2f); });
  add("swim_right", 1.2f, Loop, [](float t) { return Mirror(SideStroke(t / 1.2f)); });

  // Climbing: hanging and moving along edges and walls.
  add("climb_idle", 2.0f, Loop, Still(Hang(), 2.0f, 0.5f));
  add("climb_hang", 2.0f, Loop, Still(Hang(), 2.0f));
  {
    Pose shortHang = Gathered(0.4f);
    add("climb_hangShort", 2.0f, Loop, Still(shortHang, 2.0f));
    Pose lookLeft = Hang();
    lookLeft[Head].y = -50;
    lookLeft[Spine2].y = -15;
    lookLeft[Root].z = 8;
    SetArm(lookLeft, L, 40, -150, 35);
    // Puts the left hand 0.56 m left of the middle while the right one stays. climb_hangR is the
    // mirror image, so the grip is worked out once.
    GripEdge(lookLeft, -0.3f, 0);  // reaching along the edge
    add("climb_hangL", 1.0f, Loop, Still(lookLeft, 1.0f));
    add("climb_hangR", 1.0f, Loop, Still(Mirror(lookLeft), 1.0f));
  }
  add("climb_edge", 1.0f, Loop, [](float t) { return Shimmy(t, 1.0f); });
  add("climb_edgeShort", 1.0f, Loop, [](float t) { return Shimmy(t, 0.6f, Gathered(0.4f)); });
  // The turn swings 25 degrees to either side and is zero at both ends of the cycle, so the loop
  // closes.
  add("climb_corner", 1.2f, Loop, [](float t) { return Shimmy(t / 1.2f, 1.0f, Hang(), 25 * Sin(t / 1.2f)); });
  add("climb_wallclimb", 1.0f, Loop, [](float t) { return WallClimb(t); });
  // The first and last keys are the same pose, as a loop made from keys needs.
  add("climb_walljump", 1.0f, Loop,
      Keys({{0, Gathered(0.8f)},
            {0.3f, Gathered(1.0f)},
            {0.55f, Stride(Running(), 0.25f)},
            {0.8f, Hang()},
            {1.0f, Gathered(0.8f)}}));
  add("climb_catch", 0.5f, Hold, [](float t) {
    Pose p = Hang();
    // Half a sine wave: the drop is greatest at 0.175 s, 12 cm, and gone at 0.35 s, after which
    // the clamp leaves the plain hang.
    float jolt = std::sin(sg::Pi * sg::Clamp01(t / 0.35f));
    p.hips.y -= 0.12f * jolt;
    p[UpperArmL].x -= 8 * jolt;
    p[UpperArmR].x -= 8 * jolt;
    SetLeg(p, L, -30 * jolt, 40 * jolt);
    SetLeg(p, R, -15 * jolt, 30 * jolt);
    // Comes after the hips have dropped, so the body sags from hands that stay on the edge.
    GripEdge(p);
    return p;
  });
  // The pull-ups are one motion varied by length, leading leg and height of the knee; the length
  // appears twice and both must agree.
  add("climb_ledge", 1.6f, Hold, PullUp(1.6f, L, 90));
  add("climb_ledge2", 1.7f, Hold, PullUp(1.7f, R, 100));
  add("climb_ledge3", 1.8f, Hold, PullUp(1.8f, L, 70));
  add("climb_1", 1.5f, Once, PullUp(1.5f, R, 85));
  add("climb_2", 1.6f, Once, PullUp(1.6f, L, 95));
  add("climb_3", 1.4f, Once, PullUp(1.4f, R, 75));
  {
    Pose lifted = Crouch(), pushed = Stand();
    SetArm(lifted, L, 20, -10, 10);
    SetArm(lifted, R, 20, -10, 10);
    lifted.hips = {0, 0.3f, 0.2f};
    pushed.hips = {0, 0.5f, 0.35f};
    add("climb_lift", 1.2f, Hold, Keys({{0, Gathered(0.6f)}, {0.5f, lifted}, {1.2f, pushed}}));
  }
  add("climb_overhang", 1.5f, Hold, Overhang(1.5f, 1.0f));
  add("climb_overhang2", 1.6f, Hold, Overhang(1.6f, 1.2f));
  add("climb_overhang3", 1.4f, Hold, Overhang(1.4f, 0.8f));
  add("climb_short", 1.0f, Hold, Hop(1.0f, 1.0f));
  add("climb_short2", 1.1f, Hold, Hop(1.1f, 1.2f));
  add("climb_short3", 0.9f, Hold, Hop(0.9f, 0.8f));
  {
    Pose lookUp = Gathered(0.7f);
    lookUp[Head].x = -45;
    lookUp[Neck].x = -15;
    add("climb_preOh", 0.8f, Once, Keys({{0, Hang()}, {0.5f, lookUp}, {0.8f, lookUp}}));
  }
  add("climb_prepare", 0.8f, Once, Keys({{0, Hang()}, {0.6f, Gathered(1.0f)}, {0.8f, Gathered(1.0f)}}));
  add("climb_prepare2", 0.9f, Once, Keys({{0, Hang()}, {0.5f, Gathered(0.8f)}, {0.9f, Gathered(1.1f)}}));
  add("climb_prepare3", 0.7f, Once, Keys({{0, Hang()}, {0.55f, Gathered(0.9f)}, {0.7f, Gathered(0.9f)}}));
  // Ends gathered to 0.6, the pose in which Hop begins, so the short climbs can follow on
  // directly.
  add("climb_preShort", 0.6f, Once, Keys({{0, Hang()}, {0.45f, Gathered(0.6f)}, {0.6f, Gathered(0.6f)}}));
  add("climb_preShort2", 0.7f, Once, Keys({{0, Hang()}, {0.5f, Gathered(0.5f)}, {0.7f, Gathered(0.7f)}}));
  add("climb_preShort3", 0.6f, Once, Keys({{0, Hang()}, {0.4f, Gathered(0.7f)}, {0.6f, Gathered(0.6f)}}));

  // Sorting makes the result independent of the order of the calls above, so clips can be added in
  // whichever group they belong to.
  std::sort(c.begin(), c.end(), [](const ClipDescription& a, const ClipDescription& b) { return a.name < b.name; });
  return c;
}

}  // namespace clipgen

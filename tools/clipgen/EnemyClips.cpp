#include "EnemyClips.h"

namespace clipgen {

namespace {

using sg::WrapMode;
constexpr float TwoPi = 2.0f * sg::Pi;

// One full wave for each whole unit of phase, so phase 0 and 1 give the same value and a loop
// closes.
float Wave(float phase) { return std::sin(TwoPi * phase); }

// --- Stances ------------------------------------------------------------------------------------

// A heavier stance than the hero's: shoulders hunched, head forward, knees bent.
Pose Brute() {
  Pose p;
  p[Spine] = {8, 0, 0};
  p[Spine2] = {6, 0, 0};
  p[Neck] = {-6, 0, 0};
  p[Head] = {-4, 0, 0};
  SetArm(p, L, 20, -6, 20);
  SetArm(p, R, 20, -6, 20);
  SetLeg(p, L, -10, 16, 0, 6);
  SetLeg(p, R, -4, 12, 0, 6);
  // Comes after the legs, whose bend decides how high the hips must sit.
  Ground(p);
  return p;
}

// The sword raised across the body, ready to strike.
void Guard(Pose& p) {
  SetArm(p, R, 35, -55, 80, 25);
  SetArm(p, L, 25, -30, 50);
}

// The bow held low in the left hand, the right hand near the quiver.
void BowDown(Pose& p) {
  SetArm(p, L, 18, -25, 25);
  SetArm(p, R, 15, 10, 40);
}

// Side-on to the target: the bow arm straight at it with the bow upright, the string drawn to
// the cheek, the head turned along the arrow.
void Draw(Pose& p, float pull) {
  p[Root].y += 55;
  p[Spine].y += 15;
  p[Spine2].y += 12;
  p[Neck].y -= 35;
  p[Head].y -= 45;
  SetArm(p, L, 88, 0, 4);
  SetArm(p, R, 80 + 8 * pull, -8, 120 + 30 * pull);  // nocked at the chest, drawn past the cheek
}

// --- Motion ---------------------------------------------------------------------------------

// A stride with a heavy, rolling gait; `speed` 0 walks, 1 runs.
Pose Step(const Pose& stance, float phase, float speed, void (*hold)(Pose&)) {
  Pose p = stance;
  float s = Wave(phase), c = std::cos(TwoPi * phase);
  float stride = 22 + 22 * speed, lift = 30 + 60 * speed;
  // Squaring gathers the bend round the middle of the forward swing: at a walk the knee goes 40,
  // 17.5, 10 as cc goes 1, 0, -1; at a run it reaches 100.
  auto knee = [&](float cc) { return 10 + lift * std::pow(0.5f + 0.5f * cc, 2.0f); };
  // The legs run half a cycle apart: the right one takes the opposite sine and cosine.
  SetLeg(p, L, -stride * s - 6 * speed, knee(c), 0.3f * stride * s, 4);
  SetLeg(p, R, stride * s - 6 * speed, knee(-c), -0.3f * stride * s, 4);
  p[Root] = {4 + 12 * speed, 8 * s, 3 * c};
  p[Spine].y = -5 * s;
  if (hold) {
    hold(p);
  } else {
    // Arm and thigh of one side get opposite signs, so the arms swing against the legs.
    SetArm(p, L, 20, 25 * s, 25 + 40 * speed);
    SetArm(p, R, 20, -25 * s, 25 + 40 * speed);
  }
  Ground(p);
  return p;
}

std::function<Pose(float)> Cycle(Pose stance, float length, float speed, void (*hold)(Pose&)) {
  return [stance, length, speed, hold](float t) { return Step(stance, t / length, speed, hold); };
}

std::function<Pose(float)> Breathing(Pose stance, float length) {
  return [stance, length](float t) {
    Pose p = stance;
    float s = Wave(t / length);
    p[Spine2].x += 2.5f * s;
    p[Head].x -= 1.5f * s;
    p[Root].z += 1.5f * std::cos(TwoPi * t / length);
    // Sinks by 0 to 0.012 and never rises above the stance.
    p.hips.y -= 0.006f * (1 + s);
    return p;
  };
}

std::function<Pose(float)> Keys(std::vector<std::pair<float, Pose>> keys) {
  return [keys = std::move(keys)](float t) { return Keyed(keys, t); };
}

Pose With(Pose p, void (*hold)(Pose&)) {
  if (hold) hold(p);
  return p;
}

// --- Shared clips ----------------------------------------------------------------------------

// Flinches back from a blow and recovers.
std::function<Pose(float)> Hit(const Pose& ready) {
  Pose struck = ready;
  struck[Spine] = {-18, 10, 6};
  struck[Spine2] = {-10, 6, 0};
  struck[Head] = {-20, -12, 0};
  SetArm(struck, L, 45, 20, 40);
  struck[Root].x -= 8;
  Ground(struck, -0.03f);
  // The last key time has to agree with the clip length given in the lists, here 0.5.
  return Keys({{0, ready}, {0.12f, struck}, {0.5f, ready}});
}

// Knees give, the body topples backwards and lies still.
std::function<Pose(float)> Die(const Pose& ready) {
  Pose kneel = ready;
  kneel[Spine] = {25, 0, 8};
  kneel[Head] = {20, 0, 0};
  SetLeg(kneel, L, -60, 110);
  SetLeg(kneel, R, -30, 120);
  SetArm(kneel, L, 10, 5, 10);
  SetArm(kneel, R, 10, 5, 10);
  Ground(kneel);
  Pose down = kneel;
  down[Root] = {-88, 20, 0};
  down[Spine] = {-4, 0, 0};
  down[Head] = {-10, 30, 0};
  SetLeg(down, L, -6, 10);
  SetLeg(down, R, 10, 4, 0, 10);
  SetArm(down, L, 70, 10, 20);
  SetArm(down, R, 40, -10, 30);
  // Set by hand, since a lying body does not stand on its feet; the file gets 1 - 0.82 = 0.18.
  down.hips = {0, -0.82f, -0.3f};
  return Keys({{0, ready}, {0.4f, kneel}, {0.9f, down}, {1.4f, down}});
}

// Crouches, springs and tucks the legs in the air (held until the landing).
std::function<Pose(float)> Jump(const Pose& ready) {
  Pose crouch = ready;
  SetLeg(crouch, L, -45, 80, -20);
  SetLeg(crouch, R, -45, 80, -20);
  crouch[Spine].x += 15;
  SetArm(crouch, L, 15, 35, 20);
  SetArm(crouch, R, 15, 35, 20);
  Ground(crouch);
  Pose tuck = ready;
  SetLeg(tuck, L, -70, 100, 10);
  SetLeg(tuck, R, -40, 90, 10);
  SetArm(tuck, L, 70, -40, 30);
  SetArm(tuck, R, 70, -40, 30);
  // Drops the height copied from ready, so the tuck is not tied to the ground.
  tuck.hips.y = 0;
  return Keys({{0, ready}, {0.12f, crouch}, {0.3f, tuck}, {0.6f, tuck}});
}

// Takes the fall in the knees and stands up.
std::function<Pose(float)> Land(const Pose& ready) {
  Pose low = ready;
  SetLeg(low, L, -60, 100, -25, 8);
  SetLeg(low, R, -55, 95, -25, 8);
  low[Spine].x += 25;
  SetArm(low, L, 40, -20, 30);
  SetArm(low, R, 40, -20, 30);
  Ground(low);
  // Starts already low and holds that for 0.1 s; standing up fills the rest.
  return Keys({{0, low}, {0.1f, low}, {0.45f, ready}});
}

}  // namespace

std::vector<ClipDescription> EnemySwordClips() {
  const WrapMode Loop = WrapMode::Loop, Once = WrapMode::Once, Hold = WrapMode::ClampForever;
  Pose ready = With(Brute(), Guard);

  // Three cuts: overhead, sideways, a thrust.
  Pose raised = ready, chopped = ready;
  SetArm(raised, R, 165, -20, 40);
  raised[Spine] = {-6, 10, 0};
  SetArm(chopped, R, 40, -85, 5);
  chopped[Spine] = {22, -5, 0};
  Pose wound = ready, swept = ready;
  SetArm(wound, R, 80, 40, 60, 40);
  wound[Spine2].y = 35;
  SetArm(swept, R, 85, -120, 10, 40);
  swept[Spine2].y = -40;
  Pose drawn = ready, thrust = ready;
  SetArm(drawn, R, 40, 10, 110);
  drawn[Spine2].y = 25;
  SetArm(thrust, R, 15, -85, 5);
  thrust[HandR].x = 80;  // the blade tipped forward along the arm
  thrust[Spine2].y = -15;
  thrust[Spine].x = 18;
  SetLeg(thrust, L, -40, 35, 0, 4);
  Ground(thrust);
  // Shield arm up, sword held back: the block.
  Pose block = ready;
  SetArm(block, L, 80, -70, 95);
  SetArm(block, R, 30, -20, 90);
  block[Spine] = {14, 0, 0};
  Ground(block, -0.05f);

  return {
      {"idle", 2.4f, Loop, Breathing(ready, 2.4f)},
      {"walk", 1.2f, Loop, Cycle(ready, 1.2f, 0, Guard)},
      {"run", 0.72f, Loop, Cycle(Brute(), 0.72f, 1, nullptr)},
      {"attack1", 1.0f, Once, Keys({{0, ready}, {0.35f, raised}, {0.5f, chopped}, {1.0f, ready}})},
      {"attack2", 0.9f, Once, Keys({{0, ready}, {0.3f, wound}, {0.45f, swept}, {0.9f, ready}})},
      {"attack3", 0.8f, Once, Keys({{0, ready}, {0.25f, drawn}, {0.4f, thrust}, {0.8f, ready}})},
      {"hit", 0.5f, Once, Hit(ready)},
      {"defend", 0.6f, Hold, Keys({{0, ready}, {0.2f, block}, {0.6f, block}})},
      {"die", 1.4f, Hold, Die(ready)},
      {"jump", 0.6f, Hold, Jump(ready)},
      {"land", 0.45f, Once, Land(ready)},
  };
}

std::vector<ClipDescription> EnemyArcherClips() {
  const WrapMode Loop = WrapMode::Loop, Once = WrapMode::Once, Hold = WrapMode::ClampForever;
  Pose ready = With(Brute(), BowDown);
  ready[Spine].x = 4;  // a lighter build stands straighter
  Pose aimed = ready, drawn = ready, loosed = ready;
  Draw(aimed, 0);
  Draw(drawn, 1);
  Draw(loosed, 0.1f);
  // After the release the right arm takes its own pose; the left arm and the turns of chest and
  // head remain from Draw.
  SetArm(loosed, R, 95, 10, 40);
  Pose swung = ready, bash = ready;
  SetArm(swung, L, 70, 50, 40);
  swung[Spine2].y = -30;
  SetArm(bash, L, 80, -100, 15);
  bash[Spine2].y = 30;
  Pose duck = ready;
  SetLeg(duck, L, -70, 120, -30);
  SetLeg(duck, R, -20, 130, -30);
  SetArm(duck, L, 60, -80, 120);
  SetArm(duck, R, 60, -80, 120);
  duck[Spine].x = 30;
  duck[Head].x = 20;
  Ground(duck);

  // aim ends in the pose in which shoot begins and ends, so one can follow the other without a
  // jump.
  return {
      {"idle", 2.8f, Loop, Breathing(ready, 2.8f)},
      {"walk", 1.1f, Loop, Cycle(ready, 1.1f, 0, BowDown)},
      {"run", 0.66f, Loop, Cycle(ready, 0.66f, 1, nullptr)},
      {"aim", 0.5f, Hold, Keys({{0, ready}, {0.5f, aimed}})},
      {"shoot", 1.2f, Once, Keys({{0, aimed}, {0.6f, drawn}, {0.75f, drawn}, {0.8f, loosed}, {1.2f, aimed}})},
      {"attack1", 0.8f, Once, Keys({{0, ready}, {0.3f, swung}, {0.45f, bash}, {0.8f, ready}})},
      {"hit", 0.5f, Once, Hit(ready)},
      {"defend", 0.5f, Hold, Keys({{0, ready}, {0.2f, duck}, {0.5f, duck}})},
      {"die", 1.4f, Hold, Die(ready)},
      {"jump", 0.6f, Hold, Jump(ready)},
      {"land", 0.45f, Once, Land(ready)},
  };
}

}  // namespace clipgen

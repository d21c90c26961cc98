/*
 * Checks the hero's animation clips as the running engine plays them: which names exist, how each
 * wraps, how long it lasts and where the bones end up. Four name lists at the top say what the
 * clip set has to hold, and the first tests compare the asset's states with them. The fixture
 * builds a fresh world, hangs the skeleton prefab under a hero object and gives that object a
 * ClipPlayer. Pose tests then freeze one clip at a chosen moment and read bone positions. Their
 * checks rely on +z being ahead, +y up and +x the hero's right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/World.h"

namespace sg::test {
namespace {

using Names = std::vector<std::string>;

// The clips the hero's animation controller sets up by wrap mode, and those it only plays.
const Names kLoop = {"balance_idle",   "balance_jogging",
                     "balance_turn_L", "balance_turn_R",
                     "balance_walk",   "climb_corner",
                     "climb_edge",     "climb_edgeShort",
                     "climb_hang",     "climb_hangL",
                     "climb_hangR",    "climb_hangShort",
                     "climb_idle",     "climb_wallclimb",
                     "climb_walljump", "fall",
                     "idle",           "jogging",
                     "walk",           "run2",
                     "shuffle",        "sneak",
                     "sneak_idle",     "sneak_turn_L",
                     "sneak_turn_R",   "swim",
                     "swim_backwards", "swim_forwards",
                     "swim_left",      "swim_right",
                     "sword_idle",     "sword_jogging",
                     "sword_turn",     "sword_turn_L",
                     "sword_turn_R",   "sword_walk",
                     "turn",           "turn_L",
                     "turn_R"};
const Names kClampForever = {"cliff_jump",     "climb_catch",     "climb_ledge",
                             "climb_ledge2",   "climb_ledge3",    "climb_lift",
                             "climb_overhang", "climb_overhang2", "climb_overhang3",
                             "climb_short",    "climb_short2",    "climb_short3",
                             "jump",           "jump2",           "land",
                             "roll_impact",    "roll_side_L",     "roll_side_R",
                             "stop",           "sword_draw",      "sword_holster",
                             "sword_slash1",   "sword_slash2",    "sword_slash2.5",
                             "sword_slash3",   "sword_slash4",    "sword_slash5",
                             "sword_stop",     "unarmed_kick1",   "unarmed_kick2",
                             "unarmed_punch1", "unarmed_punch2",  "throw_shuriken"};
const Names kOnce = {"climb_1",        "climb_2",        "climb_3",        "climb_preOh",     "climb_prepare",
                     "climb_prepare2", "climb_prepare3", "climb_preShort", "climb_preShort2", "climb_preShort3",
                     "roll",           "roll_back",      "stand_up",       "stand_up_back"};
// The wrap mode expected of these is worked out from the name in
// AssetWrapModesMatchTheSetUpAndSuitThePlayedOnes, so a new entry has to fit its patterns; the
// other three lists each stand for one fixed mode.
const Names kPlayedOnly = {"bow_draw",       "bow_holster",   "bow_idle",     "bow_jogging",    "bow_shoot",
                           "bow_turn_L",     "bow_turn_R",    "bow_walk",     "rifle_draw",     "rifle_holster",
                           "rifle_idle2",    "rifle_jogging", "rifle_reload", "rifle_shoot",    "rifle_turn_L",
                           "rifle_turn_R",   "rifle_walk",    "pistol_draw",  "pistol_holster", "pistol_idle1",
                           "pistol_jogging", "pistol_reload", "pistol_shoot", "pistol_turn_L",  "pistol_turn_R",
                           "pistol_walk",    "dance_1",       "dance_2",      "dance_3",        "pull_lever",
                           "push_button"};

bool EndsWith(const std::string& s, const std::string& end) {
  // The size test has to come first: with a shorter `s` the unsigned subtraction would wrap round
  // and compare() would throw. For "bow_walk" and "_walk" it compares five characters from index
  // 3.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The hero's skeleton with the clip set "clips/hero" on it, from the game's own content.
class HeroClipsTest : public ::testing::Test {
 protected:
  // hero is created from world, so world must be built first; that follows from the order the
  // members are declared in, not from this list.
  HeroClipsTest() : world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false}), hero(world.CreateObject("Hero")) {
    std::string error;
    const SceneObject* skeleton = world.LoadPrefab("hero_skeleton", &error);
    // A constructor cannot use gtest's ASSERT macros, so a failed load is recorded here and the
    // `if` below keeps the null prefab from being dereferenced. The test body still runs
    // afterwards.
    EXPECT_TRUE(skeleton) << error;
    if (skeleton) world.Instantiate(*skeleton, &hero.GetTransform());
    player = hero.AddComponent<ClipPlayer>();
    player->clipSet = world.System<AnimationLibrary>().LoadClipSet("clips/hero", &error);
    EXPECT_TRUE(player->clipSet) << error;
  }

  // Joins the four lists in order and keeps duplicates, which lets the size check in the first
  // test notice a name that was entered twice.
  Names All() const {
    Names all;
    for (const Names* list : {&kLoop, &kClampForever, &kOnce, &kPlayedOnly})
      all.insert(all.end(), list->begin(), list->end());
    return all;
  }

  // Poses the skeleton as clip `name` has it at `normalizedTime`.
  void PoseAt(const std::string& name, float normalizedTime) {
    // Stopping first keeps an earlier clip from blending into this pose. The time is set after
    // Play, and the zero-length step then applies the pose without moving the clip on. A failed
    // Play leaves only this helper, so the calling test goes on with its checks.
    player->Stop();
    ASSERT_TRUE(player->Play(name)) << name;
    player->State(name)->SetNormalizedTime(normalizedTime);
    world.Step(0.0f);
  }

  Transform& Bone(const char* name) {
    // A missing bone fails the test but yields the hero's own transform, so callers can use the
    // reference without a null check and the remaining cases still run.
    Transform* t = hero.GetTransform().FindDeep(name);
    EXPECT_TRUE(t) << name;
    return t ? *t : hero.GetTransform();
  }
  // Tests compare these coordinates with fixed numbers, so they depend on the hero staying where
  // CreateObject placed it.
  Vector3 At(const char* bone) { return Bone(bone).Position(); }

  World world;
  SceneObject& hero;
  ClipPlayer* player = nullptr;
};

TEST_F(HeroClipsTest, HoldsEveryNameTheHeroUsesAndNoOther) {
  Names all = All();
  // 39 looping, 33 clamped, 14 one-shot and 31 played-only names. Counting before the names go
  // into a set exposes a duplicate, which the set would swallow.
  ASSERT_EQ(all.size(), 117u);
  EXPECT_EQ(player->MissingStates(all), Names{});
  // Comparing both ways matters: MissingStates finds names the asset lacks, while the sets also
  // show clips in the asset that no list mentions.
  std::set<std::string> expected(all.begin(), all.end()), actual;
  for (const auto& s : player->States()) actual.insert(s->Name());
  EXPECT_EQ(actual, expected);
}

TEST_F(HeroClipsTest, AssetWrapModesMatchTheSetUpAndSuitThePlayedOnes) {
  for (auto [names, mode] :
       {std::pair{&kLoop, WrapMode::Loop}, {&kClampForever, WrapMode::ClampForever}, {&kOnce, WrapMode::Once}})
    for (const std::string& n : *names) EXPECT_EQ(player->State(n)->wrapMode, mode) << n;
  for (const std::string& n : kPlayedOnly) {
    // "idle" is searched for anywhere because of names such as "rifle_idle2", and "_turn_" because
    // a side letter follows it. "bow_walk" therefore loops, "bow_shoot" plays once, and
    // "pull_lever" matches nothing and clamps.
    bool cycle = n.find("idle") != std::string::npos || EndsWith(n, "_walk") || EndsWith(n, "_jogging") ||
                 n.find("_turn_") != std::string::npos;
    // A shot that ends rewinds, so holding the trigger starts it again; other actions hold
    // their last pose until the next clip has faded in.
    WrapMode expected = cycle ? WrapMode::Loop : EndsWith(n, "_shoot") ? WrapMode::Once : WrapMode::ClampForever;
    EXPECT_EQ(player->State(n)->wrapMode, expected) << n;
  }
}

TEST_F(HeroClipsTest, LengthsAreThoseTheStateMachineTimesItsActionsBy) {
  struct Range {
    Names names;
    float min, max;
  };
  // A clip may appear in several rows and has to satisfy each of them. "land" must last 0.3 to 0.7
  // s although the last row, which covers every name, would allow 4.5 s.
  const Range ranges[] = {
      {{"roll", "roll_back", "roll_side_L", "roll_side_R", "roll_impact", "cliff_jump"}, 0.7f, 1.3f},
      {{"land"}, 0.3f, 0.7f},
      {{"sword_slash1", "sword_slash2", "sword_slash2.5", "sword_slash3", "sword_slash4", "sword_slash5"}, 0.6f, 1.0f},
      {{"walk",         "jogging",         "run2",           "sneak",         "sword_walk",     "sword_jogging",
        "bow_walk",     "bow_jogging",     "rifle_walk",     "rifle_jogging", "pistol_walk",    "pistol_jogging",
        "balance_walk", "balance_jogging", "swim",           "swim_forwards", "swim_backwards", "swim_left",
        "swim_right",   "climb_edge",      "climb_wallclimb"},
       0.6f,
       1.4f},
      {All(), 0.3f, 4.5f},
  };
  for (const Range& r : ranges)
    for (const std::string& n : r.names) {
      float length = player->State(n)->Length();
      EXPECT_GE(length, r.min) << n;
      EXPECT_LE(length, r.max) << n;
    }
  // A combo step can follow only when its press window (from 0.4 s, or 0.5 s for the second
  // step) opens before the action ends 0.1 s short of the clip's end.
  for (auto [n, window] : {std::pair{"sword_slash1", 0.4f},
                           {"sword_slash2", 0.5f},
                           {"sword_slash3", 0.4f},
                           {"sword_slash4", 0.5f},
                           {"unarmed_punch1", 0.4f},
                           {"unarmed_kick1", 0.4f}})
    EXPECT_GT(player->State(n)->Length() - 0.1f, window) << n;
}

TEST_F(HeroClipsTest, EveryClipPosesOnlySkeletonBonesAndLoopsCloseUp) {
  for (const auto& s : player->States()) {
    player->Stop();
    player->Play(s->Name());
    // The start, a point inside and the very end. A broken key would show up as NaN or infinity,
    // and because children inherit their parents' motion, the head, a hand and a foot also reveal
    // trouble further up their chains.
    for (float f : {0.0f, 0.37f, 1.0f}) {
      s->SetNormalizedTime(f);
      world.Step(0.0f);
      for (const char* bone : {"root", "head", "hand_L", "foot_R"}) {
        Transform* t = hero.GetTransform().FindDeep(bone);
        ASSERT_TRUE(t);
        Vector3 w = t->Position();
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z)) << s->Name() << " " << bone;
      }
    }
    // Only a looping clip jumps from its end back to its start, so only there must the two ends
    // agree.
    if (s->wrapMode != WrapMode::Loop) continue;
    // The curves are sampled directly, at time 0 and at the clip's full length, so the state's
    // wrap mode plays no part in the comparison. A bone may have just one kind of curve, and an
    // empty one has no ends to compare.
    for (const BoneCurves& bone : s->Clip()->bones) {
      if (!bone.rotation.Empty()) {
        EXPECT_LT(Angle(bone.rotation.Sample(0.0f), bone.rotation.Sample(s->Length())), 0.5f)
            << s->Name() << " " << bone.bone;
      }
      if (!bone.position.Empty()) {
        EXPECT_LT(Distance(bone.position.Sample(0.0f), bone.position.Sample(s->Length())), 0.002f) << s->Name();
      }
    }
  }
  // Checked last, once each clip has been played on the skeleton.
  EXPECT_EQ(world.log.Count(LogLevel::Warning), 0);  // no bone a clip names is missing
}

TEST_F(HeroClipsTest, TheSkeletonHasTheAgreedBones) {
  // Offsets are relative to the parent bone. Added up, the head sits at height 1 + 0.15 + 0.2 +
  // 0.2 + 0.12 = 1.67, a foot at 1 - 0.05 - 0.45 - 0.45 = 0.05, and a hand 0.74 out to its side.
  // Height and reach limits in the pose tests have to fit these sizes.
  struct BoneAt {
    const char* path;
    Vector3 local;
  };
  // The hero faces +z: its right ("_R") side is +x.
  const BoneAt bones[] = {
      {"root", {0, 1, 0}},
      {"root/spine", {0, 0.15f, 0}},
      {"root/spine/spine2", {0, 0.2f, 0}},
      {"root/spine/spine2/neck", {0, 0.2f, 0}},
      {"root/spine/spine2/neck/head", {0, 0.12f, 0}},
      {"root/spine/spine2/upperarm_L", {-0.2f, 0.12f, 0}},
      {"root/spine/spine2/upperarm_L/forearm_L", {-0.28f, 0, 0}},
      {"root/spine/spine2/upperarm_L/forearm_L/hand_L", {-0.26f, 0, 0}},
      {"root/spine/spine2/upperarm_R", {0.2f, 0.12f, 0}},
      {"root/spine/spine2/upperarm_R/forearm_R", {0.28f, 0, 0}},
      {"root/spine/spine2/upperarm_R/forearm_R/hand_R", {0.26f, 0, 0}},
      {"root/thigh_L", {-0.1f, -0.05f, 0}},
      {"root/thigh_L/shin_L", {0, -0.45f, 0}},
      {"root/thigh_L/shin_L/foot_L", {0, -0.45f, 0}},
      {"root/thigh_R", {0.1f, -0.05f, 0}},
      {"root/thigh_R/shin_R", {0, -0.45f, 0}},
      {"root/thigh_R/shin_R/foot_R", {0, -0.45f, 0}},
  };
  int count = 0;
  hero.GetTransform().ForEachDepthFirst([&](Transform&) { ++count; });
  // The walk starts at the hero itself, hence the 1. The exact total catches an extra bone, which
  // the loop over the table would not see.
  EXPECT_EQ(count, 1 + 17);
  for (const BoneAt& b : bones) {
    // Find gets the full path, so a bone with the right name under the wrong parent fails here,
    // unlike with FindDeep, which takes the bare name.
    Transform* t = hero.GetTransform().Find(b.path);
    ASSERT_TRUE(t) << b.path;
    EXPECT_LT(Distance(t->LocalPosition(), b.local), 1e-6f) << b.path;
    EXPECT_EQ(t->Owner().Components().size(), 1u) << b.path;  // the transform only
  }
}

// Hands and feet on the side their names say, the weapons in the hands that carry them: the
// sword, rifle and pistol in the right, the bow in the left.
TEST_F(HeroClipsTest, EachLimbIsOnItsOwnSideAndEachWeaponInItsHand) {
  struct OnSide {
    const char* clip;
    const char* bone;
    float side;  // sign of x: +1 the hero's right
  };
  const OnSide cases[] = {
      {"idle", "hand_L", -1},       {"idle", "foot_L", -1},        {"idle", "hand_R", 1},
      {"idle", "foot_R", 1},        {"sword_idle", "hand_R", 1},   {"sword_slash1", "hand_R", 1},
      {"rifle_idle2", "hand_R", 1}, {"pistol_idle1", "hand_R", 1}, {"bow_idle", "hand_L", -1},
  };
  for (const OnSide& c : cases) {
    PoseAt(c.clip, 0.0f);
    // Multiplying by the side turns both cases into one test: a left hand at x = -0.2 gives 0.2
    // and passes, while at x = 0.2 it gives -0.2 and fails. The margin also rejects a limb on the
    // centre line.
    EXPECT_GT(At(c.bone).x * c.side, 0.05f) << c.clip << " " << c.bone;
  }
  PoseAt("sword_idle", 0.0f);
  EXPECT_GT(At("hand_R").z, At("upperarm_R").z + 0.2f);  // the blade is held out in front
}

TEST_F(HeroClipsTest, ArmsHangAtRestAndRiseWhenRaised) {
  struct Arms {
    const char* clip;
    float normalizedTime;
    float height;  // of each hand over its shoulder: at most this when negative, at least when positive
  };
  // Shoulder to hand measures 0.28 + 0.26 = 0.54 along a straight arm, so no limit may go beyond
  // that. Idle asks for hands more than 0.4 below the shoulders, climb_hang for more than 0.4
  // above.
  const Arms cases[] = {{"idle", 0.0f, -0.4f},
                        {"sword_idle", 0.0f, -0.2f},
                        {"fall", 0.0f, 0.2f},
                        {"dance_1", 0.5f, 0.3f},
                        {"climb_hang", 0.0f, 0.4f}};
  for (const Arms& c : cases) {
    PoseAt(c.clip, c.normalizedTime);
    for (auto [hand, shoulder] : {std::pair{"hand_L", "upperarm_L"}, {"hand_R", "upperarm_R"}}) {
      float height = At(hand).y - At(shoulder).y;
      if (c.height < 0)
        EXPECT_LT(height, c.height) << c.clip << " " << hand;
      else
        EXPECT_GT(height, c.height) << c.clip << " " << hand;
    }
  }
}

// A guard holds the fists up in front of bent elbows; a crouch puts the knees ahead of hips and feet.
TEST_F(HeroClipsTest, ElbowsAndKneesBendForward) {
  // Written as seconds over clip length, about 0.57. The length is not read from the asset, so a
  // clip of another length would be sampled at a different second.
  PoseAt("unarmed_punch1", 0.4f / 0.7f);  // back on guard after the jab
  // A bone's position is its upper joint, so forearm_L marks the elbow here and shin_L the knee
  // below.
  for (auto [hand, elbow] : {std::pair{"hand_L", "forearm_L"}, {"hand_R", "forearm_R"}}) {
    EXPECT_GT(At(hand).z, At(elbow).z + 0.1f) << hand;
    EXPECT_GT(At(hand).y, At(elbow).y) << hand;
  }
  PoseAt("sneak_idle", 0.0f);
  for (auto [hip, knee, foot] : {std::tuple{"thigh_L", "shin_L", "foot_L"}, {"thigh_R", "shin_R", "foot_R"}}) {
    EXPECT_GT(At(knee).z, At(hip).z + 0.1f) << knee;
    EXPECT_GT(At(knee).z, At(foot).z + 0.1f) << knee;
  }
}

// The front kick comes straight up ahead; the side kick turns the kicking hip forward to get there.
TEST_F(HeroClipsTest, KicksReachOutInFront) {
  for (auto [clip, normalizedTime, foot] :
       {std::tuple{"unarmed_kick1", 0.35f / 0.8f, "foot_R"}, {"unarmed_kick2", 0.4f / 0.9f, "foot_L"}}) {
    PoseAt(clip, normalizedTime);
    // At rest a foot is 0.05 above the ground and the leg is 0.9 long from a hip at 0.95, so both
    // limits together demand a raised and well stretched leg.
    EXPECT_GT(At(foot).z, 0.6f) << clip;
    EXPECT_GT(At(foot).y, 0.6f) << clip;
  }
}

TEST_F(HeroClipsTest, SidewaysClipsGoToTheSideTheyName) {
  struct Toward {
    const char* clip;
    float normalizedTime;
    const char* bone;
    bool facing;  // the bone's forward, else its position
    float side;   // sign of x: +1 the hero's right
  };
  const Toward cases[] = {
      {"turn_L", 0.5f, "head", true, -1},       {"turn_R", 0.5f, "head", true, 1},
      {"sword_turn_L", 0.5f, "head", true, -1}, {"sword_turn_R", 0.5f, "head", true, 1},
      {"climb_hangL", 0.0f, "head", true, -1},  {"climb_hangR", 0.0f, "head", true, 1},
      {"roll_side_L", 0.5f, "root", false, -1}, {"roll_side_R", 0.5f, "root", false, 1},
      {"swim_left", 0.0f, "head", true, -1},    {"swim_right", 0.0f, "head", true, 1},
  };
  for (const Toward& c : cases) {
    PoseAt(c.clip, c.normalizedTime);
    // Turning clips are judged by where the head looks and rolls by how far the root has moved.
    // One limit serves both: 0.1 is a sideways part of the forward direction in the first case and
    // a distance in the second.
    float x = c.facing ? Bone(c.bone).Forward().x : At(c.bone).x;
    EXPECT_GT(x * c.side, 0.1f) << c.clip << " " << c.bone;
  }
  // Looking along the ledge, the hero reaches that way with the hand on that side.
  PoseAt("climb_hangL", 0.0f);
  // The absolute value makes the left hand reach further than the right one on whichever side that
  // is: with the right hand at 0.2 or -0.2, the left must be beyond -0.3.
  EXPECT_GT(-At("hand_L").x, std::fabs(At("hand_R").x) + 0.1f);
}

}  // namespace
}  // namespace sg::test

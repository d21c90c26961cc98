/*
 * Drives a clip player frame by frame and checks its state times, weights and the resulting bone
 * position. Most clips are ramps, whose bone x equals the sampled time, or fixed poses, whose x
 * shows how weights were shared. Tests either go through Play and CrossFade or set a state's
 * enabled flag, weight and layer directly to reach the blending alone. Three tables of cases cover
 * wrap modes, layer weights and the order of playing states, and the rest cover culling, warnings
 * and default clips.
 */
#include <cctype>

#include "AnimationFixture.h"

namespace sg::test {
namespace {

using Names = std::vector<std::string>;

TEST_F(AnimationTest, CrossFadeMovesWeightsOverTheFadeAndStopsWhatFadedOut) {
  player.AddClip(RampClip("walk", 1.0f, WrapMode::Loop), "walk");
  player.AddClip(RampClip("run", 1.0f, WrapMode::Loop), "run");
  ClipState& walk = *player.State("walk");
  ClipState& run = *player.State("run");
  player.Play("walk");
  // Frame times here are powers of two, so the sums are exact in floating point and EXPECT_EQ can
  // be used.
  Frames(2, 0.125f);

  player.CrossFade("run", 0.5f);
  // Two frames are 0.25 s of a 0.5 s fade, so both weights stand at 0.5. Walk went on from 0.25 s
  // to 0.5 s while fading out, and run started from 0.
  Frames(2, 0.125f);
  EXPECT_EQ(walk.weight, 0.5f);
  EXPECT_EQ(run.weight, 0.5f);
  EXPECT_EQ(walk.time, 0.5f);
  EXPECT_EQ(run.time, 0.25f);
  EXPECT_FLOAT_EQ(ArmX(), 0.5f * 0.5f + 0.5f * 0.25f);
  EXPECT_EQ(player.Playing(), (Names{"run", "walk"}));  // equal weights: by name

  player.CrossFade("run", 0.5f);  // already playing: keeps its time
  EXPECT_EQ(run.time, 0.25f);
  // These 0.5 s finish the fade and bring run from 0.25 to 0.75 s.
  Frames(4, 0.125f);
  EXPECT_FALSE(player.IsPlaying("walk"));
  EXPECT_EQ(walk.time, 0.0f);  // stopped and rewound
  EXPECT_EQ(walk.weight, 0.0f);
  EXPECT_EQ(run.weight, 1.0f);
  EXPECT_EQ(run.time, 0.75f);
  EXPECT_EQ(player.Playing(), (Names{"run"}));
}

TEST_F(AnimationTest, CrossFadeBackToAStateStillFadingOutKeepsItsTime) {
  player.AddClip(RampClip("walk", 1.0f, WrapMode::Loop), "walk");
  player.AddClip(RampClip("run", 1.0f, WrapMode::Loop), "run");
  player.Play("walk");
  Frames(2, 0.125f);
  player.CrossFade("run", 0.5f);
  Frames(1, 0.125f);
  player.CrossFade("walk", 0.5f);
  // Walk had played 0.25 s and went on for one more frame of fading, so it stands at 0.375 s.
  // Fading back in must neither rewind it nor reset its weight, or the pose would jump.
  EXPECT_EQ(player.State("walk")->time, 0.375f);
  EXPECT_EQ(player.State("walk")->weight, 0.75f);
  Frames(1, 0.125f);
  // Both fades take the new fade length from where they stand.
  EXPECT_FLOAT_EQ(player.State("walk")->weight, 0.75f + 0.25f * 0.25f);
  // One frame is a quarter of the new 0.5 s fade and covers a quarter of what is left: walk rises
  // from 0.75 to 0.8125, run falls from 0.25 to 0.1875.
  EXPECT_FLOAT_EQ(player.State("run")->weight, 0.25f - 0.25f * 0.25f);
}

// Game code cross-fades to the clip it wants in every frame.
TEST_F(AnimationTest, ACrossFadeRepeatedEveryFrameEndsWithinItsLength) {
  player.AddClip(RampClip("punch", 1.0f, WrapMode::ClampForever), "punch");
  player.AddClip(RampClip("idle", 1.0f, WrapMode::Loop), "idle");
  player.Play("punch");
  Frames(1, 0.125f);
  // Four frames of 0.125 s make up the full 0.5 s. If each call began the fade anew over the
  // remaining distance, idle would only reach 1 - 0.75^4, about 0.68, and punch would never be
  // stopped.
  for (int i = 0; i < 4; ++i) {
    player.CrossFade("idle", 0.5f);
    Frames(1, 0.125f);
  }
  EXPECT_EQ(player.State("idle")->weight, 1.0f);
  EXPECT_FALSE(player.IsPlaying("punch"));
  EXPECT_EQ(player.State("punch")->time, 0.0f);  // rewound, ready to play from its start again
}

TEST_F(AnimationTest, CrossFadeOverZeroSwitchesAtOnce) {
  player.AddClip(RampClip("a", 1.0f, WrapMode::Loop), "a");
  player.AddClip(RampClip("b", 1.0f, WrapMode::Loop), "b");
  player.Play("a");
  Frames(1, 0.25f);
  player.CrossFade("b", 0.0f);
  // Checked without a frame in between: the call itself stops the old state and gives the new one
  // full weight.
  EXPECT_FALSE(player.IsPlaying("a"));
  EXPECT_EQ(player.State("b")->weight, 1.0f);
}

// One row of playback: the modes and speed to set, how long to run, and the expected time, playing
// flag and pose.
struct WrapCase {
  const char* what;
  // A stateMode of Default leaves the choice to the clip; if both are Default the clip plays Once.
  WrapMode clipMode, stateMode;
  float speed;
  int frames;  // of 0.25 s on a clip 1 s long
  float time;
  bool playing;
  float armX;  // the pose last written
};

class WrapModeTest : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

// The expected time is the state's own running time, while armX is the time after wrapping, since
// a ramp clip writes its sampled time as x.
TEST_P(WrapModeTest, TimePlayingAndPose) {
  const WrapCase& c = GetParam();
  ClipState& s = *player.AddClip(RampClip("clip", 1.0f, c.clipMode), "clip");
  s.wrapMode = c.stateMode;
  s.speed = c.speed;
  player.Play("clip");
  Frames(c.frames, 0.25f);
  EXPECT_FLOAT_EQ(s.time, c.time);
  EXPECT_EQ(player.IsPlaying("clip"), c.playing);
  EXPECT_FLOAT_EQ(ArmX(), c.armX);
}

// Five frames forward reach 1.25 s: Loop samples 0.25, PingPong has turned back and samples 0.75.
// Backward play starts from the end at 1 s, so five frames reach -0.25, which Loop wraps to 0.75.
// A Once clip still writes its last pose in the frame in which it ends, then rewinds to 0 and
// leaves the bone there, hence time 0 beside x = 1.
INSTANTIATE_TEST_SUITE_P(
    ClipPlayer, WrapModeTest,
    ::testing::Values(
        WrapCase{"Once before its end", WrapMode::Once, WrapMode::Default, 1, 3, 0.75f, true, 0.75f},
        WrapCase{"Once at its end stops and rewinds", WrapMode::Once, WrapMode::Default, 1, 4, 0.0f, false, 1.0f},
        WrapCase{"Once past its end writes nothing more", WrapMode::Once, WrapMode::Default, 1, 6, 0.0f, false, 1.0f},
        WrapCase{"no mode anywhere plays Once", WrapMode::Default, WrapMode::Default, 1, 4, 0.0f, false, 1.0f},
        WrapCase{"Loop repeats", WrapMode::Loop, WrapMode::Default, 1, 5, 1.25f, true, 0.25f},
        WrapCase{"the state's mode wins over the clip's", WrapMode::Once, WrapMode::Loop, 1, 5, 1.25f, true, 0.25f},
        WrapCase{"PingPong comes back", WrapMode::PingPong, WrapMode::Default, 1, 5, 1.25f, true, 0.75f},
        WrapCase{"ClampForever holds while time runs on", WrapMode::ClampForever, WrapMode::Default, 1, 6, 1.5f, true,
                 1.0f},
        WrapCase{"backward starts at the end", WrapMode::Once, WrapMode::Default, -1, 1, 0.75f, true, 0.75f},
        WrapCase{"backward Once stops at the start", WrapMode::Once, WrapMode::Default, -1, 4, 0.0f, false, 0.0f},
        WrapCase{"backward Loop runs below 0", WrapMode::Loop, WrapMode::Default, -1, 5, -0.25f, true, 0.75f},
        WrapCase{"backward ClampForever holds the first pose", WrapMode::ClampForever, WrapMode::Default, -1, 6, -0.5f,
                 true, 0.0f},
        WrapCase{"double speed", WrapMode::Loop, WrapMode::Default, 2, 3, 1.5f, true, 0.5f}),
    [](const auto& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so spaces and apostrophes are
      // dropped; the descriptions must stay different after that. The cast is needed because
      // isalnum is undefined for a negative char.
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(AnimationTest, BackwardPlayKeepsATimeSetBeforehand) {
  ClipState& s = *player.AddClip(RampClip("clip", 1.0f, WrapMode::Once), "clip");
  s.speed = -1.0f;
  s.time = 0.5f;
  player.Play("clip");
  // Only a state still at time 0 is moved to its end for backward play; here Play must leave the
  // 0.5 alone.
  EXPECT_EQ(s.time, 0.5f);
}

TEST_F(AnimationTest, NormalizedTimeCountsLengths) {
  ClipState& s = *player.AddClip(RampClip("clip", 2.0f, WrapMode::Loop), "clip");
  player.Play("clip");
  Frames(10, 0.25f);
  // 10 frames make 2.5 s on a 2 s clip, so 1.25 lengths. Setting 0.5 goes the other way and gives
  // 1 s.
  EXPECT_FLOAT_EQ(s.NormalizedTime(), 1.25f);
  s.SetNormalizedTime(0.5f);
  EXPECT_FLOAT_EQ(s.time, 1.0f);
  EXPECT_EQ(s.Length(), 2.0f);
  EXPECT_EQ(s.Name(), "clip");
  EXPECT_EQ(s.Clip()->name, "clip");
}

TEST_F(AnimationTest, RotationsOfOneLayerBlendByWeight) {
  ClipState& a = *player.AddClip(PoseClip("a", {0, 0, 0}, {0, 0, 0}), "a");
  ClipState& b = *player.AddClip(PoseClip("b", {4, 0, 0}, {0, 90, 0}), "b");
  // Enabled by hand rather than with Play, so both states stay at the half weight set here.
  for (ClipState* s : {&a, &b}) {
    s->enabled = true;
    s->weight = 0.5f;
  }
  Frames(1);
  EXPECT_FLOAT_EQ(ArmX(), 2.0f);
  EXPECT_LT(Angle(arm.LocalRotation(), Euler(0, 45, 0)), 0.01f);
}

TEST_F(AnimationTest, AClipLeftAloneByAnEndingOnceShowsInFull) {
  player.AddClip(RampClip("roll", 0.5f, WrapMode::Once), "roll");
  player.AddClip(PoseClip("idle", {4, 0, 0}), "idle");
  player.Play("roll");
  Frames(1, 0.25f);
  player.CrossFade("idle", 1.0f);
  // The roll reaches its 0.5 s end in this frame, with weights 0.75 and 0.25, so x = 0.375 + 1 =
  // 1.375.
  Frames(1, 0.25f);  // roll ends at a quarter of the way through the fade
  EXPECT_FALSE(player.IsPlaying("roll"));
  EXPECT_EQ(player.State("idle")->weight, 0.25f);
  EXPECT_FLOAT_EQ(ArmX(), 0.75f * 0.5f + 0.25f * 4);  // the last frame of the roll still blended
  Frames(1, 0.25f);
  // Idle's own weight is still below 1, but with no other state left the pose is scaled up to
  // full. Otherwise the arm would hang between two poses for the rest of the fade.
  EXPECT_FLOAT_EQ(ArmX(), 4.0f);
}

// Two fixed poses with a weight and layer each; armX shows what share b received, since only b
// moves the arm off 0.
struct LayerCase {
  const char* what;
  float weightA;
  int layerA;
  float weightB;
  int layerB;
  float armX;  // a holds x = 0, b x = 4
};

class LayerBlendTest : public AnimationTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerBlendTest, WeightsAndLayers) {
  const LayerCase& c = GetParam();
  ClipState& a = *player.AddClip(PoseClip("a", {0, 0, 0}), "a");
  ClipState& b = *player.AddClip(PoseClip("b", {4, 0, 0}), "b");
  a.enabled = b.enabled = true;
  a.weight = c.weightA;
  a.layer = c.layerA;
  b.weight = c.weightB;
  b.layer = c.layerB;
  Frames(1);
  EXPECT_FLOAT_EQ(ArmX(), c.armX) << c.what;
}

// Layers are served from the top: each takes its weight from what is left, and the result is
// divided by the total taken. In the last row b takes 0.25 and leaves 0.75, of which a takes half,
// 0.375. The total is 0.625, so x = 0.25 * 4 / 0.625 = 1.6. The 1e-9 row shows that a tiny weight
// must not be rounded away to nothing.
INSTANTIATE_TEST_SUITE_P(ClipPlayer, LayerBlendTest,
                         ::testing::Values(LayerCase{"one state in full", 1, 0, 0, 0, 0.0f},
                                           LayerCase{"a lone state below full weight shows in full", 0.5f, 0, 0, 0,
                                                     0.0f},
                                           LayerCase{"so does a vanishing weight", 0, 0, 1e-9f, 0, 4.0f},
                                           LayerCase{"weights share in proportion", 0.25f, 0, 0.75f, 0, 3.0f},
                                           LayerCase{"weights above 1 share in proportion", 1, 0, 1, 0, 2.0f},
                                           LayerCase{"a full higher layer covers the lower", 1, 0, 1, 1, 4.0f},
                                           LayerCase{"a half higher layer leaves half", 1, 0, 0.5f, 1, 2.0f},
                                           LayerCase{"what both layers leave is scaled up", 0.5f, 0, 0.25f, 1,
                                                     0.25f * 4 / (0.25f + 0.75f * 0.5f)}));

// Records the bone in the per-frame hook and bends it in the late hook.
class Bender : public Behaviour {
 public:
  // Must be set before the first frame, because both hooks dereference it unchecked.
  Transform* bone = nullptr;
  std::vector<float> seenInUpdate, seenInLate;
  void Update() override { seenInUpdate.push_back(bone->LocalPosition().x); }
  void LateUpdate() override {
    seenInLate.push_back(bone->LocalPosition().x);
    // Adds to the current position, so the bends would pile up if the next sample did not
    // overwrite the bone.
    bone->SetLocalPosition(bone->LocalPosition() + Vector3{10, 0, 0});
  }
};
SG_COMPONENT(Bender, Behaviour) {}

TEST_F(AnimationTest, LateHooksSeeThisFramesPoseAndTheNextSampleOverwritesTheirBend) {
  auto* bender = world.CreateObject("Bender").AddComponent<Bender>();
  bender->bone = &arm;
  player.AddClip(RampClip("clip", 1.0f, WrapMode::Loop), "clip");
  player.Play("clip");
  Frames(2, 0.25f);
  // Update runs before sampling: it sees the starting 5, then last frame's 0.25 plus the bend of
  // 10. LateUpdate runs after sampling and sees the clean 0.25 and 0.5.
  EXPECT_EQ(bender->seenInUpdate, (std::vector<float>{5.0f, 10.25f}));
  EXPECT_EQ(bender->seenInLate, (std::vector<float>{0.25f, 0.5f}));
}

TEST_F(AnimationTest, DisabledPlayersAndStoppedStatesWriteNothing) {
  ClipState& s = *player.AddClip(RampClip("clip", 1.0f, WrapMode::Loop), "clip");
  player.Play("clip");
  Frames(1, 0.25f);
  player.SetEnabled(false);
  // Moved by hand to a place the clip never reaches, so that a write by the disabled player would
  // be noticed.
  arm.SetLocalPosition({7, 0, 0});
  Frames(2, 0.25f);
  EXPECT_EQ(ArmX(), 7.0f);
  EXPECT_EQ(s.time, 0.25f);  // a disabled player does not advance either

  player.SetEnabled(true);
  Frames(1, 0.25f);
  // Playback resumes from 0.25 s, where it stood when the player was disabled.
  EXPECT_EQ(ArmX(), 0.5f);
  player.Stop("clip");
  arm.SetLocalPosition({9, 0, 0});
  Frames(1, 0.25f);
  EXPECT_EQ(ArmX(), 9.0f);
  EXPECT_FALSE(player.IsPlaying("clip"));
}

TEST_F(AnimationTest, CulledPlayersKeepTheirTimeButWriteNothing) {
  player.cullingType = CullingType::BasedOnRenderers;
  player.rendererVisible = false;
  ClipState& s = *player.AddClip(RampClip("clip", 1.0f, WrapMode::Loop), "clip");
  player.Play("clip");
  Frames(2, 0.25f);
  EXPECT_EQ(s.time, 0.5f);
  // Still at the fixture's starting position, although 0.5 s have been counted.
  EXPECT_EQ(ArmX(), 5.0f);
  player.rendererVisible = true;
  Frames(1, 0.25f);
  // Once visible, the pose appears at 0.75 s, as if it had been written all along.
  EXPECT_EQ(ArmX(), 0.75f);
}

TEST_F(AnimationTest, UnknownNamesWarnOnceAndChangeNothing) {
  player.AddClip(RampClip("walk", 1.0f, WrapMode::Loop), "walk");
  player.Play("walk");
  Frames(1, 0.25f);
  // Counting from here keeps the check apart from earlier warnings. The six calls below that name
  // "jum" may add only one.
  int before = world.log.Count(LogLevel::Warning);

  EXPECT_FALSE(player.CrossFade("jum", 0.2f));
  EXPECT_FALSE(player.Play("jum"));
  EXPECT_FALSE(player.IsPlaying("jum"));
  EXPECT_EQ(player.State("jum"), nullptr);
  EXPECT_EQ((player)["jum"], nullptr);
  player.Stop("jum");
  EXPECT_EQ(world.log.Count(LogLevel::Warning), before + 1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "\"Hero\": the clip player has no state \"jum\""));

  EXPECT_TRUE(player.IsPlaying("walk"));
  EXPECT_EQ(player.State("walk")->weight, 1.0f);
  EXPECT_EQ(player.Playing(), (Names{"walk"}));
  EXPECT_EQ(player.MissingStates({"walk", "fall", "roll"}), (Names{"fall", "roll"}));
  EXPECT_TRUE(player.HasState("walk"));
  EXPECT_FALSE(player.HasState("fall"));
  EXPECT_EQ(world.log.Count(LogLevel::Warning), before + 1);  // checking up front is quiet
}

TEST_F(AnimationTest, PlayingIsTracedHeaviestFirst) {
  // Added in neither weight nor name order, so the result has to come from sorting: 0.5 for a and
  // c, tied and ordered by name, then b.
  for (auto [name, weight] : {std::pair{"c", 0.5f}, {"b", 0.25f}, {"a", 0.5f}, {"d", 0.0f}}) {
    ClipState& s = *player.AddClip(PoseClip(name, {0, 0, 0}), name);
    s.enabled = true;
    s.weight = weight;
  }
  // Has the highest weight but is not enabled, so it must be left out; d is enabled but has zero
  // weight and is left out too.
  player.AddClip(PoseClip("stopped", {0, 0, 0}), "stopped")->weight = 1.0f;
  Value playing = player.Type().FindField("playing")->get(player);
  EXPECT_EQ(playing, Value(ValueList{Value("a"), Value("c"), Value("b")}));
}

TEST_F(AnimationTest, PlaysTheDefaultClipAtStart) {
  player.AddClip(RampClip("idle", 1.0f, WrapMode::Loop), "idle");
  player.defaultClip = "idle";
  // Clip() looks up the default clip by name and works before anything plays.
  EXPECT_EQ(player.Clip(), player.State("idle")->Clip());
  Frames(1, 0.25f);
  EXPECT_TRUE(player.IsPlaying("idle"));

  auto& other = *world.CreateObject("Other").AddComponent<ClipPlayer>();
  other.AddClip(RampClip("idle", 1.0f, WrapMode::Loop), "idle");
  other.defaultClip = "idle";
  // Has to be cleared before the first frame, when the default clip would start.
  other.playAutomatically = false;
  Frames(1, 0.25f);
  EXPECT_FALSE(other.IsPlaying("idle"));
  other.defaultClip = "";
  EXPECT_EQ(other.Clip(), nullptr);
}

TEST_F(AnimationTest, AddClipRefusesAClipWithoutLength) {
  EXPECT_EQ(player.AddClip(nullptr, "x"), nullptr);
  auto empty = RampClip("empty", 1.0f);
  // Zeroed after the clip is built, which gives a clip that has keys but no length.
  empty->length = 0.0f;
  EXPECT_EQ(player.AddClip(empty, "empty"), nullptr);
  // One warning for the null clip and one for the clip without length; neither leaves a state
  // behind.
  EXPECT_EQ(world.log.Count(LogLevel::Warning), 2);
  EXPECT_FALSE(player.HasState("empty"));
}

TEST_F(AnimationTest, BonesMissingBelowThePlayerAreNamedOnce) {
  auto clip = RampClip("clip", 1.0f, WrapMode::Loop);
  // No object called "tail" exists below the hero, so this curve has nothing to move.
  clip->Bone("tail").rotation.Add(0.0f, QuatIdentity);
  player.AddClip(clip, "clip");
  player.Play("clip");
  Frames(3, 0.25f);
  // Three frames sample the clip three times, but the missing bone is reported just once.
  EXPECT_EQ(world.log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "not below it: tail"));
  EXPECT_EQ(ArmX(), 0.75f);  // the bones that exist still move
}

}  // namespace
}  // namespace sg::test

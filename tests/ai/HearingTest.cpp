/*
 * Checks when an audio trigger fires for sounds made by tagged objects, and what it hands to a
 * seek state. A test wires the trigger, gives targets looping sources of a known level and
 * rolloff, starts the agent and asks whether the trigger fired. Whether a source is heard depends
 * on its level times the gain at its distance; which sources are considered depends on the
 * trigger's own cache point, apart from the finder's. Targets have to be made before Start, since
 * the fixture's finder gathers them at creation.
 */
#include "TriggerFixture.h"
#include "ai/states/SeekState.h"
#include "ai/triggers/AudioTrigger.h"
#include "platform/audio/AudioSource.h"

namespace sg::test {
namespace {

// A second of constant output at `level`.
std::shared_ptr<AudioClip> Hum(float level) {
  // All samples are equal, so the level heard does not depend on how far playback has got.
  return AudioClip::Create("hum", std::vector<float>(44100, level), 1, 44100);
}

// The hero carries its sound source on a child object, as footsteps or a sword would.
class HearingTest : public TriggerTest {
 protected:
  // The hero is there before the agent wakes; its sound sources are what the cases change.
  HearingTest() { fsm->SetFinderCachePoint(CachePoint::Creation); }
  // With a minimum of 1 and a maximum of 11 the linear gain is (11 - distance) / 10, which keeps
  // the table's sums simple: 0.5 at 6 m and 0.2 at 9 m.
  AudioSource& Source(SceneObject& owner, float level, AudioRolloffMode rolloff) {
    SceneObject& feet = world.CreateObject("Feet", &owner.GetTransform());
    auto* source = feet.AddComponent<AudioSource>();
    source->rolloffMode = rolloff;
    source->minDistance = 1;
    source->maxDistance = 11;
    // The clip lasts one second; looping keeps the source playing however many frames a test runs.
    source->loop = true;
    source->clip = Hum(level);
    source->Play();
    return *source;
  }
};

struct HearingCase {
  const char* name;
  float distance;
  float level;
  AudioRolloffMode rolloff;
  bool heard;
};
class HearingCaseTest : public HearingTest, public ::testing::WithParamInterface<HearingCase> {};

TEST_P(HearingCaseTest, HearsAsTheTableSays) {
  const HearingCase& c = GetParam();
  Wire<AudioTrigger>();
  Source(MakeTarget("Hero", {0, 0, c.distance}), c.level, c.rolloff);
  Start();
  EXPECT_EQ(Fired(), c.heard);
}
using enum AudioRolloffMode;
// A sound is heard when level times gain exceeds 0.01. The logarithmic rows follow 1 / (distance -
// 1), capped at 1: at 3 m, 0.015 * 1/2 = 0.0075 is too quiet, while at 21 m, 0.3 * 1/20 = 0.015 is
// heard. That last row also shows that the maximum distance of 11 does not silence a logarithmic
// source, as it does a linear one.
INSTANTIATE_TEST_SUITE_P(
    Triggers, HearingCaseTest,
    ::testing::Values(HearingCase{"LinearHalfWay", 6, 0.03f, Linear, true},   // gain 0.5: 0.015 > 0.01
                      HearingCase{"LinearFarther", 9, 0.03f, Linear, false},  // gain 0.2: 0.006
                      HearingCase{"LinearBeyondTheMaximum", 12, 1, Linear, false},
                      HearingCase{"LogarithmicNear", 2, 0.015f, Logarithmic, true},      // gain 1 up to 2 m
                      HearingCase{"LogarithmicFarther", 3, 0.015f, Logarithmic, false},  // gain 1/2
                      HearingCase{"LogarithmicLoud", 21, 0.3f, Logarithmic, true},       // gain 1/20
                      HearingCase{"TooQuietNextToIt", 0, 0.005f, Linear, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HearingTest, ASourceThatDoesNotPlayIsNotHeard) {
  Wire<AudioTrigger>();
  AudioSource& steps = Source(MakeTarget("Hero", {0, 0, 2}), 0.5f, Linear);
  steps.Stop();
  Start();
  EXPECT_FALSE(Fired());
  steps.Play();
  EXPECT_TRUE(FiresNextFrame());
}

struct CacheCase {
  const char* name;
  CachePoint audioCachePoint;
  bool heardAtOnce;        // a source added to the hero while the state runs
  bool heardAfterReentry;  // ... once the state has been entered again
};
class HearingCacheTest : public HearingTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(HearingCacheTest, NewSourcesAreFoundAtTheCachePoint) {
  const CacheCase& c = GetParam();
  auto& hearing = Wire<AudioTrigger>();
  hearing.audioCachePoint = c.audioCachePoint;
  SceneObject& hero = MakeTarget("Hero", {0, 0, 3});
  Start();
  ASSERT_FALSE(Fired());
  // The hero is already in the finder's list and only the source is new, so the result depends on
  // audioCachePoint and not on the finder.
  Source(hero, 0.5f, Linear);
  Frames(1);
  EXPECT_EQ(Fired(), c.heardAtOnce);
  // FiresNextFrame enters the state again, which is why the StateChanged row turns from false to
  // true here. It has to come after the check above.
  EXPECT_EQ(FiresNextFrame(), c.heardAfterReentry);
}
INSTANTIATE_TEST_SUITE_P(Triggers, HearingCacheTest,
                         ::testing::Values(CacheCase{"Creation", CachePoint::Creation, false, false},
                                           CacheCase{"StateChanged", CachePoint::StateChanged, false, true},
                                           CacheCase{"EveryFrame", CachePoint::EveryFrame, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HearingTest, TheNearestSourceHeardBecomesTheSeekStatesTarget) {
  auto& hearing = Wire<AudioTrigger>();
  auto* seek = enemy.AddComponent<SeekState>();
  hearing.setAudioTransformAsSeekTarget = true;
  hearing.seekState = seek;
  AudioSource& far = Source(MakeTarget("Hero", {0, 0, 5}), 0.5f, Linear);
  AudioSource& near = Source(MakeTarget("Dog", {0, 0, 2}), 0.5f, Linear);
  // Nearest of the three, but its 0.001 is below the threshold even at full gain, so it must not
  // win over the dog at 2 m.
  Source(MakeTarget("Silent", {0, 0, 1}), 0.001f, Linear);
  Start();
  ASSERT_TRUE(Fired());
  EXPECT_TRUE(seek->specifySeekTarget);
  EXPECT_EQ(seek->seekTarget.Get(), &near.GetTransform());
  near.Stop();
  EXPECT_TRUE(FiresNextFrame());
  EXPECT_EQ(seek->seekTarget.Get(), &far.GetTransform()) << "the next nearest heard";
}

TEST_F(HearingTest, WithoutASeekStateTheSoundIsStillHeard) {
  auto& hearing = Wire<AudioTrigger>();
  hearing.setAudioTransformAsSeekTarget = true;
  Source(MakeTarget("Hero", {0, 0, 2}), 0.5f, Linear);
  Start();
  EXPECT_TRUE(Fired());
  EXPECT_TRUE(FiresNextFrame());
  // The trigger has fired twice by now without a seek state to fill in, yet the missing setting is
  // reported a single time.
  ExpectOneReport("AudioTrigger");
}

}  // namespace
}  // namespace sg::test

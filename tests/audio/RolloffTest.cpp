/*
 * Checks how loudness falls with distance, first as a bare function and then in the mix. The table
 * gives gains for both rolloff modes at, inside and beyond their limits. The mix test then places
 * a source at a fixed distance from a listener and varies spatialBlend, which decides how much of
 * that gain applies.
 */
#include "core/Fixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace sg {
namespace {

// The settings of a source, a distance, and the gain expected there.
struct RolloffCase {
  AudioRolloffMode mode;
  float minDistance, maxDistance, distance;
  float gain;
};

// Linear: 1 - (d - min) / (max - min) within [0, 1]. Logarithmic: min / d, d held in [min, max].
const RolloffCase rolloffCases[] = {
    {AudioRolloffMode::Linear, 1, 11, 0.5f, 1},
    {AudioRolloffMode::Linear, 1, 11, 1, 1},
    {AudioRolloffMode::Linear, 1, 11, 6, 0.5f},
    {AudioRolloffMode::Linear, 1, 11, 8.5f, 0.25f},
    {AudioRolloffMode::Linear, 1, 11, 11, 0},
    {AudioRolloffMode::Linear, 1, 11, 30, 0},
    {AudioRolloffMode::Linear, 5, 5, 4, 1},
    {AudioRolloffMode::Linear, 5, 5, 6, 0},
    {AudioRolloffMode::Logarithmic, 1, 500, 0.5f, 1},
    {AudioRolloffMode::Logarithmic, 1, 500, 1, 1},
    {AudioRolloffMode::Logarithmic, 1, 500, 4, 0.25f},
    {AudioRolloffMode::Logarithmic, 2, 10, 5, 0.4f},
    {AudioRolloffMode::Logarithmic, 2, 10, 10, 0.2f},
    {AudioRolloffMode::Logarithmic, 2, 10, 40, 0.2f},
};

TEST(RolloffTest, GainAgainstWorkedValues) {
  // With min and max both 5, the linear formula would divide by zero; the gain is expected to step
  // from 1 at 4 to 0 at 6. For the logarithmic mode, 2..10 at 5 is 2 / 5 = 0.4, and at 40 the
  // distance is held to 10, so 0.2 remains.
  for (const RolloffCase& c : rolloffCases) {
    AudioSource s;
    s.rolloffMode = c.mode;
    s.minDistance = c.minDistance;
    s.maxDistance = c.maxDistance;
    EXPECT_NEAR(c.gain, s.DistanceGain(c.distance), 1e-6f)
        << (c.mode == AudioRolloffMode::Linear ? "linear " : "log ") << c.minDistance << ".." << c.maxDistance << " at "
        << c.distance;
  }
}

class SpatialMixTest : public test::WorldTest {};

TEST_F(SpatialMixTest, SpatialBlendWeighsTheRolloffIntoTheMix) {
  world.CreateObject("Listener").AddComponent<AudioListener>();
  SceneObject& o = world.CreateObject("Enemy");
  o.GetTransform().SetPosition({0, 0, 6});
  AudioSource* s = o.AddComponent<AudioSource>();
  s->clip = AudioClip::Create("c", {0.8f}, 1, 44100);
  s->rolloffMode = AudioRolloffMode::Linear;
  s->minDistance = 1;
  s->maxDistance = 11;
  // At distance 6 in 1..11 the linear gain is 0.5. The blend mixes that with full gain: at 0.5 the
  // factor is 0.5 + 0.5 × 0.5 = 0.75, and 0.8 × 0.75 = 0.6.
  const std::pair<float, float> blends[] = {{0, 0.8f}, {1, 0.4f}, {0.5f, 0.6f}};
  for (auto [blend, expected] : blends) {
    s->spatialBlend = blend;
    // The clip is a single sample long, so each pass starts it again before rendering its one
    // frame.
    s->Play();
    float out[2];
    world.System<AudioSystem>().Render(out, 1);
    EXPECT_FLOAT_EQ(expected, out[0]) << "blend " << blend;
    // What the source plays is before attenuation by distance.
    float played;
    s->GetOutputData(&played, 1, 0);
    EXPECT_FLOAT_EQ(0.8f, played);
  }
}

}  // namespace
}  // namespace sg

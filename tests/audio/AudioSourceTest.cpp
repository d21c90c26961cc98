#include <algorithm>
#include <cmath>

#include "core/Fixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace sg {
namespace {

// A clip that holds one value (per channel), so that mixed output can be checked by hand.
std::shared_ptr<AudioClip> Constant(float left, float right, int frames, int frequency = 44100) {
  std::vector<float> samples;
  // Samples are interleaved, left then right, so 3 frames make 6 floats.
  for (int i = 0; i < frames; ++i) samples.insert(samples.end(), {left, right});
  return AudioClip::Create("constant", samples, 2, frequency);
}

// The constructor adds a listener because the mix is silent without one, as
// SilenceWithoutAListener shows.
class AudioSourceTest : public test::WorldTest {
 protected:
  AudioSourceTest() { world.CreateObject("Listener").AddComponent<AudioListener>(); }

  // The object's name matters: tests look for "Source" in the log messages. The clip is assigned
  // after the component is added, and the tests call Play themselves.
  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, Vector3 position = {}) {
    SceneObject& o = world.CreateObject("Source");
    o.GetTransform().SetPosition(position);
    AudioSource* s = o.AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return *s;
  }
  // Reads the latest `count` samples of one channel, oldest first, ending at the current playback
  // position. The -9 filling lies outside the range of sound, so a sample that was not written
  // stands out.
  std::vector<float> Output(const AudioSource& s, int count, int channel = 0) {
    std::vector<float> out(static_cast<size_t>(count), -9.0f);
    s.GetOutputData(out.data(), count, channel);
    return out;
  }
  // Renders stereo, hence two floats per frame, and moves playback forward by that many frames.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames), -9.0f);
    world.System<AudioSystem>().Render(out.data(), frames);
    return out;
  }
};

TEST_F(AudioSourceTest, OutputDataOfAKnownWaveAtAKnownTimeVolumeAndPitch) {
  auto tone = AudioClip::Tone("tone", 441, 1);
  AudioSource& s = MakeSource(tone);
  s.volume = 0.5f;
  s.pitch = 2;
  s.Play();
  // Five frames of 0.02 s are 4410 output samples; at pitch 2 that is 8820 samples of the clip.
  Frames(5);
  EXPECT_FLOAT_EQ(0.2f, s.Time());
  std::vector<float> out = Output(s, 2);
  // The position is now clip sample 8820, which is the newest output value. One output sample
  // earlier is two clip samples back at pitch 2, hence 8818.
  EXPECT_NEAR(0.5f * tone->Sample(8818, 0), out[0], 1e-6f);
  EXPECT_NEAR(0.5f * tone->Sample(8820, 0), out[1], 1e-6f);
  EXPECT_EQ(out, Output(s, 2, 1));  // a mono clip plays on both channels
}

TEST_F(AudioSourceTest, OutputDataIsSilentBeforeTheStartAndPerChannel) {
  AudioSource& s = MakeSource(Constant(0.2f, -0.4f, 1000));
  EXPECT_EQ(std::vector<float>(3, 0.0f), Output(s, 3));
  s.Play();
  // Right after Play the position is the clip's first sample; the two values before it lie ahead
  // of the start and are zero.
  EXPECT_EQ((std::vector<float>{0, 0, 0.2f}), Output(s, 3));
  EXPECT_EQ((std::vector<float>{0, 0, -0.4f}), Output(s, 3, 1));
  // A channel outside 0 and 1 gives zeros and a logged error, not leftover buffer contents.
  EXPECT_EQ(std::vector<float>(2, 0.0f), Output(s, 2, 2));
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "channel 2 (expected 0 or 1)"));
}

TEST_F(AudioSourceTest, ClipsEndOrLoop) {
  auto shortClip = Constant(0.5f, 0.5f, 4410);  // 0.1 s
  AudioSource& once = MakeSource(shortClip);
  AudioSource& looped = MakeSource(shortClip);
  looped.loop = true;
  once.Play();
  looped.Play();
  // Four frames are 0.08 s, still inside the 0.1 s clip.
  Frames(4);
  EXPECT_TRUE(once.IsPlaying());
  Frames(3);  // 0.14 s
  EXPECT_FALSE(once.IsPlaying());
  // Reaching the end also puts the time back to 0.
  EXPECT_EQ(0, once.Time());
  EXPECT_TRUE(looped.IsPlaying());
  // 0.14 s played less one pass of 0.1 s leaves 0.04 s.
  EXPECT_NEAR(0.04f, looped.Time(), 1e-6f);
  EXPECT_EQ(std::vector<float>(4, 0.5f), Output(looped, 4));  // reaching back across the loop
}

TEST_F(AudioSourceTest, PlaybackRunsOnUnscaledTime) {
  AudioSource& s = MakeSource(Constant(0.5f, 0.5f, 44100));
  s.Play();
  // A time scale of 0 stops game time, yet the sound must still advance by ten frames of 0.02 s.
  world.time.SetTimeScale(0);
  Frames(10);
  EXPECT_NEAR(0.2f, s.Time(), 1e-6f);
}

TEST_F(AudioSourceTest, PlayStartsAtTheSetTimeAndRestartsWhilePlaying) {
  AudioSource& s = MakeSource(Constant(0.5f, 0.5f, 44100));
  s.SetTime(0.25f);
  s.Play();
  EXPECT_FLOAT_EQ(0.25f, s.Time());
  s.SetTime(0.5f);
  EXPECT_FLOAT_EQ(0.5f, s.Time());
  // Play on a stopped source keeps the time set beforehand, but on a playing one it starts over
  // from 0.
  s.Play();
  EXPECT_EQ(0, s.Time());
}

TEST_F(AudioSourceTest, OneShotsMixWithTheClip) {
  AudioSource& s = MakeSource(Constant(0.1f, 0.2f, 44100));
  s.volume = 0.5f;
  s.Play();
  s.PlayOneShot(Constant(0.2f, 0.2f, 3), 1);
  // The second argument scales this one-shot alone, 0.1 × 2 = 0.2, and the source's volume of 0.5
  // then applies to the whole sum. The left channel gives 0.5 × 0.5 = 0.25.
  s.PlayOneShot(Constant(0.1f, 0.1f, 44100), 2);
  // 0.5 × (clip + one-shot + 2 × one-shot) while the three-sample one-shot lasts, then without it.
  std::vector<float> out = Mix(4);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(0.5f * (0.1f + 0.2f + 0.2f), out[2 * k]);
    EXPECT_FLOAT_EQ(0.5f * (0.2f + 0.2f + 0.2f), out[2 * k + 1]);
  }
  EXPECT_FLOAT_EQ(0.5f * (0.1f + 0.2f), out[6]);
  EXPECT_FLOAT_EQ(0.5f * (0.1f + 0.2f + 0.2f), Output(s, 1)[0]);

  Frames(1);  // the short one-shot has ended
  // The long one-shot still has most of its second left, so the silence below shows that Stop ends
  // one-shots along with the clip.
  s.Stop();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(std::vector<float>(4, 0.0f), Mix(2));
}

TEST_F(AudioSourceTest, TheMixFollowsTheClipFrequency) {
  // A clip at half the output rate lasts twice as many output samples, interpolated between.
  AudioSource& slow = MakeSource(AudioClip::Create("ramp", {0, 0.45f, 0.9f}, 1, 22050));
  slow.Play();
  std::vector<float> out = Mix(6);
  std::vector<float> expected{0, 0, 0.225f, 0.225f, 0.45f, 0.45f, 0.675f, 0.675f, 0.9f, 0.9f, 0.9f, 0.9f};
  ASSERT_EQ(expected.size(), out.size());
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(expected[i], out[i]) << i;
}

// Two loud sounds that meet (a star pickup on a jump) stay below full scale: the limiter turns the
// mix down instead of cutting its peaks off.
TEST_F(AudioSourceTest, TheMixNeverClips) {
  auto tone = AudioClip::Tone("tone", 441, 1, 0.9f);
  AudioSource& a = MakeSource(tone);
  AudioSource& b = MakeSource(tone);
  a.Play();
  b.Play();
  std::vector<float> out = Mix(4410);
  float peak = 0, lastPeak = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    peak = std::max(peak, std::fabs(out[i]));
    if (i >= out.size() - 200) lastPeak = std::max(lastPeak, std::fabs(out[i]));
  }
  EXPECT_LE(peak, AudioSystem::ceiling);
  EXPECT_GT(lastPeak, 0.9f * AudioSystem::ceiling);  // turned down, not to silence
  // After a moment of quiet a soft sound plays at its own level again.
  a.Stop();
  b.Stop();
  Mix(4410);
  AudioSource& quiet = MakeSource(Constant(0.3f, -0.3f, 100));
  quiet.Play();
  EXPECT_EQ((std::vector<float>{0.3f, -0.3f}), Mix(1));
}

TEST_F(AudioSourceTest, SilenceWithoutAListener) {
  world.Destroy(world.Find("Listener"));
  Frames(1);
  AudioSource& s = MakeSource(Constant(0.5f, 0.5f, 100));
  s.Play();
  EXPECT_EQ(std::vector<float>(4, 0.0f), Mix(2));
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "no enabled audio listener"));
}

TEST_F(AudioSourceTest, OnlyEnabledSourcesPlay) {
  AudioSource& s = MakeSource(Constant(0.5f, 0.5f, 44100));
  s.Play();
  // Disabling stops the sound, and Play while disabled is refused with a warning rather than
  // remembered.
  s.SetEnabled(false);
  EXPECT_FALSE(s.IsPlaying());
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Play on \"Source\": the audio source is disabled"));
  s.SetEnabled(true);  // play on awake: enabling starts the clip again
  EXPECT_TRUE(s.IsPlaying());

  AudioSource& empty = MakeSource(nullptr);
  // A missing clip gives a warning and no playback, both for Play and for a one-shot.
  empty.Play();
  empty.PlayOneShot(nullptr);
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Play on \"Source\": the audio source has no clip"));
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "PlayOneShot on \"Source\": no clip was given"));
}

TEST_F(AudioSourceTest, EachFrameIsMixedForTheOutput) {
  AudioSource& s = MakeSource(Constant(0.25f, 0.5f, 44100));
  s.Play();
  std::vector<int> frames;
  float last = 0;
  // The callback gets interleaved stereo and a count of frames, not floats, so the last right-hand
  // value is at 2 * count - 1.
  world.System<AudioSystem>().SetOutput([&](const float* samples, int count) {
    frames.push_back(count);
    last = samples[2 * count - 1];
  });
  Frames(3);
  // 0.02 s at 44100 Hz is 882 output frames per world frame.
  EXPECT_EQ((std::vector<int>{882, 882, 882}), frames);
  EXPECT_EQ(0.5f, last);
  EXPECT_NEAR(0.06f, s.Time(), 1e-6f);
}

}  // namespace
}  // namespace sg

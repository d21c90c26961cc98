/*
 * Checks that sounds named in a scene file reach the AudioSource components, and that the music in
 * the content folder is fit for looping. The scene tests write a one-object scene into the
 * fixture's folder, load it through the world, then look at the components or at the error text.
 * The music test needs no world and decodes the project's own file directly.
 */
#include "core/Fixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Vorbis.h"
#include "platform/audio/Wav.h"

namespace sg {
namespace {

class AudioContentTest : public test::WorldTest {
 protected:
  // Wraps the component JSON in a scene with the single object "A". The text is pasted in as it
  // stands, so several components are passed with commas between them, and faults in them are
  // reported below /objects/0/components.
  bool Load(const std::string& components, std::string* error) {
    Write("scenes/s.json", R"({"objects": [{"id": 1, "name": "A", "components": [)" + components + "]}]}");
    return world.LoadSceneNow((dir / "scenes/s.json").string(), error);
  }
};

// A sound not yet encoded is read from its WAVE file.
TEST_F(AudioContentTest, ScenesNameSoundsInTheContentFolder) {
  std::filesystem::create_directories(dir / "sounds");
  std::string error;
  ASSERT_TRUE(SaveWav(dir / "sounds/hit.wav", *AudioClip::Tone("hit", 440, 0.1f), WavFormat::Pcm16, &error)) << error;
  ASSERT_TRUE(Load(R"({"type": "AudioSource", "clip": "sounds/hit", "volume": 0.7, "loop": true,
                      "rolloffMode": "Linear", "spatialBlend": 1, "minDistance": 2, "maxDistance": 20},
                      {"type": "AudioSource", "clip": "sounds/hit", "playOnAwake": false})",
                   &error))
      << error;
  auto sources = world.Find("A")->GetComponents<AudioSource>();
  ASSERT_EQ(2u, sources.size());
  EXPECT_EQ("sounds/hit", sources[0]->clip->Name());
  EXPECT_EQ(sources[0]->clip, sources[1]->clip);  // loaded once
  EXPECT_EQ(AudioRolloffMode::Linear, sources[0]->rolloffMode);
  EXPECT_EQ(20, sources[0]->maxDistance);
  EXPECT_TRUE(sources[0]->IsPlaying());  // play on awake
  EXPECT_FALSE(sources[1]->IsPlaying());
}

TEST_F(AudioContentTest, AMissingOrMisnamedSoundStopsTheLoad) {
  std::string error;
  EXPECT_FALSE(Load(R"({"type": "AudioSource", "clip": "sounds/nothing"})", &error));
  // Neither form of the sound exists here, and the message names the .ogg one.
  EXPECT_NE(std::string::npos, error.find("sounds/nothing.ogg: cannot be read")) << error;
  EXPECT_NE(std::string::npos, error.find("/objects/0/components/0/clip")) << error;
  // Without the sounds/ folder the name itself is refused.
  EXPECT_FALSE(Load(R"({"type": "AudioSource", "clip": "hit"})", &error));
  EXPECT_NE(std::string::npos, error.find("expected sounds/NAME")) << error;
}

TEST(MusicTest, TheSandboxMusicIsASmallLoop) {
  auto file = std::filesystem::path(SG_SOURCE_DIR) / "content/sounds/music_loop.ogg";
  EXPECT_LT(std::filesystem::file_size(file), 1u << 20);
  std::string error;
  auto music = LoadOgg(file, "sounds/music_loop", &error);
  ASSERT_NE(nullptr, music) << error;
  EXPECT_GE(music->Length(), 4.0f);
  // It starts and ends at rest, so looping it does not click.
  EXPECT_NEAR(0, music->Samples().front(), 0.01f);
  EXPECT_NEAR(0, music->Samples().back(), 0.01f);
}

}  // namespace
}  // namespace sg

// Writes the game's generated sounds into content/sounds/ (or the folder given) as Ogg Vorbis,
// encoded by Debian's oggenc (vorbis-tools). The output is the same on every run: the notes and
// the noise are fixed, and so is each stream's serial number.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ClimbSounds.h"
#include "EnemySounds.h"
#include "HeroSounds.h"
#include "platform/audio/Wav.h"
#include "tools/make_sounds/FeedbackSounds.h"
#include "tools/make_sounds/LevelSounds.h"

namespace {

constexpr int rate = 22050;   // plenty for a background loop, and half the file size
constexpr double beat = 0.5;  // 120 beats per minute
constexpr int bars = 4;
constexpr double pi = 3.14159265358979323846;

double Hertz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// Rises over 5 ms, decays at `decay` per second and falls to silence in the last 10 ms, so every
// note starts and ends at rest and the loop joins without a click.
double Envelope(double t, double length, double decay) {
  double attack = std::min(1.0, t / 0.005);
  double release = std::clamp((length - t) / 0.01, 0.0, 1.0);
  return attack * release * std::exp(-decay * t);
}

class Track {
 public:
  explicit Track(double seconds) : samples(static_cast<size_t>(seconds * rate)) {}

  template <class Wave>
  void Note(double start, double length, double amplitude, double decay, Wave wave) {
    size_t first = static_cast<size_t>(start * rate), count = static_cast<size_t>(length * rate);
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
      double t = static_cast<double>(i) / rate;
      samples[first + i] += static_cast<float>(amplitude * Envelope(t, length, decay) * wave(t));
    }
  }

  // Scales the loudest sample to `peak`.
  std::vector<float> Normalized(float peak) const {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    std::vector<float> out = samples;
    for (float& s : out) s *= peak / loudest;
    return out;
  }

 private:
  std::vector<float> samples;
};

// A fixed pseudo-random sequence for the drums' noise.
class Noise {
 public:
  double Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
  }

 private:
  uint64_t state = 12345;
};

std::vector<float> MusicLoop() {
  // A minor, F, C, G: one chord per bar, as MIDI notes.
  const int chords[bars][3] = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}};
  Track track(bars * 4 * beat);
  Noise noise;
  for (int bar = 0; bar < bars; ++bar) {
    double barStart = bar * 4 * beat;
    const int* chord = chords[bar];
    // Bass: eighth notes on the root, jumping an octave on the off-beats.
    for (int e = 0; e < 8; ++e) {
      double f = Hertz(chord[0] - 24 + (e % 2) * 12);
      track.Note(barStart + e * beat / 2, beat / 2, 0.35, 3, [f](double t) {
        double phase = std::fmod(t * f, 1.0);
        return 4 * std::fabs(phase - 0.5) - 1;  // triangle
      });
    }
    // Arpeggio: sixteenth notes up and down the chord, an octave up, bell-like.
    const int pattern[4] = {0, 1, 2, 1};
    for (int s = 0; s < 16; ++s) {
      double f = Hertz(chord[pattern[s % 4]] + 12);
      track.Note(barStart + s * beat / 4, beat / 4, 0.18, 10,
                 [f](double t) { return std::sin(2 * pi * f * t) + 0.3 * std::sin(4 * pi * f * t); });
    }
    for (int b = 0; b < 4; ++b) {
      double at = barStart + b * beat;
      if (b % 2 == 0)  // kick: a falling sine
        track.Note(at, 0.2, 0.6, 18,
                   [](double t) { return std::sin(2 * pi * (45 * t + 75 * (1 - std::exp(-30 * t)) / 30)); });
      else  // snare: a burst of noise
        track.Note(at, 0.15, 0.2, 25, [&noise](double) { return noise.Next(); });
      track.Note(at + beat / 2, 0.05, 0.08, 60, [&noise](double) { return noise.Next(); });  // hat
    }
  }
  return track.Normalized(0.8f);
}

// Vorbis quality (oggenc's -q, -1 to 10): the sounds stay clean, at a tenth of their 16-bit size.
constexpr const char* quality = "5";

// Encodes the clip into `file` through a WAVE file beside it.
bool SaveOgg(const std::filesystem::path& file, const sg::AudioClip& clip, std::string* error) {
  std::filesystem::path wav = file;
  wav.replace_extension(".encoding.wav");
  if (!sg::SaveWav(wav, clip, sg::WavFormat::Float32, error)) return false;
  std::string in = wav.string(), out = file.string();
  std::vector<std::string> args = {"oggenc", "--quiet", "--quality", quality, "--serial", "1", "--output", out, in};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  int status = 0;
  bool ran = posix_spawnp(&child, "oggenc", nullptr, nullptr, argv.data(), environ) == 0 &&
             waitpid(child, &status, 0) == child;
  std::filesystem::remove(wav);
  if (!ran) {
    if (error) *error = "cannot run oggenc: install the Debian package vorbis-tools (scripts/setup-deps --test)";
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (error) *error = out + ": oggenc failed";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::path(SG_SOURCE_DIR) / "content/sounds";
  std::filesystem::create_directories(folder);
  std::vector<std::shared_ptr<sg::AudioClip>> clips = {sg::AudioClip::Create("music_loop", MusicLoop(), 1, rate)};
  for (make_sounds::Sound& sound : make_sounds::LevelSounds())
    clips.push_back(sg::AudioClip::Create(sound.name, std::move(sound.samples), 1, make_sounds::levelSoundRate));
  for (make_sounds::Sound& sound : make_sounds::EnemySounds())
    clips.push_back(sg::AudioClip::Create(sound.name, std::move(sound.samples), 1, make_sounds::enemySoundRate));
  for (make_sounds::Sound& sound : make_sounds::ClimbSounds())
    clips.push_back(sg::AudioClip::Create(sound.name, std::move(sound.samples), 1, make_sounds::climbSoundRate));
  for (make_sounds::Sound& sound : make_sounds::HeroSounds())
    clips.push_back(sg::AudioClip::Create(sound.name, std::move(sound.samples), 1, make_sounds::heroSoundRate));
  for (make_sounds::Sound& sound : make_sounds::FeedbackSounds())
    clips.push_back(sg::AudioClip::Create(sound.name, std::move(sound.samples), 1, make_sounds::feedbackSoundRate));
  for (auto& clip : clips) {
    std::filesystem::path file = folder / (clip->Name() + ".ogg");
    std::string error;
    if (!SaveOgg(file, *clip, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::filesystem::remove(folder / (clip->Name() + ".wav"));  // an earlier run's, which would only mislead
    std::printf("%s: %.1f s\n", file.c_str(), clip->Length());
  }
  return 0;
}

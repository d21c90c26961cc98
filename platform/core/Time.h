#pragma once

namespace sg {

// Game time advances by the scaled frame time; unscaled time by the real frame time.
// Inside the physics-step pass, DeltaTime() is the fixed step.
class Time {
 public:
  float GameTime() const { return static_cast<float>(inFixedStep ? fixedTime : time); }
  double GameTimePrecise() const { return inFixedStep ? fixedTime : time; }
  float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
  float UnscaledTime() const { return static_cast<float>(unscaledTime); }
  float UnscaledDeltaTime() const { return unscaledDeltaTime; }
  float FixedDeltaTime() const { return fixedDeltaTime; }
  float FixedTime() const { return static_cast<float>(fixedTime); }
  float TimeScale() const { return timeScale; }
  long long FrameCount() const { return frameCount; }
  bool InFixedStep() const { return inFixedStep; }

  void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime = step > 0.0f ? step : fixedDeltaTime; }

  static constexpr float maximumDeltaTime = 0.333f;
  // Due times within this of now count as reached: float frame times never add up exactly.
  static constexpr double epsilon = 1e-6;

 private:
  friend class World;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  long long frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

}  // namespace sg

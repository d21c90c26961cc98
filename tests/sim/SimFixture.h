#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg::test {

enum class Mood { Calm, Angry };

// A value of every kind a trace prints, and methods for scenarios to call.
class Kinds : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.5f;
  std::string label = "idle";
  Vector3 offset{0, 1, 0};
  Mood mood = Mood::Calm;
  Ref<SceneObject> partner;
  Ref<Transform> anchor;
  Ref<Kinds> rival;
  std::vector<int> numbers{1, 2};
  std::vector<Ref<SceneObject>> friends;
  float roll = 0;  // from the world's random generator, each frame

  int Doubled() const { return 2 * count; }
  void Awake() override { GetWorld().log.Info("awake"); }
  void Update() override { roll = GetWorld().random.Value(); }
  void Bump() { ++count; }
  void Add(int n) { count += n; }
  void Speak() { GetWorld().log.Warning("spoke at {}", count); }
  void DestroyPartner() { GetWorld().Destroy(partner.Get()); }
  void Leave() { GetWorld().Quit(); }
  void Explode() { throw std::runtime_error("boom"); }
};

// What Input shows each frame for one key, the "Mouse X" axis and the first touch.
class InputProbe : public Behaviour {
 public:
  std::string key = "W";
  bool held = false, pressed = false, released = false;
  float mouseX = 0;
  int touches = 0;
  Vector2 touchPosition{0, 0};
  int touchPhase = -1;
  void Update() override;
};

// Counts physics steps.
class StepCounter : public Behaviour {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

// Adds one to "runs" in the store when it starts.
class RunCounter : public Behaviour {
 public:
  void Start() override;
};

// A content folder with build.json and a scene "probe" holding the components above:
//   Thing (Kinds, StepCounter), Other/Child, Keys (InputProbe for W), Mouse (InputProbe for Mouse0).
class SimTest : public ::testing::Test {
 protected:
  SimTest();
  ~SimTest() override;

  struct Result {
    int code = -1;
    std::string out, err;
    std::vector<nlohmann::json> Lines() const;  // stdout, one JSON object per line
  };

  void Write(const std::string& relative, const std::string& text) const;
  std::filesystem::path Path(const std::string& relative) const { return dir / relative; }
  // Runs the simulator with --content set to this fixture's folder.
  Result Sim(std::vector<std::string> args) const;
  // Writes `scenario` to scenario.json and runs it; `options` come before the file.
  Result Run(const std::string& scenario, std::vector<std::string> options = {}) const;

  std::filesystem::path dir;
};

}  // namespace sg::test

#pragma once
// Billboards born at the object that fly off along its up axis within a cone, grow and fade
// out over their lifetime. Stepped every frame in game time, so headless runs see the same
// particles as the desktop build, which draws them.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/math/Math.h"

namespace sg {

class ParticleEmitter : public Behaviour {
 public:
  struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float age;
    float lifetime;
  };

  int32_t burst = 0;       // born at once when the emitter starts
  float rate = 0;          // born per second while it emits
  float duration = 0;      // seconds it emits at `rate`; below 0: for as long as it is enabled
  float lifetime = 1;      // seconds, each particle
  float speed = 1;         // m/s at birth
  float spread = 30;       // degrees from the up axis
  float startSize = 0.2f;  // metres across
  float endSize = 0.5f;
  Color color{1, 1, 1, 1};       // alpha fades from this to 0
  float gravity = 0;             // share of the world's gravity the particles fall with
  float drag = 0;                // per second, as for rigid bodies
  bool destroyWhenDone = false;  // the object goes once the emitting is over and the last particle died
  int32_t maxParticles = 256;

  const std::vector<Particle>& Particles() const { return particles; }
  int32_t Count() const { return static_cast<int32_t>(particles.size()); }
  float Size(const Particle& p) const { return Lerp(startSize, endSize, p.age / p.lifetime); }
  float Alpha(const Particle& p) const { return color.a * (1 - Clamp01(p.age / p.lifetime)); }
  bool Emitting() const { return duration < 0 || elapsed < duration; }

  // Starts: the burst is born and the emitting time begins.
  void Start() override;
  void Update() override;
  // Disabled or deactivated: its particles go with it.
  void OnDisable() override;

 private:
  void Emit(int count);

  std::vector<Particle> particles;
  float elapsed = 0;
  float owed = 0;  // fraction of a particle carried to the next frame
  Random random;
};

}  // namespace sg

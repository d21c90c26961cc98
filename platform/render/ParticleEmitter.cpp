/*
 * Simulates an emitter's particles in world space. Start seeds the generator and releases the
 * burst; each Update then moves and ages the living particles, removes the expired ones and emits
 * new ones for the time gone by. Both ways of emitting go through Emit, which enforces
 * maxParticles.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

void ParticleEmitter::Start() {
  random.SetSeed(GetWorld().random.Next());
  Emit(burst);
}

void ParticleEmitter::OnDisable() {
  particles.clear();
  owed = 0;
}

void ParticleEmitter::Update() {
  const float dt = GetWorld().time.DeltaTime();
  const Vector3 fall = standardGravity * gravity * dt;
  // Clamped so that a long frame stops a particle rather than reversing it: drag 2 over 0.1 s
  // keeps 0.8 of the velocity, drag 20 keeps none.
  const float keep = Clamp01(1 - drag * dt);
  for (Particle& p : particles) {
    p.age += dt;
    p.velocity = (p.velocity + fall) * keep;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
  if (Emitting()) {
    // At rate 50 and 0.03 s a frame, 1.5 are owed: one is born and 0.5 waits for the next frame.
    owed += rate * dt;
    int count = static_cast<int>(owed);
    owed -= static_cast<float>(count);
    Emit(count);
  }
  elapsed += dt;
  if (destroyWhenDone && !Emitting() && particles.empty()) GetWorld().Destroy(&Owner());
}

void ParticleEmitter::Emit(int count) {
  const Transform& t = GetTransform();
  const Quaternion rotation = t.Rotation();
  // Births beyond maxParticles are dropped, not postponed, since Update has already taken them off
  // owed.
  for (int i = 0; i < count && static_cast<int32_t>(particles.size()) < maxParticles; ++i) {
    // A direction within the cone: a random tilt up to `spread` about a random horizontal axis.
    float tilt = random.Range(0.0f, spread);
    float around = random.Range(0.0f, 360.0f);
    Vector3 local = AngleAxis(around, Vec3::up) * (AngleAxis(tilt, Vec3::right) * Vec3::up);
    particles.push_back({t.Position(), rotation * local * speed, 0, lifetime});
  }
}

SG_COMPONENT(ParticleEmitter, Behaviour) {
  t.Field("burst", &ParticleEmitter::burst).Range(0, maxCount);
  t.Field("rate", &ParticleEmitter::rate).Range(0, maxCount);
  t.Field("duration", &ParticleEmitter::duration);
  t.Field("lifetime", &ParticleEmitter::lifetime);
  t.Field("speed", &ParticleEmitter::speed);
  t.Field("spread", &ParticleEmitter::spread);
  t.Field("startSize", &ParticleEmitter::startSize).Range(0, maxLength);
  t.Field("endSize", &ParticleEmitter::endSize).Range(0, maxLength);
  t.Field("color", &ParticleEmitter::color);
  t.Field("gravity", &ParticleEmitter::gravity);
  t.Field("drag", &ParticleEmitter::drag);
  t.Field("destroyWhenDone", &ParticleEmitter::destroyWhenDone);
  t.Field("maxParticles", &ParticleEmitter::maxParticles).Range(0, maxCount);
  t.Property("Count", &ParticleEmitter::Count);
}

}  // namespace sg

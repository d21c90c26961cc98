/*
 * Checks particle emitters by setting their fields, running a fixed number of frames and reading
 * the live particles. Fifty frames make one second, so ages and counts can be worked out by hand.
 * The last test loads effect prefabs from the game's own content.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "platform/render/ParticleEmitter.h"

namespace sg::test {
namespace {

class ParticleEmitterTest : public WorldTest {
 protected:
  ParticleEmitter& Emitter() {
    SceneObject& o = world.CreateObject("Effect");
    o.GetTransform().SetPosition({1, 2, 3});
    return *o.AddComponent<ParticleEmitter>();
  }
};

// After half of the one-second life, a speed of 2 has carried a particle 1 unit, its size is
// halfway from 0.2 to 1, which is 0.6, and its alpha has dropped from 0.8 to 0.4.
TEST_F(ParticleEmitterTest, ABurstFliesOffGrowsFadesAndGoes) {
  ParticleEmitter& e = Emitter();
  e.burst = 10;
  e.lifetime = 1;
  e.speed = 2;
  e.spread = 30;
  e.startSize = 0.2f;
  e.endSize = 1;
  e.color = {1, 1, 1, 0.8f};
  Frames(1);
  ASSERT_EQ(e.Count(), 10);
  Frames(24);  // half a second
  for (const ParticleEmitter::Particle& p : e.Particles()) {
    Vector3 flown = p.position - Vector3{1, 2, 3};
    EXPECT_NEAR(Magnitude(flown), 1.0f, 0.05f);
    EXPECT_LE(Angle(flown, Vec3::up), 30.01f) << "within the cone";
    EXPECT_NEAR(e.Size(p), 0.6f, 0.02f);
    EXPECT_NEAR(e.Alpha(p), 0.4f, 0.02f);
  }
  // This makes 51 frames in total, just past the lifetime.
  Frames(26);
  EXPECT_EQ(e.Count(), 0);
  EXPECT_FALSE(e.Owner().IsBeingDestroyed()) << "kept unless it says otherwise";
}

TEST_F(ParticleEmitterTest, ARateEmitsForItsDuration) {
  ParticleEmitter& e = Emitter();
  e.rate = 25;
  e.duration = 1;
  // Nothing dies within the 1.2 seconds of the test, so the count equals the number emitted: 25
  // per second for one second.
  e.lifetime = 10;
  Frames(60);
  EXPECT_NEAR(e.Count(), 25, 1);
  EXPECT_FALSE(e.Emitting());
}

TEST_F(ParticleEmitterTest, ADoneEffectRemovesItself) {
  ParticleEmitter& e = Emitter();
  e.burst = 5;
  e.lifetime = 0.3f;
  e.destroyWhenDone = true;
  // The emitter goes away with its object, so the test watches the object through a Ref, which
  // turns false once it is gone.
  Ref<SceneObject> owner = &e.Owner();
  // 10 frames are 0.2 seconds, within the 0.3 of a particle's life; 20 frames are 0.4, past it.
  Frames(10);
  EXPECT_TRUE(owner) << "while its particles live";
  Frames(10);
  EXPECT_FALSE(owner);
}

TEST_F(ParticleEmitterTest, TheCapHoldsAndDisablingClears) {
  ParticleEmitter& e = Emitter();
  e.burst = 500;
  e.maxParticles = 64;
  Frames(1);
  EXPECT_EQ(e.Count(), 64);
  e.SetEnabled(false);
  // No frame runs in between: disabling drops the particles at once.
  EXPECT_EQ(e.Count(), 0);
}

TEST(EffectPrefabsTest, TheHerosEffectsLoadByName) {
  World world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false});
  for (const char* name : {"FX_Dust", "FX_Splash", "FX_WaterSurf"}) {
    const SceneObject* effect = world.LoadPrefab(name);
    ASSERT_NE(effect, nullptr) << name;
    EXPECT_NE(effect->GetComponent<ParticleEmitter>(), nullptr) << name;
  }
}

}  // namespace
}  // namespace sg::test

/*
 * Turns drops in health into flashes, sparks, sounds and camera shake. Nothing reports a hit: each
 * LateUpdate compares the hero's and enemies' current health with the life stored in their Body
 * record, and a lower value counts as a hit. Watch makes those records, Flash starts a countdown
 * on one, and Fade and Shake then run the countdowns at the end of the same update.
 */
#include "fx/HitFeedback.h"

#include <algorithm>

#include "ai/core/AIBehaviors.h"
#include "hero/HeroAnim.h"
#include "hero/HeroCamera.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Prefab.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/math/Trig.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/UIImage.h"

namespace sg {
namespace {

void Play(AudioSource* source, const std::shared_ptr<AudioClip>& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

// A new record starts at the current life, so first sight of an object is never a hit. The looks
// are taken only then, before any flash, so a second hit in mid-flash can't store the white as the
// authored look. Callers finish with the reference before the next Watch, which may grow bodies.
HitFeedback::Body& HitFeedback::Watch(SceneObject& object, float life) {
  auto known = std::find_if(bodies.begin(), bodies.end(), [&](const Body& b) { return b.object == &object; });
  if (known != bodies.end()) return *known;
  Body& body = bodies.emplace_back();
  body.object = &object;
  body.life = life;
  for (Renderer* r : object.GetComponentsInChildren<Renderer>(true))
    body.looks.push_back({r, r->material.color, r->material.emission});
  return body;
}

void HitFeedback::Flash(Body& body, float seconds) { body.flashLeft = body.flashLength = seconds; }

// White at the hit, back to the authored look over the flash. A model's surface keeps its own colours
// under a white tint, so the white comes as a glow as well.
void HitFeedback::Fade(Body& body, float dt) {
  // Once a flash is over the materials are left alone. The frame that reaches zero still gets past
  // this and writes white = 0, which puts the stored look back.
  if (body.flashLeft <= 0) return;
  body.flashLeft = std::max(0.0f, body.flashLeft - dt);
  // With a flash of 0.2 s, 0.15 s left and a 0.05 s frame, 0.1 s remains and white is 0.5.
  float white = body.flashLeft / body.flashLength;
  for (const Body::Look& look : body.looks)
    if (Renderer* r = look.renderer.Get()) {
      r->material.color = Lerp(look.color, Color{1, 1, 1, look.color.a}, white);
      r->material.emission = look.emission + Vector3{flashGlow, flashGlow, flashGlow} * white;
    }
}

void HitFeedback::Sparks(const AIBehaviors& enemy, int32_t count) {
  if (!sparks || !hero) return;
  Vector3 at = enemy.GetTransform().Position() + Vector3{0, chestHeight, 0};
  Vector3 toward = hero->GetTransform().Position() + Vector3{0, chestHeight, 0} - at;
  // Moves the burst from the enemy's chest toward the hero's; when the two nearly coincide there
  // is no direction to normalise, so it stays put.
  if (Magnitude(toward) > 1e-3f) at += Normalized(toward) * bladeReach;
  SceneObject* burst = GetWorld().Instantiate(sparks->Root(), at, Quaternion(1, 0, 0, 0));
  if (auto* emitter = burst ? burst->GetComponent<ParticleEmitter>() : nullptr) emitter->burst = count;
}

void HitFeedback::Shake(float dt) {
  shakeLeft = std::max(0.0f, shakeLeft - dt);
  const HeroCamera* camera = hero ? hero->GetComponent<HeroCamera>() : nullptr;
  Transform* cam = camera ? camera->cam.Get() : nullptr;
  if (!cam || shakeLeft <= 0) return;
  // A quick, fading wobble across the view; the camera places itself afresh each frame.
  float t = GetWorld().time.GameTime();
  // Fades linearly: half the time left gives half of shakeMetres. A zero shakeSeconds never
  // reaches this division, as shakeLeft is then zero too.
  float strength = shakeMetres * shakeLeft / shakeSeconds;
  cam->SetPosition(cam->Position() + (cam->Right() * Sin(t * 91.0f) + cam->Up() * Sin(t * 67.0f + 1.3f)) * strength);
}

void HitFeedback::LateUpdate() {
  const float dt = GetWorld().time.DeltaTime();
  AudioSource* source = audioSource.Get();
  if (HeroAnim* h = hero.Get()) {
    Body& body = Watch(h->Owner(), static_cast<float>(h->zivoty));
    if (static_cast<float>(h->zivoty) < body.life) {
      Flash(body, flashSeconds);
      shakeLeft = shakeSeconds;
      Play(source, hurtSound);
    }
    // Stored after a rise as well, so healing shows nothing but later damage is measured from the
    // new value.
    body.life = static_cast<float>(h->zivoty);
    if (UIImage* flash = hurtFlash.Get()) {
      flash->Owner().SetActive(body.flashLeft > 0);
      // flashLength is zero until the first hit, hence the guard against 0/0.
      flash->color.a = hurtFlashAlpha * (body.flashLength > 0 ? body.flashLeft / body.flashLength : 0);
    }
  }
  for (AIBehaviors* enemy : GetWorld().FindObjectsOfType<AIBehaviors>()) {
    Body& body = Watch(enemy->Owner(), enemy->health);
    if (enemy->health < body.life) {
      bool down = enemy->health <= 0;
      Flash(body, down ? downFlashSeconds : flashSeconds);
      Sparks(*enemy, down ? sparksOnDown : sparksOnHit);
      Play(source, down ? downSound : hitSound);
    }
    body.life = enemy->health;
  }
  // Drops records of objects that are gone before Fade walks the list.
  std::erase_if(bodies, [](const Body& b) { return !b.object; });
  for (Body& body : bodies) Fade(body, dt);
  Shake(dt);
}

SG_COMPONENT(HitFeedback, Behaviour) {
  t.Field("hero", &HitFeedback::hero);
  t.Field("hurtFlash", &HitFeedback::hurtFlash);
  t.Field("audioSource", &HitFeedback::audioSource);
  t.Field("sparks", &HitFeedback::sparks);
  t.Field("hurtSound", &HitFeedback::hurtSound);
  t.Field("hitSound", &HitFeedback::hitSound);
  t.Field("downSound", &HitFeedback::downSound);
  t.Field("flashSeconds", &HitFeedback::flashSeconds);
  t.Field("flashGlow", &HitFeedback::flashGlow);
  t.Field("downFlashSeconds", &HitFeedback::downFlashSeconds);
  t.Field("hurtFlashAlpha", &HitFeedback::hurtFlashAlpha);
  t.Field("shakeSeconds", &HitFeedback::shakeSeconds);
  t.Field("shakeMetres", &HitFeedback::shakeMetres);
  t.Field("sparksOnHit", &HitFeedback::sparksOnHit);
  t.Field("sparksOnDown", &HitFeedback::sparksOnDown);
  t.Field("chestHeight", &HitFeedback::chestHeight);
  t.Field("bladeReach", &HitFeedback::bladeReach);
  t.Property("shakeLeft", &HitFeedback::ShakeLeft);
}

}  // namespace sg

/*
 * Redirects the scene into an off-screen picture, then blurs it, extracts a glow, or both, and
 * combines the results in the output framebuffer. Init comes first; each frame Begin runs before
 * the scene is drawn and End after it, but only if Begin returned true. Begin stores the output
 * framebuffer and the picture sizes that End uses. The blur and glow each work in their own pair
 * of half-size pictures.
 */
#include "app/PostEffects.h"

#include <algorithm>

#include "app/SceneShaders.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"

namespace sg::app {

namespace {

// Null both when the camera has no such effect and when it is switched off, so callers need one
// test.
const BlurEffect* BlurOf(const Camera& camera) {
  const BlurEffect* e = camera.GetComponent<BlurEffect>();
  return e && e->IsActiveAndEnabled() ? e : nullptr;
}

// A glow of intensity 0 adds nothing; the underwater effect keeps it so.
const GlowEffect* GlowOf(const Camera& camera) {
  const GlowEffect* e = camera.GetComponent<GlowEffect>();
  return e && e->IsActiveAndEnabled() && e->glowIntensity > 0 ? e : nullptr;
}

}  // namespace

PostEffects::~PostEffects() {
  Free(scene);
  for (Pair* p : {&blurred, &glow})
    for (Target& t : p->t) Free(t);
  glDeleteVertexArrays(1, &emptyVertexArray);
}

bool PostEffects::Init(std::string* error) {
  if (!blur.Build("blur", shaders::screenVertex, shaders::blurFragment, error) ||
      !bright.Build("glow", shaders::screenVertex, shaders::brightFragment, error) ||
      !composite.Build("effects", shaders::screenVertex, shaders::compositeFragment, error))
    return false;
  // The full-screen draws read no vertex attributes, but a core profile still requires a vertex
  // array to be bound.
  glGenVertexArrays(1, &emptyVertexArray);
  return true;
}

void PostEffects::Free(Target& t) {
  glDeleteFramebuffers(1, &t.framebuffer);
  glDeleteTextures(1, &t.texture);
  glDeleteRenderbuffers(1, &t.depth);
  t = {};
}

void PostEffects::Resize(Target& t, int width, int height, bool withDepth) {
  // Called for each target whenever an effect is on, so an unchanged size must cost nothing.
  if (t.framebuffer && t.width == width && t.height == height) return;
  Free(t);
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.texture);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps; without this the texture would be incomplete
  // and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Blur taps that fall past the border repeat the edge colour instead of fetching the opposite
  // side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
  // Only the scene picture asks for depth; the effect passes run with the depth test off.
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool PostEffects::Begin(const Camera* camera, int width, int height, GLuint into) {
  if (!camera || (!BlurOf(*camera) && !GlowOf(*camera))) return false;
  output = into;
  Resize(scene, width, height, true);
  // The lower limit of 1 matters for a picture one pixel wide, where 1 / 2 gives 0.
  for (Pair* p : {&blurred, &glow})
    for (Target& t : p->t) Resize(t, std::max(width / 2, 1), std::max(height / 2, 1), false);
  // Must come after the resizing, since Resize leaves framebuffer 0 bound when it makes a new
  // target.
  glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
  return true;
}

// The source must not be the texture of the target itself, as GL leaves reading from the picture
// being written undefined.
void PostEffects::Pass(const Shader& shader, Target& into, GLuint source) {
  glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
  glViewport(0, 0, into.width, into.height);
  shader.Use();
  shader.Set("uSource", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, source);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostEffects::Blur(Pair& pair, const Shader& first, GLuint source, int iterations, float spread) {
  // Uniforms belong to their program, so this matters when `first` is the blur shader: a zero
  // offset puts its taps on one spot and makes the first pass a plain copy.
  blur.Use();
  blur.Set("uOffset", Vector2(0));
  Pass(first, pair.t[0], source);
  pair.last = 0;
  const Target& size = pair.t[0];
  // With a spread of 0.6 the offsets are 0.5, 0.8 and 1.1 texels. Each pass reads the picture
  // written last and writes the other, so three iterations write t[1], t[0], t[1] and Result()
  // gives t[1].
  for (int i = 0; i < iterations; ++i) {
    // Offsets in the half-size picture's texels: the spread is given in screen pixels.
    float offset = 0.5f + static_cast<float>(i) * spread * 0.5f;
    blur.Use();
    blur.Set("uOffset", Vector2(offset / static_cast<float>(size.width), offset / static_cast<float>(size.height)));
    Pass(blur, pair.t[1 - pair.last], pair.Result());
    pair.last = 1 - pair.last;
  }
}

// Changes GL state for the caller: the depth test is on again at return, while blending stays off.
void PostEffects::End(const Camera& camera) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVertexArray);
  const BlurEffect* b = BlurOf(camera);
  const GlowEffect* g = GlowOf(camera);
  if (b) Blur(blurred, blur, scene.texture, std::max(b->iterations, 0), b->blurSpread);
  // With both effects on, the glow is taken from the blurred picture, so the blur has to be
  // finished first.
  if (g) Blur(glow, bright, b ? blurred.Result() : scene.texture, std::max(g->blurIterations, 0), g->blurSpread);

  glBindFramebuffer(GL_FRAMEBUFFER, output);
  // The passes left the viewport at half size.
  glViewport(0, 0, scene.width, scene.height);
  composite.Use();
  composite.Set("uScene", 0);
  composite.Set("uBlurred", 1);
  composite.Set("uGlow", 2);
  composite.Set("uBlurOn", b ? 1 : 0);
  composite.Set("uGlowAmount",
                g ? Vector3(g->glowTint.r, g->glowTint.g, g->glowTint.b) * g->glowIntensity : Vec3::zero);
  // An effect that is off gets the scene as a stand-by input, so each sampler has a valid texture;
  // uBlurOn or a zero uGlowAmount tells the shader about it.
  GLuint inputs[3] = {scene.texture, b ? blurred.Result() : scene.texture, g ? glow.Result() : scene.texture};
  for (int i = 0; i < 3; ++i) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, inputs[i]);
  }
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The loop ends on unit 2, and later texture binds that do not pick a unit would land there.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace sg::app

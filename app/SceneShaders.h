#pragma once
// Shader bodies of the scene drawing (see Shader.h for the version line).

namespace sg::app::shaders {

// litFragment repeats this number as a literal in its two light arrays and its loop, and DrawItems
// sizes its own arrays by it, so all of them have to change together.
inline constexpr int maxPointLights = 4;  // per renderer: those that reach it

// One source, built in variants by defines: TEXTURED samples the material's texture, UNLIT
// shows the colour as it is, SHADOWED looks the sun up in the shadow map, MASKED cuts out what
// is less opaque than the material's cutoff, EMISSION_MAP multiplies the glow by a texture and
// SKINNED moves each vertex with up to four bones. A branch on a uniform would cost the same as
// both sides on the software renderer, which shades with lane masks.
inline constexpr const char* litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
#if defined(TEXTURED) || defined(EMISSION_MAP)
out vec2 vUv;
#endif
#ifdef SHADOWED
uniform mat4 uCascade[2];    // world to each cascade's [0, 1] box, near first
uniform vec2 uNormalOffset;  // per cascade: a texel and a half
out vec3 vCascadeNear;
out vec3 vCascadeFar;
#endif
#ifdef SKINNED
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform mat4 uBones[MAX_BONES];  // each bone's mesh space to the world
#endif
void main() {
#ifdef SKINNED
  mat4 skin = uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y +
              uBones[int(aBones.z)] * aWeights.z + uBones[int(aBones.w)] * aWeights.w;
  vec4 world = skin * vec4(aPosition, 1.0);
  vNormal = mat3(skin) * aNormal;
#else
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
#endif
  vWorldPosition = world.xyz;
  vColor = aColor;
#if defined(TEXTURED) || defined(EMISSION_MAP)
  vUv = aUv;
#endif
#ifdef SHADOWED
  // Looked up a little off the surface, so that a surface does not shadow itself.
  vec3 n = normalize(vNormal);
  vCascadeNear = (uCascade[0] * vec4(world.xyz + n * uNormalOffset.x, 1.0)).xyz;
  vCascadeFar = (uCascade[1] * vec4(world.xyz + n * uNormalOffset.y, 1.0)).xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* litFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
#if defined(TEXTURED) || defined(EMISSION_MAP)
in vec2 vUv;
#endif
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef MASKED
uniform float uAlphaCutoff;
#endif
#ifdef EMISSION_MAP
uniform sampler2D uEmissionMap;
#endif
uniform vec3 uEmission;
uniform vec2 uSurface;  // the highlight's strength; how metallic
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientTop;
uniform vec3 uAmbientBottom;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec3 uPointColor[4];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#ifdef SHADOWED
in vec3 vCascadeNear;
in vec3 vCascadeFar;
uniform sampler2DShadow uShadowMap;  // the near cascade in its left half, the far one in its right

float Inside(vec3 p, float margin) {
  vec2 d = abs(p.xy - 0.5);
  return step(max(d.x, d.y), 0.5 - margin) * step(p.z, 1.0);
}

// One look-up: the comparison sampler filters four texels (the software renderer has no time
// for more). The near cascade where it reaches, kept a few texels off its edge so that filtering
// never reads the other half.
float Lit() {
  float near = Inside(vCascadeNear, 0.01);
  vec3 p = near > 0.5 ? vec3(vCascadeNear.x * 0.5, vCascadeNear.yz) : vec3(0.5 + vCascadeFar.x * 0.5, vCascadeFar.yz);
  float covered = max(near, Inside(vCascadeFar, 0.002));
  return mix(1.0, texture(uShadowMap, p), covered);
}
#else
float Lit() { return 1.0; }
#endif

void main() {
  vec4 albedo = uColor * vColor;
#ifdef TEXTURED
  albedo *= texture(uTexture, vUv);
#endif
#ifdef MASKED
  if (albedo.a < uAlphaCutoff) discard;
  albedo.a = 1.0;
#endif
#ifdef UNLIT
  fragColor = albedo;
#else
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  // Surfaces are lit on the side the eye sees: content meshes need not be closed.
  vec3 n = normalize(vNormal);
  if (dot(n, toEye) < 0.0) n = -n;

  vec3 light = mix(uAmbientBottom, uAmbientTop, n.y * 0.5 + 0.5);
  float diffuse = max(dot(n, uToLight), 0.0);
  float shine = max(dot(n, normalize(uToLight + toEye)), 0.0);
  shine *= shine;  // to the 32nd power, by squaring
  shine *= shine;
  shine *= shine;
  shine *= shine;
  shine *= shine;
  float shadow = Lit();
  light += uLightColor * (diffuse * shadow);
  vec3 specular = uLightColor * mix(vec3(1.0), albedo.rgb, uSurface.y) * (step(0.0001, diffuse) * shine * uSurface.x * shadow);
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPositionRange[i].xyz - vWorldPosition;
    float dist = length(d);
    float fade = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fade * fade;
  }
  vec3 emission = uEmission;
#ifdef EMISSION_MAP
  emission *= texture(uEmissionMap, vUv).rgb;
#endif
  vec3 color = albedo.rgb * light + specular + emission;
  float fog = clamp((length(uCameraPosition - vWorldPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog), albedo.a);
#endif
}
)";

// The shadow pass, in variants as the lit program: SKINNED, and MASKED, which reads the
// texture's alpha to cut shadows out too.
inline constexpr const char* depthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
#ifdef SKINNED
layout(location = 4) in vec4 aBones;
layout(location = 5) in vec4 aWeights;
uniform mat4 uBones[MAX_BONES];
#endif
#ifdef MASKED
out vec2 vUv;
#endif
void main() {
#ifdef SKINNED
  mat4 skin = uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y +
              uBones[int(aBones.z)] * aWeights.z + uBones[int(aBones.w)] * aWeights.w;
  vec4 world = skin * vec4(aPosition, 1.0);
#else
  vec4 world = uModel * vec4(aPosition, 1.0);
#endif
#ifdef MASKED
  vUv = aUv;
#endif
  gl_Position = uLightViewProjection * world;
}
)";

inline constexpr const char* depthFragment = R"(
precision highp float;
#ifdef MASKED
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uAlphaCutoff;
uniform float uAlpha;
#endif
void main() {
#ifdef MASKED
  if (texture(uTexture, vUv).a * uAlpha < uAlphaCutoff) discard;
#endif
}
)";

// One triangle over the whole screen; each pixel finds its view direction from the far-plane
// point, which the vertex stage projects back into the world (exact, since it varies linearly
// in homogeneous coordinates).
inline constexpr const char* skyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);  // at the far plane: drawn where nothing else is
}
)";

// The division by w has to happen per pixel, because only the undivided vFar varies linearly over
// the triangle. Directions below the horizon clamp to the bottom colour. At the sun's centre the
// two terms add 0.92 of its colour; 5 degrees away the 512th power has dropped to about 0.14 while
// the 16th is still about 0.94, which gives a tight disc in a wide halo. With no sun the light
// colour is zero and both vanish.
inline constexpr const char* skyFragment = R"(
precision highp float;
in vec4 vFar;
layout(location = 0) out vec4 fragColor;
uniform vec3 uCameraPosition;
uniform vec3 uTopColor;
uniform vec3 uBottomColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPosition);
  vec3 color = mix(uBottomColor, uTopColor, clamp(dir.y, 0.0, 1.0));
  // A disc and a halo round the sun: powers 512 and 16, by squaring.
  float s = max(dot(dir, uToLight), 0.0);
  float s2 = s * s;
  float s4 = s2 * s2;
  float s8 = s4 * s4;
  float s16 = s8 * s8;
  float s512 = s16 * s16;  // 32
  s512 *= s512;            // 64
  s512 *= s512;            // 128
  s512 *= s512;            // 256
  s512 *= s512;            // 512
  color += uLightColor * (s512 * 0.8 + s16 * 0.12);
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace sg::app::shaders

namespace sg::app::shaders {

// Full-screen passes of the image effects.
inline constexpr const char* screenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Averages four samples at the corners of a rectangle around the pixel, at plus and minus uOffset
// on each axis; the centre itself is not read. The weights sum to 1, so an even area keeps its
// brightness. A larger uOffset spreads the blur wider at the same cost of four look-ups.
inline constexpr const char* blurFragment = R"(
precision highp float;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uOffset;
void main() {
  fragColor = 0.25 * (texture(uSource, vUv + uOffset) + texture(uSource, vUv - uOffset) +
                      texture(uSource, vUv + vec2(uOffset.x, -uOffset.y)) + texture(uSource, vUv + vec2(-uOffset.x, uOffset.y)));
}
)";

// What shines: the part of each colour above a brightness threshold.
inline constexpr const char* brightFragment = R"(
precision highp float;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uSource;
void main() {
  vec3 c = texture(uSource, vUv).rgb;
  fragColor = vec4(max(c - vec3(0.7), vec3(0.0)) * 3.3, 1.0);
}
)";

// The blurred picture replaces the sharp one outright when uBlurOn is set; the two are not mixed.
// The glow is sampled and added either way, so leaving it out takes a uGlowAmount of zero, and its
// three channels can tint it. Alpha is written as 1, whatever the scene left there.
inline constexpr const char* compositeFragment = R"(
precision highp float;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uBlurred;
uniform sampler2D uGlow;
uniform int uBlurOn;
uniform vec3 uGlowAmount;
void main() {
  vec3 c = uBlurOn != 0 ? texture(uBlurred, vUv).rgb : texture(uScene, vUv).rgb;
  fragColor = vec4(c + texture(uGlow, vUv).rgb * uGlowAmount, 1.0);
}
)";

}  // namespace sg::app::shaders

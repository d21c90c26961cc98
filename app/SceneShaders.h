#pragma once
// Shader bodies of the scene drawing (see Shader.h for the version line).

namespace sg::app::shaders {

inline constexpr int maxPointLights = 4;  // per renderer: those that reach it

inline constexpr const char* litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vLightPosition;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  vUv = aUv;
  // Looked up a little off the surface, so that a surface does not shadow itself.
  vLightPosition = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* litFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vLightPosition;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform int uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform sampler2DShadow uShadowMap;
uniform int uShadowed;
uniform vec3 uAmbientTop;
uniform vec3 uAmbientBottom;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec3 uPointColor[4];
uniform vec3 uFogColor;
uniform vec2 uFogRange;

float Lit() {
  if (uShadowed == 0) return 1.0;
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One look-up: the comparison sampler filters four texels (the software renderer has no time for more).
  return texture(uShadowMap, p);
}

void main() {
  vec4 albedo = uColor * vColor;
  if (uTextured != 0) albedo *= texture(uTexture, vUv);
  if (uUnlit != 0) {
    fragColor = albedo;
    return;
  }
  vec3 toEye = normalize(uCameraPosition - vWorldPosition);
  // Surfaces are lit on the side the eye sees: content meshes need not be closed.
  vec3 n = normalize(vNormal);
  if (dot(n, toEye) < 0.0) n = -n;

  vec3 light = mix(uAmbientBottom, uAmbientTop, n.y * 0.5 + 0.5);
  float diffuse = max(dot(n, uToLight), 0.0);
  float specular = diffuse > 0.0 ? pow(max(dot(n, normalize(uToLight + toEye)), 0.0), 32.0) * 0.25 : 0.0;
  float shadow = Lit();
  light += uLightColor * diffuse * shadow;
  vec3 shine = uLightColor * specular * shadow;
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPositionRange[i].xyz - vWorldPosition;
    float dist = length(d);
    float fade = clamp(1.0 - dist / uPointPositionRange[i].w, 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fade * fade;
  }
  vec3 color = albedo.rgb * light + shine;
  float fog = clamp((length(uCameraPosition - vWorldPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog), albedo.a);
}
)";

inline constexpr const char* depthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* depthFragment = R"(
precision highp float;
void main() {}
)";

// One triangle over the whole screen; each pixel finds its view direction.
inline constexpr const char* skyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // at the far plane: drawn where nothing else is
}
)";

inline constexpr const char* skyFragment = R"(
precision highp float;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTopColor;
uniform vec3 uBottomColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 color = mix(uBottomColor, uTopColor, up);
  float sun = max(dot(dir, uToLight), 0.0);
  color += uLightColor * (pow(sun, 400.0) * 0.8 + pow(sun, 12.0) * 0.12);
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

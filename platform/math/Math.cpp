/*
 * Blends and turns directions and rotations on top of GLM's types. The vector functions normalise
 * their inputs, take the angle from a clamped dot product and turn about the cross product with
 * RadiansAxis. Inputs that have no direction, or no single turning axis, branch off before the
 * code divides or normalises. The quaternion blends negate one input where needed, so that they
 * follow the shorter arc.
 */
#include "platform/math/Math.h"

#include "platform/math/Trig.h"

namespace sg {

// glm's angleAxis takes the C library's sine and cosine; see Trig.h.
static Quaternion RadiansAxis(float radians, const Vector3& unitAxis) {
  float s = Sin(0.5f * radians);
  return Quaternion(Cos(0.5f * radians), unitAxis * s);
}

float Angle(const Vector3& from, const Vector3& to) {
  float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < 1e-15f) return 0.0f;
  float c = Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return Acos(c) * Rad2Deg;
}

// The cross product points along the axis for a positive turn: forward to right about up gives
// +90, right to forward gives -90. A zero product, as for parallel vectors, keeps the positive
// sign.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float unsignedAngle = Angle(from, to);
  float s = Dot(axis, Cross(from, to));
  return s < 0.0f ? -unsignedAngle : unsignedAngle;
}

// Direction and length are blended apart: lengths 2 and 4 at right angles with t = 0.5 give a
// vector turned 45 degrees, of length 3.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Clamp01(t);
  float la = Magnitude(a), lb = Magnitude(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float angle = Acos(Clamp(Dot(na, nb), -1.0f, 1.0f));
  float length = la + (lb - la) * t;
  // Without this exit, the tiny cross product of equal directions would pass for the opposite case
  // below.
  if (angle < 1e-5f) return Normalized(Lerp(na, nb, t)) * length;
  Vector3 axis = Cross(na, nb);
  if (SqrMagnitude(axis) < 1e-12f) {
    // Opposite directions: any perpendicular axis will do.
    axis = Cross(na, std::fabs(na.x) < 0.9f ? Vec3::right : Vec3::up);
  }
  Quaternion turn = RadiansAxis(angle * t, glm::normalize(axis));
  return (turn * na) * length;
}

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians, float maxMagnitude) {
  float lc = Magnitude(current), lt = Magnitude(target);
  float length = MoveTowards(lc, lt, maxMagnitude);
  // A near-zero vector has no direction to turn, so the step is a straight line.
  if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitude);
  Vector3 nc = current / lc, nt = target / lt;
  float angle = Acos(Clamp(Dot(nc, nt), -1.0f, 1.0f));
  // Lands exactly on the target direction instead of overshooting, while the length still moves by
  // its own limit.
  if (angle <= maxRadians) return nt * length;
  Vector3 axis = Cross(nc, nt);
  if (SqrMagnitude(axis) < 1e-12f) axis = Cross(nc, std::fabs(nc.x) < 0.9f ? Vec3::right : Vec3::up);
  return (RadiansAxis(maxRadians, glm::normalize(axis)) * nc) * length;
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalized(axis);
  if (SqrMagnitude(n) == 0.0f) return QuatIdentity;
  return RadiansAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
  // Z first, then X, then Y.
  return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}

static float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to 360 itself, which must read as 0.
  return r >= 360.0f || r == 0.0f ? 0.0f : r;  // no -0
}

Vector3 EulerAngles(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  // Rotation matrix of R = Ry * Rx * Rz; m[col][row] in GLM.
  glm::mat3 m = glm::mat3_cast(q);
  float sinX = -m[2][1];  // row 1, column 2
  sinX = Clamp(sinX, -1.0f, 1.0f);
  float x = Asin(sinX);
  float y, z;
  // Beyond about 89.7 degrees of pitch, both arguments of each Atan2 shrink toward zero and
  // rounding would decide yaw and roll.
  if (std::fabs(sinX) < 0.99999f) {
    y = Atan2(m[2][0], m[2][2]);
    z = Atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = Atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  Vector3 f = Normalized(forwardIn);
  if (SqrMagnitude(f) == 0.0f) return QuatIdentity;
  Vector3 r = Cross(upIn, f);
  if (SqrMagnitude(r) < 1e-12f) {
    // Up parallel to forward: pick any right axis.
    r = Cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::forward, f);
  }
  r = glm::normalize(r);
  // Recomputed from the other two axes, because the given up need not be perpendicular to forward.
  Vector3 u = Cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Normalized(from), b = Normalized(to);
  if (SqrMagnitude(a) == 0.0f || SqrMagnitude(b) == 0.0f) return QuatIdentity;
  float c = Dot(a, b);
  // For opposite vectors both 1 + c and the cross product vanish, so a half turn about a
  // perpendicular axis is built directly.
  if (c < -0.999999f) {
    Vector3 axis = Cross(a, std::fabs(a.x) < 0.9f ? Vec3::right : Vec3::up);
    return RadiansAxis(Pi, glm::normalize(axis));
  }
  // Normalising halves the angle without trigonometry: at 90 degrees (1, axis) becomes (0.707,
  // 0.707 axis).
  return glm::normalize(Quaternion(1.0f + c, Cross(a, b)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  float c = glm::dot(a, b);
  // q and -q are the same rotation; the sign with the positive dot product gives the shorter way.
  Quaternion bb = c < 0.0f ? -b : b;
  c = std::fabs(c);
  if (c > 0.9995f) return Lerp(a, bb, t);  // nearly equal: the arc is a line
  float angle = Acos(c), s = Sin(angle);
  float wa = Sin((1.0f - t) * angle) / s, wb = Sin(t * angle) / s;
  return glm::normalize(
      Quaternion(wa * a.w + wb * bb.w, wa * a.x + wb * bb.x, wa * a.y + wb * bb.y, wa * a.z + wb * bb.z));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(
      Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // The dot product is the cosine of half the angle, hence the doubling. Rotations within about
  // 0.16 degrees count as equal.
  return d > 0.999999f ? 0.0f : 2.0f * Acos(d) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is one third.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace sg

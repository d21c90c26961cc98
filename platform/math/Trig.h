#pragma once
// Sine, cosine and their inverses, the same to the last bit on every build. The C libraries
// differ in the last bit (glibc even by CPU), and a replay that must end where it was recorded,
// natively and in the browser, cannot take that. Evaluated in double from basic operations,
// which IEEE rounds alike everywhere, then rounded to float. Angles in radians.
namespace sg {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Asin(float x);  // x clamped to [-1, 1]
float Acos(float x);  // x clamped to [-1, 1]
float Atan2(float y, float x);

}  // namespace sg

#include "platform/math/Trig.h"

#include <cmath>

namespace sg {
namespace {

// pi / 2 in three parts, each exact in a double, so that x - k * pi / 2 loses nothing.
constexpr double halfPi1 = 1.5707963267341256;
constexpr double halfPi2 = 6.0771005065061922e-11;
constexpr double halfPi3 = 2.0222662487959506e-21;
constexpr double halfPi = 1.5707963267948966;

// Taylor series on [-pi/4, pi/4]; the first term left out is below 1e-17.
double SinKernel(double x) {
  double x2 = x * x, term = x, sum = x;
  for (int n = 2; n <= 18; n += 2) {
    term *= -x2 / (n * (n + 1));
    sum += term;
  }
  return sum;
}

double CosKernel(double x) {
  double x2 = x * x, term = 1.0, sum = 1.0;
  for (int n = 1; n <= 17; n += 2) {
    term *= -x2 / (n * (n + 1));
    sum += term;
  }
  return sum;
}

// sin or cos of x after taking out whole quarter turns; `shift` 1 turns sin into cos.
double SinShifted(double x, int shift) {
  if (!std::isfinite(x)) return std::nan("");
  double k = std::nearbyint(x / halfPi);
  double r = ((x - k * halfPi1) - k * halfPi2) - k * halfPi3;
  int quadrant = (static_cast<int>(std::fmod(k, 4.0)) + 4 + shift) % 4;
  switch (quadrant) {
    case 0:
      return SinKernel(r);
    case 1:
      return CosKernel(r);
    case 2:
      return -SinKernel(r);
    default:
      return -CosKernel(r);
  }
}

// atan for t in [0, 1]: halve the angle twice (tan a/2 = t / (1 + sqrt(1 + t^2))) until the
// series converges in a dozen terms.
double AtanUnit(double t) {
  for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
  double t2 = t * t, power = t, sum = t;
  for (int n = 3; n <= 27; n += 2) {
    power *= -t2;
    sum += power / n;
  }
  return 4.0 * sum;
}

double Atan2Double(double y, double x) {
  if (y == 0.0 && x == 0.0) return std::signbit(x) ? std::copysign(2.0 * halfPi, y) : y;
  double ay = std::fabs(y), ax = std::fabs(x);
  double a = ay <= ax ? AtanUnit(ay / ax) : halfPi - AtanUnit(ax / ay);
  if (x < 0.0) a = 2.0 * halfPi - a;
  return std::copysign(a, y);
}

double ClampUnit(float x) { return x < -1.0f ? -1.0 : x > 1.0f ? 1.0 : x; }

}  // namespace

float Sin(float radians) { return static_cast<float>(SinShifted(radians, 0)); }
float Cos(float radians) { return static_cast<float>(SinShifted(radians, 1)); }
float Tan(float radians) { return static_cast<float>(SinShifted(radians, 0) / SinShifted(radians, 1)); }

float Asin(float x) {
  double c = ClampUnit(x);
  return static_cast<float>(Atan2Double(c, std::sqrt((1.0 - c) * (1.0 + c))));
}

float Acos(float x) {
  double c = ClampUnit(x);
  return static_cast<float>(Atan2Double(std::sqrt((1.0 - c) * (1.0 + c)), c));
}

float Atan2(float y, float x) { return static_cast<float>(Atan2Double(y, x)); }

}  // namespace sg

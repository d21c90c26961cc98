/*
 * Checks the float trigonometry functions against the C library over whole ranges, then at edge
 * values, and last through quaternion interpolation.
 */
#include "platform/math/Trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/math/Math.h"

namespace sg {
namespace {

// Within one float step of the double-precision C library (which is far more exact than that).
struct Function {
  const char* name;
  // A std::function takes both plain functions and lambdas, which lets Atan2 be tested with one
  // argument fixed.
  std::function<float(float)> ours;
  std::function<double(double)> reference;
  float from, to;
};

TEST(Trig, MatchesTheLibraryToOneStepAcrossItsRange) {
  // Tan stops at 1.5, short of Pi / 2 (about 1.571), where it grows without bound.
  const Function functions[] = {
      {"Sin", Sin, [](double x) { return std::sin(x); }, -40.0f, 40.0f},
      {"Cos", Cos, [](double x) { return std::cos(x); }, -40.0f, 40.0f},
      {"Tan", Tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
      {"Asin", Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
      {"Acos", Acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
      {"Atan2(x, 0.7)", [](float x) { return Atan2(x, 0.7f); }, [](double x) { return std::atan2(x, 0.7); }, -50.f,
       50.f},
      {"Atan2(0.3, x)", [](float x) { return Atan2(0.3f, x); }, [](double x) { return std::atan2(0.3, x); }, -50.f,
       50.f},
  };
  for (const Function& f : functions) {
    constexpr int steps = 20000;
    for (int i = 0; i <= steps; ++i) {
      // Both ends are included: i = 0 gives from and i = steps gives to. For Sin the points lie 80
      // / 20000 = 0.004 apart.
      float x = f.from + (f.to - f.from) * static_cast<float>(i) / steps;
      // The reference gets the already rounded x, so both sides work on the same input.
      float expected = static_cast<float>(f.reference(x));
      float got = f.ours(x);
      // The allowed error is the gap to the next float above the expected size, so it shrinks with
      // the result. A NaN fails too, as it compares false.
      ASSERT_LE(std::fabs(got - expected), std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected))
          << f.name << " at " << x;
    }
  }
}

TEST(Trig, EdgesAreExact) {
  struct Case {
    const char* name;
    float got, expected;
  } cases[] = {
      {"sin 0", Sin(0), 0},
      {"cos 0", Cos(0), 1},
      {"asin 1", Asin(1), Pi / 2},
      {"asin beyond 1 is clamped", Asin(1.5f), Pi / 2},
      {"acos -1", Acos(-1), Pi},
      {"acos beyond -1 is clamped", Acos(-3), Pi},
      {"atan2 along -x", Atan2(0, -1), Pi},
      {"atan2 along -y", Atan2(-2, 0), -Pi / 2},
      {"atan2 of the origin", Atan2(0, 0), 0},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.expected) << c.name;
  EXPECT_TRUE(std::isnan(Sin(std::numeric_limits<float>::infinity())));
  EXPECT_TRUE(std::isnan(Cos(std::nanf(""))));
}

TEST(Trig, SlerpKeepsItsEndsAndHalvesTheArc) {
  // The two rotations are 120 degrees apart, so the middle is 10 + 60 = 70.
  Quaternion a = Euler(0, 10, 0), b = Euler(0, 130, 0);
  EXPECT_NEAR(Angle(Slerp(a, b, 0), a), 0, 1e-3);
  EXPECT_NEAR(Angle(Slerp(a, b, 1), b), 0, 1e-3);
  EXPECT_NEAR(EulerAngles(Slerp(a, b, 0.5f)).y, 70, 1e-3);
  // From 10 to 250 is 240 degrees upwards but 120 downwards, so halfway is 10 - 60 = -50, read as
  // 310.
  EXPECT_NEAR(EulerAngles(Slerp(a, Euler(0, 250, 0), 0.5f)).y, 310, 1e-3) << "the shorter way round";
}

}  // namespace
}  // namespace sg

// The game's own single-precision maths (engine/core/FloatMaths.cpp): the C standard's special
// values, the correctly rounded result over sweeps of arguments, and a few results pinned to
// their bits, which every platform's run of this test must reproduce.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Called through volatile pointers so that the compiler cannot fold a call on a constant.
float (*volatile Sin)(float) = sinf;
float (*volatile Cos)(float) = cosf;
float (*volatile Tan)(float) = tanf;
float (*volatile Asin)(float) = asinf;
float (*volatile Acos)(float) = acosf;
float (*volatile Atan)(float) = atanf;
float (*volatile Atan2)(float, float) = atan2f;
float (*volatile Pow)(float, float) = powf;
float (*volatile Exp2)(float) = exp2f;
float (*volatile Log2)(float) = log2f;
float (*volatile Hypot)(float, float) = hypotf;
void (*volatile SinCos)(float, float*, float*) = sincosf;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265358979f;

std::uint32_t BitsOf(float x) { return std::bit_cast<std::uint32_t>(x); }

// Equal including the sign of zero; any NaN equals any NaN.
::testing::AssertionResult Same(float expected, float actual) {
  if ((std::isnan(expected) && std::isnan(actual)) || BitsOf(expected) == BitsOf(actual)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << std::hexfloat << "expected " << expected << ", got " << actual;
}

TEST(FloatMaths, SpecialValuesAreTheStandardOnes) {
  struct Case {
    const char* what;
    float actual, expected;
  };
  const Case cases[] = {
      {"sin(-0)", Sin(-0.0f), -0.0f},           {"sin(inf)", Sin(kInf), kNaN},
      {"cos(-0)", Cos(-0.0f), 1.0f},            {"tan(-0)", Tan(-0.0f), -0.0f},
      {"asin(-0)", Asin(-0.0f), -0.0f},         {"asin(1.5)", Asin(1.5f), kNaN},
      {"asin(-1)", Asin(-1.0f), -kPi / 2},      {"acos(1)", Acos(1.0f), 0.0f},
      {"acos(-1)", Acos(-1.0f), kPi},           {"acos(0)", Acos(0.0f), kPi / 2},
      {"atan(-inf)", Atan(-kInf), -kPi / 2},    {"atan(-0)", Atan(-0.0f), -0.0f},
      {"atan2(-0,+0)", Atan2(-0.0f, 0.0f), -0.0f}, {"atan2(+0,-0)", Atan2(0.0f, -0.0f), kPi},
      {"atan2(-0,-1)", Atan2(-0.0f, -1.0f), -kPi}, {"atan2(1,0)", Atan2(1.0f, 0.0f), kPi / 2},
      {"atan2(-inf,-inf)", Atan2(-kInf, -kInf), -3 * kPi / 4},
      {"atan2(inf,inf)", Atan2(kInf, kInf), kPi / 4}, {"atan2(1,-inf)", Atan2(1.0f, -kInf), kPi},
      {"atan2(-1,inf)", Atan2(-1.0f, kInf), -0.0f}, {"atan2(nan,1)", Atan2(kNaN, 1.0f), kNaN},
      {"pow(nan,0)", Pow(kNaN, 0.0f), 1.0f},    {"pow(1,nan)", Pow(1.0f, kNaN), 1.0f},
      {"pow(-1,inf)", Pow(-1.0f, kInf), 1.0f},  {"pow(0.5,-inf)", Pow(0.5f, -kInf), kInf},
      {"pow(2,-inf)", Pow(2.0f, -kInf), 0.0f},  {"pow(-0,-3)", Pow(-0.0f, -3.0f), -kInf},
      {"pow(-0,-2)", Pow(-0.0f, -2.0f), kInf},  {"pow(-0,3)", Pow(-0.0f, 3.0f), -0.0f},
      {"pow(-inf,3)", Pow(-kInf, 3.0f), -kInf}, {"pow(-inf,-3)", Pow(-kInf, -3.0f), -0.0f},
      {"pow(-2,0.5)", Pow(-2.0f, 0.5f), kNaN},  {"pow(-2,3)", Pow(-2.0f, 3.0f), -8.0f},
      {"pow(-2,-2)", Pow(-2.0f, -2.0f), 0.25f}, {"pow(-1,2^24)", Pow(-1.0f, 16777216.0f), 1.0f},
      {"pow(2,10)", Pow(2.0f, 10.0f), 1024.0f}, {"pow(10,40)", Pow(10.0f, 40.0f), kInf},
      {"pow(10,-50)", Pow(10.0f, -50.0f), 0.0f}, {"pow(4,0.5)", Pow(4.0f, 0.5f), 2.0f},
      {"exp2(-3)", Exp2(-3.0f), 0.125f},        {"exp2(128)", Exp2(128.0f), kInf},
      {"exp2(-149)", Exp2(-149.0f), std::numeric_limits<float>::denorm_min()},
      {"exp2(-151)", Exp2(-151.0f), 0.0f},      {"exp2(-inf)", Exp2(-kInf), 0.0f},
      {"log2(8)", Log2(8.0f), 3.0f},            {"log2(1)", Log2(1.0f), 0.0f},
      {"log2(-0)", Log2(-0.0f), -kInf},         {"log2(-1)", Log2(-1.0f), kNaN},
      {"log2(2^-149)", Log2(std::numeric_limits<float>::denorm_min()), -149.0f},
      {"log2(inf)", Log2(kInf), kInf},          {"hypot(nan,-inf)", Hypot(kNaN, -kInf), kInf},
      {"hypot(3,4)", Hypot(3.0f, 4.0f), 5.0f},  {"hypot(nan,1)", Hypot(kNaN, 1.0f), kNaN},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Same(c.expected, c.actual)) << c.what;
  }
}

// Arguments over the float range: every exponent from tiny to huge, each with a spread of
// significands, both signs.
std::vector<float> Sweep(int lowExponent, int highExponent, int perExponent) {
  std::vector<float> xs;
  for (int e = lowExponent; e <= highExponent; ++e) {
    for (int i = 0; i < perExponent; ++i) {
      const std::uint32_t significand = (static_cast<std::uint32_t>(i) * 2654435761u) & 0x7FFFFF;
      const float x = std::bit_cast<float>(static_cast<std::uint32_t>(e + 127) << 23 | significand);
      xs.push_back(x);
      xs.push_back(-x);
    }
  }
  return xs;
}

// Against the double-precision library rounded to float: that is the correctly rounded result
// but for arguments within about 2^-29 of a tie, which the sweeps do not meet.
TEST(FloatMaths, ResultsAreCorrectlyRounded) {
  for (float x : Sweep(-30, 127, 300)) {
    const double d = x;
    ASSERT_TRUE(Same(static_cast<float>(std::sin(d)), Sin(x))) << "sin " << std::hexfloat << x;
    ASSERT_TRUE(Same(static_cast<float>(std::cos(d)), Cos(x))) << "cos " << std::hexfloat << x;
    ASSERT_TRUE(Same(static_cast<float>(std::tan(d)), Tan(x))) << "tan " << std::hexfloat << x;
    float s, c;
    SinCos(x, &s, &c);
    ASSERT_TRUE(Same(Sin(x), s) && Same(Cos(x), c)) << "sincos " << std::hexfloat << x;
    ASSERT_TRUE(Same(static_cast<float>(std::atan(d)), Atan(x))) << "atan " << std::hexfloat << x;
    ASSERT_TRUE(Same(static_cast<float>(std::exp2(d)), Exp2(x))) << "exp2 " << std::hexfloat << x;
    if (x > 0) {
      ASSERT_TRUE(Same(static_cast<float>(std::log2(d)), Log2(x))) << "log2 " << std::hexfloat << x;
    }
  }
  for (float x : Sweep(-30, -1, 2000)) {
    const double d = x;
    ASSERT_TRUE(Same(static_cast<float>(std::asin(d)), Asin(x))) << "asin " << std::hexfloat << x;
    ASSERT_TRUE(Same(static_cast<float>(std::acos(d)), Acos(x))) << "acos " << std::hexfloat << x;
  }
  const std::vector<float> ys = Sweep(-20, 20, 40);
  const std::vector<float> xs = Sweep(-20, 20, 7);
  for (float y : ys) {
    for (float x : xs) {
      const double dy = y, dx = x;
      ASSERT_TRUE(Same(static_cast<float>(std::atan2(dy, dx)), Atan2(y, x)))
          << "atan2 " << std::hexfloat << y << ", " << x;
      ASSERT_TRUE(Same(static_cast<float>(std::hypot(dy, dx)), Hypot(y, x)))
          << "hypot " << std::hexfloat << y << ", " << x;
      if (y > 0 && std::abs(x) < 8) {
        ASSERT_TRUE(Same(static_cast<float>(std::pow(dy, dx)), Pow(y, x)))
            << "pow " << std::hexfloat << y << ", " << x;
      }
    }
  }
}

// The bits themselves, as every build must give them: arguments the physics meets (small
// angles, a turn and more, a ratio for an angle, a damping power) and one far out.
TEST(FloatMaths, SameBitsOnEveryPlatform) {
  struct Case {
    const char* what;
    float actual;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {"sin(0.1)", Sin(0.1f), 0x3DCC7577},
      {"cos(1.5707964)", Cos(1.5707964f), 0xB33BBD2E},
      {"sin(100)", Sin(100.0f), 0xBF01A12E},
      {"sin(1e30)", Sin(1e30f), 0xBF4A89B0},
      {"tan(0.7)", Tan(0.7f), 0x3F57A036},
      {"atan2(0.3,-0.8)", Atan2(0.3f, -0.8f), 0x403219C1},
      {"acos(0.999)", Acos(0.999f), 0x3D37315A},
      {"asin(0.5)", Asin(0.5f), 0x3F060A92},
      {"pow(0.98,16.67)", Pow(0.98f, 16.67f), 0x3F36CD14},
      {"exp2(-7.3)", Exp2(-7.3f), 0x3BCFEFC4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bits, BitsOf(c.actual)) << c.what << std::hex << ": 0x" << BitsOf(c.actual);
  }
}

}  // namespace

// The single-precision maths functions the game and Bullet call, defined here for every build
// so that each platform computes the same bits. C libraries differ in the last bit of sinf,
// atan2f, powf, ... (each is within an ulp, none is required to round correctly), and the
// physics amplifies one such bit into another match: the same seed must play the same career
// on x86-64, on 64-bit Arm and in the browser.
//
// Each function evaluates in double precision with only additions, multiplications, divisions
// and square roots (correctly rounded everywhere by IEEE 754, and never fused: the build turns
// contraction off) and integer arithmetic, then rounds once to float. The error before that
// rounding is far below half a float ulp, so the results are the correctly rounded ones except
// for arguments whose true value lies within about 2^-50 of a halfway point between two floats;
// whatever they are, they are the same on every platform.
//
// The definitions replace the C library's: a static link takes them before libm's, and in a
// dynamic link the executable's definitions come first for the shared libraries too (Bullet's
// calls included). This file includes no maths header, so nothing here is declared twice, and
// it is compiled without built-ins so that no call in it is turned back into a library call.

#include <cstdint>

namespace {

// The built-in form: without built-ins a plain memcpy here is a library call, at every bit
// test of every sine the physics takes.
template <typename To, typename From>
To Bits(From from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

constexpr double kPi = 3.141592653589793116;         // 0x400921FB54442D18
constexpr double kPiLow = 1.2246467991473532072e-16; // pi - kPi
constexpr double kHalfPi = 1.5707963267948965580;    // 0x3FF921FB54442D18
constexpr double kHalfPiLow = 6.1232339957367660359e-17;
constexpr double kLn2 = 0.69314718055994528623;      // 0x3FE62E42FEFA39EF
constexpr double kInvLn2 = 1.4426950408889633870;    // 0x3FF71547652B82FE

double Quiet() { return Bits<double>(std::uint64_t{0x7FF8000000000000}); }
double Infinity() { return Bits<double>(std::uint64_t{0x7FF0000000000000}); }
bool IsNan(float x) { return (Bits<std::uint32_t>(x) & 0x7FFFFFFF) > 0x7F800000; }
bool IsInf(float x) { return (Bits<std::uint32_t>(x) & 0x7FFFFFFF) == 0x7F800000; }
float Abs(float x) { return Bits<float>(Bits<std::uint32_t>(x) & 0x7FFFFFFF); }
double Abs(double x) { return x < 0 ? -x : x; }

// 2^k for the exponents a double can hold as a normal number.
double Pow2(int k) { return Bits<double>(static_cast<std::uint64_t>(k + 1023) << 52); }

// 2/pi as a binary fraction, 32 bits a word, most significant first: 256 bits, enough for the
// reduction of any float (the largest needs the fraction's 192 bits after its exponent's 104).
constexpr std::uint32_t kTwoOverPi[8] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                         0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};

// The 64 bits of the little-endian words `p` from bit `at` up.
std::uint64_t Window(const std::uint32_t* p, int at) {
  const int word = at / 32, shift = at % 32;
  const std::uint64_t low = p[word] | static_cast<std::uint64_t>(p[word + 1]) << 32;
  const std::uint64_t next = p[word + 2];
  return shift == 0 ? low : (low >> shift) | next << (64 - shift);
}

struct Reduced {
  int quadrant;  // x = quadrant * pi/2 + r, modulo 2 pi
  double r;      // |r| <= pi/4 (and a hair)
};

// |x| as a multiple of pi/2 and the rest, exactly as integer arithmetic on its bits: the float
// is m * 2^s with a 24-bit m, times 2/pi gives the quadrant in the two bits above the binary
// point and the rest in the 96 below. Floats come no closer to a multiple of pi/2 than about
// 2^-29 of it, so at least 60 of those bits are significant.
Reduced Reduce(float x) {
  const std::uint32_t bits = Bits<std::uint32_t>(x) & 0x7FFFFFFF;
  if (bits <= 0x3F490FDB) {  // below pi/4
    return {0, Abs(x)};
  }
  const std::uint32_t m = (bits & 0x7FFFFF) | 0x800000;
  const int s = static_cast<int>(bits >> 23) - 150;
  // m times the 256 bits of 2/pi as a 288-bit product, least significant word first.
  std::uint32_t p[11] = {};  // two words of zeros above, for the windows
  std::uint64_t carry = 0;
  for (int i = 7; i >= 0; --i) {
    const std::uint64_t t = static_cast<std::uint64_t>(kTwoOverPi[i]) * m + carry;
    p[7 - i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  p[8] = static_cast<std::uint32_t>(carry);
  // Bit b of the product weighs 2^(b + s - 256) in x * 2/pi.
  const int point = 256 - s;
  std::uint64_t fraction = Window(p, point - 64);
  const std::uint32_t below = static_cast<std::uint32_t>(Window(p, point - 96));
  int quadrant = static_cast<int>(Window(p, point) & 3);
  // Round to the nearest quadrant: a fraction of a half or more belongs to the next one.
  if (fraction >> 63) {
    quadrant = (quadrant + 1) & 3;
  }
  const double f = static_cast<double>(static_cast<std::int64_t>(fraction)) * 0x1p-64 +
                   static_cast<double>(below) * 0x1p-96;
  return {quadrant, f * kHalfPi + f * kHalfPiLow};
}

// Taylor series on |r| <= pi/4: the first term left out is below 2^-60 of the result.
double SinKernel(double r) {
  const double z = r * r;
  double p = 1.0 / 355687428096000.0;  // 1/17!
  p = p * z - 1.0 / 1307674368000.0;
  p = p * z + 1.0 / 6227020800.0;
  p = p * z - 1.0 / 39916800.0;
  p = p * z + 1.0 / 362880.0;
  p = p * z - 1.0 / 5040.0;
  p = p * z + 1.0 / 120.0;
  p = p * z - 1.0 / 6.0;
  return r + r * z * p;
}

double CosKernel(double r) {
  const double z = r * r;
  double p = 1.0 / 6402373705728000.0;  // 1/18!
  p = p * z - 1.0 / 20922789888000.0;
  p = p * z + 1.0 / 87178291200.0;
  p = p * z - 1.0 / 479001600.0;
  p = p * z + 1.0 / 3628800.0;
  p = p * z - 1.0 / 40320.0;
  p = p * z + 1.0 / 720.0;
  p = p * z - 1.0 / 24.0;
  p = p * z + 0.5;
  return 1.0 - z * p;
}

// sin and cos of a finite float, in double.
void SinCos(float x, double* sine, double* cosine) {
  const Reduced reduced = Reduce(x);
  const double s = SinKernel(reduced.r), c = CosKernel(reduced.r);
  double sx, cx;
  switch (reduced.quadrant) {
    case 0: sx = s; cx = c; break;
    case 1: sx = c; cx = -s; break;
    case 2: sx = -s; cx = -c; break;
    default: sx = -c; cx = s; break;
  }
  *sine = Bits<std::uint32_t>(x) >> 31 ? -sx : sx;  // odd, -0 included
  *cosine = cx;
}

// atan on [0, 1]: two halvings, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))), bring t below
// tan(pi/16) < 0.2, where the series' first term left out is below 2^-60 of the result.
double Sqrt(double x) { return __builtin_sqrt(x); }
double AtanUnit(double t) {
  t = t / (1.0 + Sqrt(1.0 + t * t));
  t = t / (1.0 + Sqrt(1.0 + t * t));
  const double z = t * t;
  double p = -1.0 / 23.0;
  p = p * z + 1.0 / 21.0;
  p = p * z - 1.0 / 19.0;
  p = p * z + 1.0 / 17.0;
  p = p * z - 1.0 / 15.0;
  p = p * z + 1.0 / 13.0;
  p = p * z - 1.0 / 11.0;
  p = p * z + 1.0 / 9.0;
  p = p * z - 1.0 / 7.0;
  p = p * z + 1.0 / 5.0;
  p = p * z - 1.0 / 3.0;
  return 4.0 * (t + t * z * p);
}

// The angle of (x, y) for finite y >= 0 and x > 0 or x < 0, in [0, pi].
double AngleOf(double y, double x) {
  const double ax = Abs(x);
  double a = y <= ax ? AtanUnit(y / ax) : (kHalfPi - AtanUnit(ax / y)) + kHalfPiLow;
  if (x < 0) {
    a = (kPi - a) + kPiLow;
  }
  return a;
}

// atan2 with the C standard's zeros, infinities and NaNs, in double.
double Atan2(float y, float x) {
  if (IsNan(x) || IsNan(y)) {
    return static_cast<double>(x) + static_cast<double>(y);
  }
  const bool negative = Bits<std::uint32_t>(y) >> 31;
  const bool leftward = Bits<std::uint32_t>(x) >> 31;  // x < 0 or x = -0
  double a;
  if (y == 0) {
    a = leftward ? kPi : 0.0;
  } else if (IsInf(y)) {
    a = IsInf(x) ? (leftward ? 3 * kPi / 4 : kPi / 4) : kHalfPi;
  } else if (IsInf(x)) {
    a = leftward ? kPi : 0.0;
  } else if (x == 0) {
    a = kHalfPi;
  } else {
    a = AngleOf(Abs(static_cast<double>(y)), static_cast<double>(x));
  }
  return negative ? -a : a;
}

// ln(m) for m in [sqrt(1/2), sqrt(2)]: 2 atanh(s) with |s| <= 0.172.
double LogKernel(double m) {
  const double s = (m - 1.0) / (m + 1.0), z = s * s;
  double p = 1.0 / 21.0;
  p = p * z + 1.0 / 19.0;
  p = p * z + 1.0 / 17.0;
  p = p * z + 1.0 / 15.0;
  p = p * z + 1.0 / 13.0;
  p = p * z + 1.0 / 11.0;
  p = p * z + 1.0 / 9.0;
  p = p * z + 1.0 / 7.0;
  p = p * z + 1.0 / 5.0;
  p = p * z + 1.0 / 3.0;
  return 2.0 * (s + s * z * p);
}

// log2 of a positive finite float, in double.
double Log2(float x) {
  std::uint32_t bits = Bits<std::uint32_t>(x);
  int e = static_cast<int>(bits >> 23);
  if (e == 0) {  // subnormal: normalise the significand
    int shift = 0;
    while ((bits & 0x800000) == 0) {
      bits <<= 1;
      ++shift;
    }
    e = 1 - shift;
  }
  e -= 127;
  double m = static_cast<double>((bits & 0x7FFFFF) | 0x800000) * 0x1p-23;  // [1, 2)
  if (m > 1.4142135623730951) {
    m *= 0.5;
    ++e;
  }
  return static_cast<double>(e) + LogKernel(m) * kInvLn2;
}

// 2^t for t in [-160, 128), in double; the integer part is exact, the rest a Taylor series of
// e^(f ln 2) on |f| <= 1/2.
double Exp2(double t) {
  // Round to the nearest integer: the sum's rounding at 2^52 drops the fraction.
  const double k = (t + 0x1.8p52) - 0x1.8p52;
  const double f = (t - k) * kLn2;
  double p = 1.0 / 6227020800.0;  // 1/13!
  p = p * f + 1.0 / 479001600.0;
  p = p * f + 1.0 / 39916800.0;
  p = p * f + 1.0 / 3628800.0;
  p = p * f + 1.0 / 362880.0;
  p = p * f + 1.0 / 40320.0;
  p = p * f + 1.0 / 5040.0;
  p = p * f + 1.0 / 720.0;
  p = p * f + 1.0 / 120.0;
  p = p * f + 1.0 / 24.0;
  p = p * f + 1.0 / 6.0;
  p = p * f + 0.5;
  p = p * f + 1.0;
  return (1.0 + f * p) * Pow2(static_cast<int>(k));
}

// -1 for an odd integer, 1 for an even one, 0 for a float that is no integer.
int Parity(float y) {
  const std::uint32_t bits = Bits<std::uint32_t>(y) & 0x7FFFFFFF;
  const int e = static_cast<int>(bits >> 23) - 127;
  if (e < 0) {
    return 0;
  }
  if (e >= 24) {
    return 1;
  }
  const std::uint32_t m = (bits & 0x7FFFFF) | 0x800000;
  const int point = 23 - e;  // bits below this one are the fraction
  if (point > 0 && (m & ((1u << point) - 1)) != 0) {
    return 0;
  }
  return (m >> point) & 1 ? -1 : 1;
}

}  // namespace

extern "C" {

float sinf(float x) {
  if (IsNan(x) || IsInf(x)) {
    return static_cast<float>(Quiet());
  }
  double s, c;
  SinCos(x, &s, &c);
  return static_cast<float>(s);
}

float cosf(float x) {
  if (IsNan(x) || IsInf(x)) {
    return static_cast<float>(Quiet());
  }
  double s, c;
  SinCos(x, &s, &c);
  return static_cast<float>(c);
}

void sincosf(float x, float* sine, float* cosine) {
  if (IsNan(x) || IsInf(x)) {
    *sine = *cosine = static_cast<float>(Quiet());
    return;
  }
  double s, c;
  SinCos(x, &s, &c);
  *sine = static_cast<float>(s);
  *cosine = static_cast<float>(c);
}

float tanf(float x) {
  if (IsNan(x) || IsInf(x)) {
    return static_cast<float>(Quiet());
  }
  double s, c;
  SinCos(x, &s, &c);
  return static_cast<float>(s / c);
}

float atan2f(float y, float x) { return static_cast<float>(Atan2(y, x)); }

float atanf(float x) { return static_cast<float>(Atan2(x, 1.0f)); }

float asinf(float x) {
  if (IsNan(x)) {
    return x + x;
  }
  if (Abs(x) > 1.0f) {
    return static_cast<float>(Quiet());
  }
  if (x == 0) {
    return x;
  }
  const double d = x;
  const double a = AngleOf(Abs(d), Sqrt((1.0 - d) * (1.0 + d)));
  return static_cast<float>(d < 0 ? -a : a);
}

float acosf(float x) {
  if (IsNan(x)) {
    return x + x;
  }
  if (Abs(x) > 1.0f) {
    return static_cast<float>(Quiet());
  }
  const double d = x;
  if (d == 1.0) {
    return 0.0f;
  }
  if (d == 0.0) {
    return static_cast<float>(kHalfPi);
  }
  return static_cast<float>(AngleOf(Sqrt((1.0 - d) * (1.0 + d)), d));
}

float hypotf(float x, float y) {
  if (IsInf(x) || IsInf(y)) {
    return static_cast<float>(Infinity());
  }
  if (IsNan(x) || IsNan(y)) {
    return x + y;
  }
  const double a = x, b = y;
  return static_cast<float>(Sqrt(a * a + b * b));
}

float log2f(float x) {
  if (IsNan(x)) {
    return x + x;
  }
  if (x == 0) {
    return static_cast<float>(-Infinity());
  }
  if (x < 0) {
    return static_cast<float>(Quiet());
  }
  if (IsInf(x)) {
    return x;
  }
  return static_cast<float>(Log2(x));
}

float exp2f(float x) {
  if (IsNan(x)) {
    return x + x;
  }
  if (x >= 128.0f) {
    return static_cast<float>(Infinity());
  }
  if (x < -160.0f) {
    return 0.0f;
  }
  return static_cast<float>(Exp2(x));
}

float powf(float x, float y) {
  if (y == 0 || x == 1.0f) {
    return 1.0f;
  }
  if (IsNan(x) || IsNan(y)) {
    return x + y;
  }
  const int parity = Parity(y);
  const float ax = Abs(x);
  const bool negative = x < 0 || (x == 0 && (Bits<std::uint32_t>(x) >> 31));
  const float sign = negative && parity < 0 ? -1.0f : 1.0f;
  if (IsInf(y)) {
    if (ax == 1.0f) {
      return 1.0f;
    }
    return (ax < 1.0f) == (y < 0) ? static_cast<float>(Infinity()) : 0.0f;
  }
  if (x == 0) {
    return y < 0 ? sign * static_cast<float>(Infinity()) : sign * 0.0f;
  }
  if (IsInf(x)) {
    return y < 0 ? sign * 0.0f : sign * static_cast<float>(Infinity());
  }
  if (x < 0 && parity == 0) {
    return static_cast<float>(Quiet());
  }
  const double t = static_cast<double>(y) * Log2(ax);
  if (t >= 128.0) {
    return sign * static_cast<float>(Infinity());
  }
  if (t < -160.0) {
    return sign * 0.0f;
  }
  return sign * static_cast<float>(Exp2(t));
}

}  // extern "C"

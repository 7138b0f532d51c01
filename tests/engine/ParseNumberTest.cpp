/*
 * Tests text-to-number reading at two levels: the from_chars-style readers, which stop at the
 * first character that cannot continue the number, and ParseNumber, which accepts or refuses a
 * text as a whole. A fixed table gives the expected length, error and value for both double and
 * float, and runs through CLocaleFromChars and engine::FromChars alike. Texts made from random bit
 * patterns are then read by CLocaleFromChars and std::from_chars, which must agree to the bit. A
 * further test switches the process to a decimal-comma locale and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "engine/core/ParseNumber.h"

namespace {

using engine::detail::CLocaleFromChars;

constexpr double kDoubleNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kDoubleInf = std::numeric_limits<double>::infinity();
constexpr float kFloatInf = std::numeric_limits<float>::infinity();
// Put in the output before each read, so a failed read that writes anything there shows up. The
// float columns spell the same value as 42.0f.
constexpr double kUntouched = 42.0;

// Double and float have their own error and value because their ranges differ: "1e39" is a good
// double but out of range as a float. The length is shared, since even a number out of range is
// read to its end: "1e400" uses 5 characters.
struct Case {
  const char* text;
  std::ptrdiff_t used;  // characters read, success or not
  std::errc doubleError;
  double doubleValue;  // kUntouched when doubleError is set
  std::errc floatError;
  float floatValue;
};

// A value-initialised errc is how from_chars reports success.
constexpr std::errc kOk{};
constexpr std::errc kBad = std::errc::invalid_argument;
constexpr std::errc kRange = std::errc::result_out_of_range;

// What the readers of stored values, time spans and command lines rely on, exactly as the C++
// library's own reading gives it.
const Case kCases[] = {
    {"1", 1, kOk, 1.0, kOk, 1.0f},
    {"-1.5", 4, kOk, -1.5, kOk, -1.5f},
    {"0.1", 3, kOk, 0x1.999999999999ap-4, kOk, 0x1.99999ap-4f},
    {".5", 2, kOk, 0.5, kOk, 0.5f},
    {"5.", 2, kOk, 5.0, kOk, 5.0f},
    {"-0", 2, kOk, -0.0, kOk, -0.0f},
    {"1E-5", 4, kOk, 0x1.4f8b588e368f1p-17, kOk, 0x1.4f8b58p-17f},
    {"2.5e+3", 6, kOk, 2500.0, kOk, 2500.0f},
    {"123456789012345678901234567890", 30, kOk, 0x1.8ee90ff6c373ep+96, kOk, 0x1.8ee910p+96f},
    // Halfway and near-halfway cases, where a careless conversion rounds the other way.
    {"9007199254740993", 16, kOk, 9007199254740992.0, kOk, 9007199254740992.0f},
    {"16777217", 8, kOk, 16777217.0, kOk, 16777216.0f},
    {"16777217.0000000001", 19, kOk, 16777217.0, kOk, 16777218.0f},
    // The rest is left for the caller to refuse.
    {"1e", 1, kOk, 1.0, kOk, 1.0f},
    {"1e+", 1, kOk, 1.0, kOk, 1.0f},
    {"1e5x", 3, kOk, 1e5, kOk, 1e5f},
    {"1,5", 1, kOk, 1.0, kOk, 1.0f},
    {"0x1p3", 1, kOk, 0.0, kOk, 0.0f},
    {"1.2.3", 3, kOk, 1.2, kOk, 1.2f},
    // Nothing a number starts with.
    {"", 0, kBad, kUntouched, kBad, 42.0f},
    {"-", 0, kBad, kUntouched, kBad, 42.0f},
    {".", 0, kBad, kUntouched, kBad, 42.0f},
    {"+1", 0, kBad, kUntouched, kBad, 42.0f},
    {" 1", 0, kBad, kUntouched, kBad, 42.0f},
    {"--1", 0, kBad, kUntouched, kBad, 42.0f},
    {"e5", 0, kBad, kUntouched, kBad, 42.0f},
    {"in", 0, kBad, kUntouched, kBad, 42.0f},
    // Infinities and NaNs, in any case; a NaN's parenthesised part is read but chooses nothing.
    {"inf", 3, kOk, kDoubleInf, kOk, kFloatInf},
    {"-INF", 4, kOk, -kDoubleInf, kOk, -kFloatInf},
    {"Infinity", 8, kOk, kDoubleInf, kOk, kFloatInf},
    {"infin", 3, kOk, kDoubleInf, kOk, kFloatInf},
    {"nan", 3, kOk, kDoubleNaN, kOk, kFloatNaN},
    {"-NaN", 4, kOk, -kDoubleNaN, kOk, -kFloatNaN},
    {"nan(123)", 8, kOk, kDoubleNaN, kOk, kFloatNaN},
    {"nan(", 3, kOk, kDoubleNaN, kOk, kFloatNaN},
    {"nan(a-b)", 3, kOk, kDoubleNaN, kOk, kFloatNaN},
    // Out of range: too large, or a non-zero number that rounds to zero. Subnormals are fine.
    {"1e400", 5, kRange, kUntouched, kRange, 42.0f},
    {"-1e-400", 7, kRange, kUntouched, kRange, 42.0f},
    {"1e-99999999999", 14, kRange, kUntouched, kRange, 42.0f},
    {"0e999999", 8, kOk, 0.0, kOk, 0.0f},
    {"0.000e-5000", 11, kOk, 0.0, kOk, 0.0f},
    {"1e39", 4, kOk, 1e39, kRange, 42.0f},
    {"3.4028236e38", 12, kOk, 3.4028236e38, kRange, 42.0f},
    {"3.4028234e38", 12, kOk, 3.4028234e38, kOk, 0x1.fffffep+127f},
    {"1e-46", 5, kOk, 1e-46, kRange, 42.0f},
    {"1e-45", 5, kOk, 1e-45, kOk, 0x1p-149f},
    {"4.9406564584124654e-324", 23, kOk, 0x0.0000000000001p-1022, kRange, 42.0f},
    {"3e-324", 6, kOk, 0x0.0000000000001p-1022, kRange, 42.0f},
    {"2e-324", 6, kRange, kUntouched, kRange, 42.0f},
};

// Compares bits, not values: == would take -0 for 0 and would never match a NaN with itself. The
// sign of a NaN counts too, so "-NaN" must come back with its sign bit set.
template <class T>
void ExpectSame(T expected, T actual, const std::string& where) {
  using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  EXPECT_EQ(std::bit_cast<Bits>(expected), std::bit_cast<Bits>(actual))
      << where << ": expected " << expected << ", got " << actual;
}

// The reader is called once with a double and once with a float, so it has to be a generic
// callable; the callers wrap theirs in a lambda taking auto&.
template <class Reader>
void CheckTable(Reader read, const std::string& name) {
  for (const Case& c : kCases) {
    const std::string where = name + " \"" + c.text + "\"";
    const char* last = c.text + std::strlen(c.text);
    double d = kUntouched;
    auto rd = read(c.text, last, d);
    EXPECT_EQ(rd.ec, c.doubleError) << where << " (double)";
    // Checked after failures too: the pointer stays at the start when no number was found, and
    // moves past the number when it was out of range.
    EXPECT_EQ(rd.ptr - c.text, c.used) << where << " (double)";
    ExpectSame(c.doubleValue, d, where + " (double)");
    float f = 42.0f;
    auto rf = read(c.text, last, f);
    EXPECT_EQ(rf.ec, c.floatError) << where << " (float)";
    EXPECT_EQ(rf.ptr - c.text, c.used) << where << " (float)";
    ExpectSame(c.floatValue, f, where + " (float)");
  }
}

TEST(FromChars, ReadsTheTableOnEveryPath) {
  CheckTable([](const char* first, const char* last, auto& value) { return CLocaleFromChars(first, last, value); },
             "C locale");
  CheckTable([](const char* first, const char* last, auto& value) { return engine::FromChars(first, last, value); },
             "FromChars");
}

TEST(FromChars, CLocaleReadingMatchesTheLibraryOnRandomValues) {
#if !defined(__cpp_lib_to_chars) || __cpp_lib_to_chars < 201611L
  // The library's own reading is the reference here, so without it there is nothing to compare
  // with.
  GTEST_SKIP() << "the C++ library has no floating-point from_chars";
#else
  // Every spelling the game writes (shortest, fixed digits, scientific), of values across the
  // whole range, subnormals and the edges of overflow included.
  std::mt19937_64 random(20270102);
  // An ASSERT in here leaves only the lambda: the rest of that text's checks are skipped and the
  // loop goes on. Both outputs start at 0, so they still match when a range error leaves them
  // unwritten.
  auto check = [](const char* text, const char* end) {
    double expectedD = 0, actualD = 0;
    auto a = std::from_chars(text, end, expectedD);
    auto b = CLocaleFromChars(text, end, actualD);
    ASSERT_EQ(a.ec, b.ec) << std::string(text, end);
    ASSERT_EQ(a.ptr, b.ptr) << std::string(text, end);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(expectedD), std::bit_cast<std::uint64_t>(actualD)) << std::string(text, end);
    // Read from the text again, not narrowed from the double, which would round twice:
    // "16777217.0000000001" is 16777217 as a double and would narrow to 16777216, while the
    // nearest float is 16777218.
    float expectedF = 0, actualF = 0;
    auto c = std::from_chars(text, end, expectedF);
    auto d = CLocaleFromChars(text, end, actualF);
    ASSERT_EQ(c.ec, d.ec) << std::string(text, end);
    ASSERT_EQ(c.ptr, d.ptr) << std::string(text, end);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(expectedF), std::bit_cast<std::uint32_t>(actualF)) << std::string(text, end);
  };
  char buffer[512];
  for (int i = 0; i < 20000; ++i) {
    // Random bits, not random magnitudes, so that subnormals, infinities and NaNs can come up as
    // well.
    const double d = std::bit_cast<double>(random());
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    for (auto* end : {std::to_chars(buffer, buffer + sizeof buffer, d).ptr,
                      std::to_chars(buffer, buffer + sizeof buffer, f).ptr}) {
      check(buffer, end);
    }
    // From 0 to 19 digits. Few digits can round a value out of range: the largest double at
    // precision 0 prints as "2e+308", which no double holds.
    const int precision = static_cast<int>(random() % 20);
    check(buffer, std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific, precision).ptr);
    check(buffer, std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::general, precision).ptr);
    // False for NaNs and infinities too. What passes needs at most 51 characters: a sign, 30
    // digits, the point and 19 decimals.
    if (std::abs(f) < 1e30f) {
      check(buffer, std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed, precision).ptr);
    }
  }
#endif
}

TEST(FromChars, CLocaleReadingIgnoresTheProcessLocale) {
  // Copied into a string because a later setlocale may overwrite the text returned.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // A refused setlocale changes nothing, so the skip has nothing to restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale here";
  double d = 0;
  const std::string_view dot = "1.5";
  auto r = CLocaleFromChars(dot.data(), dot.data() + dot.size(), d);
  const std::string_view comma = "1,5";
  double e = 0;
  auto s = CLocaleFromChars(comma.data(), comma.data() + comma.size(), e);
  // The locale belongs to the whole process, so it is put back before anything is checked.
  std::setlocale(LC_NUMERIC, before.c_str());
  // A reader that followed the German locale would give the opposite: "1.5" would stop after the
  // 1, and "1,5" would be read whole as 1.5.
  EXPECT_EQ(r.ptr, dot.data() + 3);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(s.ptr, comma.data() + 1);
  EXPECT_EQ(e, 1.0);
}

// Stricter than the readers above: "2.5s" gives them 2.5 with one character left over, and here
// that leftover refuses the text.
TEST(ParseNumber, TakesOnlyTheWholeTextInRange) {
  struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"2.5", true, 2.5}, {"-3", true, -3.0}, {"2.5s", false, 0}, {"1e400", false, 0},
      {"+1", false, 0},   {" 1", false, 0},   {"", false, 0},
  };
  for (const auto& c : cases) {
    double d = 0;
    float f = 0;
    EXPECT_EQ(engine::ParseNumber(c.text, d), c.ok) << c.text;
    EXPECT_EQ(engine::ParseNumber(c.text, f), c.ok) << c.text;
    // For a refused text the value column is only a filler; what the output then holds is not
    // checked.
    if (c.ok) {
      EXPECT_EQ(d, c.value) << c.text;
      EXPECT_EQ(f, static_cast<float>(c.value)) << c.text;
    }
  }
  int n = 0;
  EXPECT_TRUE(engine::ParseNumber("17", n));
  EXPECT_EQ(n, 17);
  // 17 would be a good start, but ".5" cannot belong to an int.
  EXPECT_FALSE(engine::ParseNumber("17.5", n));
}

}  // namespace

#include "engine/core/ParseNumber.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include <locale.h>
#include <stdlib.h>

namespace engine::detail {
namespace {

// Bionic reads "." whatever the locale and has the _l forms only from API level 26.
#if defined(__ANDROID__) && __ANDROID_API__ < 26
#define RIMEHOLT_PLAIN_STRTOD 1
#endif

#ifndef RIMEHOLT_PLAIN_STRTOD
locale_t CLocale() {
  // "C" is built into the C library, so this cannot run out of anything to fail on.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (c == static_cast<locale_t>(nullptr)) std::abort();
  return c;
}
#endif

double Convert(const char* text, double*) {
#ifdef RIMEHOLT_PLAIN_STRTOD
  return std::strtod(text, nullptr);
#else
  return strtod_l(text, nullptr, CLocale());
#endif
}

// strtof rounds once, to float; going through double would round twice.
float Convert(const char* text, float*) {
#ifdef RIMEHOLT_PLAIN_STRTOD
  return std::strtof(text, nullptr);
#else
  return strtof_l(text, nullptr, CLocale());
#endif
}

// Character classes in plain ASCII: the <cctype> ones follow the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameChar(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(const char* p, const char* last, std::string_view word) {
  if (last - p < static_cast<std::ptrdiff_t>(word.size())) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (Lower(p[i]) != word[i]) return false;
  }
  return true;
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;

  if (StartsWithIgnoringCase(p, last, "inf")) {
    p += 3;
    if (StartsWithIgnoringCase(p, last, "inity")) p += 5;
    value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {p, std::errc()};
  }
  if (StartsWithIgnoringCase(p, last, "nan")) {
    p += 3;
    // "nan(...)" is read whole, but its characters choose nothing: the C library would make a
    // payload of them, std::from_chars gives the plain quiet NaN.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && IsNameChar(*q)) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    return {p, std::errc()};
  }

  bool anyDigit = false;
  bool nonZero = false;
  auto digits = [&] {
    for (; p != last && IsDigit(*p); ++p) {
      anyDigit = true;
      nonZero = nonZero || *p != '0';
    }
  };
  digits();
  if (p != last && *p == '.') {
    ++p;
    digits();
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  // An exponent counts only with a digit in it: "1e" and "1e+" are the number 1 and a rest.
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }

  // The matched text is one the C library reads whole, and it needs its terminator.
  const std::string text(first, p);
  const T parsed = Convert(text.c_str(), static_cast<T*>(nullptr));
  if (std::isinf(parsed) || (parsed == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  value = parsed;
  return {p, std::errc()};
}

}  // namespace

std::from_chars_result CLocaleFromChars(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}

std::from_chars_result CLocaleFromChars(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}

}  // namespace engine::detail

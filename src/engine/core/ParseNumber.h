#pragma once

#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <version>

// RIMEHOLT_C_LOCALE_FROM_CHARS takes the C-library reading even where std::from_chars is there,
// to run the whole suite on the path a libc++ build takes.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(RIMEHOLT_C_LOCALE_FROM_CHARS)
#define RIMEHOLT_STD_FLOAT_FROM_CHARS 1
#endif

namespace engine {

namespace detail {

// The reading FromChars falls back on: the grammar matched here, the digits converted by the C
// library's strtod_l/strtof_l in the "C" locale (correctly rounded, whatever locale the process
// runs in). Always built, so that tests can hold it against std::from_chars where both exist.
std::from_chars_result CLocaleFromChars(const char* first, const char* last, float& value);
std::from_chars_result CLocaleFromChars(const char* first, const char* last, double& value);

}  // namespace detail

// std::from_chars for float and double in its general format, where the C++ library has none:
// some (the NDK's among them) declare those overloads deleted. Same grammar, same result bits,
// same errors: an optional "-" (no "+"), then decimal digits with an optional point and exponent,
// or "inf", "infinity", "nan", "nan(...)" in any case; nothing else is read (no blanks, no hex,
// no locale's decimal mark). `ptr` is past the text matched; `ec` is invalid_argument with `ptr`
// at `first` when nothing matches, result_out_of_range when the value overflows or a non-zero
// number rounds to zero. `value` is changed only on success.
#ifdef RIMEHOLT_STD_FLOAT_FROM_CHARS
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return detail::CLocaleFromChars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return detail::CLocaleFromChars(first, last, value);
}
#endif

// The whole of `text` as a number, or false: no leading blanks, no trailing characters, no
// out-of-range values. For command lines and other text typed by a person.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<T>) {
    result = FromChars(text.data(), end, out);
  } else {
    result = std::from_chars(text.data(), end, out);
  }
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace engine

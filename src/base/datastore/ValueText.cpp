#include "base/datastore/ValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "engine/core/ParseNumber.h"
#include "engine/platform/NumberCulture.h"

namespace QelBase::DataStore::ValueText {
namespace {

std::string_view Trim(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A leading "+" is allowed (from_chars takes only "-"); a second sign after it is not.
std::string_view StripPlus(std::string_view text) {
  if (text.empty() || text.front() != '+') return text;
  text.remove_prefix(1);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) return {};
  return text;
}

template <class F>
std::string FormatGeneral(F value, int precision) {
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision).ptr;
  std::string text(buffer, end);
  const char separator = engine::NumberCulture::Current().decimalSeparator;
  for (char& c : text) {
    if (c == '.') {
      c = separator;
    } else {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return text;
}

template <class I>
std::optional<I> ParseInteger(std::string_view text) {
  text = StripPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  I value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
  std::string digits(StripPlus(Trim(text)));
  if (digits.empty()) return std::nullopt;
  // Either mark may be the decimal separator; a text with more than one is no number of ours.
  if (std::count(digits.begin(), digits.end(), '.') + std::count(digits.begin(), digits.end(), ',') > 1) {
    return std::nullopt;
  }
  std::replace(digits.begin(), digits.end(), ',', '.');
  F value{};
  auto [end, ec] = engine::FromChars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string FormatInt(std::int64_t value) { return std::to_string(value); }

std::string FormatFloat(float value) { return FormatGeneral(value, 7); }

std::string FormatDouble(double value) { return FormatGeneral(value, 15); }

std::string FormatBool(bool value) { return value ? "True" : "False"; }

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseInteger<std::int32_t>(text); }

std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }

std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }

std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoringCase(text, "True")) return true;
  if (EqualsIgnoringCase(text, "False")) return false;
  return std::nullopt;
}

std::string ParseFailure(std::string_view text, std::string_view typeName) {
  // Appended piece by piece: a chain of operator+ on temporaries trips GCC's -Wrestrict at -O3.
  std::string message;
  message.reserve(text.size() + typeName.size() + 20);
  message.append("\"").append(text).append("\" is not a valid ").append(typeName);
  return message;
}

}  // namespace QelBase::DataStore::ValueText

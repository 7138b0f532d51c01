#include "base/TimeSpanDefine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <regex>
#include <utility>

#include "engine/core/ParseNumber.h"
#include "engine/platform/NumberCulture.h"

namespace QelBase {
namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kMillisecondsPerDay = 24 * 60 * 60 * kMillisecondsPerSecond;

// Milliseconds in one `unit`, or 0 for a value outside the enumeration.
double MillisecondsPer(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Weeks: return static_cast<double>(TimeSpanDefine::DaysInWeek * kMillisecondsPerDay);
    case TimeUnit::Days: return static_cast<double>(kMillisecondsPerDay);
    case TimeUnit::Hours: return 60.0 * 60.0 * kMillisecondsPerSecond;
    case TimeUnit::Minutes: return 60.0 * kMillisecondsPerSecond;
    case TimeUnit::Seconds: return static_cast<double>(kMillisecondsPerSecond);
    case TimeUnit::Milliseconds: return 1.0;
  }
  return 0;
}

double TotalMilliseconds(const TimeSpanDefine& span) { return static_cast<double>(span.ToTimeSpan().count()); }

int Sign(auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); }

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Where the culture groups thousands with a dot, a dot is only read as a separator between groups
// of three digits; "1.5" there is no number rather than fifteen.
bool StripDotGroups(std::string& text) {
  const std::size_t digitsStart = (!text.empty() && text[0] == '-') ? 1 : 0;
  std::string digits = text.substr(0, digitsStart);
  std::size_t groupLength = 0;
  bool grouped = false;
  for (std::size_t i = digitsStart; i < text.size(); ++i) {
    if (text[i] == '.') {
      if (groupLength == 0 || (grouped && groupLength != 3) || (!grouped && groupLength > 3)) return false;
      grouped = true;
      groupLength = 0;
      continue;
    }
    digits += text[i];
    ++groupLength;
  }
  if (grouped && groupLength != 3) return false;
  text = std::move(digits);
  return true;
}

bool ReadNumber(std::string_view matched, float& out) {
  const engine::NumberFormat& format = engine::NumberCulture::Current();
  std::string text(matched);
  if (format.decimalSeparator != '.') {
    if (format.groupSeparator == ".") {
      if (!StripDotGroups(text)) return false;
    } else if (text.find('.') != std::string::npos) {
      return false;
    }
  }
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::FromChars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

struct UnitWords {
  TimeUnit unit;
  std::initializer_list<std::string_view> words;
};

const std::array<UnitWords, 6>& Words() {
  static const std::array<UnitWords, 6> table{{
      {TimeUnit::Weeks, {"w", "week", "weeks"}},
      {TimeUnit::Days, {"d", "day", "days"}},
      {TimeUnit::Hours, {"h", "hour", "hours"}},
      {TimeUnit::Minutes, {"m", "min", "mins", "minute", "minutes"}},
      {TimeUnit::Seconds, {"s", "sec", "secs", "second", "seconds"}},
      {TimeUnit::Milliseconds,
       {"ms", "msec", "msecs", "msecond", "mseconds", "millisec", "millisecs", "millisecond", "milliseconds"}},
  }};
  return table;
}

void RemoveAll(std::string& text, std::string_view part) {
  if (part.empty()) return;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

TimeSpanDefine::TimeSpanDefine(Duration duration)
    : unit(TimeUnit::Seconds),
      value(static_cast<float>(static_cast<double>(duration.count()) / kMillisecondsPerSecond)) {}

TimeSpanDefine::Duration TimeSpanDefine::ToTimeSpan() const {
  const double milliseconds = std::round(static_cast<double>(value) * MillisecondsPer(unit));
  if (std::isnan(milliseconds)) return Duration::zero();
  // 2^63 is exactly representable; anything at or beyond it saturates.
  constexpr double limit = 9223372036854775808.0;
  if (milliseconds >= limit) return Duration::max();
  if (milliseconds <= -limit) return Duration::min();
  return Duration(static_cast<std::int64_t>(milliseconds));
}

float TimeSpanDefine::ToTotalSeconds() const { return ToTimeUnit(TimeUnit::Seconds); }

float TimeSpanDefine::ToTimeUnit(TimeUnit target) const {
  const double per = MillisecondsPer(target);
  if (per == 0) return 0;
  return static_cast<float>(TotalMilliseconds(*this) / per);
}

void TimeSpanDefine::ConvertTo(TimeUnit target) {
  value = ToTimeUnit(target);
  unit = target;
}

void TimeSpanDefine::ConvertToSeconds() { ConvertTo(TimeUnit::Seconds); }

void TimeSpanDefine::ConvertToProperTimeUnit() {
  const double milliseconds = std::abs(TotalMilliseconds(*this));
  const double days = milliseconds / MillisecondsPer(TimeUnit::Days);
  TimeUnit target = TimeUnit::Milliseconds;
  if (days >= DaysInWeek) target = TimeUnit::Weeks;
  else if (days > 1) target = TimeUnit::Days;
  else if (milliseconds / MillisecondsPer(TimeUnit::Hours) > 3) target = TimeUnit::Hours;
  else if (milliseconds / MillisecondsPer(TimeUnit::Minutes) > 3) target = TimeUnit::Minutes;
  else if (milliseconds / MillisecondsPer(TimeUnit::Seconds) > 0.1) target = TimeUnit::Seconds;
  ConvertTo(target);
}

int TimeSpanDefine::CompareTo(const TimeSpanDefine& other) const { return Sign(ToTimeSpan(), other.ToTimeSpan()); }

int TimeSpanDefine::CompareTo(Duration other) const { return Sign(ToTimeSpan(), other); }

int TimeSpanDefine::CompareTo(const std::any& other) const {
  if (const auto* span = std::any_cast<TimeSpanDefine>(&other)) return CompareTo(*span);
  if (const auto* duration = std::any_cast<Duration>(&other)) return CompareTo(*duration);
  return 1;
}

bool TimeSpanDefine::Equals(const std::any& other) const {
  if (const auto* span = std::any_cast<TimeSpanDefine>(&other)) return Equals(*span);
  if (const auto* duration = std::any_cast<Duration>(&other)) return Equals(*duration);
  return false;
}

std::size_t TimeSpanDefine::GetHashCode() const { return std::hash<Duration::rep>{}(ToTimeSpan().count()); }

std::string TimeUnitName(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Weeks: return "Weeks";
    case TimeUnit::Days: return "Days";
    case TimeUnit::Hours: return "Hours";
    case TimeUnit::Minutes: return "Minutes";
    case TimeUnit::Seconds: return "Seconds";
    case TimeUnit::Milliseconds: return "Milliseconds";
  }
  return std::to_string(static_cast<int>(unit));
}

std::string TimeSpanDefine::ToString() const {
  const double rounded = std::round(static_cast<double>(value));
  std::string number;
  if (std::isnan(rounded)) {
    number = "NaN";
  } else if (std::isinf(rounded)) {
    number = rounded < 0 ? "-Infinity" : "Infinity";
  } else {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::abs(rounded));
    const std::string digits(buffer);
    const std::string& separator = engine::NumberCulture::Current().groupSeparator;
    if (rounded < 0) number = "-";  // a value that rounds to zero prints without a sign
    for (std::size_t i = 0; i < digits.size(); ++i) {
      if (i > 0 && (digits.size() - i) % 3 == 0) number += separator;
      number += digits[i];
    }
  }
  return number + TimeUnitName(unit);
}

TimeSpanDefine TimeSpanDefine::Parse(std::string_view text) {
  static const std::regex numberPattern{std::string(NumRegex)};
  const std::string trimmed(Trim(text));
  std::smatch match;
  if (!std::regex_search(trimmed, match, numberPattern))
    throw TimeSpanFormatError("no number at the start of \"" + std::string(text) + "\"");
  const std::string matched = match.str();
  float number = 0;
  if (!ReadNumber(matched, number)) throw TimeSpanFormatError("\"" + matched + "\" is not a number");
  if (number == 0) return Zero;

  std::string rest(text);
  RemoveAll(rest, matched);
  RemoveAll(rest, ".");
  rest = std::string(Trim(rest));
  std::transform(rest.begin(), rest.end(), rest.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const UnitWords& entry : Words()) {
    if (std::find(entry.words.begin(), entry.words.end(), rest) != entry.words.end()) return {entry.unit, number};
  }
  throw TimeSpanFormatError("unknown time unit \"" + rest + "\"");
}

bool TimeSpanDefine::TryParse(std::string_view text, TimeSpanDefine& result) {
  try {
    result = Parse(text);
    return true;
  } catch (const std::exception&) {
    result = Zero;
    return false;
  }
}

void to_json(nlohmann::ordered_json& json, const TimeSpanDefine& span) {
  json = nlohmann::ordered_json{{"unit", static_cast<int>(span.unit)}, {"value", span.value}};
}

void from_json(const nlohmann::ordered_json& json, TimeSpanDefine& span) {
  using Json = nlohmann::ordered_json;
  // Read as doubles first: converting a number out of an int's or a float's range is undefined.
  const double unit = json.value("unit", Json(static_cast<int>(TimeUnit::Seconds))).get<double>();
  if (!(unit == std::trunc(unit) && unit >= std::numeric_limits<int>::min() &&
        unit <= std::numeric_limits<int>::max())) {
    throw Json::out_of_range::create(406, "time unit " + Json(unit).dump() + " is not an integer in range", &json);
  }
  const double value = json.value("value", Json(0.0)).get<double>();
  // From this magnitude on a double rounds to infinity as a float.
  if (!(std::fabs(value) < 0x1.ffffffp127)) {
    throw Json::out_of_range::create(406, "time value " + Json(value).dump() + " is beyond a float", &json);
  }
  span.unit = static_cast<TimeUnit>(static_cast<int>(unit));
  span.value = static_cast<float>(value);
}

}  // namespace QelBase

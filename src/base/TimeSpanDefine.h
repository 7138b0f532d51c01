#pragma once

#include <any>
#include <chrono>
#include <compare>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace QelBase {

enum class TimeUnit { Weeks = 0, Days = 1, Hours = 2, Minutes = 3, Seconds = 4, Milliseconds = 5 };

// Raised by TimeSpanDefine::Parse on a text it cannot read.
class TimeSpanFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// A duration kept as entered, a number in a unit (12 hours, 365 days), so that settings show it
// the way a designer wrote it. Arithmetic and comparison go through the exact duration.
class TimeSpanDefine {
 public:
  // Exact durations are whole milliseconds.
  using Duration = std::chrono::milliseconds;

  static constexpr int DaysInYear = 365;
  static constexpr int DaysInWeek = 7;
  static constexpr std::string_view NumRegex = "^[-.0-9]+";
  static const TimeSpanDefine Zero;
  static const TimeSpanDefine OneYear;

  constexpr TimeSpanDefine() = default;
  constexpr TimeSpanDefine(TimeUnit unit, float value) : unit(unit), value(value) {}
  explicit TimeSpanDefine(Duration duration);

  static TimeSpanDefine CreateFromTotalWeeks(float amount) { return {TimeUnit::Weeks, amount}; }
  static TimeSpanDefine CreateFromTotalDays(float amount) { return {TimeUnit::Days, amount}; }
  static TimeSpanDefine CreateFromTotalHours(float amount) { return {TimeUnit::Hours, amount}; }
  static TimeSpanDefine CreateFromTotalMinutes(float amount) { return {TimeUnit::Minutes, amount}; }
  static TimeSpanDefine CreateFromTotalSeconds(float amount) { return {TimeUnit::Seconds, amount}; }
  static TimeSpanDefine CreateFromTotalMilliseconds(float amount) { return {TimeUnit::Milliseconds, amount}; }

  TimeUnit Unit() const { return unit; }
  float Value() const { return value; }

  // Rounded to the nearest millisecond (halves away from zero); zero for an unknown unit,
  // clamped to the duration's range for amounts beyond it.
  Duration ToTimeSpan() const;
  float ToTotalSeconds() const;
  // The exact duration in `target` units; 0 for an unknown unit.
  float ToTimeUnit(TimeUnit target) const;

  void ConvertTo(TimeUnit target);
  void ConvertToSeconds();
  // The largest unit in which the amount still reads well (8 days -> 1.14 weeks, 1 day -> 24 hours).
  void ConvertToProperTimeUnit();

  // -1, 0 or 1 by exact duration; anything that is neither a TimeSpanDefine nor a Duration
  // (an empty value included) compares as smaller.
  int CompareTo(const TimeSpanDefine& other) const;
  int CompareTo(Duration other) const;
  int CompareTo(const std::any& other) const;
  bool Equals(const TimeSpanDefine& other) const { return CompareTo(other) == 0; }
  bool Equals(Duration other) const { return CompareTo(other) == 0; }
  bool Equals(const std::any& other) const;
  std::size_t GetHashCode() const;

  friend bool operator==(const TimeSpanDefine& a, const TimeSpanDefine& b) { return a.Equals(b); }
  friend std::strong_ordering operator<=>(const TimeSpanDefine& a, const TimeSpanDefine& b) {
    return a.ToTimeSpan().count() <=> b.ToTimeSpan().count();
  }

  // The amount rounded to a whole number with the culture's thousands separators, then the
  // unit's name: "12Hours", "1,500Days". Texts with a separator do not parse back.
  std::string ToString() const;

  // Texts such as "1.5h", "30 min", "2 weeks"; the number is read in the current culture.
  static TimeSpanDefine Parse(std::string_view text);
  static bool TryParse(std::string_view text, TimeSpanDefine& result);

  friend void to_json(nlohmann::ordered_json& json, const TimeSpanDefine& span);
  friend void from_json(const nlohmann::ordered_json& json, TimeSpanDefine& span);

 private:
  TimeUnit unit = TimeUnit::Seconds;
  float value = 0;
};

inline const TimeSpanDefine TimeSpanDefine::Zero{TimeUnit::Seconds, 0};
inline const TimeSpanDefine TimeSpanDefine::OneYear{TimeUnit::Days, static_cast<float>(TimeSpanDefine::DaysInYear)};

// The name printed after the amount ("Hours"); the number for a value outside the enumeration.
std::string TimeUnitName(TimeUnit unit);

}  // namespace QelBase

template <>
struct std::hash<QelBase::TimeSpanDefine> {
  std::size_t operator()(const QelBase::TimeSpanDefine& span) const { return span.GetHashCode(); }
};

#include "base/ExtEnumerable.h"

#include <charconv>

#include "engine/core/Log.h"

namespace QelBase {
namespace {

// The general format at a float's seven significant digits, with an upper-case exponent, and
// the same on every device whatever its culture: 100000, 1000000, 1E+07, 0.0001, 1E-05.
std::string FormatNumber(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
  if (ec != std::errc()) return {};
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

std::string FormatNumber(int value) { return std::to_string(value); }

std::vector<float> ToFloats(const std::vector<int>& values) {
  return std::vector<float>(values.begin(), values.end());
}

template <class N>
std::string GroupName(const std::vector<N>& groups, N param, N step) {
  N lower = 0;
  for (N bound : groups) {
    if (param <= bound) return FormatNumber(lower) + "~" + FormatNumber(bound);
    lower = bound + step;
  }
  return FormatNumber(lower) + "~";
}

}  // namespace

int ExtEnumerable::GetRandomIndex(const std::vector<float>& rates) {
  float total = 0;
  for (float rate : rates) {
    if (rate > 0) total += rate;
  }
  if (rates.empty() || !(total > 0)) return -1;
  // The running sum adds the same terms in the same order as the total, so a draw of exactly 1
  // still lands on the last positive rate.
  const float threshold = total * engine::Random::value();
  float sum = 0;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    if (!(rates[i] > 0)) continue;
    sum += rates[i];
    if (threshold <= sum) return static_cast<int>(i);
  }
  return -1;
}

int ExtEnumerable::GetRandomIndex(const std::vector<int>& rates) { return GetRandomIndex(ToFloats(rates)); }

bool ExtEnumerable::IsValidRates(const std::vector<float>& rates) {
  for (float rate : rates) {
    if (rate < 0) {
      engine::Log::Error("存在负值");
      return false;
    }
  }
  return true;
}

bool ExtEnumerable::IsValidRates(const std::vector<int>& rates) { return IsValidRates(ToFloats(rates)); }

std::string ExtEnumerable::GetGroupName(const std::vector<float>& groups, float param) {
  return GroupName(groups, param, 0.0f);
}

std::string ExtEnumerable::GetGroupName(const std::vector<int>& groups, int param) {
  return GroupName(groups, param, 1);
}

bool ExtEnumerable::IsValidGroups(const std::vector<float>& groups) {
  if (groups.empty()) return true;
  for (float bound : groups) {
    if (bound < 0) {
      engine::Log::Error("error not vail");
      return false;
    }
  }
  // Lists of bounds are short; a pairwise check needs no ordering (which a NaN would break).
  for (std::size_t i = 0; i < groups.size(); ++i) {
    for (std::size_t j = i + 1; j < groups.size(); ++j) {
      if (groups[i] == groups[j]) {
        engine::Log::Error("Not vailid。");
        return false;
      }
    }
  }
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    if (!(groups[i] < groups[i + 1])) {
      engine::Log::Error("Not vaild。");
      return false;
    }
  }
  return true;
}

}  // namespace QelBase

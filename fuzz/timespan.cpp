// Time span texts as designers write them in settings ("1.5h", "30 min"), and time spans as the
// settings keep them in JSON. A span that was read is converted and printed every way the game
// does; written to JSON it must read back as the same unit and the same amount.

#include <cmath>

#include "base/TimeSpanDefine.h"
#include "FuzzSupport.h"

using QelBase::TimeSpanDefine;
using QelBase::TimeUnit;
using Json = nlohmann::ordered_json;

namespace {

void Exercise(TimeSpanDefine span) {
  (void)span.ToString();
  (void)span.ToTimeSpan();
  (void)span.ToTotalSeconds();
  (void)span.GetHashCode();
  for (int unit = 0; unit <= static_cast<int>(TimeUnit::Milliseconds); ++unit) {
    (void)span.ToTimeUnit(static_cast<TimeUnit>(unit));
  }
  (void)TimeSpanDefine(span.ToTimeSpan()).CompareTo(span);
  TimeSpanDefine proper = span;
  proper.ConvertToProperTimeUnit();
  TimeSpanDefine seconds = span;
  seconds.ConvertToSeconds();

  const Json written = span;
  TimeSpanDefine back;
  try {
    back = written.get<TimeSpanDefine>();
  } catch (const Json::exception&) {
    fuzz::Fail("a time span written to JSON does not read back");
  }
  fuzz::Check(back.Unit() == span.Unit(), "a time span read back from JSON has another unit");
  fuzz::Check(back.Value() == span.Value() || (std::isnan(back.Value()) && std::isnan(span.Value())),
              "a time span read back from JSON has another amount");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text = fuzz::Text(data, size);
  TimeSpanDefine parsed;
  if (TimeSpanDefine::TryParse(text, parsed)) Exercise(parsed);

  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return 0;
  TimeSpanDefine stored;
  try {
    stored = json.get<TimeSpanDefine>();
  } catch (const Json::exception&) {
    return 0;
  }
  Exercise(stored);
  return 0;
}

#include "base/TimeSpanDefine.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/RunState.h"
#include "engine/platform/NumberCulture.h"

namespace {

using QelBase::TimeSpanDefine;
using QelBase::TimeUnit;
using namespace std::chrono_literals;

class TimeSpanDefineTest : public ::testing::Test {
 protected:
  TimeSpanDefineTest() { engine::NumberCulture::Set({'.', ","}); }
  ~TimeSpanDefineTest() override { engine::RunState::Reset(); }
};

TEST_F(TimeSpanDefineTest, ParsesANumberAndAUnitWord) {
  struct Case {
    std::string text;
    TimeUnit unit;
    float value;
  };
  const std::vector<Case> cases = {
      {"1.5h", TimeUnit::Hours, 1.5f},         {"30 MIN", TimeUnit::Minutes, 30},
      {"-2d", TimeUnit::Days, -2},             {"5 sec.", TimeUnit::Seconds, 5},
      {"  2 weeks ", TimeUnit::Weeks, 2},      {"250ms", TimeUnit::Milliseconds, 250},
      {"3 Milliseconds", TimeUnit::Milliseconds, 3}, {".5 m", TimeUnit::Minutes, 0.5f},
      {"12Hours", TimeUnit::Hours, 12},        {"7 mins", TimeUnit::Minutes, 7},
  };
  for (const Case& c : cases) {
    TimeSpanDefine span = TimeSpanDefine::Parse(c.text);
    EXPECT_EQ(span.Unit(), c.unit) << c.text;
    EXPECT_EQ(span.Value(), c.value) << c.text;
  }
}

TEST_F(TimeSpanDefineTest, AZeroNumberIsZeroWhateverFollows) {
  for (const char* text : {"0xyz", "-0 fortnights", "0.0"}) {
    TimeSpanDefine span = TimeSpanDefine::Parse(text);
    EXPECT_EQ(span.Unit(), TimeUnit::Seconds) << text;
    EXPECT_EQ(span.Value(), 0) << text;
  }
}

TEST_F(TimeSpanDefineTest, RejectsTextsWithoutANumberOrAKnownUnit) {
  for (const char* text : {"5", "2 fortnights", "h", "", "   ", "-h", "1.2.3h", "--1d", "1,000Hours", "3 hrs",
                           "99999999999999999999999999999999999999999w"}) {
    EXPECT_THROW(TimeSpanDefine::Parse(text), QelBase::TimeSpanFormatError) << text;
    TimeSpanDefine result(TimeUnit::Days, 4);
    EXPECT_FALSE(TimeSpanDefine::TryParse(text, result)) << text;
    EXPECT_EQ(result.Unit(), TimeUnit::Seconds) << text;
    EXPECT_EQ(result.Value(), 0) << text;
  }
  TimeSpanDefine result;
  EXPECT_TRUE(TimeSpanDefine::TryParse("2 weeks", result));
  EXPECT_EQ(result, TimeSpanDefine(TimeUnit::Weeks, 2));
}

TEST_F(TimeSpanDefineTest, PrintsTheRoundedAmountWithSeparatorsAndTheUnitName) {
  struct Case {
    TimeSpanDefine span;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{TimeUnit::Hours, 12}, "12Hours"},
      {{TimeUnit::Days, 2.5f}, "3Days"},
      {{TimeUnit::Days, -2.5f}, "-3Days"},
      {{TimeUnit::Seconds, -0.4f}, "0Seconds"},
      {{TimeUnit::Weeks, 999}, "999Weeks"},
      {{TimeUnit::Minutes, 1500}, "1,500Minutes"},
      {{TimeUnit::Milliseconds, -1234567}, "-1,234,567Milliseconds"},
      {{static_cast<TimeUnit>(9), 1}, "19"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

TEST_F(TimeSpanDefineTest, PrintedTextsParseBackUntilTheyCarryASeparator) {
  for (TimeUnit unit : {TimeUnit::Weeks, TimeUnit::Days, TimeUnit::Hours, TimeUnit::Minutes, TimeUnit::Seconds,
                        TimeUnit::Milliseconds}) {
    for (float value : {1.0f, -42.0f, 999.0f}) {
      const TimeSpanDefine span(unit, value);
      TimeSpanDefine back;
      ASSERT_TRUE(TimeSpanDefine::TryParse(span.ToString(), back)) << span.ToString();
      EXPECT_EQ(back.Unit(), unit);
      EXPECT_EQ(back.Value(), value);
    }
    TimeSpanDefine back;
    EXPECT_FALSE(TimeSpanDefine::TryParse(TimeSpanDefine(unit, 1000).ToString(), back));
  }
}

// The number is read in the device's culture: where the dot groups thousands it only does so in
// groups of three, so a dotted fraction is refused rather than read ten times too large.
TEST_F(TimeSpanDefineTest, ReadsTheNumberInTheCurrentCulture) {
  engine::NumberCulture::Set({',', "."});
  const TimeSpanDefine span(TimeUnit::Days, 1500);
  EXPECT_EQ(span.ToString(), "1.500Days");
  EXPECT_EQ(TimeSpanDefine::Parse(span.ToString()).Value(), 1500);
  EXPECT_EQ(TimeSpanDefine::Parse("-1.234.567ms").Value(), -1234567);
  TimeSpanDefine result;
  for (const char* text : {"1.5h", "1.50h", "1234.567s", ".500s", "1.s"}) EXPECT_FALSE(TimeSpanDefine::TryParse(text, result)) << text;

  engine::NumberCulture::Set({',', "\u202f"});
  EXPECT_FALSE(TimeSpanDefine::TryParse("1.5h", result));
  EXPECT_EQ(TimeSpanDefine::Parse("15h").Value(), 15);
  EXPECT_EQ(TimeSpanDefine(TimeUnit::Hours, 1500).ToString(), "1\u202f500Hours");
}

TEST_F(TimeSpanDefineTest, ComparesAndHashesByExactDuration) {
  const TimeSpanDefine day(TimeUnit::Days, 1);
  EXPECT_EQ(day.CompareTo(TimeSpanDefine(TimeUnit::Hours, 24)), 0);
  EXPECT_EQ(day.CompareTo(TimeSpanDefine(TimeUnit::Hours, 23)), 1);
  EXPECT_EQ(day.CompareTo(TimeSpanDefine(TimeUnit::Minutes, 1441)), -1);
  EXPECT_EQ(day, TimeSpanDefine(TimeUnit::Hours, 24));
  EXPECT_GT(day, TimeSpanDefine(TimeUnit::Hours, 23));
  EXPECT_TRUE(day.Equals(TimeSpanDefine::Duration(24h)));
  EXPECT_EQ(day.CompareTo(TimeSpanDefine::Duration(25h)), -1);
  EXPECT_EQ(std::hash<TimeSpanDefine>{}(day), std::hash<TimeSpanDefine>{}(TimeSpanDefine(TimeUnit::Minutes, 1440)));

  EXPECT_EQ(day.CompareTo(std::any(TimeSpanDefine(TimeUnit::Weeks, 1))), -1);
  EXPECT_EQ(day.CompareTo(std::any(TimeSpanDefine::Duration(24h))), 0);
  EXPECT_EQ(day.CompareTo(std::any()), 1);
  EXPECT_EQ(day.CompareTo(std::any(std::string("1d"))), 1);
  EXPECT_TRUE(day.Equals(std::any(TimeSpanDefine(TimeUnit::Hours, 24))));
  EXPECT_FALSE(day.Equals(std::any()));
  EXPECT_FALSE(day.Equals(std::any(1)));
}

TEST_F(TimeSpanDefineTest, ExactDurationsAreWholeMilliseconds) {
  struct Case {
    TimeSpanDefine span;
    long long milliseconds;
  };
  const std::vector<Case> cases = {
      {{TimeUnit::Weeks, 1}, 604'800'000},
      {{TimeUnit::Days, -0.5f}, -43'200'000},
      {{TimeUnit::Milliseconds, 0.4f}, 0},
      {{TimeUnit::Milliseconds, 0.5f}, 1},
      {{TimeUnit::Milliseconds, -0.5f}, -1},
      {{static_cast<TimeUnit>(6), 10}, 0},
      {TimeSpanDefine::OneYear, 365LL * 86'400'000},
      {TimeSpanDefine(TimeSpanDefine::Duration(1500)), 1500},
  };
  for (const Case& c : cases) EXPECT_EQ(c.span.ToTimeSpan().count(), c.milliseconds) << c.span.ToString();
  EXPECT_EQ(TimeSpanDefine(TimeUnit::Weeks, 3e38f).ToTimeSpan(), TimeSpanDefine::Duration::max());
  EXPECT_EQ(TimeSpanDefine(TimeUnit::Weeks, -3e38f).ToTimeSpan(), TimeSpanDefine::Duration::min());
  EXPECT_EQ(TimeSpanDefine(TimeUnit::Minutes, 2).ToTotalSeconds(), 120);
  EXPECT_EQ(TimeSpanDefine(TimeUnit::Days, 14).ToTimeUnit(TimeUnit::Weeks), 2);
  EXPECT_EQ(TimeSpanDefine(TimeUnit::Days, 14).ToTimeUnit(static_cast<TimeUnit>(-1)), 0);
}

TEST_F(TimeSpanDefineTest, ConvertsToAReadableUnitKeepingTheSign) {
  struct Case {
    TimeSpanDefine span;
    TimeUnit unit;
    float value;
  };
  const std::vector<Case> cases = {
      {{TimeUnit::Seconds, 90}, TimeUnit::Seconds, 90},
      {{TimeUnit::Seconds, 200}, TimeUnit::Minutes, 200.0f / 60},
      {{TimeUnit::Days, 8}, TimeUnit::Weeks, 8.0f / 7},
      {{TimeUnit::Days, -8}, TimeUnit::Weeks, -8.0f / 7},
      {{TimeUnit::Days, 1}, TimeUnit::Hours, 24},
      {{TimeUnit::Hours, 3}, TimeUnit::Minutes, 180},
      {{TimeUnit::Hours, 30}, TimeUnit::Days, 1.25f},
      {{TimeUnit::Seconds, 0.05f}, TimeUnit::Milliseconds, 50},
      {{TimeUnit::Milliseconds, 0.4f}, TimeUnit::Milliseconds, 0},
  };
  for (Case c : cases) {
    const std::string before = c.span.ToString();
    c.span.ConvertToProperTimeUnit();
    EXPECT_EQ(c.span.Unit(), c.unit) << before;
    EXPECT_FLOAT_EQ(c.span.Value(), c.value) << before;
  }
  TimeSpanDefine span(TimeUnit::Hours, 2);
  span.ConvertToSeconds();
  EXPECT_EQ(span.Unit(), TimeUnit::Seconds);
  EXPECT_EQ(span.Value(), 7200);
}

TEST_F(TimeSpanDefineTest, StoresBothFields) {
  nlohmann::ordered_json json = TimeSpanDefine(TimeUnit::Hours, 1.5f);
  EXPECT_EQ(json.dump(), R"({"unit":2,"value":1.5})");
  const auto back = json.get<TimeSpanDefine>();
  EXPECT_EQ(back.Unit(), TimeUnit::Hours);
  EXPECT_EQ(back.Value(), 1.5f);
}

// A settings text edited by hand may hold numbers no unit or float can take; they are refused
// rather than converted out of range.
TEST_F(TimeSpanDefineTest, RefusesStoredNumbersOutOfRange) {
  using Json = nlohmann::ordered_json;
  for (const char* text : {R"({"unit":3e9})", R"({"unit":-3e9})", R"({"unit":18446744073709551615})",
                           R"({"unit":2.5})", R"({"unit":"2"})", R"({"value":1e39})", R"({"value":-1e300})",
                           R"([2,1])"}) {
    EXPECT_THROW(Json::parse(text).get<TimeSpanDefine>(), Json::exception) << text;
  }
  struct Case {
    const char* text;
    TimeUnit unit;
    float value;
  };
  const std::vector<Case> cases = {
      {"{}", TimeUnit::Seconds, 0},
      {R"({"unit":2.0,"value":3})", TimeUnit::Hours, 3},
      {R"({"unit":-2147483648,"value":3.4e38})", static_cast<TimeUnit>(-2147483648LL), 3.4e38f},
  };
  for (const Case& c : cases) {
    const auto span = Json::parse(c.text).get<TimeSpanDefine>();
    EXPECT_EQ(span.Unit(), c.unit) << c.text;
    EXPECT_EQ(span.Value(), c.value) << c.text;
  }
}

}  // namespace

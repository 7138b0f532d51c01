#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/datastore/RecordJson.h"
#include "base/datastore/ValueKeeper.h"
#include "engine/core/Math.h"

namespace {

using namespace QelBase::DataStore;

enum class Mood { Calm = 0, Angry = 3 };

struct Coin {
  std::string key;
  std::int64_t accumulation = 0;
  std::int64_t current = 0;
  static constexpr auto SerializedFields() {
    return std::tuple{Field("key", &Coin::key), Field("accumulation", &Coin::accumulation),
                      Field("current", &Coin::current)};
  }
};

struct Sample {
  int count = 0;
  std::int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  bool flag = false;
  std::string name;
  std::vector<std::string> tags;
  engine::Color tint;
  std::vector<Coin> coins;
  Mood mood = Mood::Calm;
  std::optional<int> maybe;
  int notSerialised = 0;

  int beforeCalls = 0;
  int afterCalls = 0;
  void OnBeforeSerialize() { ++beforeCalls; }
  void OnAfterDeserialize() { ++afterCalls; }

  static constexpr auto SerializedFields() {
    return std::tuple{Field("count", &Sample::count), Field("big", &Sample::big),     Field("ratio", &Sample::ratio),
                      Field("precise", &Sample::precise), Field("flag", &Sample::flag), Field("name", &Sample::name),
                      Field("tags", &Sample::tags),     Field("tint", &Sample::tint),   Field("coins", &Sample::coins),
                      Field("mood", &Sample::mood),     Field("maybe", &Sample::maybe)};
  }
};

Sample Filled() {
  Sample s;
  s.count = -7;
  s.big = 9007199254740993;  // beyond a double's exact integers
  s.ratio = 0.1f;
  s.precise = 1.0 / 3.0;
  s.flag = true;
  s.name = "Gr\xC3\xBC\xC3\x9F" "e \"quoted\" \\ \n";
  s.tags = {"a", "b"};
  s.tint = {1, 0.5f, 0.25f, 1};
  s.coins = {{"gold", 10, 3}};
  s.mood = Mood::Angry;
  s.maybe = 4;
  s.notSerialised = 99;
  return s;
}

TEST(RecordJson, WritesCompactMembersInDeclarationOrder) {
  Sample s = Filled();
  EXPECT_EQ(RecordJson::Write(s),
            R"({"count":-7,"big":9007199254740993,"ratio":0.1,"precise":0.3333333333333333,"flag":true,)"
            R"("name":"Grüße \"quoted\" \\ \n","tags":["a","b"],"tint":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},)"
            R"("coins":[{"key":"gold","accumulation":10,"current":3}],"mood":3,"maybe":4})");
  EXPECT_EQ(s.beforeCalls, 1);
}

TEST(RecordJson, ReadsBackEverySerialisedFieldAndRunsTheHookAfterwards) {
  Sample written = Filled();
  Sample read = RecordJson::ReadNew<Sample>(RecordJson::Write(written));
  EXPECT_EQ(read.count, written.count);
  EXPECT_EQ(read.big, written.big);
  EXPECT_EQ(read.ratio, written.ratio);
  EXPECT_EQ(read.precise, written.precise);
  EXPECT_EQ(read.flag, written.flag);
  EXPECT_EQ(read.name, written.name);
  EXPECT_EQ(read.tags, written.tags);
  EXPECT_EQ(read.tint, written.tint);
  ASSERT_EQ(read.coins.size(), 1u);
  EXPECT_EQ(read.coins[0].key, "gold");
  EXPECT_EQ(read.coins[0].accumulation, 10);
  EXPECT_EQ(read.mood, Mood::Angry);
  EXPECT_EQ(read.maybe, 4);
  EXPECT_EQ(read.notSerialised, 0);
  EXPECT_EQ(read.afterCalls, 1);
}

TEST(RecordJson, ReadingIntoAnExistingRecordKeepsMembersTheTextLeavesOut) {
  Sample s = Filled();
  RecordJson::Read(R"({"count":5,"tint":{"g":0.75},"unknown":[1,2]})", s);
  EXPECT_EQ(s.count, 5);
  EXPECT_EQ(s.name, Filled().name);
  EXPECT_EQ(s.tint, engine::Color(1, 0.75f, 0.25f, 1)) << "a nested record keeps its absent members too";
  EXPECT_EQ(s.afterCalls, 1);
}

TEST(RecordJson, AFailedReadLeavesTheRecordUntouched) {
  using namespace std::string_literals;
  const std::string texts[] = {
      "",
      "not json",
      "{\"count\":1}\0garbage"s,
      "{\"count\":1}\0"s,
      R"({"count":1)",
      R"([1,2])",
      R"({"count":1,"name":5})",
      R"({"count":"1"})",
      R"({"count":4294967296})",
      R"({"count":1.5})",
      R"({"flag":1})",
      R"({"ratio":1e300})",
      R"({"tags":["a",2]})",
      R"({"tint":[1,2,3,4]})",
      R"({"coins":[{"key":"x","current":"many"}]})",
      R"({"count":1,"name":"\ud800"})",
  };
  for (const std::string& text : texts) {
    Sample s = Filled();
    EXPECT_THROW(RecordJson::Read(text, s), RecordJsonError) << text;
    EXPECT_EQ(s.count, -7) << text;
    EXPECT_EQ(s.name, Filled().name) << text;
    EXPECT_EQ(s.afterCalls, 0) << text;
  }
}

TEST(RecordJson, FloatsReadBackBitForBit) {
  std::mt19937 random(12345);
  std::vector<float> values = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  while (values.size() < 20000) {
    float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isnan(f)) values.push_back(f);
  }
  for (float f : values) {
    ValueKeeper<float> keeper(f);
    auto back = RecordJson::ReadNew<ValueKeeper<float>>(RecordJson::Write(keeper));
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back.value), std::bit_cast<std::uint32_t>(f)) << RecordJson::Write(keeper);
  }
  ValueKeeper<float> nan(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(RecordJson::Write(nan), R"({"value":"NaN"})");
  EXPECT_TRUE(std::isnan(RecordJson::ReadNew<ValueKeeper<float>>(RecordJson::Write(nan)).value));

  for (int i = 0; i < 20000; ++i) {
    double d = std::bit_cast<double>((std::uint64_t{random()} << 32) | random());
    if (std::isnan(d)) continue;
    ValueKeeper<double> keeper(d);
    ASSERT_EQ(RecordJson::ReadNew<ValueKeeper<double>>(RecordJson::Write(keeper)).value, d);
  }
}

}  // namespace

/*
 * Checks weighted random choice, the naming and validation of value groups, sampling, shuffling,
 * filters for destroyed engine objects, and the lookup of annotations attached to members. Tests
 * that compare random results seed engine::Random first, so each run draws the same numbers. The
 * annotation tables specialise a template of QelBase, so they stand at global scope between two
 * anonymous namespaces, after the structs they describe and before the test that reads them.
 */
#include "base/ExtEnumerable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ExtReflection.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/SceneFixture.h"

namespace {

using QelBase::ExtEnumerable;

TEST(ExtEnumerableTest, RandomIndexWithoutAPositiveRateIsMinusOne) {
  EXPECT_EQ(ExtEnumerable::GetRandomIndex(std::vector<float>{}), -1);
  EXPECT_EQ(ExtEnumerable::GetRandomIndex(std::vector<float>{0, 0}), -1);
  EXPECT_EQ(ExtEnumerable::GetRandomIndex(std::vector<float>{-2, 0}), -1);
  EXPECT_EQ(ExtEnumerable::GetRandomIndex(std::vector<int>{}), -1);
}

TEST(ExtEnumerableTest, RandomIndexNeverPicksRatesAtOrBelowZero) {
  engine::Random::InitState(7);
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(ExtEnumerable::GetRandomIndex(std::vector<float>{-1, 2}), 1);
    ASSERT_EQ(ExtEnumerable::GetRandomIndex(std::vector<int>{0, 5, 0}), 1);
  }
}

TEST(ExtEnumerableTest, RandomIndexFollowsTheWeights) {
  engine::Random::InitState(11);
  // At 8000 draws the standard deviation of the count is about 39, so a margin of 200 is roughly
  // five of them.
  const int draws = 8000;
  int zeros = 0;
  for (int i = 0; i < draws; ++i) {
    int index = ExtEnumerable::GetRandomIndex(std::vector<float>{1, 3});
    ASSERT_TRUE(index == 0 || index == 1);
    zeros += index == 0;
  }
  // A quarter is 2000; the seeded draws stay well inside these bounds.
  EXPECT_GT(zeros, 1800);
  EXPECT_LT(zeros, 2200);
}

// Zero counts as a valid rate. A negative rate also logs one message, which the first, valid list
// must not do.
TEST(ExtEnumerableTest, RatesWithANegativeAreInvalid) {
  engine::LogCapture log;
  EXPECT_TRUE(ExtEnumerable::IsValidRates(std::vector<float>{0, 1.5f}));
  EXPECT_FALSE(log.Contains("存在负值"));
  EXPECT_FALSE(ExtEnumerable::IsValidRates(std::vector<int>{3, -1}));
  EXPECT_EQ(log.Count("存在负值"), 1);
}

struct FloatGroupCase {
  float param;
  const char* name;
};

TEST(ExtEnumerableTest, FloatGroupNames) {
  const std::vector<float> bounds{10, 20, 30};
  // A value equal to a bound belongs to the group that ends there, so 10 gives "0~10" and 30 gives
  // "20~30". Values past the last bound get an open group, and negative ones fall into the first.
  for (const auto& [param, name] : std::vector<FloatGroupCase>{
           {5, "0~10"}, {10, "0~10"}, {15, "10~20"}, {30, "20~30"}, {35, "30~"}, {-4, "0~10"}}) {
    EXPECT_EQ(ExtEnumerable::GetGroupName(bounds, param), name) << param;
  }
  EXPECT_EQ(ExtEnumerable::GetGroupName(std::vector<float>{2.5f}, 3.0f), "2.5~");
  EXPECT_EQ(ExtEnumerable::GetGroupName(std::vector<float>{}, 3.0f), "0~");
  // Large and small bounds in the general format: plain up to seven digits, then an exponent.
  for (const auto& [bound, name] : std::vector<FloatGroupCase>{
           {100000, "100000~"}, {1000000, "1000000~"}, {10000000, "1E+07~"}, {1e-05f, "1E-05~"},
           {0.0001f, "0.0001~"}, {0.1f, "0.1~"}, {1234567.8f, "1234568~"}}) {
    // Here the param field of the case holds the single bound; twice that lies beyond it, so the
    // name is the bound's own text followed by ~.
    EXPECT_EQ(ExtEnumerable::GetGroupName(std::vector<float>{bound}, bound * 2), name) << bound;
  }
}

struct IntGroupCase {
  int param;
  const char* name;
};

// Whole numbers have nothing between 10 and 11, so a group's name starts one above the previous
// bound: 15 gives "11~20" where the float version gives "10~20".
TEST(ExtEnumerableTest, IntegerGroupNamesStartAfterThePreviousBound) {
  const std::vector<int> bounds{10, 20, 30};
  for (const auto& [param, name] : std::vector<IntGroupCase>{
           {0, "0~10"}, {10, "0~10"}, {11, "11~20"}, {15, "11~20"}, {30, "21~30"}, {31, "31~"}, {35, "31~"}}) {
    EXPECT_EQ(ExtEnumerable::GetGroupName(bounds, param), name) << param;
  }
}

struct GroupsCase {
  std::vector<float> groups;
  bool valid;
  const char* error;
};

TEST(ExtEnumerableTest, GroupBoundsMustBeNonNegativeDistinctAndAscending) {
  for (const auto& [groups, valid, error] : std::vector<GroupsCase>{
           {{}, true, nullptr},
           {{1, 2, 3}, true, nullptr},
           {{1, 1}, false, "Not vailid。"},
           {{3, 2}, false, "Not vaild。"},
           {{-1}, false, "error not vail"},
           // The negative check comes first, then repeats, then the order.
           {{5, -1, 5}, false, "error not vail"},
           {{3, 2, 3}, false, "Not vailid。"}}) {
    engine::LogCapture log;
    EXPECT_EQ(ExtEnumerable::IsValidGroups(groups), valid);
    if (error) {
      // One entry per failing list means that the check stops at the first rule broken: {5, -1, 5}
      // also has a repeat and a wrong order but logs the negative only. The texts for repeats and
      // for order differ in one letter, so they must be kept exactly as they are.
      ASSERT_EQ(log.Entries().size(), 1u);
      EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
      EXPECT_EQ(log.Entries()[0].text, error);
    } else {
      EXPECT_TRUE(log.Entries().empty());
    }
  }
}

TEST(ExtEnumerableTest, SampleOfAnEmptySequence) {
  const std::vector<int> empty;
  EXPECT_FALSE(ExtEnumerable::SampleOrDefault(empty).has_value());
  EXPECT_THROW(ExtEnumerable::Sample(empty), std::out_of_range);
}

TEST(ExtEnumerableTest, SampleReachesEveryElement) {
  engine::Random::InitState(3);
  const std::vector<std::string> items{"a", "b", "c"};
  std::vector<int> seen(3);
  for (int i = 0; i < 300; ++i) {
    std::string picked = ExtEnumerable::Sample(items);
    auto it = std::find(items.begin(), items.end(), picked);
    ASSERT_NE(it, items.end());
    ++seen[it - items.begin()];
  }
  for (int count : seen) EXPECT_GT(count, 50);
}

TEST(ExtEnumerableTest, ShuffleIsAPermutationWithFreshKeysPerCall) {
  engine::Random::InitState(5);
  std::vector<int> items(20);
  for (int i = 0; i < 20; ++i) items[i] = i;
  auto first = ExtEnumerable::Shuffle(items);
  auto second = ExtEnumerable::Shuffle(items);
  EXPECT_NE(first, items);
  EXPECT_NE(first, second);
  // Sorting must give the ascending start list back, which shows that nothing was lost or doubled
  // and that Shuffle left items itself unchanged.
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, items);
}

using ExtEnumerableSceneTest = testing_support::SceneFixture;

class Marker : public engine::Component {};

TEST_F(ExtEnumerableSceneTest, AliveFiltersDropDestroyedObjectsAndComponentsOfDestroyedObjects) {
  engine::GameObject& kept = engine::GameObject::Create("kept");
  engine::GameObject& gone = engine::GameObject::Create("gone");
  engine::GameObject& stripped = engine::GameObject::Create("stripped");
  Marker& keptMarker = kept.AddComponent<Marker>();
  Marker& goneMarker = gone.AddComponent<Marker>();
  Marker& strippedMarker = stripped.AddComponent<Marker>();
  std::vector<engine::Ref<engine::GameObject>> objects{&kept, &gone, nullptr};
  // Covers both ways a component can go: with its game object, as goneMarker does, or alone, as
  // strippedMarker does while its object lives on.
  std::vector<engine::Ref<Marker>> markers{&keptMarker, &goneMarker, &strippedMarker};
  engine::Destroy(gone);
  engine::Destroy(strippedMarker);
  // Destroy takes effect with the frame, so the filters are called only after one has run.
  Frames(1);

  auto aliveObjects = ExtEnumerable::AliveObjects(objects);
  ASSERT_EQ(aliveObjects.size(), 1u);
  EXPECT_EQ(aliveObjects[0].get(), &kept);
  auto aliveMarkers = ExtEnumerable::Alives(markers);
  ASSERT_EQ(aliveMarkers.size(), 1u);
  EXPECT_EQ(aliveMarkers[0].get(), &keptMarker);
}

struct Tooltip {};
struct Required {};
struct StrictlyRequired : Required {};

struct Item {
  int key = 0;
  int price = 0;
};
// Declares its own key, which hides Item's, so &Hat::key and &Item::key are separate members with
// separate annotations.
struct Hat : Item {
  int key = 0;
};

}  // namespace

template <>
struct QelBase::MemberAttributes<&Item::key> {
  using type = std::tuple<StrictlyRequired>;
};
template <>
struct QelBase::MemberAttributes<&Hat::key> {
  using type = std::tuple<Tooltip>;
  // Points to the declaration this one hides; the lookup follows it when asked to include base
  // declarations.
  static constexpr auto base = &Item::key;
};

namespace {

TEST(ExtReflectionTest, AnnotationsAreFoundByTypeAndThroughBaseDeclarationsWhenAsked) {
  using QelBase::ExtReflection;
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE((ExtReflection::HasCustomAttribute<Required, &Item::key>(false)));  // derived annotation
  EXPECT_FALSE((ExtReflection::HasCustomAttribute<Tooltip, &Item::key>(true)));
  EXPECT_FALSE((ExtReflection::HasCustomAttribute<Required, &Item::price>(true)));
  EXPECT_TRUE((ExtReflection::HasCustomAttribute<Tooltip, &Hat::key>(false)));
  EXPECT_FALSE((ExtReflection::HasCustomAttribute<Required, &Hat::key>(false)));
  EXPECT_TRUE((ExtReflection::HasCustomAttribute<Required, &Hat::key>(true)));
}

}  // namespace

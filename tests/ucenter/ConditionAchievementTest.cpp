#include <gtest/gtest.h>

#include "base/datastore/KVDataStore.h"
#include "ucenter/AchievementSystem.h"
#include "ucenter/UCenterFixture.h"

namespace {

using namespace QelBase::UCenter::AchievementSystem;

class ConditionAchievementTest : public ucenter_tests::UCenterFixture {};

TEST_F(ConditionAchievementTest, AnAchievedUnitIsStoredByGroupAndKeyAndStartsAchievedNextRun) {
  bool holds = false;
  {
    auto manager = AchievementManager::Get("__Default");
    auto unit = manager->MakeNewAchievement("champion", "Win", [&] { return holds; }, "Default");
    std::vector<std::string> heard;
    unit->AddListenerOnAchieved([&](AchieveUnit& u) {
      // Saving is the first listener: the entry is there by the time the others hear of it.
      heard.push_back(manager->GetAchievement("champion", "Default") ? "stored" : "missing");
      heard.push_back(u.Key);
    });
    EXPECT_FALSE(unit->TryAchieving());
    EXPECT_FALSE(manager->store->HasKey("Default_champion"));
    holds = true;
    EXPECT_TRUE(unit->TryAchieving());
    EXPECT_EQ(heard, (std::vector<std::string>{"stored", "champion"}));
    EXPECT_EQ(manager->store->GetString("Default_champion", ""), R"({"isAchieved":true})");
    EXPECT_EQ(manager->store->Name(), "QELMARA__CmnAchieveKey.__Default");
  }
  Restart();
  auto manager = AchievementManager::Get("__Default");
  int asked = 0;
  auto unit = manager->MakeNewAchievement("champion", "Win", [&] { return ++asked > 0; }, "Default");
  EXPECT_TRUE(unit->IsAchieved());
  EXPECT_FALSE(unit->TryAchieving());
  EXPECT_EQ(asked, 0);
  // Another group's unit of the same key is another achievement.
  EXPECT_FALSE(manager->MakeNewAchievement("champion", "Win", [] { return false; }, "Other")->IsAchieved());
}

TEST_F(ConditionAchievementTest, CheckAllAchievesEveryHoldingUnitAndWritesOnce) {
  auto manager = AchievementManager::Get("__Default");
  manager->MakeNewAchievement("a", "", [] { return true; }, "Default");
  manager->MakeNewAchievement("b", "", [] { return false; }, "Default");
  manager->MakeNewAchievement("c", "", [] { return true; }, "Default");
  manager->CheckAllAchievement();
  EXPECT_TRUE(manager->Achievements[0]->IsAchieved());
  EXPECT_FALSE(manager->Achievements[1]->IsAchieved());
  EXPECT_TRUE(manager->IsAchievedAllExceptFor(*manager->Achievements[1]));
  EXPECT_FALSE(manager->store->IsDirty());
  EXPECT_TRUE(manager->store->AutoSave());
  Restart();
  auto again = AchievementManager::Get("__Default");
  EXPECT_TRUE(again->GetAchievement("c", "Default").has_value());
  AchievementManager::ResetAllAchievement("__Default");
  EXPECT_FALSE(again->GetAchievement("c", "Default").has_value());
}

TEST_F(ConditionAchievementTest, ASortedUnitWaitsForTheOneBeforeIt) {
  bool first = false;
  {
    auto manager = AchieveSortedMan::Get("chain");
    auto one = manager->MakeNewAchievement("one", "", [&] { return first; }, "Default");
    auto two = manager->MakeNewAchievement("two", "", [] { return true; }, "Default");
    EXPECT_EQ(one->GroupName, "OrderedDefault");
    EXPECT_FALSE(two->TryAchieving());
    first = true;
    EXPECT_TRUE(one->TryAchieving());
    EXPECT_FALSE(two->IsAchieved());
    EXPECT_TRUE(two->TryAchieving());
    EXPECT_EQ(manager->store->GetString("OrderedDefault_one", ""), R"({"isAchieved":true,"isLocked":false})");
  }
  Restart();
  // The first link achieved in an earlier run opens the next one at once.
  auto manager = AchieveSortedMan::Get("chain");
  auto one = manager->MakeNewAchievement("one", "", [] { return false; }, "Default");
  auto two = manager->MakeNewAchievement("two", "", [] { return false; }, "Default");
  auto three = manager->MakeNewAchievement("three", "", [] { return true; }, "Default");
  EXPECT_TRUE(two->IsAchieved());
  EXPECT_TRUE(three->TryAchieving());
}

}  // namespace

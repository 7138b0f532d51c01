#include <gtest/gtest.h>

#include <vector>

#include "base/datastore/BaseIOHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "progress/PlayerDataManager.h"
#include "ucenter/AchievementManager.h"
#include "ucenter/UCenterFixture.h"

namespace {

using QelBase::BaseIOHelper;
using QelBase::UCenter::AchievementManager;
using QelBase::UCenter::AchieveUnit;
using QelBase::UCenter::CoinCostAchieve;
using QelBase::UCenter::PlayerDataManager;

constexpr const char* kUnits = R"({"achievements": [
  {"class": "AchieveUnit", "type": 2, "compare": 4, "value": 10},
  {"class": "AchieveUnit", "type": 22, "compare": 4, "value": 100},
  {"class": "AchieveUnit", "type": 101, "compare": 4, "value": 5, "paramName": "kills"},
  {"class": "CoinCostAchieve", "itemName": "hat", "paramName": "gem", "value": 50}
]})";

class CounterAchievementTest : public ucenter_tests::UCenterFixture {
 protected:
  CounterAchievementTest() { Settings("AchievementManager", kUnits); }

  AchievementManager& Manager() { return *AchievementManager::Instance(); }
  AchieveUnit& Counter(int index) { return dynamic_cast<AchieveUnit&>(*Manager().achievements.at(index)); }
  CoinCostAchieve& Coin() { return dynamic_cast<CoinCostAchieve&>(*Manager().achievements.at(3)); }
  std::vector<std::string> StoredKeys() {
    auto data = BaseIOHelper::Prefs::LoadEncryptedObject<AchievementManager::AchievementData>(
        AchievementManager::AchievementDataKey);
    return data ? data->UnlockedAchievementKeys : std::vector<std::string>{};
  }
};

TEST_F(CounterAchievementTest, TheTenthGameUnlocksTheGameCountUnitInTheCheckThatFollows) {
  AchieveUnit& games = Counter(0);
  EXPECT_EQ(games.GetKey(false), "TotalGames_GTE_10");
  EXPECT_EQ(games.GetDescription(), "Play 10 times");
  std::vector<std::vector<std::string>> batches;
  Manager().OnAchievementUnlocked.SubscribeForever([&](const std::vector<AchieveUnit*>& units) {
    std::vector<std::string> keys;
    for (auto* u : units) keys.push_back(u->GetKey(false));
    batches.push_back(keys);
  });
  PlayerDataManager::Instance()->IncrementGamePlayCount(9);
  EXPECT_FALSE(games.IsUnlocked());
  EXPECT_EQ(games.GetRatioText(), "9/10");
  EXPECT_FLOAT_EQ(games.GetRatio(), 0.9f);
  PlayerDataManager::Instance()->IncrementGamePlayCount(1);
  EXPECT_TRUE(games.IsUnlocked());
  EXPECT_EQ(games.GetRatioText(), "10/10");
  EXPECT_FLOAT_EQ(games.GetRatio(), 1.0f);
  ASSERT_EQ(batches.size(), 2u);  // one per check, the empty one included
  EXPECT_TRUE(batches[0].empty());
  EXPECT_EQ(batches[1], std::vector<std::string>{"TotalGames_GTE_10"});
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{"TotalGames_GTE_10"});

  Restart();
  EXPECT_TRUE(Counter(0).IsUnlocked());
  EXPECT_TRUE(Manager().IsUnlocked(&Counter(0)));
  EXPECT_FALSE(Manager().IsUnlocked(&Counter(1)));
  EXPECT_TRUE(Manager().IsUnlocked(nullptr));
}

TEST_F(CounterAchievementTest, TwoUnitsCompletedInOneCheckComeInOneBatch) {
  int events = 0;
  std::size_t last = 0;
  Manager().OnAchievementUnlocked.SubscribeForever([&](const std::vector<AchieveUnit*>& units) {
    ++events;
    last = units.size();
  });
  PlayerDataManager::Instance()->RegisterScore(120, 0);
  PlayerDataManager::Instance()->IncrementGamePlayCount(9);
  // The score's check unlocked the total score; the game count comes with the next one.
  EXPECT_TRUE(Counter(1).IsUnlocked());
  EXPECT_TRUE(Counter(0).IsUnlocked());
  EXPECT_EQ(events, 2);

  Restart();
  Settings("AchievementManager", kUnits);
  PlayerDataManager::Instance()->ResetData();
  Manager().ResetData();
  events = 0;
  Manager().OnAchievementUnlocked.SubscribeForever([&](const std::vector<AchieveUnit*>& units) {
    ++events;
    last = units.size();
  });
  PlayerDataManager::Instance()->IncrementGamePlayCount(9);
  PlayerDataManager::Instance()->RegisterScore(100, 0);  // the tenth game and 100 points at once
  EXPECT_EQ(last, 2u);
  EXPECT_EQ(events, 2);
}

TEST_F(CounterAchievementTest, AnExtensionUnitAnswersOnlyForItsOwnParameter) {
  AchieveUnit& kills = Counter(2);
  EXPECT_EQ(kills.GetKey(false), "BestExtensionParam_kills_GTE_5");
  EXPECT_EQ(kills.GetDescription(), "Complete 5 kills in a game");
  EXPECT_FALSE(kills.IsCompleted(9, "balls"));
  PlayerDataManager::Instance()->RegisterParameter("balls", 9, QelBase::UCenter::BestIs::Highest);
  EXPECT_FALSE(kills.IsUnlocked());
  PlayerDataManager::Instance()->RegisterParameter("kills", 5, QelBase::UCenter::BestIs::Highest);
  EXPECT_TRUE(kills.IsUnlocked());
}

TEST_F(CounterAchievementTest, ACoinCostIsBoughtOnlyWithEnoughCoinsAndOnlyOnce) {
  PlayerDataManager& player = *PlayerDataManager::Instance();
  auto gem = player.GetVirtualCoin("gem");
  player.EarnVirtualCoin(*gem, 49);
  EXPECT_EQ(Coin().GetRatioText(), "49/50");
  EXPECT_FALSE(Manager().TryPurchaseAchievement("hat"));
  EXPECT_EQ(gem->current, 49);
  EXPECT_TRUE(StoredKeys().empty());
  player.EarnVirtualCoin(*gem, 1);
  EXPECT_FALSE(Manager().TryPurchaseAchievement("scarf"));
  EXPECT_TRUE(Manager().TryPurchaseAchievement("hat"));
  EXPECT_EQ(gem->current, 0);
  EXPECT_TRUE(Coin().IsUnlocked());
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{"ShopItem_hat_gem_50"});
  player.EarnVirtualCoin(*gem, 50);
  EXPECT_FALSE(Manager().TryPurchaseAchievement("hat"));
  EXPECT_EQ(gem->current, 50);
}

TEST_F(CounterAchievementTest, ADamagedRecordGivesTheDefaultsAndStaysUntilSomethingNewIsUnlocked) {
  PlayerDataManager::Instance()->IncrementGamePlayCount(3);
  Restart();
  BaseIOHelper::Prefs::SaveEncryptedString(AchievementManager::AchievementDataKey, "{not json");
  const std::string damaged = BaseIOHelper::Prefs::LoadEncryptedString(AchievementManager::AchievementDataKey, "");
  Restart();
  engine::LogCapture log;
  EXPECT_FALSE(Counter(0).IsUnlocked());
  EXPECT_TRUE(log.Contains("Fail to parse json for preference key:AchievementDataKey"));
  // The start-up checks and later empty ones leave the stored text alone.
  PlayerDataManager::Instance()->IncrementGamePlayCount(1);
  EXPECT_EQ(BaseIOHelper::Prefs::LoadEncryptedString(AchievementManager::AchievementDataKey, ""), damaged);
  PlayerDataManager::Instance()->IncrementGamePlayCount(6);
  EXPECT_EQ(StoredKeys(), std::vector<std::string>{"TotalGames_GTE_10"});
}

}  // namespace

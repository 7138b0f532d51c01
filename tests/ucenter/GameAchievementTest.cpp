#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/datastore/KVDataStore.h"
#include "content/GameScene.h"
#include "content/InitBeforeRun.h"
#include "match/GameStateController.h"
#include "progress/PlayerDataManager.h"
#include "progress/SnowScoreMan.h"
#include "ucenter/AchievementManager.h"
#include "ucenter/GameAchieveMan.h"
#include "ucenter/SkinManager.h"
#include "ucenter/UCenterFixture.h"

namespace {

using GSC = GameStateController;
using QelBase::UCenter::AchievementManager;
using QelBase::UCenter::PlayerDataManager;
using QelBase::UCenter::SkinManager;

class GameAchievementTest : public ucenter_tests::UCenterFixture {
 protected:
  // A start of the game: the entry before the scene, the scene, and the frames up to the title.
  void Start() {
    QelBase::InitBeforeRun::InitializeBeforeSceneLoad();
    content::BuildGameScene(scene(), {});
    Catalogue().OnOpenAchievePopup.Subscribe(Catalogue(), [this](GameAchieveMan::Unit& u) { popups.push_back(u.Key); });
    Frames(3);
  }
  void StartOnDay(int day) {
    Restart();
    engine::SystemClock::Set(Day(day));
    popups.clear();
    Start();
  }
  GameAchieveMan& Catalogue() { return *GameAchieveMan::Instance(); }
  GameAchieveMan::Unit& Unit(const std::string& key) { return *Catalogue().Find(key); }
  SnowScoreMan& Score() { return *SnowScoreMan::Instance(); }
  std::vector<std::string> Achieved() {
    std::vector<std::string> keys;
    for (const auto& u : Catalogue().achievements) {
      if (u->IsAchieved()) keys.push_back(u->Key);
    }
    return keys;
  }

  std::vector<std::string> popups;
};

TEST_F(GameAchievementTest, TheCounterLayerStartsBeforeTheLoginAndTheCatalogueRightAfterTheSceneIsBuilt) {
  // The shipped counter units include three consecutive days: the third start's own login
  // completes it, which only a manager already listening can see.
  for (int day = 0; day < 3; ++day) {
    if (day > 0) Restart();
    engine::SystemClock::Set(Day(day));
    QelBase::InitBeforeRun::InitializeBeforeSceneLoad();
  }
  bool threeDays = false;
  for (const auto& unit : AchievementManager::Instance()->achievements) {
    if (unit->GetKey(false) == "ContinuousLoginDays_GTE_3") threeDays = unit->IsUnlocked();
  }
  EXPECT_TRUE(threeDays);

  content::BuildGameScene(scene(), {});
  // No frame has run, yet the fifteen units exist and every achievement skin is tied to one.
  ASSERT_EQ(Catalogue().achievements.size(), 15u);
  auto* characters = SkinManager::Instance()->GetSkinGroup("Character");
  ASSERT_NE(characters, nullptr);
  int linked = 0;
  for (const auto& skin : characters->Skins) {
    auto* wrapper = dynamic_cast<QelBase::UCenter::UAchieveWrapper*>(skin->Achievement.get());
    if (!wrapper) continue;
    ASSERT_NE(wrapper->NewAchievement, nullptr) << skin->Name;
    EXPECT_EQ(wrapper->NewAchievement->Key, skin->Name);
    ++linked;
  }
  EXPECT_EQ(linked, 15);
  EXPECT_TRUE(characters->Skins.front()->IsDefault());
}

TEST_F(GameAchievementTest, LoginAchievementsAreTriedWhenInitEnds) {
  Start();
  EXPECT_TRUE(Achieved().empty()) << "one login day, one day in a row";
  EXPECT_EQ(Unit("loginTommorow").RatioText(), "0/1");
  EXPECT_EQ(Unit("loginContinue7").RatioText(), "1/7");
  StartOnDay(0);
  EXPECT_TRUE(Achieved().empty()) << "the same day again";
  StartOnDay(1);
  EXPECT_EQ(Achieved(), std::vector<std::string>{"loginTommorow"});
  EXPECT_EQ(popups, std::vector<std::string>{"loginTommorow"});
  for (int day = 2; day < 6; ++day) StartOnDay(day);
  EXPECT_FALSE(Unit("loginContinue7").IsAchieved());
  EXPECT_FLOAT_EQ(Unit("loginContinue7").Ratio(), 6.0f / 7.0f);
  StartOnDay(6);
  EXPECT_TRUE(Unit("loginContinue7").IsAchieved());
  EXPECT_EQ(popups, std::vector<std::string>{"loginContinue7"});
}

TEST_F(GameAchievementTest, RankRowsFollowTheRankThresholds) {
  Start();
  struct Case {
    int rank;
    std::vector<std::string> achieved;
    const char* legendText;
  };
  const Case cases[] = {
      {2, {}, "2/18"},
      {3, {"Rank1Silver"}, "3/18"},
      {5, {"Rank1Silver"}, "5/18"},
      {6, {"Rank1Silver", "Rank2Gold"}, "6/18"},
      {8, {"Rank1Silver", "Rank2Gold"}, "8/18"},
      {9, {"Rank1Silver", "Rank2Gold", "Rank3Diamond"}, "9/18"},
      {12, {"Rank1Silver", "Rank2Gold", "Rank3Diamond", "Rank4Expert"}, "12/18"},
      {17, {"Rank1Silver", "Rank2Gold", "Rank3Diamond", "Rank4Expert", "Rank5Master"}, "17/18"},
      {18, {"Rank1Silver", "Rank2Gold", "Rank3Diamond", "Rank4Expert", "Rank5Master", "Rank6Legend"}, "18/18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    Score().RPRank.SetValue(c.rank);
    EXPECT_EQ(Achieved(), c.achieved);
    EXPECT_EQ(Unit("Rank6Legend").RatioText(), c.legendText);
  }
  EXPECT_EQ(popups, cases[std::size(cases) - 1].achieved);
  Score().RPRank.SetValue(21);
  EXPECT_FLOAT_EQ(Unit("Rank1Silver").Ratio(), 7.0f) << "ratios are not clamped";
  EXPECT_EQ(Unit("Rank5Master").RatioText(), "21/15");
}

TEST_F(GameAchievementTest, ARankJumpAchievesEachRowInTableOrderAndSavesBoth) {
  Start();
  Score().RPRank.SetValue(2);
  Score().RPRank.SetValue(7);
  EXPECT_EQ(popups, (std::vector<std::string>{"Rank1Silver", "Rank2Gold"}));
  auto store = QelBase::DataStore::KVDataStore::Get("QELMARA__CmnAchieveKey.__Default");
  EXPECT_TRUE(store->HasKey("Default_Rank1Silver"));
  EXPECT_TRUE(store->HasKey("Default_Rank2Gold"));
  EXPECT_FALSE(store->HasKey("Default_Rank3Diamond"));
}

TEST_F(GameAchievementTest, AValueAlreadyReachedAtSetUpIsAchievedWithoutAPopup) {
  QelBase::DataStore::KVDataStore::Get(SnowScoreMan::StoreName)->Set(SnowScoreMan::Keys::rank, 9);
  Restart();
  Start();
  EXPECT_EQ(Achieved(), (std::vector<std::string>{"Rank1Silver", "Rank2Gold", "Rank3Diamond"}));
  EXPECT_TRUE(popups.empty());
}

TEST_F(GameAchievementTest, KillsAndBallsAreAchievedDuringPlayAtTheValueThatMeetsThem) {
  Start();
  for (int kill = 1; kill <= 6; ++kill) {
    Score().OnPlayerKill();
    SCOPED_TRACE(kill);
    EXPECT_EQ(Unit("Kill4In1Game").IsAchieved(), kill >= 4);
    EXPECT_EQ(Unit("Kill6In1Game").IsAchieved(), kill >= 6);
  }
  EXPECT_EQ(Unit("Kill6In1Game").RatioText(), "6/6");
  EXPECT_EQ(Unit("KillTotal100").RatioText(), "6/100");
  Score().RPTotalKillCount.SetValue(99);
  EXPECT_FALSE(Unit("KillTotal100").IsAchieved());
  Score().OnPlayerKill();
  EXPECT_TRUE(Unit("KillTotal100").IsAchieved());

  struct Case {
    float rate;
    const char* text;
    bool twice, fourTimes;
  };
  for (const Case& c : {Case{1.99f, "Best 1.9", false, false}, Case{2.37f, "Best 2.3", true, false},
                        Case{3.999f, "Best 3.9", true, false}, Case{4.0f, "Best 4.0", true, true}}) {
    SCOPED_TRACE(c.text);
    Score().RPMaxSnowballSizeRate.SetValue(c.rate);
    EXPECT_EQ(Unit("x2Snowball").RatioText(), c.text);
    EXPECT_EQ(Unit("x4Snowball").RatioText(), c.text);
    EXPECT_FLOAT_EQ(Unit("x4Snowball").Ratio(), c.rate * 0.25f);
    EXPECT_EQ(Unit("x2Snowball").IsAchieved(), c.twice);
    EXPECT_EQ(Unit("x4Snowball").IsAchieved(), c.fourTimes);
  }
  Score().RPTopCount.SetValue(12);
  EXPECT_EQ(Unit("champTotal50").RatioText(), "12 / 50");
  Score().RPTopCount.SetValue(50);
  EXPECT_TRUE(Unit("champTotal50").IsAchieved());
}

TEST_F(GameAchievementTest, TheChampionIsAchievedTwoFramesIntoAWin) {
  Start();
  Score().BestOrder = 3;
  EXPECT_EQ(Unit("champion").RatioText(), "Best 3");
  EXPECT_FLOAT_EQ(Unit("champion").Ratio(), 3.0f);
  for (GSC::State* state : {&GSC::Matching, &GSC::CountDown, &GSC::Game, &GSC::Success}) GSC::ShiftTo(*state);
  ASSERT_TRUE(GSC::NowStateIs(GSC::Success));
  EXPECT_FALSE(Unit("champion").IsAchieved());
  Frames(1);
  EXPECT_FALSE(Unit("champion").IsAchieved());
  Frames(1);
  EXPECT_TRUE(Unit("champion").IsAchieved());
  EXPECT_EQ(popups, std::vector<std::string>{"champion"});
  auto* skin = SkinManager::Instance()->GetSkinGroup("Character");
  for (const auto& s : skin->Skins) {
    if (s->Name == "champion") {
      EXPECT_TRUE(s->IsNew());
    }
  }
}

}  // namespace

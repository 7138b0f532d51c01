#include "progress/SnowScoreMan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/datastore/KVDataStore.h"
#include "combat/fighter/BigSnowBall.h"
#include "combat/fighter/HoldBigBallActor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "match/GameStateController.h"
#include "match/HoltPlayManager.h"
#include "progress/PlayerDataManager.h"
#include "progress/ProgressFixture.h"

namespace {

using GSC = GameStateController;
using QelBase::DataStore::KVDataStore;
using QelBase::UCenter::PlayerDataManager;

// The state machine, the player's fighter, a match manager making rivals without bodies, and
// the score, taken to the title.
class SnowScoreManTest : public progress_tests::ProgressFixture {
 protected:
  SnowScoreManTest() { Build(); }

  void Build(int rivals = 3) {
    {
      engine::SceneBuild build;
      engine::GameObject::Create("GameStateController").AddComponent<GSC>();
      player = &engine::GameObject::Create("Player").AddComponent<HoldBigBallActor>();
      player->LifeCount = 2;
      match = &engine::GameObject::Create("HoltPlayManager").AddComponent<HoltPlayManager>();
      match->enemyNum = rivals;
      match->player = player;
      match->enemyTemplate = engine::Prefab("Rival", [](engine::GameObject& root) {
        root.AddComponent<HoldBigBallActor>();
      });
      score = &engine::GameObject::Create("SnowScoreMan").AddComponent<SnowScoreMan>();
      score->player = player;
    }
    Frames(2);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  }
  void RestartAndBuild(int rivals = 3) {
    Restart();
    Build(rivals);
  }

  void StartPlay() {
    GSC::ShiftTo(GSC::Matching);
    GSC::ShiftTo(GSC::CountDown);
    GSC::ShiftTo(GSC::Game);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Game));
  }
  void EliminateRivals(int n) {
    for (int i = 0; i < n; ++i) match->LosePlayer(*match->ActiveEnemies.front());
  }
  // The player falls after `rivalsOut` rivals; the result screen follows a second later.
  void LoseAfter(int rivalsOut) {
    StartPlay();
    EliminateRivals(rivalsOut);
    GSC::ShiftTo(GSC::LosePlayer);
    player->isDead = true;
    match->LosePlayer(*player);
    Seconds(1.1);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Result));
  }
  void Win(int kills = 0) {
    StartPlay();
    for (int i = 0; i < kills; ++i) player->OnKillPlayer.Invoke(0);
    EliminateRivals(match->enemyNum);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Success));
    GSC::ShiftTo(GSC::Result);
  }
  void Back() {
    GSC::ShiftTo(GSC::Back);
    ASSERT_TRUE(GSC::NowStateIs(GSC::Title));
  }
  static int Stored(const char* key) { return KVDataStore::Get(SnowScoreMan::StoreName)->GetInt(key, -1); }

  HoldBigBallActor* player = nullptr;
  HoltPlayManager* match = nullptr;
  SnowScoreMan* score = nullptr;
};

// Where each rank level is left, and its tier, rank by rank.
constexpr std::array<int, 22> kLeaveRankAt = {10,   60,   140,  260,   430,   680,   980,   1480,
                                              2080, 2580, 3180, 3980,  4980,  6180,  7580,  9080,
                                              10680, 12380, 15380, 19380, 27380, 100027379};
constexpr std::array<const char*, 22> kTierOfRank = {
    "Bronze", "Bronze", "Bronze", "Silver", "Silver", "Silver", "Gold",   "Gold",   "Gold",   "Diamond", "Diamond",
    "Diamond", "Expert", "Expert", "Expert", "Master", "Master", "Master", "Legend", "Legend", "Legend",  "Legend"};

TEST_F(SnowScoreManTest, ExperienceTables) {
  for (std::size_t rank = 0; rank < kLeaveRankAt.size(); ++rank) {
    EXPECT_EQ(SnowScoreMan::totalRequireExp[rank], kLeaveRankAt[rank]) << rank;
    EXPECT_STREQ(SnowScoreMan::RankName(static_cast<int>(rank)), kTierOfRank[rank]) << rank;
  }
  EXPECT_EQ(SnowScoreMan::expByOrder, (std::array<std::int32_t, 9>{100, 100, 50, 30, 20, 15, 10, 5, 3}));
  EXPECT_EQ(SnowScoreMan::CalcExp(3, 1), 140);
  EXPECT_EQ(SnowScoreMan::CalcExp(1, 5), 35);
  EXPECT_EQ(SnowScoreMan::CalcExp(0, 10), 11);
  EXPECT_EQ(SnowScoreMan::ExpByOrder(0), 100);
  EXPECT_EQ(SnowScoreMan::ExpByOrder(8), 3);
  EXPECT_EQ(SnowScoreMan::ExpByOrder(9), 1);
  EXPECT_EQ(SnowScoreMan::ExpByOrder(40), 1);
  EXPECT_EQ(SnowScoreMan::ExpByOrder(-1), 1);  // no order below the table
}

TEST_F(SnowScoreManTest, EachRankIsReachedExactlyAtItsThreshold) {
  for (int rank = 0; rank < SnowScoreMan::MaxRank; ++rank) {
    score->AddExp(kLeaveRankAt[static_cast<std::size_t>(rank)] - 1 - score->Exp());
    EXPECT_EQ(score->Rank(), rank) << "one short of leaving rank " << rank;
    score->AddExp(1);
    EXPECT_EQ(score->Rank(), rank + 1) << "at the threshold of rank " << rank;
  }
}

TEST_F(SnowScoreManTest, ExperienceStopsAtTheEndOfItsRange) {
  score->AddExp(2147483600);
  score->AddExp(100);
  EXPECT_EQ(score->Exp(), 2147483647);
  EXPECT_EQ(score->Rank(), 21);
}

struct RankCase {
  std::vector<int> awards;
  int rank;
  std::vector<int> rankChanges;
};

TEST_F(SnowScoreManTest, RankFollowsTheCumulativeThresholds) {
  for (const RankCase& c : std::vector<RankCase>{
           {{110}, 2, {2}},
           {{139}, 2, {2}},
           {{140}, 3, {3}},
           {{139, 1}, 3, {2, 3}},
           {{700}, 6, {6}},  // several levels in one award: one change
           {{100027378}, 21, {21}},
           {{100027379, 5}, 21, {21}},
           {{50, -40}, 1, {1}},  // the level never goes down
       }) {
    RestartAndBuild();
    std::vector<int> changes;
    score->RPRank.SubscribeChanges(*score, [&](int rank) { changes.push_back(rank); });
    for (int award : c.awards) score->AddExp(award);
    EXPECT_EQ(score->Rank(), c.rank) << c.awards[0];
    EXPECT_EQ(changes, c.rankChanges) << c.awards[0];
  }
}

TEST_F(SnowScoreManTest, AddExpLogsAndNotifiesExperienceThenRankThenFirstPlaces) {
  engine::LogCapture log;
  std::vector<std::string> heard;
  score->RPExp.SubscribeChanges(*score, [&](int exp) {
    heard.push_back("exp " + std::to_string(exp) + " at rank " + std::to_string(score->Rank()));
  });
  score->RPRank.SubscribeChanges(*score, [&](int rank) {
    heard.push_back("rank " + std::to_string(rank) + " at top count " + std::to_string(score->TopCount()));
  });
  score->RPTopCount.SubscribeChanges(*score, [&](int top) { heard.push_back("top " + std::to_string(top)); });
  score->playerOrder = 1;
  score->AddExp(60);
  EXPECT_TRUE(log.Contains("add exp : 0 -(60)> 60"));
  EXPECT_EQ(heard, (std::vector<std::string>{"exp 60 at rank 0", "rank 2 at top count 0", "top 1"}));
}

TEST_F(SnowScoreManTest, FirstWonMatchOnAFreshInstall) {
  EXPECT_EQ(score->Exp(), 0);
  EXPECT_EQ(score->PlayCount(), 0);
  Win();
  EXPECT_EQ(score->playerOrder, 1);
  EXPECT_EQ(score->currentExp, 110);
  EXPECT_EQ(score->Exp(), 110);
  EXPECT_EQ(score->Rank(), 2);
  EXPECT_EQ(score->prevRank, 0);
  EXPECT_EQ(score->TopCount(), 1);
  EXPECT_EQ(score->BestOrder, 1);
  EXPECT_EQ(score->PlayCount(), 1);
  EXPECT_EQ(Stored("Exp"), 110);
  EXPECT_EQ(Stored("Rank"), 2);
  EXPECT_EQ(Stored("BestOrder"), 1);
  EXPECT_EQ(Stored("orderCount"), 1);
  // The winner comes last in the ranking.
  ASSERT_EQ(score->OrderOfName().size(), 4u);
  EXPECT_EQ(score->OrderOfName().back().get(), player);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalGames(), 1);
}

TEST_F(SnowScoreManTest, EveryAwardAfterAWonMatchCountsAFirstPlace) {
  Win(2);
  EXPECT_EQ(score->currentExp, 130);
  score->AddExp(score->currentExp);  // the double-experience button
  EXPECT_EQ(score->AddExtExp(2), 130);  // a roulette reward
  EXPECT_EQ(score->TopCount(), 3);
  EXPECT_EQ(score->Exp(), 390);
  Back();
  EXPECT_EQ(Stored("orderCount"), 3);
  EXPECT_EQ(Stored("Exp"), 390);
}

struct BonusCase {
  float mul;
  int added;
};

TEST_F(SnowScoreManTest, BonusExperienceNeedsAMultiplierOfTwoOrMore) {
  LoseAfter(0);  // the first of four fighters to fall: 4th, no kills
  EXPECT_EQ(score->playerOrder, 4);
  ASSERT_EQ(score->currentExp, 20 + 10);
  for (const BonusCase& c : std::vector<BonusCase>{{1, 0}, {1.5f, 0}, {1.99f, 0}, {2, 30}, {2.5f, 45}, {3, 60},
                                                   {-4, 0}}) {
    const int before = score->Exp();
    EXPECT_EQ(score->AddExtExp(c.mul), c.added) << c.mul;
    EXPECT_EQ(score->Exp(), before + c.added) << c.mul;
  }
  EXPECT_EQ(score->TopCount(), 0);  // not a won match
}

TEST_F(SnowScoreManTest, ABonusThatIsNotAFiniteNumberAddsNothing) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  ASSERT_EQ(score->currentExp, 0);  // infinity times nothing
  EXPECT_EQ(score->AddExtExp(inf), 0);
  EXPECT_EQ(score->Exp(), 0);
  LoseAfter(0);
  ASSERT_EQ(score->currentExp, 30);
  const int before = score->Exp();
  for (float mul : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(score->AddExtExp(mul), 0) << mul;
  }
  EXPECT_EQ(score->Exp(), before);
  Back();
  EXPECT_EQ(Stored("Exp"), before);
}

TEST_F(SnowScoreManTest, OrderCountsTheFightersLostBeforeThePlayer) {
  RestartAndBuild(9);
  LoseAfter(0);
  EXPECT_EQ(score->playerOrder, 10);
  EXPECT_EQ(score->currentExp, 1 + 10);
  Back();
  LoseAfter(7);
  EXPECT_EQ(score->playerOrder, 3);
  EXPECT_EQ(score->OrderOfName().size(), 8u);
  EXPECT_EQ(score->OrderOfName().back().get(), player);
}

TEST_F(SnowScoreManTest, BestOrderOnlyImproves) {
  LoseAfter(2);  // 2nd of 3 rivals
  EXPECT_EQ(score->playerOrder, 2);
  Back();
  EXPECT_EQ(Stored("BestOrder"), 2);
  LoseAfter(0);
  EXPECT_EQ(score->playerOrder, 4);
  Back();
  EXPECT_EQ(score->BestOrder, 2);
  EXPECT_EQ(Stored("BestOrder"), 2);
  Win();
  EXPECT_EQ(score->BestOrder, 1);
  EXPECT_EQ(Stored("BestOrder"), 1);
}

TEST_F(SnowScoreManTest, TheLargestBallRateNeverDecreasesInTheStore) {
  engine::GameObject& ballObject = engine::GameObject::Create("Ball");
  ballObject.SetActive(false);  // held for measuring only, away from the pools
  BigSnowBall& ball = ballObject.AddComponent<BigSnowBall>();
  player->transform().setLocalScale({1, 2, 1});

  StartPlay();
  player->heldBall = &ball;
  ball.Size = 2.4f;
  Frames(1);
  ball.Size = 1.0f;  // launched or broken: the largest stays
  Frames(1);
  EXPECT_FLOAT_EQ(score->MaxSnowballSizeRate(), 1.2f);
  player->heldBall = nullptr;
  Frames(1);
  EliminateRivals(3);
  GSC::ShiftTo(GSC::Result);
  Back();
  EXPECT_FLOAT_EQ(KVDataStore::Get(SnowScoreMan::StoreName)->GetFloat("ballSizeRate", -1), 1.2f);

  GSC::ShiftTo(GSC::Matching);
  GSC::ShiftTo(GSC::CountDown);
  EXPECT_EQ(score->MaxSnowballSizeRate(), 0);
  GSC::ShiftTo(GSC::Game);
  player->heldBall = &ball;
  ball.Size = 1.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(score->MaxSnowballSizeRate(), 0.5f);
  EliminateRivals(3);
  GSC::ShiftTo(GSC::Result);
  Back();
  EXPECT_FLOAT_EQ(KVDataStore::Get(SnowScoreMan::StoreName)->GetFloat("ballSizeRate", -1), 1.2f);

  // A fighter scaled flat is not measured.
  GSC::ShiftTo(GSC::Matching);
  GSC::ShiftTo(GSC::CountDown);
  GSC::ShiftTo(GSC::Game);
  player->heldBall = &ball;
  player->transform().setLocalScale({1, 0, 1});
  Frames(1);
  EXPECT_EQ(score->MaxSnowballSizeRate(), 0);
}

TEST_F(SnowScoreManTest, KillsCountInTheMatchBeforeTheCareer) {
  std::vector<std::string> heard;
  score->RPkillPerOneGame.SubscribeChanges(*score, [&](int kills) {
    heard.push_back(std::to_string(kills) + "/" + std::to_string(score->TotalKillCount()));
  });
  StartPlay();
  player->OnKillPlayer.Invoke(0);
  player->OnKillPlayer.Invoke(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"1/0", "2/1"}));
  EXPECT_EQ(score->TotalKillCount(), 2);
  GSC::ShiftTo(GSC::LosePlayer);
  player->isDead = true;
  match->LosePlayer(*player);
  Seconds(1.1);
  EXPECT_EQ(Stored("totalKillCount"), 2);
  Back();
  GSC::ShiftTo(GSC::Matching);
  GSC::ShiftTo(GSC::CountDown);
  EXPECT_EQ(score->KillPerOneGame(), 0);
  EXPECT_EQ(score->TotalKillCount(), 2);
  EXPECT_TRUE(score->OrderOfName().empty());
  EXPECT_EQ(score->playerOrder, 0);
}

TEST_F(SnowScoreManTest, AFighterIsRankedAndThePlayerPlacedOnce) {
  std::vector<HoldBigBallActor*> announced;
  score->OnAddPlayerName.Subscribe(*score, [&](HoldBigBallActor& fighter) { announced.push_back(&fighter); });
  score->AddPlayerToOrder(*player);
  score->AddPlayerToOrder(*player);
  EXPECT_EQ(announced, std::vector<HoldBigBallActor*>{player});
  EXPECT_EQ(score->OrderOfName().size(), 1u);

  // A second report of the lost player keeps the order it was given: with one rival, 2nd.
  score->ResetScoreOnStartGame();
  announced.clear();
  score->OnFighterLost(*player, 1);
  score->OnFighterLost(*player, 1);
  EXPECT_EQ(score->playerOrder, 2);
  EXPECT_EQ(announced, std::vector<HoldBigBallActor*>{player});
}

TEST_F(SnowScoreManTest, MatchesAreReportedAsStageZeroWithTheLivesUsed) {
  Win(1);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalContinues(), 0);
  Back();
  StartPlay();
  player->LifeCount = 1;  // one life spent on the claw
  EliminateRivals(3);
  GSC::ShiftTo(GSC::Result);
  Back();
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalGames(), 2);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalContinues(), 1);
  EXPECT_EQ(score->PlayCount(), 2);
  LoseAfter(1);
  EXPECT_EQ(score->PlayCount(), 3);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalGames(), 3);
}

TEST_F(SnowScoreManTest, CareerNumbersReadBackAfterARestart) {
  engine::GameObject& ballObject = engine::GameObject::Create("Ball");
  ballObject.SetActive(false);
  BigSnowBall& ball = ballObject.AddComponent<BigSnowBall>();
  ball.Size = 0.9f;
  StartPlay();
  player->heldBall = &ball;
  Frames(1);
  player->OnKillPlayer.Invoke(0);
  EliminateRivals(3);
  GSC::ShiftTo(GSC::Result);
  score->AddExtExp(2);
  Back();

  RestartAndBuild();
  EXPECT_EQ(score->Exp(), 240);
  EXPECT_EQ(score->Rank(), 3);
  EXPECT_EQ(score->BestOrder, 1);
  EXPECT_EQ(score->TopCount(), 2);
  EXPECT_EQ(score->TotalKillCount(), 1);
  EXPECT_FLOAT_EQ(score->MaxSnowballSizeRate(), 0.9f);
  EXPECT_EQ(score->PlayCount(), 1);
  EXPECT_EQ(score->KillPerOneGame(), 0);
  EXPECT_EQ(PlayerDataManager::Instance()->GetTotalGames(), 1);
}

TEST_F(SnowScoreManTest, TheStoredRankIsTakenAsItIs) {
  auto store = KVDataStore::Get(SnowScoreMan::StoreName);
  store->Set("Rank", 5);
  store->Set("Exp", 3);
  RestartAndBuild();
  EXPECT_EQ(score->Rank(), 5);
  score->AddExp(1);
  EXPECT_EQ(score->Rank(), 5);
}

TEST_F(SnowScoreManTest, DeleteDataEmptiesTheStoreUntilTheNextSave) {
  Win();
  score->DeleteData();
  EXPECT_EQ(Stored("Exp"), -1);
  EXPECT_EQ(score->Exp(), 110);
  Back();
  EXPECT_EQ(Stored("Exp"), 110);
}

}  // namespace
